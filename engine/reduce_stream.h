// The heart of a run, over any source of bytes: reads the input line by line
// as the Windows text rules say, tests each line, and hands each kept one on.
#pragma once

#include "file_access.h"
#include "line_rule.h"
#include "reduce_result.h"
#include "text_mode_reader.h"

#include <cstdint>
#include <functional>
#include <string_view>

struct StreamCounts {
    std::uint64_t linesRead = 0;
    std::uint64_t linesKept = 0;
    std::uint64_t linesCommentedOut = 0;  // dropped lines written as comment lines
    std::uint64_t plansRead = 0;          // lines that IsFlightPlanLine
    std::uint64_t plansKept = 0;
    // Why the stream stopped before the input's end: CannotReadInput,
    // CannotWriteOutput (`keep` refused a line) or LineTooLong.
    ReduceFailure failure = ReduceFailure::None;
};

// `keep` gets the text of each line to write, without its line end, in input
// order (a dropped line with COMMENT_MARK before it, where they are
// commented out), and returns whether it could take it.
StreamCounts ReduceStream(ByteSource& input, const LineRule& rule, DroppedLines dropped,
                          const std::function<bool(std::string_view)>& keep,
                          std::size_t maxLineLength = MAX_LINE_LENGTH, std::size_t bufferSize = READ_BUFFER_SIZE,
                          const LineScanner& scanner = LineScanners().front());
