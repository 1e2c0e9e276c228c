#pragma once

class IVSTWnd;
class THost;
class DMenu;

// The program's start-up and shut-down around the message loop:
// InitInstance builds the application, its document and plug-in and shows
// the editor's frame; ExitInstance, which runs after the loop also when the
// start failed, takes everything down again.
//
// Usage (the program's main):
//     DApp app;
//     app.InitInstance();          // a failure has posted its quit code
//     const int code = app.Run();
//     return app.ExitInstance(code);
class DApp {
public:
    DApp() = default;
    DApp(const DApp&) = delete;
    DApp& operator=(const DApp&) = delete;
    ~DApp();

    bool InitInstance();
    // The message loop; answers its exit code.
    int Run();
    // Answers the exit code the program ends with.
    int ExitInstance(int exitCode);

    THost* Application() const { return application_; }

private:
    bool Fail(int exitCode);

    THost* application_ = nullptr;
    IVSTWnd* frame_ = nullptr;
    DMenu* menu_ = nullptr;
};
