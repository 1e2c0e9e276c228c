/*
 * Tests the file dialog path. ScriptedFileDialogs records each FileDialogRequest that an
 * IFileName's OpenDialog or SaveDialog builds, and answers it with a scripted choice or cancel.
 * ChooserProgram turns a request into an argument vector, finds the chooser through
 * Q9_FILEDIALOG_PROGRAM and runs it. EnvironmentScope sets or removes one environment variable and
 * restores it on destruction, so each case sees only the variables it names; nested scopes unwind
 * in reverse order. The last test writes a shell script as the chooser, then reads back which
 * Q9_FILEDIALOG mode each run saw and which messages msgbox recorded.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChooserProgram.h"
#include "EPtr.h"
#include "IFileName.h"
#include "MessageSink.h"
#include "Q9FileServices.h"
#include "ScriptedFileDialogs.h"
#include "TemporaryFolder.h"

extern char** environ;

namespace {

// Sets or removes an environment variable for one test and puts it back
// afterwards.
class EnvironmentScope {
public:
    // The old value is saved before anything changes. A null value removes the variable, so a case
    // can test it both unset and empty.
    EnvironmentScope(const char* variable, const char* value) : variable_(variable)
    {
        if (const char* old = std::getenv(variable)) {
            saved_ = old;
        }
        value ? setenv(variable, value, 1) : unsetenv(variable);
    }
    // Puts the saved value back, or removes the variable when it had none. variable_ points at the
    // caller's string, which must outlive the scope, as the literals and long-lived paths used
    // here do.
    ~EnvironmentScope() { saved_ ? setenv(variable_, saved_->c_str(), 1) : unsetenv(variable_); }

private:
    const char* variable_;
    // Empty when the variable was unset, which tells the destructor to remove it rather than set
    // it to an empty string.
    std::optional<std::string> saved_;
};

TEST(FileDialogs, AChosenFileBecomesTheNameAndTheStartTakesItsFolder)
{
    ScriptedFileDialogs dialogs;
    dialogs.Choose("/sets/deep/Vintage.TWS");
    EPtr<IFileName> name(IFileName::FromBase(IFileName::New(PluginFileTypes())));
    EPtr<IFileName> start(IFileName::FromBase(IFileName::New(PluginFileTypes())));
    // The start has a typed full path while the name has only a bare name and no type. The
    // request's file therefore comes from the name plus the start's extension, and its folder from
    // the start.
    start->SetFullPath("/start/def.q9a");
    name->SetName("def");

    // A result of 1 means a file was chosen. The chosen path replaces the name whole, its type is
    // read from the .TWS extension (13 in the plug-in table), and the start moves to the chosen
    // folder.
    EXPECT_EQ(name->OpenDialog("Please Locate a tonewheel file !", start.Get(), 16), 1);
    TStr text;
    EXPECT_STREQ(name->GetFullPath(text).Text(), "/sets/deep/Vintage.TWS");
    EXPECT_EQ(name->GetType(), 13);
    EXPECT_STREQ(start->GetDirectory(text).Text(), "/sets/deep");

    ASSERT_EQ(dialogs.Requests().size(), 1u);
    const FileDialogRequest& asked = dialogs.Requests()[0];
    EXPECT_EQ(asked.kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(asked.title, "Please Locate a tonewheel file !");
    // The folder is the start's directory, because the name has none.
    EXPECT_EQ(asked.folder, "/start");
    // An untyped name borrows the extension of the start's type.
    EXPECT_EQ(asked.file, "def.q9a");
    // For the filter argument 16 the request carries one filter, pairing a label with
    // semicolon-separated patterns.
    ASSERT_EQ(asked.filters.size(), 1u);
    EXPECT_EQ(asked.filters[0].first, "Q9 Tonewheels (*.tws)(*.twc)");
    EXPECT_EQ(asked.filters[0].second, "*.tws;*.twc");
}

TEST(FileDialogs, CancellingChangesNothing)
{
    ScriptedFileDialogs dialogs;
    dialogs.Cancel();
    EPtr<IFileName> name;
    name->SetFullPath("/keep/Take.q9s");
    // A single Cancel answers both calls with 0. The name keeps its path, yet each call still
    // records a request.
    EXPECT_EQ(name->SaveDialog("Save", nullptr, 1), 0);
    EXPECT_EQ(name->OpenDialog("Open", nullptr, 1), 0);
    TStr text;
    EXPECT_STREQ(name->GetFullPath(text).Text(), "/keep/Take.q9s");
    EXPECT_EQ(dialogs.Requests().size(), 2u);
}

TEST(FileDialogs, SaveStartsInTheStartFolderOnlyWhenTheNameHasNone)
{
    ScriptedFileDialogs dialogs;
    EPtr<IFileName> start(IFileName::FromBase(IFileName::New(PluginFileTypes())));
    start->SetDirectory("/presets");
    EPtr<IFileName> name(IFileName::FromBase(IFileName::New(PluginFileTypes())));
    // The name has no folder, so the request starts in the start's folder, and type 11 gives the
    // default extension q9a.
    name->SaveDialog("Save", start.Get(), 11);
    name->SetDirectory("/own");
    // Once the name has a folder of its own, it wins over the start's, and type 10 gives q9p.
    name->SaveDialog("Save", start.Get(), 10);
    ASSERT_EQ(dialogs.Requests().size(), 2u);
    EXPECT_EQ(dialogs.Requests()[0].folder, "/presets");
    EXPECT_EQ(dialogs.Requests()[0].defaultExtension, "q9a");
    EXPECT_EQ(dialogs.Requests()[0].kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(dialogs.Requests()[1].folder, "/own");
    EXPECT_EQ(dialogs.Requests()[1].defaultExtension, "q9p");
}

TEST(ChooserProgram, PassesTheRequestAsAnArgumentVector)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    // The title's shell characters pass through unchanged as one argument, because the chooser
    // receives an argument vector and no command line.
    request.title = "Save; rm -rf $HOME";
    request.folder = "/a b";
    request.file = "x.q9p";
    request.defaultExtension = "q9p";
    request.filters = {{"Q9 Program (*.q9p)", "*.q9p"}};
    // The order is mode word, title, folder, file, default extension, then each filter's label and
    // pattern.
    EXPECT_EQ(ChooserProgram::Arguments(request),
        (std::vector<std::string> {
            "save", "Save; rm -rf $HOME", "/a b", "x.q9p", "q9p", "Q9 Program (*.q9p)", "*.q9p"}));
}

// The program is looked for beside the binary that holds the code, here the
// test itself, where there is none: never where some build once put it.
// Tests name the build's own.
TEST(ChooserProgram, IsFoundBesideItsOwnBinaryOrWhereTheEnvironmentNamesIt)
{
    // Unset, empty or a path that does not exist all give an empty location; only the build's
    // chooser, named by Q9_CHOOSER, comes back as given.
    const struct {
        const char* named;
        const char* found;
    } cases[] = {{nullptr, ""}, {"", ""}, {Q9_CHOOSER, Q9_CHOOSER}, {"/nowhere/q9-filedialog", ""}};
    for (const auto& c : cases) {
        EnvironmentScope scope("Q9_FILEDIALOG_PROGRAM", c.named);
        EXPECT_EQ(ChooserProgram::Location(), c.found) << (c.named ? c.named : "unset");
    }
}

TEST(ChooserProgram, WithoutADisplayAnswersCancelled)
{
    FileDialogRequest request;
    request.title = "Open";
    EnvironmentScope program("Q9_FILEDIALOG_PROGRAM", Q9_CHOOSER);
    // The tests' own switch that keeps every dialog shut is lifted here, so
    // that a display that cannot be opened really starts the program.
    EnvironmentScope allowed("Q9_FILEDIALOG", nullptr);
    // Unset, empty, and a display that cannot be opened must all answer a cancel with an empty
    // path.
    for (const char* display : {static_cast<const char*>(nullptr), "", ":65000"}) {
        EnvironmentScope scope("DISPLAY", display);
        FileDialogAnswer answer = ChooserProgram().Run(request);
        EXPECT_FALSE(answer.chosen) << (display ? display : "unset");
        EXPECT_TRUE(answer.path.empty());
    }
}

TEST(ChooserProgram, TheProgramItselfAnswersNothingWithoutADisplay)
{
    // With DISPLAY removed, the chooser started below cannot reach a display.
    EnvironmentScope scope("DISPLAY", nullptr);
    EnvironmentScope named("Q9_FILEDIALOG_PROGRAM", Q9_CHOOSER);
    std::string program = ChooserProgram::Location();
    ASSERT_FALSE(program.empty());
    int output[2];
    // The child's standard output becomes the pipe's write end. The parent closes its own copy so
    // that the read sees end of file once the child exits.
    ASSERT_EQ(pipe(output), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    // Program, mode, title, folder, then an empty file and an empty default extension, with no
    // filters.
    std::vector<std::string> arguments = {program, "open", "Open", "/", "", ""};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    // environ hands this process's environment, with DISPLAY removed and the program variable set,
    // to the child.
    ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    char byte;
    // A read of 0 bytes means the chooser printed nothing before closing its output.
    EXPECT_EQ(read(output[0], &byte, 1), 0);
    close(output[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    // Status 1 with no output is the chooser's cancel.
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

// How the program ended tells the answer: a path and 0 is the one chosen, 1
// a cancel. Any other end is a chooser that could not be shown, never a
// cancel: the user is told why, and the toolkit's own chooser is asked for
// once in the desktop's place. Where the tests keep every dialog shut,
// nothing is started and nothing told.
TEST(ChooserProgram, AChooserThatCouldNotBeShownIsToldNotTakenForACancel)
{
    namespace fs = std::filesystem;
    const TemporaryFolder folder("q9-chooser");
    const fs::path program = folder.path() / "q9-filedialog";
    const fs::path runs = folder.path() / "runs.txt";
    struct Case {
        const char* what;
        const char* mode;
        const char* body;
        bool chosen;
        // What the message names, null for none; the modes the program ran in.
        const char* told;
        std::vector<std::string> modes;
    };
    const std::string missing = (folder.path() / "gone" / "q9-filedialog").string();
    // Each line in modes is one run. A single empty line means only the desktop run happened;
    // empty then toolkit means the failed run was tried again in toolkit mode; no lines means the
    // tests' cancel mode started nothing. A TERM is treated as a cancel and told nothing.
    const Case cases[] = {
        {"a path", "", "printf /a/b.q9s", true, nullptr, {""}},
        {"a cancel", "", "exit 1", false, nullptr, {""}},
        {"a signal", "", "kill -KILL $$", false, " was ended by signal 9 (Killed).", {"", "toolkit"}},
        {"its status for it", "", "exit 3", false, " could not show it.", {"", "toolkit"}},
        {"a wrong argument", "", "exit 2", false, " ended with status 2.", {"", "toolkit"}},
        {"a signal to the toolkit's own", "toolkit", "kill -KILL $$", false, " was ended by signal 9", {"toolkit"}},
        {"a request to end", "", "kill -TERM $$", false, nullptr, {""}},
        {"the tests' mode", "cancel", "kill -KILL $$", false, nullptr, {}},
    };
    // Messages are recorded rather than shown until the backend is switched back at the end.
    msgbox::Use(msgbox::Backend::Record);
    EnvironmentScope named("Q9_FILEDIALOG_PROGRAM", program.c_str());
    // The stand-in opens no display.
    EnvironmentScope display("DISPLAY", ":q9");
    FileDialogRequest request;
    request.title = "Open";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The script appends the Q9_FILEDIALOG value it was started with to runs.txt, one line per
        // run, then runs the case's body.
        std::ofstream(program) << "#!/bin/sh\necho \"$Q9_FILEDIALOG\" >>'" << runs.string() << "'\n" << c.body << "\n";
        // owner_all makes the script executable. runs.txt and the recorded messages are cleared so
        // that each case counts only its own runs.
        fs::permissions(program, fs::perms::owner_all);
        fs::remove(runs);
        msgbox::ClearRecorded();
        // This scope is innermost, so the mode is restored before the next case rewrites the
        // script.
        EnvironmentScope mode("Q9_FILEDIALOG", c.mode);
        const FileDialogAnswer answer = ChooserProgram().Run(request);
        EXPECT_EQ(answer.chosen, c.chosen);
        EXPECT_EQ(answer.path, c.chosen ? "/a/b.q9s" : "");
        std::vector<std::string> modes;
        std::ifstream in(runs);
        for (std::string line; std::getline(in, line);)
            modes.push_back(line);
        EXPECT_EQ(modes, c.modes);
        const std::vector<msgbox::Shown> told = msgbox::Recorded();
        // When told is set, there is one message per run: "a signal" is killed in both modes, so
        // it is told twice.
        ASSERT_EQ(told.size(), c.told ? c.modes.size() : 0u);
        for (const msgbox::Shown& shown : told) {
            // rfind at position 0 checks that the text starts with the expected prefix. A shorter
            // told, such as " was ended by signal 9", leaves the rest free.
            EXPECT_EQ(shown.text.rfind("The file chooser could not be shown: " + program.string() + c.told, 0), 0u)
                << shown.text;
            EXPECT_EQ(shown.caption, "Open");
        }
    }
    msgbox::ClearRecorded();
    {
        // Q9_FILEDIALOG is removed so the tests' keep-shut mode does not hide the missing program,
        // which is told once with no toolkit retry.
        EnvironmentScope gone("Q9_FILEDIALOG_PROGRAM", missing.c_str());
        EnvironmentScope mode("Q9_FILEDIALOG", nullptr);
        EXPECT_FALSE(ChooserProgram().Run(request).chosen);
    }
    const std::vector<msgbox::Shown> told = msgbox::Recorded();
    ASSERT_EQ(told.size(), 1u) << "a missing program is told once";
    EXPECT_EQ(told[0].text, "The file chooser could not be shown: there is no program " + missing + ".");
    msgbox::ClearRecorded();
    // Messages go back to the environment backend so later tests are not left recording.
    msgbox::Use(msgbox::Backend::Environment);
}

}  // namespace
