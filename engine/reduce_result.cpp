// The words for why a run failed, which every front end shows.
#include "reduce_result.h"

#include "file_access.h"

std::string FailureReason(const ReduceResult& result)
{
    // The system's words follow after ": " only when the error_code holds an error; a zero cause
    // leaves the plain reason.
    const auto because = [&result](std::string what) {
        return result.cause ? what + ": " + CauseText(result.cause) : what;
    };
    switch (result.failure) {
    case ReduceFailure::CannotReadInput:
        return because("cannot be read");
    case ReduceFailure::InputIsFolder:
        return "is a folder";
    case ReduceFailure::InputIsNotAFile:
        return "is not a regular file";
    case ReduceFailure::CannotWriteOutput:
        return because("cannot write the result");
    case ReduceFailure::OutputIsInput:
        return "the result would be the input itself";
    case ReduceFailure::OutputIsLink:
        return "a link stands at the result's name";
    case ReduceFailure::OutputIsReadOnly:
        return "the earlier result at the result's name is marked read-only";
    case ReduceFailure::OutputIsNotAFile:
        return "something that is not a regular file stands at the result's name";
    case ReduceFailure::NameNotAllowed:
        return "the result's name would hold a character that file names cannot hold";
    case ReduceFailure::InputIsUtf16:
        return "is UTF-16 text; save it as ANSI or UTF-8 first";
    case ReduceFailure::InputIsUtf32:
        return "is UTF-32 text; save it as ANSI or UTF-8 first";
    case ReduceFailure::LineTooLong:
        // Shifting by 20 gives whole mebibytes: 4 * 1024 * 1024 >> 20 is 4, so the text reads
        // "longer than 4 MB".
        return "holds a line longer than " + std::to_string(MAX_LINE_LENGTH >> 20) + " MB, which is no flight plan";
    case ReduceFailure::OutOfMemory:
        return "not enough memory; an earlier result was left as it was";
    case ReduceFailure::Interrupted:
        return "interrupted; an earlier result was left as it was";
    // None means no failure, so it has no reason of its own; it and any value outside these cases
    // fall through to the plain "failed" below.
    case ReduceFailure::None:
        break;
    }
    return "failed";
}
