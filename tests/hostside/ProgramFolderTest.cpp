// The host finds "Q9.001" in its own folder, wherever it is started from
// and through whatever link, and tells the user when the file is not there.
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

struct ProbeRun {
    int exitCode;
    std::string out, err;
};

std::string slurp(const fs::path& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The probe copied into a folder of its own, with the given library beside
// it as "Q9.001", started through a link from another folder.
ProbeRun runProbe(const std::optional<std::string>& library)
{
    TemporaryFolder program("q9-host-program");
    TemporaryFolder elsewhere("q9-host-elsewhere");
    fs::copy_file(Q9_HOST_PROBE, program.path() / "standhost");
    if (library)
        fs::copy_file(*library, program.path() / "Q9.001");
    // A Q9.001 in the folder of the link or the working folder must not count.
    fs::copy_file(Q9_TRACE_PLUGIN, elsewhere.path() / "Q9.001");
    fs::create_symlink(program.path() / "standhost", elsewhere.path() / "host-link");
    const fs::path out = elsewhere.path() / "out", err = elsewhere.path() / "err";
    const std::string command = "cd '" + elsewhere.path().string() +
        "' && Q9_MSGBOX=stderr LD_LIBRARY_PATH=. ./host-link > '" + out.string() + "' 2> '" + err.string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
}

TEST(ProgramFolder, LoadsTheLibraryBesideTheProgram)
{
    const ProbeRun run = runProbe(Q9_TRACE_PLUGIN);
    EXPECT_EQ(run.out, "loaded 1 Q9 Trace\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
}

TEST(ProgramFolder, MissingLibraryIsReportedAndEndsTheProgram)
{
    const ProbeRun run = runProbe(std::nullopt);
    EXPECT_EQ(run.out, "loaded 0 \n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Q9.001: cannot open shared object file"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(": Q9.001 not found !\n"), std::string::npos) << run.err;
}

TEST(ProgramFolder, LibraryWithoutEntryIsLeftToTheApplicationToReport)
{
    const ProbeRun run = runProbe(Q9_NO_ENTRY_LIBRARY);
    EXPECT_EQ(run.out, "loaded 0 \n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
}

}  // namespace
