// Times a reduce of a realistic one-million-line flight-plan file against
// three peers: grep -F and rg -F looking for the text the settings ask for,
// and the floor of any program that does this job, which reads the file
// once, writes the kept bytes in large blocks into a new file and renames it
// over the output. Prints the medians, the engine's time as a multiple of
// the floor's, grep's and rg's, and, reading without writing, the time of
// each slower scanner against the fastest, which the engine uses. The plan
// options and orvanta-reduce's --movements and --peak are timed against the
// window's rule, by medians and by pairs of runs side by side.
#include "orvanta_engine.h"
#include "line_scan.h"
#include "plan_line_rule.h"
#include "reduce_run.h"
#include "reduce_stream.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Scenario {
    const char* name;
    const char* percentage;
    const char* airport;
    const char* type;
    const char* grepText;
};

constexpr Scenario kScenarios[] = {
    {"selective", "30", "EDDF", "IFR", "EDDF"},
    {"wildcard", "100", "#", "#", "#"},
};

// The plan options, each against the window's rule at the same percentage
// (which tests the percentage of every line, and steps over none) and against
// awk selecting by the same fields of the same CR LF lines: the percentage is
// field 3, the destinations every sixth field from the 11th.
struct PlanScenario {
    const char* name;
    PlanSelection selection;
    const char* percentage;
    const char* awkProgram;
};

PlanSelection Selection(std::int32_t percentage, const char* at, const char* thin, std::int32_t thinPercentage)
{
    PlanSelection selection;
    selection.maxPercentage = percentage;
    if (at)
        ReadAirportPattern(at, selection.at.emplace_back());
    if (thin) {
        ReadAirportPattern(thin, selection.thin.emplace_back().airport);
        selection.thin.back().percentage = thinPercentage;
    }
    return selection;
}

const PlanScenario kPlanScenarios[] = {
    {"at", Selection(30, "EDDF", nullptr, 0), "30",
     "BEGIN { RS = ORS = \"\\r\\n\" } { t = 0; for (i = 11; i <= NF; i += 6) if ($i == \"EDDF\") t = 1; if (t && $3 + 0 <= 30) print }"},
    {"thin", Selection(100, nullptr, "EDDF", 30), "100",
     "BEGIN { RS = ORS = \"\\r\\n\" } { t = 0; for (i = 11; i <= NF; i += 6) if ($i == \"EDDF\") t = 1; if (!t || $3 + 0 <= 30) print }"},
};

fs::path g_workDirectory;
fs::path g_inputPath;

// One flight plan a line, as TTools writes them, with CR LF line ends: aircraft
// number, registration, display percentage, days, flight type, then per leg
// departure and arrival time, flight level, fixed or repeating, flight number
// and destination.
void WriteFlightPlans(const fs::path& path, int lines)
{
    static const char* const kAirports[] = {"EDDF", "EDDM", "EDDH", "EDDL", "EDDT", "LOWW", "LSZH", "EHAM",
                                            "EGLL", "LFPG", "LEMD", "LIRF", "KJFK", "KLAX", "KORD", "EKCH"};
    std::mt19937 random(42);
    std::ofstream file(path, std::ios::binary);
    char field[64];
    for (int n = 1; n <= lines; ++n) {
        std::snprintf(field, sizeof field, "AC#%d,D-A%c%c%c,%u%%,WEEK,%s", n, 'A' + static_cast<int>(random() % 26),
                      'A' + static_cast<int>(random() % 26), 'A' + static_cast<int>(random() % 26),
                      static_cast<unsigned>(1 + random() % 100), random() % 10 ? "IFR" : "VFR");
        file << field;
        for (auto legs = 1 + random() % 4; legs > 0; --legs) {
            std::snprintf(field, sizeof field, ",%u/%02u:%02u,@%u/%02u:%02u,%u,%c,%u,%s",
                          static_cast<unsigned>(random() % 7), static_cast<unsigned>(random() % 24),
                          static_cast<unsigned>(random() % 60), static_cast<unsigned>(random() % 7),
                          static_cast<unsigned>(random() % 24), static_cast<unsigned>(random() % 60),
                          static_cast<unsigned>(50 + 10 * (random() % 35)), random() % 2 ? 'F' : 'R',
                          static_cast<unsigned>(100 + random() % 9000), kAirports[random() % std::size(kAirports)]);
            file << field;
        }
        file << "\r\n";
    }
}

// Starts each timed run with the file system's writeback of the runs before
// done, so that no peer pays for another's written bytes.
void SettleWriteback(benchmark::State& state)
{
    state.PauseTiming();
    ::sync();
    state.ResumeTiming();
}

void ReduceWithEngine(benchmark::State& state, const Scenario& scenario)
{
    const ReduceParameters parameters = MakeReduceParameters(scenario.percentage, scenario.airport, scenario.type);
    for (auto _ : state) {
        SettleWriteback(state);
        if (!ReduceFlightPlanFile(g_inputPath, parameters).Succeeded())
            state.SkipWithError("the reduce failed");
    }
}

// The file read and its lines tested with one scanner, the kept ones counted.
void StreamWithScanner(benchmark::State& state, const Scenario& scenario, const LineScanner& scanner)
{
    const ReduceParameters parameters = MakeReduceParameters(scenario.percentage, scenario.airport, scenario.type);
    for (auto _ : state) {
        FileFailure failure;
        NativeFile input = OpenInputFile(g_inputPath.string(), failure);
        std::size_t kept = 0;
        const StreamCounts counts = ReduceStream(input, SettingsLineRule(parameters), DroppedLines::Left, [&kept](std::string_view line) { return kept += line.size(), true; }, MAX_LINE_LENGTH,
            READ_BUFFER_SIZE, scanner);
        if (!input.IsOpen() || counts.failure != ReduceFailure::None)
            state.SkipWithError("the stream failed");
        benchmark::DoNotOptimize(kept);
    }
}

// A peer program, given the fixed text to look for and the input, its output
// into a file.
void ReduceWithPeer(benchmark::State& state, const Scenario& scenario, const char* peer)
{
    const std::string command = std::string(peer) + " -F '" + scenario.grepText + "' '" + g_inputPath.string() + "' > '"
                              + (g_workDirectory / "peer.txt").string() + "'";
    for (auto _ : state) {
        SettleWriteback(state);
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("the peer failed");
    }
}

void ReduceWithPlanRule(benchmark::State& state, const PlanScenario& scenario)
{
    const PlanLineRule rule(&scenario.selection, PlanChecks::NotPlansOnly, nullptr, 0, [](const PlanFinding&) {});
    const std::string output = (g_workDirectory / "plans-result.txt").string();
    for (auto _ : state) {
        SettleWriteback(state);
        if (!ReduceFile(g_inputPath, output, rule, DroppedLines::Left).Succeeded())
            state.SkipWithError("the reduce failed");
    }
}

void ReduceWithWindowRule(benchmark::State& state, const PlanScenario& scenario)
{
    const ReduceParameters parameters = MakeReduceParameters(scenario.percentage, WILDCARD, WILDCARD);
    for (auto _ : state) {
        SettleWriteback(state);
        if (!ReduceFlightPlanFile(g_inputPath, parameters).Succeeded())
            state.SkipWithError("the reduce failed");
    }
}

// orvanta-reduce itself, for what only the program does: counting the
// movements, and a peak that reads the file twice.
struct ProgramScenario {
    const char* name;
    std::vector<std::string> arguments;
};

// What the others are timed against.
const ProgramScenario kWindowProgram = {"window", {"-p", "30"}};
const ProgramScenario kProgramScenarios[] = {
    {"movements", {"--movements", "EDDF"}},
    {"peak", {"--peak", "EDDF=40"}},
};

fs::path g_program;

std::string ProgramCommand(const ProgramScenario& scenario)
{
    std::string command = std::string("'").append(g_program.string()).append("'");
    for (const std::string& argument : scenario.arguments)
        command += " '" + argument + "'";
    return command + " '" + g_inputPath.string() + "' > /dev/null";
}

void RunProgram(benchmark::State& state, const ProgramScenario& scenario)
{
    const std::string command = ProgramCommand(scenario);
    for (auto _ : state) {
        SettleWriteback(state);
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("orvanta-reduce failed");
    }
}

void ReduceWithAwk(benchmark::State& state, const PlanScenario& scenario)
{
    const std::string command = std::string("awk -F, '") + scenario.awkProgram + "' '" + g_inputPath.string() + "' > '"
                              + (g_workDirectory / "awk.txt").string() + "'";
    for (auto _ : state) {
        SettleWriteback(state);
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("awk failed");
    }
}

// The median of the ratios of `a`'s time to `b`'s, run in turn: on a
// machine whose speed drifts, runs side by side are compared, where medians
// of runs taken one after the other could each fall in another spell.
// Each pair runs in the other order than the one before, so that what a run
// leaves to the next (the page cache, the processor's clock) favours
// neither. Sets the "ratio" counter; none when a run failed.
void PairedRatio(benchmark::State& state, const std::function<bool()>& a, const std::function<bool()>& b)
{
    constexpr int kPairs = 9;
    const auto timed = [](const std::function<bool()>& run, double& seconds) {
        ::sync();
        const auto start = std::chrono::steady_clock::now();
        const bool ran = run();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return ran;
    };
    std::vector<double> ratios;
    for (int pair = 0; pair < kPairs; ++pair) {
        double first = 0;
        double second = 0;
        const bool aFirst = pair % 2 == 0;
        if (!timed(aFirst ? a : b, first) || !timed(aFirst ? b : a, second)) {
            state.SkipWithError("a run failed");
            return;
        }
        ratios.push_back(aFirst ? first / second : second / first);
    }
    std::nth_element(ratios.begin(), ratios.begin() + kPairs / 2, ratios.end());
    state.counters["ratio"] = ratios[kPairs / 2];
}

void PlansAgainstWindow(benchmark::State& state, const PlanScenario& scenario)
{
    const PlanLineRule rule(&scenario.selection, PlanChecks::NotPlansOnly, nullptr, 0, [](const PlanFinding&) {});
    const std::string output = (g_workDirectory / "plans-result.txt").string();
    const ReduceParameters parameters = MakeReduceParameters(scenario.percentage, WILDCARD, WILDCARD);
    for (auto _ : state) {
        PairedRatio(
            state, [&] { return ReduceFile(g_inputPath, output, rule, DroppedLines::Left).Succeeded(); },
            [&] { return ReduceFlightPlanFile(g_inputPath, parameters).Succeeded(); });
    }
}

void ProgramAgainstWindow(benchmark::State& state, const ProgramScenario& scenario)
{
    const std::string command = ProgramCommand(scenario);
    const std::string window = ProgramCommand(kWindowProgram);
    for (auto _ : state) {
        PairedRatio(
            state, [&] { return std::system(command.c_str()) == 0; }, [&] { return std::system(window.c_str()) == 0; });
    }
}

// Where the kept lines stand in the input, with their CR LF: the engine's
// output holds them in order, and the input's lines end in CR LF.
std::vector<std::pair<std::uint64_t, std::size_t>> KeptRanges(const Scenario& scenario)
{
    const ReduceResult result =
        ReduceFlightPlanFile(g_inputPath, MakeReduceParameters(scenario.percentage, scenario.airport, scenario.type));
    std::ifstream kept(result.outputFileName, std::ios::binary);
    std::ifstream input(g_inputPath, std::ios::binary);
    std::vector<std::pair<std::uint64_t, std::size_t>> ranges;
    std::string next;
    std::getline(kept, next);
    std::uint64_t offset = 0;
    for (std::string line; std::getline(input, line); offset += line.size() + 1) {
        if (kept && line == next) {
            ranges.emplace_back(offset, line.size() + 1);
            std::getline(kept, next);
        }
    }
    return ranges;
}

// What any program must do: read the whole file once, gather the kept bytes
// from what it has just read, write them in large blocks into a new file,
// and put that in place of the output.
void ReadAndWriteOnly(benchmark::State& state, const Scenario& scenario)
{
    const std::vector<std::pair<std::uint64_t, std::size_t>> ranges = KeptRanges(scenario);
    constexpr std::size_t kBlock = 1024 * 1024;
    std::vector<char> buffer(256 * 1024);
    std::vector<char> block;
    block.reserve(kBlock);
    const std::string partPath = (g_workDirectory / ".floor.part").string();
    const std::string outputPath = (g_workDirectory / "floor.txt").string();
    for (auto _ : state) {
        SettleWriteback(state);
        const int input = ::open(g_inputPath.c_str(), O_RDONLY);
        const int output = ::open(partPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const auto flush = [&] {
            if (::write(output, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
                state.SkipWithError("a write failed");
            block.clear();
        };
        std::uint64_t start = 0;
        auto range = ranges.begin();
        for (ssize_t count; (count = ::read(input, buffer.data(), buffer.size())) > 0; start += static_cast<std::uint64_t>(count)) {
            const std::uint64_t end = start + static_cast<std::uint64_t>(count);
            for (; range != ranges.end() && range->first < end; ++range) {
                const std::uint64_t from = std::max(range->first, start);
                const std::uint64_t to = std::min<std::uint64_t>(range->first + range->second, end);
                if (block.size() + (to - from) > kBlock)
                    flush();
                block.insert(block.end(), buffer.data() + (from - start), buffer.data() + (to - start));
                if (to < range->first + range->second)
                    break;
            }
        }
        flush();
        ::close(input);
        ::close(output);
        ::rename(partPath.c_str(), outputPath.c_str());
    }
}

// Prints the usual table, then each engine median against its peers' medians.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median")
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            if (const auto ratio = run.counters.find("ratio"); !run.error_occurred && ratio != run.counters.end())
                m_ratios[run.run_name.function_name] = ratio->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::string fastest = LineScanners().front().name;
        for (const Scenario& scenario : kScenarios) {
            const auto median = [&](const std::string& name) { return m_medians[name + "/" + scenario.name]; };
            const double engine = median("engine");
            const double floor = median("floor");
            const double grep = median("grep");
            const double rg = median("rg");
            if (engine > 0 && floor > 0 && grep > 0 && rg > 0)
                std::printf("%-10s engine %8.1f ms   floor %8.1f ms   grep -F %8.1f ms   rg -F %8.1f ms   "
                            "engine/floor %.2f   engine/grep %.2f   engine/rg %.2f\n",
                            scenario.name, engine, floor, grep, rg, engine / floor, engine / grep, engine / rg);
            // Each slower scanner against the fastest, reading without writing.
            const double stream = median("stream " + fastest);
            for (const LineScanner& scanner : LineScanners().subspan(1)) {
                const double slower = median("stream " + std::string(scanner.name));
                if (stream > 0 && slower > 0)
                    std::printf("%-10s reading with the %s scanner %8.1f ms, %.2f times the %s scanner's time\n",
                                scenario.name, scanner.name, slower, slower / stream, fastest.c_str());
            }
        }
        const double window = m_medians["program/" + std::string(kWindowProgram.name)];
        for (const ProgramScenario& scenario : kProgramScenarios) {
            const double time = m_medians["program/" + std::string(scenario.name)];
            if (window > 0 && time > 0)
                std::printf("orvanta-reduce %s %8.1f ms   -p 30 %8.1f ms   %.2f times the window's rule%s\n",
                            scenario.arguments.front().c_str(), time, window, time / window,
                            SideBySide("program vs window/" + std::string(scenario.name)).c_str());
        }
        for (const PlanScenario& scenario : kPlanScenarios) {
            const auto median = [&](const std::string& name) { return m_medians[name + "/" + scenario.name]; };
            const double plans = median("plans");
            const double window = median("window");
            const double awk = median("awk");
            if (plans > 0 && window > 0 && awk > 0)
                std::printf("--%-8s plans %8.1f ms   window's rule at -p %s %8.1f ms   awk -F, %8.1f ms   "
                            "plans/window %.2f%s   plans/awk %.2f\n",
                            scenario.name, plans, scenario.percentage, window, awk, plans / window,
                            SideBySide("plans vs window/" + std::string(scenario.name)).c_str(), plans / awk);
        }
    }

private:
    // ", 1.23 run side by side" where the pairs of `name` ran, else nothing.
    std::string SideBySide(const std::string& name) const
    {
        const auto ratio = m_ratios.find(name);
        if (ratio == m_ratios.end())
            return {};
        char text[48];
        std::snprintf(text, sizeof text, ", %.2f run side by side", ratio->second);
        return text;
    }

    std::map<std::string, double> m_medians;
    std::map<std::string, double> m_ratios;  // of runs side by side
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    g_workDirectory = fs::temp_directory_path() / "orvanta-benchmark";
    fs::create_directories(g_workDirectory);
    g_inputPath = g_workDirectory / "plans.txt";
    WriteFlightPlans(g_inputPath, 1'000'000);
    std::printf("input: %s, %.1f MB\n", g_inputPath.c_str(), static_cast<double>(fs::file_size(g_inputPath)) / 1e6);

    // A reduce's memory, measured where nothing else lives: the companion
    // program, built beside the benchmark, in a process of its own. The
    // kernel counts the peak of this process at the spawn into the child's,
    // so it is measured before the timed runs make this process large.
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "cli" / "orvanta-reduce";
    g_program = program;
    for (const Scenario& scenario : kScenarios) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> arguments = {program.string(), "-p", scenario.percentage, "-a", scenario.airport,
                                              "-t", scenario.type, g_inputPath.string()};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        int status = 0;
        rusage usage{};
        const bool ran = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0
                      && ::wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (ran)
            std::printf("%-10s peak resident memory of a whole orvanta-reduce run: %.1f MB\n", scenario.name,
                        static_cast<double>(usage.ru_maxrss) / 1024);
        else
            std::printf("%-10s %s did not run\n", scenario.name, program.c_str());
    }

    const auto timed = [](benchmark::internal::Benchmark* benchmark) {
        benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
    };
    for (const Scenario& scenario : kScenarios) {
        const std::string suffix = std::string("/") + scenario.name;
        timed(benchmark::RegisterBenchmark(("engine" + suffix).c_str(), &ReduceWithEngine, scenario));
        timed(benchmark::RegisterBenchmark(("floor" + suffix).c_str(), &ReadAndWriteOnly, scenario));
        for (const char* peer : {"grep", "rg"})
            timed(benchmark::RegisterBenchmark((peer + suffix).c_str(), &ReduceWithPeer, scenario, peer));
        if (LineScanners().size() > 1) {
            for (const LineScanner& scanner : LineScanners()) {
                timed(benchmark::RegisterBenchmark(("stream " + std::string(scanner.name) + suffix).c_str(),
                                                   &StreamWithScanner, scenario, scanner));
            }
        }
    }
    for (const PlanScenario& scenario : kPlanScenarios) {
        const std::string suffix = std::string("/") + scenario.name;
        timed(benchmark::RegisterBenchmark(("plans" + suffix).c_str(), &ReduceWithPlanRule, scenario));
        timed(benchmark::RegisterBenchmark(("window" + suffix).c_str(), &ReduceWithWindowRule, scenario));
        timed(benchmark::RegisterBenchmark(("awk" + suffix).c_str(), &ReduceWithAwk, scenario));
        benchmark::RegisterBenchmark(("plans vs window" + suffix).c_str(), &PlansAgainstWindow, scenario)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    timed(benchmark::RegisterBenchmark(("program/" + std::string(kWindowProgram.name)).c_str(), &RunProgram,
                                       kWindowProgram));
    for (const ProgramScenario& scenario : kProgramScenarios) {
        timed(benchmark::RegisterBenchmark(("program/" + std::string(scenario.name)).c_str(), &RunProgram, scenario));
        benchmark::RegisterBenchmark(("program vs window/" + std::string(scenario.name)).c_str(), &ProgramAgainstWindow,
                                     scenario)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    fs::remove_all(g_workDirectory);
    benchmark::Shutdown();
}
