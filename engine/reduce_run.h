// A run over any line rule: reads the input as the Windows text rules say,
// and publishes the lines its rule keeps, whole or not at all.
#pragma once

#include "flight_plan_reduction.h"
#include "line_rule.h"

#include <atomic>
#include <string>

// Writes to `outputFileName` next to nothing else: the caller has named it
// after its settings. A dry run with no name reads and tests the input only.
ReduceResult ReduceFile(const std::string& inputPath, const std::string& outputFileName, const LineRule& rule,
                        DroppedLines dropped, const std::atomic<bool>* interrupt = nullptr,
                        RunMode mode = RunMode::Write, const ReduceProgress& progress = {});
