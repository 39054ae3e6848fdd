// What 32 bits could get wrong past 4 GiB, without writing gigabytes: the
// engine reads, counts and keeps lines of an input just over 4 GiB that is
// made on the fly, and the platform's file code reads a file at an offset
// past 4 GiB, in a sparse file.
//   large_file_test FOLDER
// Exits 77, which the tests take as skipped, when the folder cannot hold
// the sparse file.
#include "file_access.h"
#include "orvanta_engine.h"
#include "reduce_stream.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace {

constexpr std::uint64_t kInputSize = (std::uint64_t{1} << 32) + (std::uint64_t{64} << 20);

// Plan n of the input, written at `out`; tells its length. One in seven
// names EDDF, two in three are IFR. Made without printf, which emulated
// would take most of the run.
std::size_t WritePlan(std::uint64_t n, char* out)
{
    const auto append = [&out](std::string_view text) { out = std::copy(text.begin(), text.end(), out); };
    const char* const start = out;
    append("AC#");
    out = std::to_chars(out, out + 20, n).ptr;
    append(",D-ABCD,");
    out = std::to_chars(out, out + 2, n % 100).ptr;
    append("%,WEEK,");
    append(n % 3 != 0 ? "IFR" : "VFR");
    append(",0/08:00,@0/09:00,350,F,123,");
    append(n % 7 == 0 ? "EDDF" : "LOWW");
    return static_cast<std::size_t>(out - start);
}

constexpr std::size_t kMaxPlan = 96;

std::string Plan(std::uint64_t n)
{
    char plan[kMaxPlan];
    return {plan, WritePlan(n, plan)};
}

bool Kept(std::uint64_t n)
{
    return n % 100 <= 30 && n % 3 != 0 && n % 7 == 0;
}

const std::string kLongLine = "AC#0,D-LONG,5%,WEEK,IFR," + std::string(3 << 20, 'x') + ",EDDF";

// A comment line, plans up to just past 4 GiB, and a long kept line.
class GeneratedPlans : public ByteSource {
public:
    std::ptrdiff_t Read(char* buffer, std::size_t size) override
    {
        std::size_t given = 0;
        while (given < size) {
            if (m_pending.empty() && !Next())
                break;
            const std::size_t count = std::min(size - given, m_pending.size());
            std::memcpy(buffer + given, m_pending.data(), count);
            m_pending.remove_prefix(count);
            given += count;
        }
        return static_cast<std::ptrdiff_t>(given);
    }

    std::uint64_t plans() const { return m_n; }

private:
    // Makes the next line pending; false at the end.
    bool Next()
    {
        if (m_n == 0 && m_produced == 0) {
            m_pending = "//FSXDAYS=TRUE\r\n";
        } else if (m_produced < kInputSize) {
            const std::size_t length = WritePlan(++m_n, m_line);
            std::memcpy(m_line + length, "\r\n", 2);
            m_pending = {m_line, length + 2};
        } else if (!m_longDone) {
            m_longLine = kLongLine + "\r\n";
            m_pending = m_longLine;
            m_longDone = true;
        } else {
            return false;
        }
        m_produced += m_pending.size();
        return true;
    }

    char m_line[kMaxPlan + 2];
    std::string m_longLine;
    std::string_view m_pending;
    std::uint64_t m_n = 0;
    std::uint64_t m_produced = 0;
    bool m_longDone = false;
};

bool EngineCountsAndKeepsPast4GiB()
{
    GeneratedPlans input;
    std::uint64_t next = 0;  // the plan the next kept line must be
    std::uint64_t mismatches = 0;
    bool longSeen = false;
    const StreamCounts counts =
        ReduceStream(input, SettingsLineRule(MakeReduceParameters("30", "EDDF", "IFR")), DroppedLines::Left, [&](std::string_view line) {
            if (line == "//FSXDAYS=TRUE")
                return true;
            if (line == kLongLine) {
                longSeen = true;
                return true;
            }
            do
                ++next;
            while (!Kept(next));
            mismatches += line == Plan(next) ? 0 : 1;
            return true;
        });
    std::uint64_t kept = 0;
    for (std::uint64_t n = 1; n <= input.plans(); ++n)
        kept += Kept(n) ? 1 : 0;
    const bool right = counts.failure == ReduceFailure::None && mismatches == 0 && longSeen
                    && counts.linesRead == input.plans() + 2 && counts.linesKept == kept + 2;
    std::printf("%s: the engine read %llu lines of %llu and kept %llu of %llu past 4 GiB\n", right ? "ok" : "FAIL",
                static_cast<unsigned long long>(counts.linesRead), static_cast<unsigned long long>(input.plans() + 2),
                static_cast<unsigned long long>(counts.linesKept), static_cast<unsigned long long>(kept + 2));
    return right;
}

int FileCodeReadsPast4GiB(const std::filesystem::path& folder)
{
    const std::filesystem::path path = folder / "sparse-plans.txt";
    const std::uint64_t offset = kInputSize + 1000;
    const std::string plan = Plan(7) + "\r\n";
    {
        std::ofstream file(path, std::ios::binary);
        file.seekp(static_cast<std::streamoff>(offset));
        file << plan;
        if (!file.flush()) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
            std::printf("SKIPPED: %s cannot hold a sparse file past 4 GiB\n", folder.string().c_str());
            return 77;
        }
    }
    FileFailure failure;
    NativeFile input = OpenInputFile(path.string(), failure);
    std::string read(plan.size(), '\0');
    const bool right = input.IsOpen() && input.ReadAt(offset, read.data(), read.size()) == static_cast<std::ptrdiff_t>(read.size())
                    && read == plan;
    input.Close();
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    std::printf("%s: the file code read at %llu\n", right ? "ok" : "FAIL", static_cast<unsigned long long>(offset));
    return right ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: large_file_test FOLDER\n");
        return 2;
    }
    const int file = FileCodeReadsPast4GiB(argv[1]);
    if (file == 77)
        return 77;
    return EngineCountsAndKeepsPast4GiB() && file == 0 ? 0 : 1;
}
