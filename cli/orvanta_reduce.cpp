// orvanta-reduce: reduces flight-plan files from the command line, each
// exactly as the window program's OK button would with the same settings, to
// the same output name next to it.
#include "command_line_system.h"
#include "file_access.h"
#include "flight_plan_reduction.h"
#include "orvanta_version.h"
#include "out_of_memory.h"
#include "report_stream.h"
#include "utf8.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include "installation_lock.h"
#include "wide_text.h"
#endif

namespace {

// A whole number of at most `digits` digits, which the dialog's field would
// take too; the field's own quirks ("5%", "-1", "abc") are no percentages.
CLI::Validator WholeNumberOfAtMost(std::size_t digits)
{
    return CLI::Validator(
        [digits](std::string& value) {
            const bool whole = !value.empty() && value.size() <= digits
                            && value.find_first_not_of("0123456789") == std::string::npos;
            return whole ? std::string() : "is a whole number of at most " + std::to_string(digits) + " digits: " + value;
        },
        "");
}

// Takes what the dialog's field takes: at most `limit` characters.
CLI::Validator AtMostCharacters(std::size_t limit)
{
    return CLI::Validator(
        [limit](std::string& value) {
            return CharacterCount(value) <= limit
                       ? std::string()
                       : "takes at most " + std::to_string(limit) + " characters, as the dialog does: " + value;
        },
        "");
}

// An empty airport or type would keep only the comment lines, under the
// name of the result that keeps every airport or type.
CLI::Validator NotEmpty(const std::string& what)
{
    return CLI::Validator(
        [what](std::string& value) {
            return value.empty() ? "is empty; '" + std::string(WILDCARD) + "' keeps every " + what : std::string();
        },
        "");
}

// The arguments after the program's name, reversed as CLI11 takes them. An
// option spelled with "=" and nothing after it ("--airport=", "-a=", as an
// empty shell variable leaves it) has an empty value, which CLI11 would take
// from the next argument instead: it is given apart, to be refused as empty.
std::vector<std::string> ArgumentsToParse(const CLI::App& app, int argc, char** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--") {
            arguments.insert(arguments.end(), argv + i, argv + argc);
            break;
        }
        const std::string name(argument.substr(0, argument.size() - 1));
        const CLI::Option* option = argument.ends_with('=') ? app.get_option_no_throw(name) : nullptr;
        if (option && !option->get_positional() && option->get_type_size() != 0) {
            arguments.push_back(name);
            arguments.emplace_back();
        } else {
            arguments.emplace_back(argument);
        }
    }
    return {arguments.rbegin(), arguments.rend()};
}

// One file named on the command line, and what becomes of it.
struct Job {
    std::string file;
    std::string output;
    std::string skipped{};  // why it is not reduced, though nothing is wrong
    std::string refused{};  // why it must not be reduced
};

std::string IdentityKey(const FileIdentity& identity)
{
    return std::to_string(identity.volume) + ':' + std::to_string(identity.idHigh) + ':' + std::to_string(identity.idLow);
}

// The same text for two paths exactly when they lead to one name in one
// folder, whatever links or spellings lead there: the folder's identity, and
// the name as its file system compares names.
std::string PlaceKey(const std::string& path)
{
    const std::size_t nameStart = FileNameStart(path);
    const FileIdentity folder = IdentifyFile(nameStart == 0 ? "." : path.substr(0, nameStart));
    // A folder that cannot be found holds no file, and no result can land in it.
    return folder.IsKnown() ? IdentityKey(folder) + '/' + NameKey(path.substr(nameStart)) : "missing folder:" + path;
}

// No file of one command destroys another of its files or a result it has
// written: a file that another one's result is named like is that result,
// from an earlier run, and is skipped; a file named twice, by any path, with
// its result in one place, is reduced once; a file whose result would land
// on a result reduced before it, or on another file to be reduced, is
// refused.
void PlanJobs(std::vector<Job>& jobs)
{
    std::vector<std::string> places;
    std::vector<std::string> outputPlaces;
    std::vector<FileIdentity> identities;
    std::map<std::string, std::size_t> firstNamed;
    std::map<std::string, std::size_t> resultOf;
    // The same file with the same result, whatever paths lead to either; a
    // file linked into two folders has a result in each.
    const auto SameJobKey = [&](std::size_t i) {
        return (identities[i].IsKnown() ? IdentityKey(identities[i]) : places[i]) + '>' + outputPlaces[i];
    };
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        places.push_back(PlaceKey(jobs[i].file));
        outputPlaces.push_back(PlaceKey(jobs[i].output));
        identities.push_back(IdentifyFile(jobs[i].file));
        firstNamed.try_emplace(SameJobKey(i), i);
        resultOf.try_emplace(outputPlaces[i], i);
    }
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (firstNamed[SameJobKey(i)] != i)
            jobs[i].skipped = "it was named before";
        else if (const auto result = resultOf.find(places[i]); result != resultOf.end() && places[result->second] != places[i])
            jobs[i].skipped = "it is the result of " + jobs[result->second].file;
    }
    std::map<std::string, std::size_t> reduced;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (jobs[i].skipped.empty() && identities[i].IsKnown())
            reduced.try_emplace(IdentityKey(identities[i]), i);
    }
    std::map<std::string, std::size_t> written;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        Job& job = jobs[i];
        if (!job.skipped.empty())
            continue;
        const auto [earlier, first] = written.try_emplace(outputPlaces[i], i);
        const FileIdentity outputIdentity = IdentifyFile(job.output);
        const auto other = outputIdentity.IsKnown() ? reduced.find(IdentityKey(outputIdentity)) : reduced.end();
        if (!first)
            job.refused = "its result " + job.output + " is already the result of " + jobs[earlier->second].file;
        else if (other != reduced.end() && other->second != i)
            job.refused = "its result " + job.output + " would replace " + jobs[other->second].file + ", which is reduced too";
    }
}

int ReduceFiles(int argc, char** argv)
{
    CLI::App app{"Reduces TTools flight-plan files. Of each FILE it keeps the flight plans shown at PERCENT or less "
                 "that name AIRPORT and are of TYPE, and writes them to a new file next to it, named after the "
                 "settings; an earlier file of that name is replaced only by a whole result. '#' keeps every "
                 "airport or both types.",
                 "orvanta-reduce"};
    app.footer("Example:\n"
               "  orvanta-reduce -p 50 -a EDDF -t IFR *.txt\n"
               "\n"
               "Exit status: 0 when every file was reduced, 1 when any failed or the report could not be\n"
               "written, 2 when the command line is wrong. Interrupted, it writes nothing of the file it\n"
               "was on and dies of the signal: 130 for Ctrl+C, 143 for SIGTERM (0xC000013A on Windows).\n"
               "\n"
               "Stricter than the window: a percentage must be a whole number (the window reads 5% as 5),\n"
               "and an empty airport or type is refused (the window keeps only the comment lines).");
    std::string percentage(DEFAULT_PERCENTAGE);
    std::string airport(DEFAULT_AIRPORT);
    std::string type(DEFAULT_FLIGHT_TYPE);
    std::vector<std::string> files;
    // "/p 40" is no option on any system, and a path that begins with "/" is a path.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", "orvanta-reduce " ORVANTA_VERSION "\n" ORVANTA_ISSUES_TEXT);
    app.add_option("-p,--percentage", percentage, "Highest display percentage to keep")
        ->type_name("PERCENT")
        ->check(WholeNumberOfAtMost(PERCENTAGE_MAX_LENGTH))
        ->capture_default_str();
    app.add_option("-a,--airport", airport, "ICAO code of the airport, or # for every airport")
        ->type_name("AIRPORT")
        ->check(NotEmpty("airport"))
        ->check(AtMostCharacters(AIRPORT_MAX_LENGTH))
        ->capture_default_str();
    app.add_option("-t,--type", type, "Flight type IFR or VFR, or # for both")
        ->type_name("TYPE")
        ->check(NotEmpty("type"))
        ->check(CLI::IsMember(std::vector<std::string>(std::begin(FLIGHT_TYPES), std::end(FLIGHT_TYPES)), CLI::ignore_case))
        ->capture_default_str();
    bool dryRun = false;
    app.add_flag("-n,--dry-run", dryRun, "Read and test every file and say what would be kept; write nothing");
    app.add_option("FILE", files, "Flight-plan files to reduce")->type_name("")->required();
    ReportStream output(ReportStream::Which::Output);
    ReportStream errors(ReportStream::Which::Error);
    try {
        app.parse(ArgumentsToParse(app, argc, argv));
    } catch (const CLI::ParseError& error) {
        std::ostringstream usage;
        std::ostringstream problem;
        const int status = app.exit(error, usage, problem);
        output.Write(usage.str());
        errors.Write(problem.str());
        return status == 0 ? 0 : 2;
    }

    const ReduceParameters parameters = MakeReduceParameters(percentage, airport, type);
    CatchInterrupts();
    bool allSucceeded = true;
    std::vector<Job> jobs;
    for (const std::string& argument : files) {
        const std::vector<std::string> named = FilesNamedBy(argument);
        if (named.empty()) {
            errors.Write("orvanta-reduce: " + argument + ": no file matches\n");
            allSucceeded = false;
        }
        for (const std::string& file : named)
            jobs.push_back(Job{file, MakeOutputFileName(file, parameters)});
    }
    PlanJobs(jobs);
    // Standard output may be a pipe that its reader closed, or a full disk:
    // every file is still reduced, and the lost report is told at the end.
    for (const Job& job : jobs) {
        if (Interrupt())
            break;
        if (!job.skipped.empty()) {
            output.Write(job.file + ": skipped, " + job.skipped + "\n");
            continue;
        }
        if (!job.refused.empty()) {
            errors.Write("orvanta-reduce: " + job.file + ": " + job.refused + "\n");
            allSucceeded = false;
            continue;
        }
        const ReduceResult result =
            ReduceFlightPlanFile(job.file, parameters, &Interrupt(), dryRun ? RunMode::DryRun : RunMode::Write);
        if (result.Succeeded()) {
            output.Write(job.file + " -> " + result.outputFileName + ": " + std::to_string(result.linesRead)
                         + " lines read, " + (dryRun ? "would keep " : "") + std::to_string(result.linesKept)
                         + (dryRun ? "" : " kept") + "\n");
            for (const std::string& leftover : result.removedLeftovers)
                output.Write(job.file + ": removed " + leftover + ", left unfinished by an earlier run\n");
        } else {
            errors.Write("orvanta-reduce: " + job.file + ": " + FailureReason(result) + "\n");
            allSucceeded = false;
        }
    }
    if (Interrupt()) {
        InterruptHandled();
        return InterruptedExitStatus();
    }
    // Whoever closed the pipe wanted no more of the report; anything else is news.
    const int reportError = output.Failure();
    if (reportError != 0 && reportError != EPIPE)
        errors.Write(std::string("orvanta-reduce: the report could not be written: ") + std::strerror(reportError) + "\n");
    return allSucceeded && reportError == 0 ? 0 : 1;
}

// Out of memory before a file is begun: the program ends as a failed run
// does, not as a crash.
int ReduceFilesOrEndOutOfMemory(int argc, char** argv)
{
    try {
        return ReduceFiles(argc, argv);
    } catch (const std::bad_alloc&) {
        EndOutOfMemory();
    }
}

}  // namespace

#ifdef _WIN32
// Windows hands over the arguments as UTF-16, so that any file name arrives
// whole, even one that is no valid UTF-16; the program works in UTF-8.
int wmain(int argc, wchar_t* argv[])
{
    // Its installation is not replaced or removed while it runs.
    const InstallationLock running;
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        // "/?" asks Windows programs for their help.
        const std::string argument = NarrowFromSystem(argv[i]);
        arguments.push_back(i > 0 && argument == "/?" ? "--help" : argument);
    }
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    return ReduceFilesOrEndOutOfMemory(argc, pointers.data());
}
#else
int main(int argc, char* argv[])
{
    ReportFailedWritesAsErrors();
    return ReduceFilesOrEndOutOfMemory(argc, argv);
}
#endif
