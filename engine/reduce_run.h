// A run: reads the input as the Windows text rules say, and publishes the
// lines its rule keeps, whole or not at all.
#pragma once

#include "line_rule.h"
#include "reduce_parameters.h"
#include "reduce_result.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

// A dry run reads and tests the input and checks the output's name as a run
// does (where it has one), and writes nothing.
enum class RunMode { Write, DryRun };
// Told after each block of the input how many bytes of it the run has read,
// and how large it was when opened; it may handle the window's messages, or
// set the run's interrupt.
using ReduceProgress = std::function<void(std::uint64_t bytesRead, std::uint64_t inputSize)>;

// A run over any line rule. It writes to `outputFileName` next to nothing
// else: the caller has named it after its settings. A dry run with no name
// reads and tests the input only. `interrupt`, when given, may be set from a
// signal handler or another thread: the run then stops soon, and publishes
// nothing.
ReduceResult ReduceFile(const std::string& inputPath, const std::string& outputFileName, const LineRule& rule,
                        DroppedLines dropped, const std::atomic<bool>* interrupt = nullptr,
                        RunMode mode = RunMode::Write, const ReduceProgress& progress = {});
// The window's run: the window's rule over `parameters`, written to the file
// MakeOutputFileName names.
ReduceResult ReduceFlightPlanFile(const std::string& inputPath, const ReduceParameters& parameters,
                                  const std::atomic<bool>* interrupt = nullptr, RunMode mode = RunMode::Write,
                                  const ReduceProgress& progress = {}, DroppedLines dropped = DroppedLines::Left);
