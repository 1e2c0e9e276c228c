#include "THost.h"

#include "AudioPortFactory.h"
#include "DestructorBracket.h"
#include "HostParts.h"
#include "OutOfMemory.h"
#include "Registry.h"
#include "TFileMenu.h"
#include "WorkingFolder.h"

#include <new>

namespace {

TStr ProgramFolder()
{
    TStr folder;
    IFileName::ProgramPath()->GetProgramDirectory(folder);
    return folder;
}

}  // namespace

THost::THost(KEnsembleParts parts)
{
    // Exit, once the frame window has asked MayQuit.
    AddCmd(24310, &THost::Quit);
    document_ = new (std::nothrow) KEnsemble(this, std::move(parts));
    if (!document_) {
        ReportOutOfMemory();
        Quit();
        return;
    }
    if (!IsOK())
        return;
    untitled_->SetName("untitled");
    untitled_->SetType(1);
    StartTimer(5);
    SetMenuId(7000);
    WorkingFolder()->SetDirectory(ReadRegistryString("WorkDir", ProgramFolder()));
    EPtr<IFileName> last;
    last->SetDirectory(ProgramFolder());
    last->SetName("LastSession");
    last->SetType(1);
    if (last->Exists())
        LoadSession(last.Get());
}

THost::~THost() noexcept(false)
{
    DestructorBracket([this] {
        TStr folder;
        WriteRegistryString("WorkDir", WorkingFolder()->GetDirectory(folder));
        // The tick must not reach a document that is going: a message box
        // shown during the shutdown runs a nested loop that still fires it.
        StopTimer();
        KEnsemble* document = document_;
        document_ = nullptr;
        delete document;
        // Writes the recent files back.
        if (recentFiles_)
            recentFiles_->Destroy();
    });
}

int THost::IsOK()
{
    return document_ && document_->GetPlugIn() && document_->GetPlugIn()->IsLoaded() ? 1 : 0;
}

void THost::PostInit()
{
    recentFiles_ = TFileMenu::Create();
    if (recentFiles_)
        recentFiles_->Attach(GetMainMenu());
    document_->StartAudio();
    document_->ResetUndo();
    document_->ResumeMidi();
    if (IAudioInOut* port = document_->GetAudioPort())
        port->SetControlRate(400);
}

int THost::TimerTick()
{
    if (document_)
        if (IVSTPlug* plugIn = document_->GetPlugIn())
            plugIn->EditIdle();
    return 1;
}

void THost::ShowAbout()
{
    if (IsOK())
        document_->GetPlugIn()->VendorSpecific(0, nullptr, 0);
}

// Sessions come with their own reader and writer; until then the last
// session is neither read nor written.
bool THost::LoadSession(IFileName*)
{
    return true;
}

void THost::SaveSession(IFileName*) { }

bool THost::SetAudioPort(int type)
{
    if (!document_ || !IsAudioPortAvailable(type))
        return false;
    document_->SwitchAudioPort(type);
    IAudioInOut* port = document_->GetAudioPort();
    return port && port->GetPortType() == type;
}

THost* CreateApplication()
{
    OpenAppRegistryKey("Q9");
    RegisterHostPorts();
    THost* host = new (std::nothrow) THost(HostParts());
    if (!host)
        ReportOutOfMemory();
    return host;
}
