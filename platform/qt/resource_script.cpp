#include "resource_script.h"

#include "constants.h"

#include <cctype>
#include <tuple>
#include <utility>

namespace {

const std::map<std::string, long>& PredefinedSymbols()
{
#define ORVANTA_SYMBOL(type, name, value) {#name, static_cast<long>(name)},
    static const std::map<std::string, long> symbols = {ORVANTA_RESOURCE_SCRIPT_NAMES(ORVANTA_SYMBOL)};
#undef ORVANTA_SYMBOL
    return symbols;
}

struct ControlKind {
    const char* keyword;
    const char* className;
    bool hasText;
    DWORD defaultStyle;
};

constexpr ControlKind kControlKinds[] = {
    {"LTEXT", "STATIC", true, SS_LEFT | WS_GROUP},
    {"PUSHBUTTON", "BUTTON", true, BS_PUSHBUTTON | WS_TABSTOP},
    {"DEFPUSHBUTTON", "BUTTON", true, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"EDITTEXT", "EDIT", false, ES_LEFT | WS_BORDER | WS_TABSTOP},
    {"LISTBOX", "LISTBOX", false, LBS_NOTIFY | WS_BORDER},
};

struct ScriptError {
    std::string message;
};

struct Place {
    std::string file;
    int line = 0;
};

[[noreturn]] void Fail(const Place& place, const std::string& why)
{
    throw ScriptError{place.file + ", line " + std::to_string(place.line) + ": " + why};
}

struct Token {
    enum Kind { Name, Number, String, Comma, Bar, End } kind = End;
    std::string text;  // as written; the text of a string without its quotes
    long value = 0;
    Place place;
};

// A decimal or hexadecimal number with an optional L, the whole of `text`.
std::optional<long> ReadNumber(const std::string& text)
{
    std::size_t end = text.size() - (!text.empty() && (text.back() == 'L' || text.back() == 'l'));
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::size_t start = hex ? 2 : 0;
    if (end <= start)
        return std::nullopt;
    for (std::size_t k = start; k < end; ++k) {
        if (!(hex ? std::isxdigit(static_cast<unsigned char>(text[k])) : std::isdigit(static_cast<unsigned char>(text[k]))))
            return std::nullopt;
    }
    return static_cast<long>(std::stoul(text.substr(start, end - start), nullptr, hex ? 16 : 10));
}

// Cuts the script and the files it includes into tokens, in the order the
// preprocessor would, replacing each #define'd name that follows its
// definition by its number.
class Lexer {
public:
    explicit Lexer(const ReadInclude& readInclude) : m_readInclude(readInclude) {}

    void Read(const std::string& file, const std::string& text, std::vector<Token>& tokens)
    {
        Place place{file, 1};
        bool lineStart = true;
        for (std::size_t i = 0; i < text.size();) {
            const char c = text[i];
            if (c == '\n') {
                ++place.line;
                lineStart = true;
                ++i;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++i;
            } else if (text.compare(i, 2, "//") == 0) {
                i = std::min(text.find('\n', i), text.size());
            } else if (text.compare(i, 2, "/*") == 0) {
                const std::size_t end = text.find("*/", i + 2);
                if (end == std::string::npos)
                    Fail(place, "unterminated comment");
                for (; i < end + 2; ++i)
                    place.line += text[i] == '\n';
            } else if (c == '#' && lineStart) {
                const std::size_t end = std::min(text.find('\n', i), text.size());
                Directive(place, text.substr(i + 1, end - i - 1), tokens);
                i = end;
            } else {
                lineStart = false;
                i = ReadToken(text, i, place, tokens);
            }
        }
    }

private:
    std::size_t ReadToken(const std::string& text, std::size_t i, const Place& place, std::vector<Token>& tokens)
    {
        Token token;
        token.place = place;
        const char c = text[i];
        if (c == '"') {
            const std::size_t end = text.find_first_of("\"\n\\", i + 1);
            if (end == std::string::npos || text[end] == '\n')
                Fail(place, "unterminated string");
            if (text[end] == '\\')
                Fail(place, "escape sequences in strings are not supported");
            token.kind = Token::String;
            token.text = text.substr(i + 1, end - i - 1);
            tokens.push_back(std::move(token));
            return end + 1;
        }
        if (c == ',' || c == '|') {
            token.kind = c == ',' ? Token::Comma : Token::Bar;
            token.text = std::string(1, c);
            tokens.push_back(std::move(token));
            return i + 1;
        }
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            Fail(place, std::string("unexpected character ") + c);
        std::size_t end = i;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
            ++end;
        token.text = text.substr(i, end - i);
        if (std::isdigit(static_cast<unsigned char>(c))) {
            const std::optional<long> number = ReadNumber(token.text);
            if (!number)
                Fail(place, "bad number " + token.text);
            token.kind = Token::Number;
            token.value = *number;
        } else if (const auto defined = m_symbols.find(token.text); defined != m_symbols.end()) {
            token.kind = Token::Number;
            token.value = defined->second;
        } else {
            token.kind = Token::Name;
        }
        tokens.push_back(std::move(token));
        return end;
    }

    // #include "file" and #define NAME NUMBER; windres would honour any other
    // directive, which this reader does not.
    void Directive(const Place& place, const std::string& body, std::vector<Token>& tokens)
    {
        std::vector<std::string> words;
        for (std::size_t i = 0; i < body.size();) {
            const std::size_t start = body.find_first_not_of(" \t\r", i);
            if (start == std::string::npos)
                break;
            i = std::min(body.find_first_of(" \t\r", start), body.size());
            words.push_back(body.substr(start, i - start));
        }
        const std::string directive = words.empty() ? "" : words[0];
        if (directive == "include" && words.size() == 2 && words[1].size() > 2 && words[1].front() == '"'
            && words[1].back() == '"') {
            const std::string name = words[1].substr(1, words[1].size() - 2);
            if (const std::optional<std::string> included = m_readInclude(name))
                Read(name, *included, tokens);
        } else if (directive == "define" && words.size() >= 2) {
            const std::optional<long> value = words.size() == 3 ? ReadNumber(words[2]) : std::nullopt;
            if (!value)
                Fail(place, "#define " + words[1] + " must be one number");
            m_symbols[words[1]] = *value;
        } else if (directive == "include") {
            Fail(place, "#include takes one file name in double quotes");
        } else {
            Fail(place, "#" + directive + " is not supported");
        }
    }

    const ReadInclude& m_readInclude;
    std::map<std::string, long> m_symbols;
};

class Parser {
public:
    Parser(std::vector<Token> tokens, const std::string& fileName) : m_tokens(std::move(tokens))
    {
        Token end;
        end.text = "end of script";
        end.place = m_tokens.empty() ? Place{fileName, 1} : m_tokens.back().place;
        m_tokens.push_back(std::move(end));
    }

    ResourceScript Script()
    {
        ResourceScript script;
        while (Peek().kind != Token::End) {
            // The language windres marks resources with; Qt shows them as written.
            if (Accept("LANGUAGE")) {
                Values<int, 2>();
                continue;
            }
            const int id = static_cast<int>(Value());
            const Token type = Next();
            if (type.text == "MENU")
                script.menus[id] = Menu();
            else if (type.text == "DIALOG")
                script.dialogs[id] = Dialog();
            else if (type.text == "ICON")
                script.icons[id] = String();
            else if (type.text == "VERSIONINFO")
                SkipVersionRecord();
            else
                Fail(type.place, "unsupported resource type " + type.text);
        }
        return script;
    }

private:
    const Token& Peek() const { return m_tokens[m_position]; }
    const Token& Next()
    {
        const Token& token = m_tokens[m_position];
        m_position += token.kind != Token::End;
        return token;
    }
    bool Accept(const char* keyword)
    {
        const bool found = Peek().kind == Token::Name && Peek().text == keyword;
        m_position += found;
        return found;
    }
    [[noreturn]] void Unexpected(const std::string& expected)
    {
        Fail(Peek().place, "expected " + expected + " before " + Peek().text);
    }
    void Expect(const char* keyword)
    {
        if (!Accept(keyword))
            Unexpected(keyword);
    }
    void Comma()
    {
        if (Peek().kind != Token::Comma)
            Unexpected("a comma");
        Next();
    }
    std::string String()
    {
        if (Peek().kind != Token::String)
            Unexpected("a string");
        return Next().text;
    }
    // A number, or a name that the script or windres defines.
    long Value()
    {
        const Token& token = Peek();
        if (token.kind == Token::Number)
            return Next().value;
        if (token.kind != Token::Name)
            Unexpected("a number");
        const auto known = PredefinedSymbols().find(token.text);
        if (known == PredefinedSymbols().end())
            Fail(token.place, "unknown name " + token.text);
        Next();
        return known->second;
    }
    // Values joined by |, added to `style`.
    DWORD Styles(DWORD style)
    {
        style |= static_cast<DWORD>(Value());
        while (Peek().kind == Token::Bar) {
            Next();
            style |= static_cast<DWORD>(Value());
        }
        return style;
    }
    // Values separated by commas.
    template <typename T, std::size_t N>
    std::array<T, N> Values()
    {
        std::array<T, N> values{};
        for (std::size_t k = 0; k < N; ++k) {
            if (k > 0)
                Comma();
            values[k] = static_cast<T>(Value());
        }
        return values;
    }
    MenuResource Menu()
    {
        MenuResource menu;
        Expect("BEGIN");
        while (!Accept("END")) {
            if (!Accept("MENUITEM"))
                Unexpected("MENUITEM or END");
            MenuItemResource item;
            item.text = String();
            Comma();
            item.id = static_cast<UINT>(Value());
            menu.items.push_back(std::move(item));
        }
        return menu;
    }

    DialogResource Dialog()
    {
        DialogResource dialog;
        const auto [x, y, cx, cy] = Values<int, 4>();
        std::tie(dialog.x, dialog.y, dialog.cx, dialog.cy) = std::tie(x, y, cx, cy);
        dialog.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        while (!Accept("BEGIN")) {
            if (Accept("STYLE")) {
                dialog.style = Styles(0);
            } else if (Accept("CAPTION")) {
                dialog.caption = String();
                dialog.style |= WS_CAPTION;
            } else if (Accept("FONT")) {
                dialog.fontPointSize = static_cast<int>(Value());
                Comma();
                dialog.fontFace = String();
            } else {
                Fail(Peek().place, "unsupported dialog option " + Peek().text);
            }
        }
        while (!Accept("END"))
            dialog.controls.push_back(Control());
        return dialog;
    }

    DialogControlResource Control()
    {
        const Token& keyword = Next();
        const ControlKind* kind = nullptr;
        for (const ControlKind& candidate : kControlKinds)
            kind = keyword.kind == Token::Name && keyword.text == candidate.keyword ? &candidate : kind;
        if (!kind)
            Fail(keyword.place, "unsupported control " + keyword.text);
        DialogControlResource control;
        control.className = kind->className;
        if (kind->hasText) {
            control.text = String();
            Comma();
        }
        const auto [id, x, y, cx, cy] = Values<int, 5>();
        std::tie(control.id, control.x, control.y, control.cx, control.cy) = std::tie(id, x, y, cx, cy);
        control.style = WS_CHILD | WS_VISIBLE | kind->defaultStyle;
        if (Peek().kind == Token::Comma) {
            Next();
            control.style = Styles(control.style);
        }
        return control;
    }

    // The version record is for Windows alone, which shows it in the file's
    // properties: it is read past, its blocks balanced.
    void SkipVersionRecord()
    {
        while (!Accept("BEGIN")) {
            if (Peek().kind == Token::End)
                Unexpected("BEGIN");
            Next();
        }
        for (int depth = 1; depth > 0;) {
            if (Peek().kind == Token::End)
                Unexpected("END");
            depth += Accept("BEGIN") ? 1 : Accept("END") ? -1 : (Next(), 0);
        }
    }

    std::vector<Token> m_tokens;
    std::size_t m_position = 0;
};

}  // namespace

ResourceScriptResult ParseResourceScript(const std::string& fileName, const std::string& text,
                                         const ReadInclude& readInclude)
{
    ResourceScriptResult result;
    try {
        std::vector<Token> tokens;
        Lexer(readInclude).Read(fileName, text, tokens);
        result.script = Parser(std::move(tokens), fileName).Script();
    } catch (const ScriptError& error) {
        result.error = error.message;
    }
    return result;
}
