// Bad inputs that only POSIX systems have: links, named pipes, devices,
// permissions that root must give up to feel, file-size limits and locks.
#include "bad_input_support.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The exit status of a child that could not limit itself.
constexpr int kNotRestricted = 3;

// Runs the reduce in a child process, after `restrict` has limited it, and
// tells whether the run reported success.
bool RunRestricted(void (*restrict)(), const std::string& input, const ReduceParameters& parameters)
{
    const pid_t child = ::fork();
    if (child == 0) {
        restrict();
        ::_exit(ReduceFlightPlanFile(input, parameters).Succeeded() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "the run crashed";
    // Taken for a failed run, it would pass the cases that expect one.
    EXPECT_NE(WEXITSTATUS(status), kNotRestricted)
        << "the run could not give up root (a user namespace that maps root alone?)";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Permissions do not stop root, so the run gives up root first.
void DropPrivileges()
{
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
        ::_exit(kNotRestricted);
}

void LimitFileSize()
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

bool RunWithoutPrivileges(const std::string& input, const ReduceParameters& parameters)
{
    return RunRestricted(DropPrivileges, input, parameters);
}

bool RunWithFileSizeLimit(const std::string& input, const ReduceParameters& parameters)
{
    return RunRestricted(LimitFileSize, input, parameters);
}

const BadInput kPosixBadInputs[] = {
    {"input cannot be read",
     [](const ScratchDirectory& d) {
         // Reading this process's memory from address 0 fails with an I/O error.
         fs::create_symlink("/proc/self/mem", d.PathOf("memory.txt"));
         return d.PathOf("memory.txt");
     },
     false},
    {"output's folder is read-only",
     [](const ScratchDirectory& d) {
         const std::string input = d.Write("plans.txt", ManyPlans(3));
         fs::permissions(d.PathOf(""), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                            | fs::perms::others_read | fs::perms::others_exec);
         return input;
     },
     false, "#", RunWithoutPrivileges},
    {"output is a read-only file",
     [](const ScratchDirectory& d) {
         fs::permissions(d.PathOf(""), fs::perms::all);
         d.Write("plans_30%_.txt", "an earlier result\r\n");
         fs::permissions(d.PathOf("plans_30%_.txt"), fs::perms::owner_read | fs::perms::others_read);
         const std::string input = d.Write("plans.txt", ManyPlans(3));
         fs::permissions(input, fs::perms::owner_read | fs::perms::others_read);
         return input;
     },
     false, "#", RunWithoutPrivileges},
    {"disk fills up during the run", [](const ScratchDirectory& d) { return d.Write("plans.txt", ManyPlans(2000)); },
     false, "#", RunWithFileSizeLimit},
    {"disk fills up over an earlier result",
     [](const ScratchDirectory& d) {
         d.Write("plans_30%_.txt", "an earlier result\r\n");
         return d.Write("plans.txt", ManyPlans(2000));
     },
     false, "#", RunWithFileSizeLimit},
    {"output name is a link to the input",
     [](const ScratchDirectory& d) {
         const std::string input = d.Write("plans.txt", ManyPlans(3));
         fs::create_symlink(input, d.PathOf("plans_30%_.txt"));
         return input;
     },
     false},
    {"output name is a link to a file elsewhere",
     [](const ScratchDirectory& d) {
         fs::create_directory(d.PathOf("elsewhere"));
         d.Write("elsewhere/precious.txt", "not to be touched\r\n");
         fs::create_symlink(d.PathOf("elsewhere/precious.txt"), d.PathOf("plans_30%_.txt"));
         return d.Write("plans.txt", ManyPlans(3));
     },
     false},
    {"output name is a link to nothing",
     [](const ScratchDirectory& d) {
         fs::create_directory(d.PathOf("elsewhere"));
         fs::create_symlink(d.PathOf("elsewhere/new.txt"), d.PathOf("plans_30%_.txt"));
         return d.Write("plans.txt", ManyPlans(3));
     },
     false},
    {"input is a named pipe",
     [](const ScratchDirectory& d) {
         ::mkfifo(d.PathOf("plans.txt").c_str(), 0666);
         return d.PathOf("plans.txt");
     },
     false},
    {"input is an endless device",
     [](const ScratchDirectory& d) {
         fs::create_symlink("/dev/zero", d.PathOf("plans.txt"));
         return d.PathOf("plans.txt");
     },
     false},
    {"output name is a named pipe",
     [](const ScratchDirectory& d) {
         ::mkfifo(d.PathOf("plans_30%_.txt").c_str(), 0666);
         return d.Write("plans.txt", ManyPlans(3));
     },
     false},
    {"input is read through a link", [](const ScratchDirectory& d) {
         fs::create_directory(d.PathOf("real"));
         d.Write("real/flights.txt", ManyPlans(3));
         fs::create_symlink(d.PathOf("real/flights.txt"), d.PathOf("plans.txt"));
         return d.PathOf("plans.txt");
     },
     true},

};

TEST(BadInput, EndsTruthfullyAndLosesNothingOnPosix)
{
    ExpectEachEndsTruthfully(kPosixBadInputs);
}

TEST(BadInput, AnotherWriterOfTheOutputNeverMixesWithTheResult)
{
    ScratchDirectory dir;
    const std::string input = dir.Write("plans.txt", ManyPlans(3));
    const std::string output = dir.Write("plans_30%_.txt", "being written by another program\r\n");
    const int other = ::open(output.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(other, 0);
    EXPECT_TRUE(ReduceFlightPlanFile(input, MakeReduceParameters("30", "#", "#")).Succeeded());
    ASSERT_EQ(::write(other, "more\r\n", 6), 6);
    ::close(other);
    EXPECT_EQ(ScratchDirectory::Read(output), ManyPlans(3));
}

// Runs `work` in a child and tells its peak resident memory in KB.
template <typename Work>
long PeakMemoryOfChild(Work work)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work() ? 0 : 1);
    int status = 0;
    rusage usage{};
    EXPECT_EQ(::wait4(child, &status, 0, &usage), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run failed";
    return usage.ru_maxrss;
}

// How much the reduce adds to the resident memory of a process, in KB: a
// child that does nothing starts with what the test holds, and under an
// emulator with what the emulator holds.
long MemoryOfRun(const std::string& input, const ReduceParameters& parameters)
{
    const long idle = PeakMemoryOfChild([] { return true; });
    return PeakMemoryOfChild([&] { return ReduceFlightPlanFile(input, parameters).Succeeded(); }) - idle;
}

TEST(BadInput, MemoryStaysBoundedWhateverTheFile)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine: the release build measures memory";
#endif
    ScratchDirectory dir;
    {
        std::ofstream file(dir.PathOf("plans.txt"), std::ios::binary);
        for (int i = 0; i < 200'000; ++i)
            file << kBadInputPlan << "\r\n";
    }
    EXPECT_LT(MemoryOfRun(dir.PathOf("plans.txt"), MakeReduceParameters("100", "#", "#")), 8 * 1024)
        << "resident memory the run added, in KB";

    // A line just short of the bound is kept whole.
    const std::string tail = std::string(2048, 'y') + ",EDDF";
    const std::string longLine = kBadInputPlan + std::string(MAX_LINE_LENGTH - kBadInputPlan.size() - tail.size(), 'x') + tail;
    dir.Write("long.txt", kBadInputPlan + "\r\n" + longLine + "\r\n");
    EXPECT_LT(MemoryOfRun(dir.PathOf("long.txt"), MakeReduceParameters("30", "EDDF", "#")), 16 * 1024)
        << "resident memory the run added, in KB";
    const std::string output = ScratchDirectory::Read(dir.PathOf("long_30%_EDDF.txt"));
    EXPECT_TRUE(output == kBadInputPlan + "\r\n" + longLine + "\r\n") << "the long line is not kept whole";
}

// A run killed outright, at any moment, leaves the earlier result as it was
// and nothing else behind.
TEST(BadInput, AKilledRunLeavesTheEarlierResultAndNothingElse)
{
    ScratchDirectory dir;
    {
        std::ofstream file(dir.PathOf("plans.txt"), std::ios::binary);
        for (int i = 0; i < 1'000'000; ++i)
            file << kBadInputPlan << "\r\n";
    }
    dir.Write("plans_30%_.txt", "an earlier result\r\n");
    const auto before = Snapshot(dir.PathOf(""));
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(ReduceFlightPlanFile(dir.PathOf("plans.txt"), MakeReduceParameters("30", "#", "#")).Succeeded() ? 0 : 1);
    // Killed once its result file holds some of the result.
    const std::string descriptors = "/proc/" + std::to_string(child) + "/fd/";
    bool caught = false;
    for (int poll = 0; poll < 200'000 && !caught; ++poll) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(descriptors, error)) {
            struct stat info {};
            const std::string target = fs::read_symlink(entry.path(), error).string();
            if (target.starts_with(dir.PathOf("")) && target.find("plans.txt") == std::string::npos
                && ::stat(entry.path().c_str(), &info) == 0 && info.st_size > 0) {
                caught = ::kill(child, SIGKILL) == 0;
                break;
            }
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(caught) << "the run ended before it could be killed";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Snapshot(dir.PathOf("")), before);
}

// An unfinished result that a killed run left is removed by the next run that
// writes the same result, unless a running program holds it; nothing else
// that looks like one is touched, and a run that does not publish removes
// nothing.
TEST(BadInput, TheNextRunRemovesUnfinishedResultsThatNoProgramHolds)
{
    ScratchDirectory dir;
    const std::string input = dir.Write("plans.txt", kBadInputPlan + "\r\n");
    const std::string left = dir.Write(".plans_30%_.txt.unfinished-0123456789abcdef", "cut short");
    const std::string held = dir.Write(".plans_30%_.txt.unfinished-fedcba9876543210", "still being written");
    const int holder = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    const std::string lookalikes[] = {
        dir.Write(".plans_30%_.txt.unfinished-0123", "too short"),
        dir.Write(".plans_30%_.txt.unfinished-0123456789ABCDEF", "upper case"),
        dir.Write(".plans_50%_.txt.unfinished-0123456789abcdef", "another result's"),
        dir.Write("plans_30%_.txt.unfinished-0123456789abcdef", "not hidden"),
    };
    fs::create_directory(dir.PathOf(".plans_30%_.txt.unfinished-00000000000000ff"));
    fs::create_symlink(input, dir.PathOf(".plans_30%_.txt.unfinished-0000000000000fff"));

    EXPECT_TRUE(ReduceFlightPlanFile(input, MakeReduceParameters("30", "#", "#"), nullptr, RunMode::DryRun).Succeeded());
    const std::atomic<bool> stop{true};
    EXPECT_FALSE(ReduceFlightPlanFile(input, MakeReduceParameters("30", "#", "#"), &stop).Succeeded());
    EXPECT_TRUE(fs::exists(left));

    const ReduceResult result = ReduceFlightPlanFile(input, MakeReduceParameters("30", "#", "#"));
    ASSERT_TRUE(result.Succeeded());
    EXPECT_EQ(result.removedLeftovers, std::vector<std::string>{left});
    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(ScratchDirectory::Read(held), "still being written");
    for (const std::string& lookalike : lookalikes)
        EXPECT_TRUE(fs::exists(lookalike)) << lookalike;
    EXPECT_TRUE(fs::is_directory(dir.PathOf(".plans_30%_.txt.unfinished-00000000000000ff")));
    EXPECT_TRUE(fs::is_symlink(dir.PathOf(".plans_30%_.txt.unfinished-0000000000000fff")));
    ::close(holder);
}

}  // namespace
