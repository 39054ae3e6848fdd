/*
 * Checks the text-mode line reader against the slow reference. Each input is read through a memory
 * source with several buffer sizes, read steps and every line scanner, and the lines delivered
 * must equal what ReferenceLines gives for the same bytes. Further tests check two ways the input
 * ends early. A line longer than the maximum ends it and sets LineTooLong. A failing source ends
 * it after the bytes it did hand out, and Failed is set.
 */
#include "memory_source.h"
#include "reference_reduce.h"
#include "text_mode_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads every line of `input` with the given buffer size and scanner, the source using `step` as
// its read step; each view is copied into the result before the next ReadLine call.
std::vector<std::string> ReadAllLines(std::string_view input, std::size_t bufferSize, std::size_t step,
                                      const LineScanner& scanner)
{
    MemorySource source(input, step);
    TextModeReader reader(source, MAX_LINE_LENGTH, bufferSize, scanner);
    std::vector<std::string> lines;
    for (std::string_view line; reader.ReadLine(line);)
        lines.emplace_back(line);
    // No input given here holds a line over MAX_LINE_LENGTH or fails, so either flag set is an
    // error; EXPECT rather than ASSERT lets the lines still be returned and compared by the
    // caller.
    EXPECT_FALSE(reader.Failed() || reader.LineTooLong());
    return lines;
}



// 4094 bytes and a two-byte line end make 4096, one of the buffer sizes used below, so the cases
// built on it put a CR, LF, Ctrl-Z or NUL right at that edge or just past it.
const std::string kFill4094(4094, 'x');

struct ReaderCase {
    const char* name;
    std::string input;
};

// Only inputs are listed; the expected lines come from ReferenceLines. Inputs holding a NUL use
// the length constructor, since a NUL would end a C string: "\0abc\r\nnext\r\n" is 1 + 3 + 2 + 4 +
// 2 = 12 bytes.
const ReaderCase kReaderCases[] = {
    {"4094 bytes then CR LF", kFill4094 + "\r\nnext\r\n"},
    {"4095 bytes then LF", kFill4094 + "y\nnext"},
    {"4096 bytes then CR LF", kFill4094 + "yz\r\n"},
    {"5000 bytes then a lone CR", std::string(5000, 'f') + "\rnext\n"},
    {"9000 bytes then CR CR LF", std::string(9000, 'n') + "\r\r\nnext"},
    {"CR at the very end", "abc\r"},
    {"Ctrl-Z between CR and LF", kFill4094 + "\r\x1A\n"},
    {"NUL in a long line's second half", kFill4094 + "yz" + std::string(1, '\0') + "w\r\nnext"},
    {"NUL at a line's start", std::string("\0abc\r\nnext\r\n", 12)},
    {"NULs after 17 bytes and before CR LF", std::string(17, 'n') + std::string("\0rest\r\nafter\0\r\n", 16)},
    {"NUL in an unended last line", std::string("abc\r\nlast\0more", 14)},
    {"empty lines", "\n\r\n\n"},
    {"an unended last line that begins with NUL", std::string("abc\r\n\0rest", 10)},
    {"only NULs", std::string(100, '\0')},
};

TEST(TextModeReader, DeliversTheLinesOfTheReferenceAtEveryRefillOffset)
{
    for (const ReaderCase& c : kReaderCases) {
        const std::vector<std::string> expected = ReferenceLines(c.input);
        // A short line first moves the case across the refill boundary, and a
        // small buffer the CR LF of a long line across a part's end.
        for (std::size_t lead = 0; lead < 24; ++lead) {
            // A lead of 0 to 23 bytes plus CR LF shifts the case by 2 to 25 bytes; with lead 0 the
            // first expected line is the empty one.
            const std::string input = std::string(lead, 'a') + "\r\n" + c.input;
            std::vector<std::string> want = expected;
            want.insert(want.begin(), std::string(lead, 'a'));
            for (const std::size_t bufferSize : {std::size_t{16}, std::size_t{61}, std::size_t{4096}, READ_BUFFER_SIZE}) {
                for (const std::size_t step : {std::size_t{1}, std::size_t{3}, std::size_t{4097}, READ_BUFFER_SIZE}) {
                    for (const LineScanner& scanner : LineScanners()) {
                        // ASSERT stops at the first mismatch, and its message names the case and
                        // all four settings.
                        ASSERT_EQ(ReadAllLines(input, bufferSize, step, scanner), want)
                            << c.name << ", lead " << lead << ", buffer " << bufferSize << ", read step " << step
                            << ", " << scanner.name << " scanner";
                    }
                }
            }
        }
    }
}

// With a maximum of 64, a line of 64 bytes is read and one of 65 ends the input, whatever follows
// it; a CR that is not part of CR LF counts toward the length.
TEST(TextModeReader, ALineLongerThanTheMaximumEndsTheInput)
{
    const struct {
        const char* name;
        std::string input;
        std::vector<std::string> before;  // the lines read before it
        bool tooLong;
    } cases[] = {
        {"exactly the maximum, CR LF", "first\r\n" + std::string(64, 'L') + "\r\nlast", {"first", std::string(64, 'L'), "last"}, false},
        {"exactly the maximum, unended", "first\n" + std::string(64, 'L'), {"first", std::string(64, 'L')}, false},
        {"one byte more", "first\r\n" + std::string(65, 'L') + "\r\nlast", {"first"}, true},
        {"one byte more, unended", "first\n" + std::string(65, 'L'), {"first"}, true},
        {"much more", "first\n" + std::string(10'000, 'L') + "\nlast\n", {"first"}, true},
        // The last line keeps its CR: only CR LF is a line end.
        {"the maximum and a CR, unended", "first\n" + std::string(64, 'L') + "\r", {"first"}, true},
        {"the maximum and CR CR LF", "first\n" + std::string(64, 'L') + "\r\r\nlast", {"first"}, true},
        // What follows Ctrl-Z is no part of the input.
        {"the maximum, then Ctrl-Z and more", "first\n" + std::string(64, 'L') + "\x1a" + std::string(500, 'x'),
         {"first", std::string(64, 'L')}, false},
    };
    for (const auto& c : cases) {
        // 66 holds a line of the maximum with its CR LF; 2 is shorter than any line here; the
        // source uses a read step of 5.
        for (const std::size_t bufferSize : {std::size_t{2}, std::size_t{16}, std::size_t{66}, std::size_t{4096}}) {
            for (const LineScanner& scanner : LineScanners()) {
                SCOPED_TRACE(testing::Message() << c.name << ", buffer " << bufferSize << ", " << scanner.name << " scanner");
                MemorySource source(c.input, 5);
                TextModeReader reader(source, 64, bufferSize, scanner);
                std::vector<std::string> lines;
                for (std::string_view line; reader.ReadLine(line);)
                    lines.emplace_back(line);
                EXPECT_EQ(lines, c.before);
                EXPECT_EQ(reader.LineTooLong(), c.tooLong);
            }
        }
    }
}

// A source that fails after handing out some bytes.
class FailingSource : public ByteSource {
public:
    // The first call copies as much of a fixed text as `size` allows and returns that count; every
    // later call returns -1.
    std::ptrdiff_t Read(char* buffer, std::size_t size) override
    {
        if (m_done)
            return -1;
        m_done = true;
        // One CR LF-ended line and then the unended "partial", so the failure comes while a line
        // is still open.
        const std::string_view bytes = "AC#1,X,5%,IFR\r\npartial";
        const std::size_t count = std::min(size, bytes.size());
        bytes.copy(buffer, count);
        return static_cast<std::ptrdiff_t>(count);
    }

private:
    bool m_done = false;
};

// The unended "partial" is still delivered before the read error ends the input.
TEST(TextModeReader, ReadErrorEndsTheInputAndIsReported)
{
    FailingSource source;
    TextModeReader reader(source, MAX_LINE_LENGTH);
    std::string_view line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "AC#1,X,5%,IFR");
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "partial");
    // Once the bytes are used up, the next read fails, ReadLine returns false and Failed reports
    // it.
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_TRUE(reader.Failed());
}

}  // namespace
