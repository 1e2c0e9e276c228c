// A small program on the window framework as the standalone host uses it: a
// frame with the main menu and the recent files, a plain child window where
// the editor would be, and a 5 ms view timer. It prints "ticks N seconds S"
// when it ends, so that a test can tell the tick rate, and takes the frame
// test script from Q9_FRAME_SCRIPT.
//
// Commands: Play and Loop toggle their check marks, Stop/Run Audio
// alternates its text, Exit ends the program, Open Session adds
// "/tmp/opened.q9s" to the recent files; Save Session is greyed while Play
// is checked; Audio Settings opens a modal window for 200 ticks (twenty
// seconds at most), running its own loop, and prints the ticks counted
// meanwhile. Every command, key and focus loss is printed; so is the frame's
// window id once it is shown, and "ticked N" every 100 ticks, so that a test
// can wait for ticks to have passed.

#include "Application.h"
#include "CommandIds.h"
#include "DMenu.h"
#include "DWnd.h"
#include "Registry.h"
#include "TApp.h"
#include "TFileMenu.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <chrono>
#include <cstdio>

namespace {

class ShellApp : public TApp {
public:
    ShellApp()
    {
        AddCmd(CommandId::kOpenSession, &ShellApp::Open);
        AddCmd(CommandId::kSaveSession, &ShellApp::Nothing, &ShellApp::NotPlaying);
        AddCmd(CommandId::kPlay, &ShellApp::TogglePlay);
        AddCmd(CommandId::kLoop, &ShellApp::ToggleLoop);
        AddCmd(CommandId::kToggleAudio, &ShellApp::ToggleAudio);
        AddCmd(CommandId::kAudioSettings, &ShellApp::Modal);
        AddCmd(CommandId::kExit, &ShellApp::Exit);
    }
    int IsOK() override { return 1; }
    void PostInit() override
    {
        files_ = TFileMenu::Create();
        files_->Attach(GetMainMenu());
    }
    void ShowAbout() override { }
    void BeforeCommand(int id) override
    {
        std::printf("command %d\n", id);
        std::fflush(stdout);
    }
    int TimerTick() override
    {
        if (++ticks % 100 == 0) {
            std::printf("ticked %ld\n", ticks);
            std::fflush(stdout);
        }
        return 1;
    }
    void OnKey(int modifier, int scanCode, int down) override
    {
        std::printf("key %d %d %d\n", modifier, scanCode, down);
        std::fflush(stdout);
    }
    void OnSpecialKey(int modifier, int keyCode) override
    {
        std::printf("special %d %d\n", modifier, keyCode);
        std::fflush(stdout);
    }
    void OnFocusLost() override
    {
        std::printf("focus lost\n");
        std::fflush(stdout);
    }
    ~ShellApp() noexcept(false) override
    {
        if (files_) {
            files_->Destroy();
        }
    }

    long ticks = 0;

private:
    void Nothing() { }
    int NotPlaying() { return !playing_; }
    void Open()
    {
        EPtr<IFileName> name;
        name->SetFullPath("/tmp/opened.q9s");
        files_->Add(name.Get());
    }
    void TogglePlay()
    {
        playing_ = !playing_;
        GetMainMenu()->Check(CommandId::kPlay, playing_, 1);
    }
    void ToggleLoop() { GetMainMenu()->Check(CommandId::kLoop, !GetMainMenu()->IsChecked(CommandId::kLoop, 1), 1); }
    void ToggleAudio()
    {
        audio_ = !audio_;
        GetMainMenu()->SetText(CommandId::kToggleAudio, audio_ ? "Stop &Audio" : "Run &Audio", 1);
    }
    void Exit() { Quit(); }
    void Modal()
    {
        Fl_Window dialog(300, 100, "Audio Settings");
        dialog.set_modal();
        dialog.show();
        long before = ticks;
        auto start = std::chrono::steady_clock::now();
        while (ticks - before < 200 && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
            Fl::wait(0.1);
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("modal ticks %ld seconds %.3f\n", ticks - before, seconds);
        std::fflush(stdout);
    }

    IFileMenu* files_ = nullptr;
    bool playing_ = false;
    bool audio_ = true;
};

}  // namespace

int main()
{
    if (!framework::OpenDisplay()) {
        return 1;
    }
    OpenAppRegistryKey("Q9");
    auto* app = new ShellApp;
    DWnd frame(nullptr, 0);
    frame.Create("StandHost");
    SetMainWindow(&frame);
    auto* menu = new DMenu(HostResource::kMainMenu);
    SetMainMenu(menu);
    framework::FrameWindow* window = frame.Frame();
    window->MoveTo(100, 100);
    // Where the editor would be: a child window of its own, made before the
    // frame is mapped, as the plug-in makes its editor.
    Window editor = XCreateSimpleWindow(fl_display, window->ClientWindow(), 0, 0, 786, 493, 0, 0, 0x3a5f8f);
    XMapWindow(fl_display, editor);
    window->SetClientSize(786, 493);
    app->PostInit();
    app->StartTimer(5);
    frame.SetWindowText("Q9");
    frame.Show();
    std::printf("frame %lu\n", window->FrameXid());
    std::fflush(stdout);
    auto start = std::chrono::steady_clock::now();
    int status = framework::Run();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    app->StopTimer();
    std::printf("ticks %ld seconds %.3f\n", app->ticks, seconds);
    app->Destroy();
    SetMainMenu(nullptr);
    menu->Destroy();
    return status;
}
