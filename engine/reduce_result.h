// What a run gives back: its counts, or why it wrote no result, in words
// every front end shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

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
