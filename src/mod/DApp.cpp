#include "DApp.h"

#include "AppEntries.h"
#include "DialogInstall.h"
#include "HostMessages.h"
#include "Libraries/xq/src/Common/XQ.h"
#include "THost.h"
#include "TVSTWnd.h"
#include "pc/loft/DMenu.h"
#include "platform/framework/Application.h"
#include "platform/framework/ExitRequests.h"
#include "resources/CommandIds.h"
#include "src/audio/AudioPortFactory.h"
#include "src/base/MessageBox.h"

namespace {

// How many starts hold the host library up.
int xqUseCount = 0;

}  // namespace

DApp::~DApp()
{
    delete application_;
    delete menu_;
}

bool DApp::Fail(int exitCode)
{
    framework::Quit(exitCode);
    return false;
}

bool DApp::InitInstance()
{
    // Without a display the toolkit would abort; the message is on stderr.
    if (!framework::OpenDisplay())
        return Fail(1);
    // A signal or a lost display ends the loop as File, Exit does.
    framework::QuitOnExitRequests();
    if (xqUseCount == 0)
        Init_XQ();
    ++xqUseCount;
    InstallDialogs();

    application_ = CreateApplication();
    if (!application_)
        return Fail(1);
    if (const int code = QuitRequestCode())
        framework::Quit(code);
    if (!application_->IsOK()) {
        if (!application_->LoadDeclined())
            ShowMessage(InitFailedMessage, 0);
        return Fail(1);
    }
    frame_ = application_->GetEnsemble()->GetPlugIn()->GetEditorWindow();
    // A plug-in without an editor frame leaves nothing to show; the start
    // fails as loudly as a missing plug-in does.
    if (!frame_) {
        ShowMessage(InitFailedMessage, 0);
        return Fail(1);
    }
    auto* window = dynamic_cast<TVSTWnd*>(frame_);
    if (window)
        SetMainWindow(&window->Window());
    menu_ = new (std::nothrow) DMenu(HostResource::kMainMenu);
    SetMainMenu(menu_);
    if (window && menu_)
        window->Window().SetMenu(menu_);
    const TPoint keep(0, 0);
    const TRect empty;
    frame_->Resize(&keep, &empty);

    application_->PostInit();

    if (window)
        window->Window().SetIcon(HostResource::kMainIcon);
    application_->SetTitle("Q9");
    if (window)
        window->Window().Show();
    frame_->FocusEditor();

    KEnsemble* document = application_->GetEnsemble();
    IAudioInOut* port = document->GetAudioPort();
    if (!port || port->GetPortType() == kSilentPort) {
        if (application_->SetAudioPort(kAsioPort) || application_->SetAudioPort(kWavePort))
            document->ShowAudioSettings(true);
    }
    return true;
}

int DApp::Run()
{
    return framework::Run();
}

int DApp::ExitInstance(int exitCode)
{
    if (application_) {
        // A message of the shutdown (a session that cannot be saved) comes
        // up over the frame: the editor first draws what a closed menu
        // uncovered, which it does only when it is given time.
        framework::SyncDisplay();
        application_->TimerTick();
        application_->ReleaseKeyNotes();
        if (KEnsemble* document = application_->GetEnsemble())
            if (IEnsembleMidi* midi = document->GetMidiDriver())
                midi->CloseAll();
    }
    THost* application = application_;
    application_ = nullptr;
    frame_ = nullptr;
    delete application;
    SetMainMenu(nullptr);
    delete menu_;
    menu_ = nullptr;
    if (xqUseCount > 0 && --xqUseCount == 0)
        Exit_XQ();
    return exitCode;
}
