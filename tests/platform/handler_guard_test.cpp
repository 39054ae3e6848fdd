#include "handler_guard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

namespace {

void ReportToStandardOutput(const std::string& text)
{
    std::printf("reported: %s\n", text.c_str());
    std::fflush(stdout);
}

TEST(RunHandlerGuarded, PassesOnWhatTheHandlerReturns)
{
    EXPECT_EQ(RunHandlerGuarded([] { return LRESULT{42}; }, ReportToStandardOutput), 42);
}

TEST(RunHandlerGuardedDeathTest, AThrowingHandlerIsReportedAndEndsTheProgram)
{
    EXPECT_EXIT(RunHandlerGuarded([]() -> LRESULT { throw std::runtime_error("the disk went away"); },
                                  ReportToStandardOutput),
                testing::ExitedWithCode(kHandlerFailedExitCode), "internal error: the disk went away");
    EXPECT_EXIT(RunHandlerGuarded([]() -> LRESULT { throw 7; }, ReportToStandardOutput),
                testing::ExitedWithCode(kHandlerFailedExitCode), "internal error: an unknown error");
}

}  // namespace
