// Reduction of a TTools flight-plan file: the settings of one run, the name of
// its output file, the test that decides which lines are kept, and the run.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// The settings of one run, built once from the texts the user typed.
struct ReduceParameters {
    std::string percentageText;  // the percentage text as typed, named in the output file
    std::int32_t maxPercentage;  // its decimal value; plans shown at this density or below pass
    std::string airport;         // upper-cased; searched for anywhere after a line's first byte
    std::string flightType;      // upper-cased "IFR", "VFR" or WILDCARD
};

// Stands for every airport or both flight types: it is found in every flight
// plan, whose first field is written like AC#12.
inline constexpr std::string_view WILDCARD = "#";

// Why a run wrote no result.
enum class ReduceFailure {
    None,
    CannotReadInput,    // missing, unreadable, or a read failed
    InputIsFolder,
    InputIsNotAFile,    // a pipe, a device or the like
    CannotWriteOutput,  // the result could not be created, written, closed or put in place
    OutputIsInput,      // the output's name leads to the input itself
    OutputIsLink,       // a symbolic link or junction stands at the output's name
    OutputIsNotAFile,   // a folder, a pipe or a device stands at the output's name
    OutputIsReadOnly,   // the file at the output's name is marked read-only
    NameNotAllowed,     // a typed text holds a character the output's name cannot hold
    InputIsUtf16,       // the input is UTF-16 text, with a byte-order mark or without
    InputIsUtf32,       // the input is UTF-32 text, with a byte-order mark or without
    LineTooLong,        // a line is longer than MAX_LINE_LENGTH: no flight-plan file
    OutOfMemory,        // the run could not get the memory it needed
    Interrupted,        // the run was told to stop before its result was published
};

// Lines are held whole; a line longer than this is no flight plan (real
// weekly plans of 200 legs take 5 to 8 KB), and the run fails on it.
inline constexpr std::size_t MAX_LINE_LENGTH = 4 * 1024 * 1024;

// A run publishes its result whole or not at all: until it has written every
// line, an earlier file at the output's name stays as it was.
struct ReduceResult {
    std::string outputFileName;  // the name derived from the input path and the settings, also on failure
    ReduceFailure failure = ReduceFailure::None;
    std::uint64_t linesRead = 0;  // lines read, whatever their length
    std::uint64_t linesKept = 0;  // of those, the lines written to the output (or that would be, in a dry run)
    std::uint64_t linesCommentedOut = 0;  // dropped lines written as comment lines, where a run does so
    std::uint64_t plansRead = 0;          // of the lines read, those IsFlightPlanLine
    std::uint64_t plansKept = 0;          // of those, the kept ones
    std::error_code cause{};      // the system's error behind a failure, where there is one
    // Unfinished results of earlier runs that no program held, which a run
    // that published its result removed beside it.
    std::vector<std::string> removedLeftovers{};

    // Whether the result was written whole; anything else has a reason.
    bool Succeeded() const { return failure == ReduceFailure::None; }
};

// Why a run failed, in words that follow the input's name and a colon
// ("plans.txt: is UTF-16 text; ..."), with the system's own words for the
// cause where it gave one.
std::string FailureReason(const ReduceResult& result);

// What the settings are when the user gives none, which the dialog opens
// with and orvanta-reduce takes: every plan shown at 30 percent or less, of
// every airport and both types.
inline constexpr std::string_view DEFAULT_PERCENTAGE = "30";
inline constexpr std::string_view DEFAULT_AIRPORT = WILDCARD;
inline constexpr std::string_view DEFAULT_FLIGHT_TYPE = WILDCARD;
// The flight types a run can be given, in the order the dialog adds them.
inline constexpr std::string_view FLIGHT_TYPES[] = {"IFR", "VFR", WILDCARD};
// How many characters of the typed percentage and airport a run takes: the
// dialog cuts longer text, orvanta-reduce refuses it.
inline constexpr std::size_t PERCENTAGE_MAX_LENGTH = 3;
inline constexpr std::size_t AIRPORT_MAX_LENGTH = 4;

// What a run does with the lines its rule does not keep: leaves them out, or
// writes them as comment lines (COMMENT_MARK before the line), so that the
// result holds every line and a dropped one comes back by removing the mark.
enum class DroppedLines { Left, CommentedOut };

ReduceParameters MakeReduceParameters(std::string_view percentageRaw, std::string_view airportRaw,
                                      std::string_view flightTypeRaw);
// Commented out, the result is named apart: the settings and
// COMMENTED_OUT_NAME_PART in a SettingsFileName.
std::string MakeOutputFileName(std::string_view inputPath, const ReduceParameters& parameters,
                               DroppedLines dropped = DroppedLines::Left);
// The name of a result of settings beyond the window's: the input's path
// without its last four characters (its ".txt"), "_", the percentage, "%_",
// the parts joined by "_", and "_.txt". A name of the window's settings ends
// in "_.txt" only with at most AIRPORT_MAX_LENGTH characters after "%_";
// given parts of five characters or more, the two never meet.
std::string SettingsFileName(std::string_view inputPath, std::string_view percentageText,
                             const std::vector<std::string>& parts);
// The part of such a name that says dropped lines were commented out.
inline constexpr std::string_view COMMENTED_OUT_NAME_PART = "commented";
std::int32_t FlightPlanPercentage(std::string_view line);
// A line is kept when it is a comment line (its text begins with "//"), or a
// flight plan shown at the maximum or below that holds the airport and the
// type after its first byte.
bool KeepFlightPlanLine(std::string_view line, const ReduceParameters& parameters);
// A text that every line KeepFlightPlanLine keeps holds, unless it is a
// comment line: whatever steps over lines without testing them may step over
// a line whose bytes hold neither this text nor begin with "//". Empty when
// no text rules a line out.
std::string_view RequiredText(const ReduceParameters& parameters);
// A line whose text begins with this is a comment line.
inline constexpr std::string_view COMMENT_MARK = "//";
bool IsCommentLine(std::string_view line);
// What the window counts as a flight plan: a line that is no comment line and
// holds more than blanks.
bool IsFlightPlanLine(std::string_view line);
// Which wide encoding a file's first bytes show, if any, by a byte-order mark
// or by where their NULs stand, whatever the script of the text: its line
// ends as wide units, or (UTF-32) NULs in the highest byte of every unit.
// Text in UTF-16 or UTF-32 cannot be reduced as lines of bytes.
enum class WideEncoding { None, Utf16, Utf32 };
WideEncoding DetectWideEncoding(std::string_view firstBytes);
// How many first bytes DetectWideEncoding wants to see, where the file has
// them: enough for the first flight plans after a long comment.
inline constexpr std::size_t WIDE_ENCODING_SAMPLE = 4096;
// A dry run reads and tests the input and checks the output's name as a run
// does (where it has one), and writes nothing.
enum class RunMode { Write, DryRun };
// Told after each block of the input how many bytes of it the run has read,
// and how large it was when opened; it may handle the window's messages, or
// set the run's interrupt.
using ReduceProgress = std::function<void(std::uint64_t bytesRead, std::uint64_t inputSize)>;
// `interrupt`, when given, may be set from a signal handler or another
// thread: the run then stops soon, and publishes nothing.
ReduceResult ReduceFlightPlanFile(const std::string& inputPath, const ReduceParameters& parameters,
                                  const std::atomic<bool>* interrupt = nullptr, RunMode mode = RunMode::Write,
                                  const ReduceProgress& progress = {}, DroppedLines dropped = DroppedLines::Left);
