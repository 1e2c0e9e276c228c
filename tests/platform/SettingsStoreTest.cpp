#include "SettingsStore.h"
#include "SettingsFormat.h"
#include "SettingsLocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char kKey[] = "Software\\Orvex\\Q9";

class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "q9-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        setenv("Q9_CONFIG_DIR", root_.c_str(), 1);
        store_ = settings::Store::Open(kKey);
        ASSERT_NE(store_, nullptr);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string FileText() const
    {
        std::ifstream in(store_->Path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void PutFile(const std::string& text) const { std::ofstream(store_->Path(), std::ios::binary) << text; }

    std::string root_;
    std::unique_ptr<settings::Store> store_;
};

TEST_F(Settings, AnyNameAndTextSurvivesTheFile)
{
    const std::string awkward[] = {
        "", "plain", "tab\there", "two\nlines\r\n", "back\\slash \\x41 \\", "\x01\x7f\xff end", "=#;[] "};
    for (const std::string& text : awkward)
        ASSERT_TRUE(store_->WriteString("name " + text, text));
    ASSERT_TRUE(store_->WriteInt("min", INT32_MIN));
    const auto reopened = settings::Store::Open(kKey);
    for (const std::string& text : awkward) {
        const auto value = reopened->Read("name " + text);
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(value->type, settings::Type::String);
        EXPECT_EQ(value->text, text);
    }
    EXPECT_EQ(reopened->Read("min")->number, INT32_MIN);
    EXPECT_EQ(store_->Path(), root_ + "/Orvex/Q9/settings");
}

TEST_F(Settings, NamesIgnoreCaseAndAWriteReplacesTheType)
{
    ASSERT_TRUE(store_->WriteString("WorkDir", "a"));
    ASSERT_TRUE(store_->WriteInt("WORKDIR", 4));
    const auto value = store_->Read("workdir");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->type, settings::Type::Int32);
    EXPECT_EQ(value->number, 4);
    ASSERT_TRUE(store_->Delete("WorkDir"));
    EXPECT_FALSE(store_->Read("WORKDIR").has_value());
    EXPECT_TRUE(store_->Delete("never there"));
}

TEST_F(Settings, AWriteIsOnDiskWhenItReturns)
{
    ASSERT_TRUE(store_->WriteInt("AudioPort", 8));
    EXPECT_EQ(FileText(), "Q9 settings 1\ni AudioPort\t8\n");
    for (const auto& entry : fs::directory_iterator(fs::path(store_->Path()).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(Settings, TwoProcessesWritingAtOnceLoseNothing)
{
    constexpr int kEach = 60;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    const std::string prefix = child == 0 ? "child" : "parent";
    bool written = true;
    for (int i = 0; i < kEach; ++i)
        written = store_->WriteInt(prefix + std::to_string(i), i) && written;
    if (child == 0)
        _exit(written ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(written);
    for (const char* who : {"child", "parent"})
        for (int i = 0; i < kEach; ++i) {
            const auto value = store_->Read(who + std::to_string(i));
            ASSERT_TRUE(value.has_value()) << who << i;
            EXPECT_EQ(value->number, i);
        }
}

TEST_F(Settings, ADamagedFileIsKeptAsideAndTheDefaultsAreUsed)
{
    const std::string damaged = "Q9 settings 1\ni Volume\tnot a number\n";
    PutFile(damaged);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store_->Read("Volume").has_value());
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("damaged"), std::string::npos);

    int asides = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(store_->Path()).parent_path()))
        if (entry.path().filename().string().rfind("settings.damaged-", 0) == 0) {
            ++asides;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream kept;
            kept << in.rdbuf();
            EXPECT_EQ(kept.str(), damaged);
        }
    EXPECT_EQ(asides, 1);

    ASSERT_TRUE(store_->WriteInt("Volume", 3));
    EXPECT_EQ(store_->Read("Volume")->number, 3);
}

TEST(SettingsFormat, RejectsWhatItDidNotWrite)
{
    const char* const damaged[] = {
        "",
        "Other header\n",
        "Q9 settings 1\ns name\tno final newline",
        "Q9 settings 1\ns name without tab\n",
        "Q9 settings 1\nx name\tvalue\n",
        "Q9 settings 1\ni name\t12x\n",
        "Q9 settings 1\ni name\t99999999999\n",
        "Q9 settings 1\ns name\tbad \\q escape\n",
        "Q9 settings 1\ns name\tshort \\x4\n",
        "Q9 settings 1\ns name\traw \x01 byte\n",
        "Q9 settings 1\ns Name\ta\ns NAME\tb\n",
        "Q9 settings 1\nsname\tvalue\n",
    };
    for (const char* text : damaged)
        EXPECT_FALSE(settings::Parse(text).has_value()) << text;
    EXPECT_TRUE(settings::Parse("Q9 settings 1\n").has_value());
}

TEST(SettingsLocation, FollowsTheEnvironment)
{
    struct Case {
        const char* config;
        const char* xdg;
        const char* home;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"/c", "/x", "/h", kKey, "/c/Orvex/Q9/settings"},
        {nullptr, "/x", "/h", kKey, "/x/Orvex/Q9/settings"},
        {nullptr, nullptr, "/h", kKey, "/h/.config/Orvex/Q9/settings"},
        {nullptr, nullptr, nullptr, kKey, nullptr},
        {"/c", nullptr, nullptr, "Software\\Orvex\\..", nullptr},
        {"/c", nullptr, nullptr, "Software\\\\Q9", nullptr},
        {"/c", nullptr, nullptr, "Software\\a/b", nullptr},
    };
    const auto set = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
    const char* const variables[] = {"Q9_CONFIG_DIR", "XDG_CONFIG_HOME", "HOME"};
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* value = getenv(variables[i]))
            saved[i] = value;
    for (const auto& c : cases) {
        set("Q9_CONFIG_DIR", c.config);
        set("XDG_CONFIG_HOME", c.xdg);
        set("HOME", c.home);
        const auto folder = settings::FolderOf(c.key);
        if (c.expected)
            EXPECT_EQ(folder.value_or("none") + "/settings", c.expected) << c.key;
        else
            EXPECT_FALSE(folder.has_value()) << c.key;
    }
    for (int i = 0; i < 3; ++i)
        set(variables[i], saved[i] ? saved[i]->c_str() : nullptr);
}

}  // namespace
