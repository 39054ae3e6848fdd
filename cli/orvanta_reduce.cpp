// orvanta-reduce: reduces flight-plan files from the command line, each
// exactly as the window program's OK button would with the same settings, to
// the same output name next to it.
#include "command_line_system.h"
#include "file_access.h"
#include "movement_report.h"
#include "orvanta_engine.h"
#include "orvanta_version.h"
#include "out_of_memory.h"
#include "plan_line_rule.h"
#include "program_start.h"
#include "report_stream.h"
#include "utf8.h"

#include <CLI/CLI.hpp>

#include <algorithm>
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

// A list of airports for --at: ICAO codes and prefixes, comma-separated.
CLI::Validator AirportList()
{
    return CLI::Validator(
        [](std::string& value) {
            if (value.empty())
                return std::string("is empty; give the airports to keep, as EDDF,EDDM or ED*");
            for (std::size_t start = 0;;) {
                const std::size_t comma = value.find(',', start);
                AirportPattern pattern;
                if (std::string why = ReadAirportPattern(value.substr(start, comma - start), pattern); !why.empty())
                    return why;
                if (comma == std::string::npos)
                    return std::string();
                start = comma + 1;
            }
        },
        "");
}

// AIRPORT=PERCENT for --thin.
std::string ReadThinRule(std::string_view text, ThinRule& rule)
{
    const std::size_t equals = text.find('=');
    const std::string_view percentage = equals == std::string_view::npos ? "" : text.substr(equals + 1);
    if (equals == std::string_view::npos || percentage.empty() || percentage.size() > PERCENTAGE_MAX_LENGTH
        || percentage.find_first_not_of("0123456789") != std::string_view::npos)
        return "is not AIRPORT=PERCENT, as EDDF=30: \"" + std::string(text) + '"';
    rule.percentage = std::stoi(std::string(percentage));
    return ReadAirportPattern(text.substr(0, equals), rule.airport);
}

CLI::Validator ThinRuleText()
{
    return CLI::Validator(
        [](std::string& value) {
            ThinRule rule;
            return ReadThinRule(value, rule);
        },
        "");
}

// A long option spelled with one dash ("-at") would be read as short options
// with a value ("-a t"): refused, with the spelling meant.
std::string OneDashLongOption(const CLI::App& app, int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--")
            break;
        if (argument.size() < 3 || argument[0] != '-' || argument[1] == '-')
            continue;
        const std::string name(argument.substr(1, argument.find('=') - 1));
        if (const CLI::Option* option = app.get_option_no_throw("--" + name); option && !option->get_positional())
            return std::string(argument) + " reads as " + std::string(argument.substr(0, 2)) + ' '
                 + std::string(argument.substr(2)) + "; did you mean --" + std::string(argument.substr(1)) + "?";
    }
    return {};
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

// How a peak was given, for the report.
std::string NamePeak(const PeakRule& peak)
{
    return (peak.airport.code.empty() ? std::string() : peak.airport.code) + (peak.airport.prefix ? "*" : "") + "="
         + std::to_string(peak.movements);
}

// What the plan options ask for: reading lines as flight plans.
struct PlanOptions {
    std::string at;
    std::vector<std::string> thin;
    std::vector<std::string> peaks;
    std::string movements;  // the airport whose movements are shown
    std::string movementsCsv;
    std::string chart;
    bool write = false;  // with --movements, the result too
    bool check = false;

    bool Given() const { return !at.empty() || !thin.empty() || !peaks.empty() || !movements.empty() || check; }
    // Whether a run writes results: --check and --movements alone only read.
    bool Writes() const { return !check && (movements.empty() || write); }
};

CLI::Validator PeakRuleText()
{
    return CLI::Validator(
        [](std::string& value) {
            PeakRule rule;
            return ReadPeakRule(value, rule);
        },
        "");
}

CLI::Validator OneAirportCode()
{
    return CLI::Validator(
        [](std::string& value) {
            AirportPattern pattern;
            std::string why = ReadAirportPattern(value, pattern);
            return why.empty() && pattern.prefix ? "is one airport's code, not a prefix: \"" + value + '"' : why;
        },
        "");
}

// Writes a file of the command's own, whole or not at all, as results are.
std::string WriteWhole(const std::string& path, std::string_view text)
{
    const FileFailure refused = CheckOutputName(path, FileIdentity{});
    std::error_code error;
    ResultFile file = refused ? ResultFile() : CreateResultFile(path, error);
    ReduceResult failed;
    failed.outputFileName = path;
    if (refused) {
        failed.failure = refused.failure;
        failed.cause = refused.cause;
    } else if (!file.IsOpen() || !file.WriteAll(text)) {
        failed.failure = ReduceFailure::CannotWriteOutput;
        failed.cause = file.IsOpen() ? file.Error() : error;
    } else if (const FileFailure published = file.Publish(FileIdentity{})) {
        failed.failure = published.failure;
        failed.cause = published.cause;
    }
    return failed.Succeeded() ? std::string() : FailureReason(failed);
}

PlanSelection MakePlanSelection(std::string_view percentage, std::string_view type, const PlanOptions& options)
{
    PlanSelection selection;
    selection.maxPercentage = std::stoi(std::string(percentage));
    selection.flightType = AsciiUpperCased(type);
    for (std::size_t start = 0; !options.at.empty();) {
        const std::size_t comma = options.at.find(',', start);
        ReadAirportPattern(options.at.substr(start, comma - start), selection.at.emplace_back());
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    for (const std::string& text : options.thin)
        ReadThinRule(text, selection.thin.emplace_back());
    for (const std::string& text : options.peaks)
        ReadPeakRule(text, selection.peaks.emplace_back());
    return selection;
}

int ReduceFiles(int argc, char** argv)
{
    CLI::App app{"Reduces TTools flight-plan files. Of each FILE it keeps the flight plans shown at PERCENT or less "
                 "that name AIRPORT and are of TYPE, and writes them to a new file next to it, named after the "
                 "settings; an earlier file of that name is replaced only by a whole result. '#' keeps every "
                 "airport or both types.\n\n"
                 "With --at, --thin, --peak, --movements or --check it reads each line as a flight plan: -t tests its type field, -p its "
                 "percentage field (default 100), --at and --thin the airports of its legs; comment lines, blank "
                 "lines and lines that are no plan stay where they are, and each line that is no plan is reported.",
                 "orvanta-reduce"};
    app.footer("Examples:\n"
               "  orvanta-reduce -p 50 -a EDDF -t IFR *.txt    the window's rule: lines naming EDDF\n"
               "  orvanta-reduce --thin EDDF=30 plans.txt      EDDF's plans up to 30 %, every other plan\n"
               "  orvanta-reduce --at 'ED*,LOWW' plans.txt     the plans of German airports and Vienna\n"
               "  orvanta-reduce --check *.txt                 what the traffic compiler would stumble on\n"
               "  orvanta-reduce --movements EDDF *.txt        EDDF's departures and arrivals in each hour\n"
               "  orvanta-reduce --peak EDDF=12 *.txt          EDDF's busiest hour down to 12 movements\n"
               "\n"
               "Exit status:\n"
               "  0  every file was read, and written where asked (lines that are no plan may be reported);\n"
               "     with --check, nothing was found\n"
               "  1  a file failed, --check found something, a --peak cannot be met even at 0 %, or the\n"
               "     report could not be written\n"
               "  2  the command line is wrong; nothing was touched\n"
               "Interrupted, it writes nothing of the file it was on and dies of the signal: 130 for Ctrl+C,\n"
               "143 for SIGTERM (0xC000013A on Windows).\n"
               "\n"
               "Stricter than the window: a percentage must be a whole number (the window reads 5% as 5),\n"
               "and an empty airport or type is refused (the window keeps only the comment lines).");
    std::string percentage(DEFAULT_PERCENTAGE);
    std::string airport(DEFAULT_AIRPORT);
    std::string type(DEFAULT_FLIGHT_TYPE);
    std::vector<std::string> files;
    PlanOptions plans;
    bool commentOut = false;
    std::string outputName;
    // "/p 40" is no option on any system, and a path that begins with "/" is a path.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", "orvanta-reduce " ORVANTA_VERSION "\n" ORVANTA_ISSUES_TEXT);
    CLI::Option* percentageOption = app.add_option("-p,--percentage", percentage, "Highest display percentage to keep")
        ->type_name("PERCENT")
        ->check(WholeNumberOfAtMost(PERCENTAGE_MAX_LENGTH))
        ->capture_default_str();
    CLI::Option* airportOption = app.add_option("-a,--airport", airport, "ICAO code of the airport, or # for every airport")
        ->type_name("AIRPORT")
        ->check(NotEmpty("airport"))
        ->check(AtMostCharacters(AIRPORT_MAX_LENGTH))
        ->capture_default_str();
    app.add_option("-t,--type", type, "Flight type IFR or VFR, or # for both")
        ->type_name("TYPE")
        ->check(NotEmpty("type"))
        ->check(CLI::IsMember(std::vector<std::string>(std::begin(FLIGHT_TYPES), std::end(FLIGHT_TYPES)), CLI::ignore_case))
        ->capture_default_str();
    app.add_option("--at", plans.at, "Keep the plans that depart from or arrive at one of these airports in any leg: "
                                     "ICAO codes, comma-separated, ED* for every code that begins ED")
        ->type_name("LIST")
        ->check(AirportList());
    app.add_option("--thin", plans.thin, "Keep the plans that touch AIRPORT (a code or ED*) only up to PERCENT; "
                                         "may be given more than once")
        ->type_name("AIRPORT=PERCENT")
        ->allow_extra_args(false)
        ->check(ThinRuleText());
    app.add_option("--peak", plans.peaks, "Thin the plans touching AIRPORT (a code, ED*, or * for each airport) at the "
                                          "highest percentage that leaves at most N movements in its busiest hour; "
                                          "may be given more than once")
        ->type_name("AIRPORT=N")
        ->allow_extra_args(false)
        ->check(PeakRuleText());
    app.add_option("--movements", plans.movements, "Show the airport's departures and arrivals in each hour of the "
                                                   "week, before and after the selection; write no result unless --write")
        ->type_name("AIRPORT")
        ->check(OneAirportCode());
    CLI::Option* csvOption = app.add_option("--movements-csv", plans.movementsCsv, "Write the movements as CSV too")
        ->type_name("FILE");
    CLI::Option* chartOption = app.add_option("--chart", plans.chart, "Draw the movements' week into an SVG file")
        ->type_name("FILE.svg");
    CLI::Option* writeOption = app.add_flag("--write", plans.write, "With --movements, write the result too");
    app.add_flag("--check", plans.check, "Read the files as flight plans and report what is wrong in them; write nothing");
    app.add_flag("--comment-out", commentOut, "Write the lines not kept into the result as comments, // before each, "
                                               "so that they can be switched on again");
    CLI::Option* outputOption = app.add_option("-o,--output", outputName, "Name of the result (one FILE only), "
                                                                          "instead of one made of the settings")
        ->type_name("NAME")
        ->check(CLI::Validator(
            [](std::string& value) {
                return value.empty() ? std::string("is empty; leave -o out to name the result after the settings")
                                     : std::string();
            },
            ""));
    bool dryRun = false;
    app.add_flag("-n,--dry-run", dryRun, "Read and test every file and say what would be kept; write nothing");
    app.add_option("FILE", files, "Flight-plan files to reduce")->type_name("")->required();
    ReportStream output(ReportStream::Which::Output);
    ReportStream errors(ReportStream::Which::Error);
    const auto refuse = [&](const std::string& why) {
        errors.Write("orvanta-reduce: " + why + "\nRun with --help for more information.\n");
        return 2;
    };
    if (const std::string why = OneDashLongOption(app, argc, argv); !why.empty())
        return refuse(why);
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
    if (plans.Given() && airportOption->count() > 0)
        return refuse("-a finds a text anywhere in a line, the window's rule; with --at, --thin, --peak, "
                      "--movements or --check give airports with --at");
    if (plans.movements.empty() && (csvOption->count() > 0 || chartOption->count() > 0 || writeOption->count() > 0))
        return refuse("--movements-csv, --chart and --write go with --movements AIRPORT");
    if (plans.check && (!plans.peaks.empty() || !plans.movements.empty()))
        return refuse("--check reads the files and reports what is wrong in them; give --peak and --movements without it");
    for (const CLI::Option* option : {csvOption, chartOption}) {
        if (option->count() > 0 && option->as<std::string>().empty())
            return refuse(option->get_name() + ": is empty; give the file to write");
    }
    if (outputOption->count() > 0 && (dryRun || !plans.Writes()))
        return refuse("-o names a result, and " + std::string(dryRun ? "-n" : plans.check ? "--check" : "--movements without --write")
                      + " writes none");
    if (plans.Given() && percentageOption->count() == 0)
        percentage = "100";

    const ReduceParameters parameters = MakeReduceParameters(percentage, airport, type);
    PlanSelection selection = MakePlanSelection(percentage, type, plans);
    const DroppedLines dropped = commentOut ? DroppedLines::CommentedOut : DroppedLines::Left;
    const auto resultName = [&](const std::string& file) {
        if (outputOption->count() > 0)
            return outputName;
        if (!plans.Writes())  // reads only; its own name keeps other files' results from being taken for it
            return file;
        if (!plans.Given())
            return MakeOutputFileName(file, parameters, dropped);
        return PlanResultName(file, percentage, selection, dropped);
    };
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
            jobs.push_back(Job{file, resultName(file)});
    }
    if (outputOption->count() > 0 && jobs.size() > 1)
        return refuse("-o names the result of one file, and " + std::to_string(jobs.size()) + " are given");
    if (plans.Writes()) {
        PlanJobs(jobs);
    } else {
        // Reading only: a file reached by several paths is read once.
        std::map<std::string, std::string> named;
        for (Job& job : jobs) {
            const FileIdentity identity = IdentifyFile(job.file);
            const std::string key = identity.IsKnown() ? IdentityKey(identity) : PlaceKey(job.file);
            if (!named.try_emplace(key, job.file).second)
                job.skipped = "it was named before";
        }
    }
    // The movements' copies are the command's own files: never an input, nor
    // a result it writes.
    for (const std::string* path : {&plans.movementsCsv, &plans.chart}) {
        const FileIdentity identity = path->empty() ? FileIdentity{} : IdentifyFile(*path);
        for (const Job& job : jobs) {
            if (identity.IsKnown() && identity == IdentifyFile(job.file))
                return refuse(*path + " is " + job.file + ", which is read");
            if (!path->empty() && plans.Writes() && PlaceKey(*path) == PlaceKey(job.output))
                return refuse(*path + " is the result of " + job.file);
        }
    }
    if (!plans.movementsCsv.empty() && PlaceKey(plans.movementsCsv) == PlaceKey(plans.chart))
        return refuse("--movements-csv and --chart name the same file");
    std::vector<const Job*> toRead;
    for (const Job& job : jobs) {
        if (job.skipped.empty() && job.refused.empty())
            toRead.push_back(&job);
    }
    // The traffic sets that time the arrivals, each file's own.
    std::map<std::string, std::optional<TrafficSet>> trafficSets;
    if (!plans.peaks.empty() || !plans.movements.empty()) {
        for (const Job* job : toRead)
            trafficSets.try_emplace(job->file, LoadTrafficSetBeside(job->file));
    }
    const auto setOf = [&](const Job& job) {
        const auto found = trafficSets.find(job.file);
        return found != trafficSets.end() && found->second ? &*found->second : nullptr;
    };
    if (!plans.peaks.empty()) {
        // A first reading finds each peak's percentage from the movements of
        // the plans the other options keep, over all files together.
        std::map<std::string, std::vector<PeakMovement>, std::less<>> movementsAt;
        for (const Job* job : toRead) {
            PlanLineRule rule(&selection, PlanChecks::NotPlansOnly, nullptr, 0, [](const PlanFinding&) {});
            rule.Observe([&](const FlightPlan& plan, bool kept) {
                if (!kept)
                    return;
                const auto peaked = [&](std::string_view airport) {
                    return std::any_of(selection.peaks.begin(), selection.peaks.end(),
                                       [&](const PeakRule& peak) { return peak.airport.Matches(airport); });
                };
                ForEachMovement(plan, setOf(*job), peaked, [&](std::string_view airport, int hour, bool) {
                    movementsAt[AsciiUpperCased(airport)].push_back(
                        {static_cast<std::uint8_t>(plan.percentage), static_cast<std::uint8_t>(hour)});
                });
            });
            const ReduceResult read = ReduceFile(job->file, "", rule, DroppedLines::Left, &Interrupt(), RunMode::DryRun);
            if (!read.Succeeded() && !Interrupt()) {
                errors.Write("orvanta-reduce: " + job->file + ": " + FailureReason(read) + "; nothing was written\n");
                return 1;
            }
        }
        if (Interrupt()) {
            InterruptHandled();
            return InterruptedExitStatus();
        }
        std::map<std::string, std::int32_t, std::less<>> found;
        for (const PeakRule& peak : selection.peaks) {
            for (const auto& counted : movementsAt) {
                const std::string& airport = counted.first;
                const std::vector<PeakMovement>& movements = counted.second;
                if (!peak.airport.Matches(airport))
                    continue;
                const std::optional<int> percentage = PercentageForPeak(movements, peak.movements);
                const auto busiestAt = [&](int limit) {
                    std::array<std::uint32_t, HOURS_PER_WEEK> counts{};
                    for (const PeakMovement& movement : movements)
                        counts[movement.hour] += movement.percentage <= limit ? 1 : 0;
                    const auto most = std::max_element(counts.begin(), counts.end());
                    return HourName(static_cast<int>(most - counts.begin())) + " with " + std::to_string(*most);
                };
                if (!percentage) {
                    errors.Write("orvanta-reduce: --peak " + NamePeak(peak) + ": " + airport + " has more than "
                                 + std::to_string(peak.movements) + " movements in its busiest hour even at 0 % ("
                                 + busiestAt(0) + "); nothing was written\n");
                    return 1;
                }
                if (*percentage >= selection.maxPercentage) {
                    if (!peak.airport.prefix)
                        output.Write(airport + ": kept whole; its busiest hour, " + busiestAt(100) + ", has at most "
                                     + std::to_string(peak.movements) + " movements\n");
                    continue;
                }
                // Several peaks over one airport: the lowest percentage holds.
                const auto [at, added] = found.try_emplace(airport, *percentage);
                at->second = std::min(at->second, *percentage);
                output.Write(airport + ": thinned to " + std::to_string(*percentage) + " % for at most "
                             + std::to_string(peak.movements) + " movements an hour; busiest hour before " + busiestAt(100)
                             + ", after " + busiestAt(*percentage) + "\n");
            }
        }
        selection.peakPercentages = std::move(found);
    }

    MovementReport movements;
    movements.airport = AsciiUpperCased(plans.movements);
    movements.arrivalsTimed = true;
    for (int i = 1; i < argc; ++i)
        movements.settings += (movements.settings.empty() ? "" : " ") + std::string(argv[i]);
    const AirportPattern counted{movements.airport, false};

    RegistrationIndex registrations;
    const PlanChecks checks = plans.check || dryRun ? PlanChecks::All : PlanChecks::NotPlansOnly;
    bool found = false;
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
        const RunMode mode = dryRun || !plans.Writes() ? RunMode::DryRun : RunMode::Write;
        ReduceResult result;
        std::uint64_t findings = 0;
        if (plans.Given()) {
            PlanLineRule rule(plans.check ? nullptr : &selection, checks, checks == PlanChecks::All ? &registrations : nullptr,
                              registrations.AddFile(job.file), [&](const PlanFinding& finding) {
                                  ++findings;
                                  output.Write(job.file + ':' + std::to_string(finding.line) + ": " + finding.text + "\n");
                              });
            const TrafficSet* set = setOf(job);
            movements.arrivalsTimed = movements.arrivalsTimed && set;
            if (!plans.movements.empty()) {
                rule.Observe([&](const FlightPlan& plan, bool kept) {
                    const auto atCounted = [&](std::string_view airport) { return counted.Matches(airport); };
                    ForEachMovement(plan, set, atCounted, [&](std::string_view, int hour, bool departure) {
                        for (WeekMovements* week : {&movements.all, kept ? &movements.kept : nullptr}) {
                            if (week)
                                ++(departure ? (*week)[static_cast<std::size_t>(hour)].departures
                                             : (*week)[static_cast<std::size_t>(hour)].arrivals);
                        }
                    });
                });
            }
            result = ReduceFile(job.file, plans.Writes() ? job.output : std::string(), rule, dropped, &Interrupt(), mode);
        } else if (outputOption->count() > 0) {
            result = ReduceFile(job.file, job.output, SettingsLineRule(parameters), dropped, &Interrupt(), mode);
        } else {
            result = ReduceFlightPlanFile(job.file, parameters, &Interrupt(), mode, {}, dropped);
        }
        found = found || findings > 0;
        if (!result.Succeeded()) {
            errors.Write("orvanta-reduce: " + job.file + ": " + FailureReason(result) + "\n");
            allSucceeded = false;
        } else if (!plans.Writes()) {
            output.Write(job.file + ": " + std::to_string(result.linesRead) + " lines read"
                         + (plans.check ? (findings == 0 ? std::string(", nothing found") : ", " + std::to_string(findings) + " found")
                                        : std::string())
                         + "\n");
        } else {
            std::string counts = std::to_string(result.linesRead) + " lines read, " + (dryRun ? "would keep " : "")
                               + std::to_string(result.linesKept) + (dryRun ? "" : " kept");
            if (dropped == DroppedLines::CommentedOut)
                counts += ", " + std::to_string(result.linesCommentedOut) + (dryRun ? " would be" : "") + " commented out";
            if (plans.Given() && findings > 0)
                counts += ", " + std::to_string(findings) + " found";
            output.Write(job.file + " -> " + result.outputFileName + ": " + counts + "\n");
            for (const std::string& leftover : result.removedLeftovers)
                output.Write(job.file + ": removed " + leftover + ", left unfinished by an earlier run\n");
        }
    }
    if (!plans.movements.empty() && !Interrupt()) {
        output.Write(MovementTable(movements));
        const std::pair<const std::string*, std::string (*)(const MovementReport&)> copies[] = {
            {&plans.movementsCsv, &MovementCsv}, {&plans.chart, &MovementChart}};
        for (const auto& [path, make] : copies) {
            if (path->empty())
                continue;
            if (const std::string why = WriteWhole(*path, make(movements)); !why.empty()) {
                errors.Write("orvanta-reduce: " + *path + ": " + why + "\n");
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
    return allSucceeded && reportError == 0 && !(plans.check && found) ? 0 : 1;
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
    const ProgramStart started;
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
    const ProgramStart started;
    return ReduceFilesOrEndOutOfMemory(argc, argv);
}
#endif
