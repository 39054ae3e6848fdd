// Fuzzes whole runs: the bytes become a flight-plan file, and what the run
// writes must be exactly the kept lines, well formed and in input order. Some
// become wide text instead, which every run must refuse.
#include "orvanta_engine.h"
#include "reference_reduce.h"
#include "require.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

const std::filesystem::path& WorkFolder()
{
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("orvanta-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Settings {
    const char* percentage;
    const char* airport;
    const char* type;
};

constexpr Settings kSettings[] = {
    {"30", "#", "#"}, {"100", "EDDF", "IFR"}, {"0", "#", "VFR"}, {"-1", "#", "#"}, {"999", "A", "#"}, {"50", "", "#"},
};

// The bytes as UTF-16 or UTF-32 text after a comment line: ASCII as it is,
// the other bytes as Cyrillic letters, NULs left out. However few of its
// characters are ASCII, its line ends say what it is.
std::string Widened(std::string_view bytes, std::size_t width, bool bigEndian)
{
    std::string wide;
    const auto unit = [&](std::uint32_t value) {
        for (std::size_t i = 0; i < width; ++i)
            wide += static_cast<char>(value >> (8 * (bigEndian ? width - 1 - i : i)));
    };
    for (const char c : std::string_view("//\r\n"))
        unit(static_cast<unsigned char>(c));
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte != 0)
            unit(byte < 0x80 ? byte : 0x0400 + byte);
    }
    return wide;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const Settings& settings = kSettings[data[0] % std::size(kSettings)];
    std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Most inputs stay as they are, the seeds among them.
    const unsigned form = data[0] / std::size(kSettings) % 6;
    if (form >= 2)
        input = Widened(input, form < 4 ? 2 : 4, form % 2 != 0);
    const std::filesystem::path inputPath = WorkFolder() / "plans.txt";
    std::ofstream(inputPath, std::ios::binary | std::ios::trunc) << input;

    const ReduceParameters parameters = MakeReduceParameters(settings.percentage, settings.airport, settings.type);
    // No result of an earlier input may pass for this one's.
    std::filesystem::remove(MakeOutputFileName(inputPath.string(), parameters));
    const ReduceResult result = ReduceFlightPlanFile(inputPath.string(), parameters);
    const WideEncoding wide = DetectWideEncoding(std::string_view(input).substr(0, WIDE_ENCODING_SAMPLE));
    if (form >= 2)
        Require(wide == (form < 4 ? WideEncoding::Utf16 : WideEncoding::Utf32));
    if (wide != WideEncoding::None) {
        Require(result.failure == (wide == WideEncoding::Utf16 ? ReduceFailure::InputIsUtf16 : ReduceFailure::InputIsUtf32));
        Require(!std::filesystem::exists(result.outputFileName));
        return 0;
    }
    Require(result.Succeeded());
    const std::string output = ReadAll(result.outputFileName);

    // Every line ends in CR LF and holds no LF or NUL; together they are the
    // input's kept lines in order.
    const std::vector<std::string> lines = ReferenceLines(input);
    std::size_t next = 0;
    for (std::size_t start = 0; start < output.size();) {
        const std::size_t end = output.find("\r\n", start);
        Require(end != std::string::npos);
        const std::string line = output.substr(start, end - start);
        Require(line.find('\n') == std::string::npos && line.find('\0') == std::string::npos);
        while (next < lines.size() && lines[next] != line)
            ++next;
        Require(next++ < lines.size());
        start = end + 2;
    }
    Require(output == ReferenceOutput(lines, parameters));
    Require(result.linesRead == lines.size());
    Require(ReadAll(inputPath) == input);
    // Nothing of the run is left beside its result.
    for (const auto& entry : std::filesystem::directory_iterator(WorkFolder()))
        Require(entry.path().filename().string().find(".unfinished-") == std::string::npos);
    return 0;
}
