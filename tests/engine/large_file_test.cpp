// Reduces a file just over 4 GiB, made on the fly, and checks every byte of
// the result: on a 32-bit build, sizes and offsets past 4 GiB must neither
// wrap nor end the run early. The file ends with a kept line longer than the
// read buffer, so that its copy, too, reads from past 4 GiB.
//   large_file_test FOLDER
// Exits 77, which the tests take as skipped, when the folder's disk has no
// room for the file and its result. Both are removed afterwards.
#include "flight_plan_reduction.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr std::uint64_t kInputSize = (std::uint64_t{1} << 32) + (std::uint64_t{64} << 20);

// Removes the files it names when it goes, however the test ends.
struct Cleanup {
    std::filesystem::path input;
    std::filesystem::path output;
    ~Cleanup()
    {
        std::error_code ignored;
        std::filesystem::remove(input, ignored);
        std::filesystem::remove(output, ignored);
    }
};

// Writes the plans and returns what reducing them with 30, EDDF and IFR must give.
bool WriteInput(const std::filesystem::path& path, std::string& expected)
{
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file)
        return false;
    std::string line = "//FSXDAYS=TRUE\r\n";
    expected = line;
    std::uint64_t written = 0;
    char plan[128];
    for (std::uint64_t n = 1; written < kInputSize; ++n) {
        const unsigned percentage = static_cast<unsigned>(n % 100);
        const bool ifr = n % 3 != 0;
        const bool eddf = n % 7 == 0;
        const int length = std::snprintf(plan, sizeof plan, "AC#%llu,D-ABCD,%u%%,WEEK,%s,0/08:00,@0/09:00,350,F,123,%s\r\n",
                                         static_cast<unsigned long long>(n), percentage, ifr ? "IFR" : "VFR",
                                         eddf ? "EDDF" : "LOWW");
        line.append(plan, static_cast<std::size_t>(length));
        if (percentage <= 30 && ifr && eddf)
            expected.append(plan, static_cast<std::size_t>(length));
        if (line.size() > (1 << 20)) {
            written += std::fwrite(line.data(), 1, line.size(), file);
            line.clear();
        }
    }
    line += "AC#0,D-LONG,5%,WEEK,IFR," + std::string(3 << 20, 'x') + ",EDDF\r\n";
    expected += line.substr(line.find("AC#0,D-LONG"));
    written += std::fwrite(line.data(), 1, line.size(), file);
    return std::fclose(file) == 0 && written > kInputSize;
}

std::string ReadAll(const std::filesystem::path& path)
{
    std::string bytes;
    if (std::FILE* file = std::fopen(path.string().c_str(), "rb")) {
        char buffer[1 << 16];
        for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, count);
        std::fclose(file);
    }
    return bytes;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: large_file_test FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(folder, error);
    if (error || space.available < kInputSize + (std::uint64_t{1} << 30)) {
        std::printf("SKIPPED: %s has no room for a file of 4 GiB and its result\n", folder.string().c_str());
        return 77;
    }
    Cleanup files{folder / "large-plans.txt", folder / "large-plans_30%_EDDF_IFR.txt"};
    std::string expected;
    if (!WriteInput(files.input, expected)) {
        std::printf("FAIL: the input could not be written\n");
        return 1;
    }
    const ReduceResult result = ReduceFlightPlanFile(files.input.string(), MakeReduceParameters("30", "EDDF", "IFR"));
    const std::string output = ReadAll(files.output);
    const bool same = result.Succeeded() && result.outputFileName == files.output.string() && output == expected;
    std::printf("%s: %llu lines read, %llu kept, %zu bytes written, %zu expected\n", same ? "ok" : "FAIL",
                static_cast<unsigned long long>(result.linesRead), static_cast<unsigned long long>(result.linesKept),
                output.size(), expected.size());
    return same ? 0 : 1;
}
