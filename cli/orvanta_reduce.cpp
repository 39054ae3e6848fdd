// orvanta-reduce: reduces flight-plan files from the command line, each
// exactly as the window program's OK button would with the same settings, to
// the same output name next to it.
#include "characters.h"
#include "command_line_system.h"
#include "flight_plan_reduction.h"
#include "report_stream.h"
#include "orvanta_version.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include "wide_text.h"
#endif

namespace {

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

std::string Reason(ReduceFailure failure)
{
    switch (failure) {
    case ReduceFailure::CannotReadInput:
        return "cannot be read";
    case ReduceFailure::CannotWriteOutput:
        return "cannot write the result";
    case ReduceFailure::OutputIsInput:
        return "the result would be the input itself";
    case ReduceFailure::NameNotAllowed:
        return "the result's name would hold a character that file names cannot hold";
    case ReduceFailure::InputIsUtf16:
        return "is UTF-16 text; save it as ANSI or UTF-8 first";
    case ReduceFailure::InputIsUtf32:
        return "is UTF-32 text; save it as ANSI or UTF-8 first";
    case ReduceFailure::LineTooLong:
        return "holds a line longer than " + std::to_string(MAX_LINE_LENGTH >> 20) + " MB, which is no flight plan";
    case ReduceFailure::Interrupted:
        return "interrupted; an earlier result was left as it was";
    case ReduceFailure::None:
        break;
    }
    return "failed";
}

int ReduceFiles(int argc, char** argv)
{
    CLI::App app{"Reduces TTools flight-plan files. Of each FILE it keeps the flight plans shown at PERCENT or less "
                 "that name AIRPORT and are of TYPE, and writes them to a new file next to it, named after the "
                 "settings; an earlier file of that name is overwritten. '#' keeps every airport or both types.",
                 "orvanta-reduce"};
    app.footer("Example:\n"
               "  orvanta-reduce -p 50 -a EDDF -t IFR *.txt\n"
               "\n"
               "Exit status: 0 when every file was reduced, 1 when any failed or the report could not be\n"
               "written, 2 when the command line is wrong. Interrupted, it removes the unfinished result\n"
               "and ends with 130 for Ctrl+C or 143 for SIGTERM (0xC000013A on Windows).");
    std::string percentage = "30";
    std::string airport = "#";
    std::string type = "#";
    std::vector<std::string> files;
    // "/p 40" is no option on any system, and a path that begins with "/" is a path.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", "orvanta-reduce " ORVANTA_VERSION);
    app.add_option("-p,--percentage", percentage, "Highest display percentage to keep")
        ->type_name("PERCENT")
        ->check(AtMostCharacters(3))
        ->capture_default_str();
    app.add_option("-a,--airport", airport, "ICAO code of the airport, or # for every airport")
        ->type_name("AIRPORT")
        ->check(AtMostCharacters(4))
        ->capture_default_str();
    app.add_option("-t,--type", type, "Flight type IFR or VFR, or # for both")
        ->type_name("TYPE")
        ->check(CLI::IsMember({"#", "IFR", "VFR"}, CLI::ignore_case))
        ->capture_default_str();
    app.add_option("FILE", files, "Flight-plan files to reduce")->type_name("")->required();
    ReportStream output(ReportStream::Which::Output);
    ReportStream errors(ReportStream::Which::Error);
    try {
        app.parse(argc, argv);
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
    // Standard output may be a pipe that its reader closed, or a full disk:
    // every file is still reduced, and the lost report is told at the end.
    for (const std::string& argument : files) {
        const std::vector<std::string> named = FilesNamedBy(argument);
        if (named.empty()) {
            errors.Write("orvanta-reduce: " + argument + ": no file matches\n");
            allSucceeded = false;
        }
        for (const std::string& file : named) {
            if (Interrupt())
                break;
            const ReduceResult result = ReduceFlightPlanFile(file, parameters, &Interrupt());
            if (result.Succeeded()) {
                output.Write(file + " -> " + result.outputFileName + ": " + std::to_string(result.linesRead)
                             + " lines read, " + std::to_string(result.linesKept) + " kept\n");
            } else {
                errors.Write("orvanta-reduce: " + file + ": " + Reason(result.failure) + "\n");
                allSucceeded = false;
            }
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

}  // namespace

#ifdef _WIN32
// Windows hands over the arguments as UTF-16, so that any file name arrives
// whole, even one that is no valid UTF-16; the program works in UTF-8.
int wmain(int argc, wchar_t* argv[])
{
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(NarrowFromSystem(argv[i]));
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    return ReduceFiles(argc, pointers.data());
}
#else
int main(int argc, char* argv[])
{
    // A closed pipe must fail a write, not end the program halfway.
    std::signal(SIGPIPE, SIG_IGN);
    return ReduceFiles(argc, argv);
}
#endif
