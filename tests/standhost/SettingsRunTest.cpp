// The program's settings file as the program keeps it through a start and
// an exit, and where it cannot keep one at all.
#include "FolderNotices.h"
#include "JackServer.h"
#include "StandHostRun.h"

#include <algorithm>
#include <memory>

namespace {

// A start and File, Exit that change nothing: each step writes its values
// at once but in one replacement of the file, so the whole run replaces it
// a few times, not once per value. On the silent port, and on the ASIO port
// on a JACK server, the port with the most values of its own.
TEST_F(StandHost, AStartAndAnExitReplaceTheSettingsFileAtMostEightTimes)
{
    Install(Q9_TRACE_PLUGIN);
    struct Case {
        const char* what;
        const char* port;
    };
    const Case cases[] = {{"the silent port", "Silent"}, {"the ASIO port on JACK", "ASIO"}};
    std::unique_ptr<JackServer> server;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.port) == "ASIO") {
            if (!JackServer::Installed())
                continue;
            server = std::make_unique<JackServer>(44100, 256);
            ASSERT_TRUE(server->Running()) << server->Log();
            environment = "JACK_DEFAULT_SERVER=" + server->Name() + " JACK_NO_AUDIO_RESERVATION=1";
        }
        Seed("AudioPort", c.port);
        // The first run writes what a first start writes.
        ASSERT_EQ(Run("", kExitStep), 0);
        ASSERT_EQ(Stored("AudioPort"), c.port);
        FolderNotices notices((folder() / "cfg" / "Orvex" / "Q9").string(), "settings");
        ASSERT_TRUE(notices.Watching());
        EXPECT_EQ(Run("", kExitStep), 0);
        EXPECT_LE(notices.Take().replacements, 8);
        EXPECT_EQ(Messages(), Lines {});
    }
}

// Where no settings folder can be made, the program runs on its defaults
// and says once that it keeps no setting, as it says a full disk.
TEST_F(StandHost, NoSettingsFolderIsSaidOnce)
{
    Install(Q9_TRACE_PLUGIN);
    std::ofstream(folder() / "taken") << "a file where the settings folder would go";
    const struct {
        const char* what;
        std::string environment;
        std::string said;
    } cases[] = {
        {"a file in the way", "Q9_CONFIG_DIR='" + (folder() / "taken").string() + "'",
            "Q9: the settings folder " + (folder() / "taken" / "Orvex" / "Q9").string() + " cannot be made ("},
        {"no home", "Q9_CONFIG_DIR= XDG_CONFIG_HOME= HOME=", "Q9: no folder for the settings is known"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        environment = c.environment;
        EXPECT_EQ(Run("", kExitStep), 0);
        const Lines messages = Messages();
        EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                      [](const std::string& line) { return line.find("no setting is kept") != std::string::npos; }),
            1);
        EXPECT_TRUE(Contains(messages, c.said)) << (messages.empty() ? "" : messages[0]);
        EXPECT_TRUE(fs::exists(folder() / "LastSession.q9s"));
    }
}

}  // namespace
