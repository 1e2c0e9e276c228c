// The install as a user makes it, into a folder of its own: the installed
// binaries name no place of the build tree, so none of them can reach back
// into it (for the file chooser, the sets or the bank); what they need lies
// beside them.
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(Install, TheInstalledBinariesNameNoPlaceOfTheBuildTree)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers' reports carry the sources' paths; such a build is
    // never installed.
    GTEST_SKIP() << "a sanitized build is not installed";
#endif
    const TemporaryFolder prefix("q9-install");
    const std::string command = "'" + std::string(Q9_CMAKE) + "' --install '" + Q9_BUILD_DIR + "' --prefix '" +
        prefix.path().string() + "' >'" + (prefix.path() / "install.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string buildTree = Q9_BUILD_DIR;
    for (const char* file : {"Q9.so", "Q9.001", "standhost", "q9-filedialog"}) {
        std::ifstream in(prefix.path() / file, std::ios::binary);
        const std::string bytes {std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(bytes.empty()) << file;
        EXPECT_EQ(bytes.find(buildTree), std::string::npos) << file << " names " << buildTree;
    }
    for (const char* data : {"Q9 TonewheelSets/CleanWheels.tws", "Q9 Presets/def.q9a"})
        EXPECT_TRUE(fs::is_regular_file(prefix.path() / data)) << data;
}

}  // namespace
