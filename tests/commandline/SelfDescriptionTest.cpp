// Each of our programs as a user first tries it, without a display: --help
// prints its usage on standard output, --version the build's version, and an
// option it does not know prints the usage on standard error and ends with 2.
// None takes them for a file name or starts its work or its window.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Program {
    const char* name;
    const char* path;
};

constexpr Program kPrograms[] = {
#include "Programs.inc"
};

class SelfDescription : public testing::TestWithParam<Program> {
protected:
    const std::string usageLine = std::string("usage: ") + GetParam().name;
};

TEST_P(SelfDescription, HelpPrintsTheUsageOnStandardOutput)
{
    const ProgramRun run = RunProgram(GetParam().path, "--help");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with(usageLine)) << run.out;
    EXPECT_TRUE(run.err.empty()) << run.err;
}

TEST_P(SelfDescription, VersionPrintsTheProjectVersion)
{
    const ProgramRun run = RunProgram(GetParam().path, "--version");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::string(GetParam().name) + " " Q9_PROJECT_VERSION "\n");
    EXPECT_TRUE(run.err.empty()) << run.err;
}

TEST_P(SelfDescription, AnUnknownOptionPrintsTheUsageOnStandardError)
{
    const ProgramRun run = RunProgram(GetParam().path, "--no-such-option");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_TRUE(run.err.starts_with(usageLine)) << run.err;
}

std::string TestName(const testing::TestParamInfo<Program>& info)
{
    std::string name = info.param.name;
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Programs, SelfDescription, testing::ValuesIn(kPrograms), TestName);

}  // namespace
