// Reduction of a TTools flight-plan file: the settings of one run, the name of
// its output file, the test that decides which lines are kept, and the run.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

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
    CannotReadInput,    // missing, not a regular file, unreadable, or a read failed
    CannotWriteOutput,  // the output could not be created, held, emptied, written or closed
    OutputIsInput,      // the output's name leads to the input itself
    NameNotAllowed,     // a typed text holds a character the output's name cannot hold
    InputIsUtf16,       // the input begins with a UTF-16 byte-order mark
    Interrupted,        // the run was told to stop; its unfinished output is gone
};

struct ReduceResult {
    std::string outputFileName;  // the name derived from the input path and the settings, also on failure
    ReduceFailure failure = ReduceFailure::None;
    std::uint64_t linesRead = 0;  // lines read, whatever their length
    std::uint64_t linesKept = 0;  // of those, the lines written to the output

    // Whether the result was written whole; anything else has a reason.
    bool Succeeded() const { return failure == ReduceFailure::None; }
};

ReduceParameters MakeReduceParameters(std::string_view percentageRaw, std::string_view airportRaw,
                                      std::string_view flightTypeRaw);
std::string MakeOutputFileName(std::string_view inputPath, const ReduceParameters& parameters);
std::int32_t FlightPlanPercentage(std::string_view line);
// A line is kept when it is a comment line (its text begins with "//"), or a
// flight plan shown at the maximum or below that holds the airport and the
// type after its first byte.
bool KeepFlightPlanLine(std::string_view line, const ReduceParameters& parameters);
// Whether a file's first bytes are a UTF-16 byte-order mark, either way round:
// such text holds a NUL in nearly every line and cannot be read as lines of bytes.
bool BeginsWithUtf16Mark(std::string_view firstBytes);
// `interrupt`, when given, may be set from a signal handler or another
// thread: the run then stops soon and removes the output it was writing.
ReduceResult ReduceFlightPlanFile(const std::string& inputPath, const ReduceParameters& parameters,
                                  const std::atomic<bool>* interrupt = nullptr);
