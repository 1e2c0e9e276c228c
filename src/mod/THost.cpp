#include "THost.h"

#include "HostMessages.h"
#include "HostParts.h"
#include "LastSession.h"
#include "TVSTPlug.h"
#include "WorkingFolder.h"
#include "resources/CommandIds.h"
#include "src/audio/AudioPortFactory.h"
#include "src/base/DestructorBracket.h"
#include "src/base/MessageBox.h"
#include "src/base/OutOfMemory.h"
#include "src/base/Registry.h"
#include "src/loft/TFileMenu.h"

#include <algorithm>
#include <iterator>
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
    std::fill(std::begin(keyNotes_), std::end(keyNotes_), -1);
    SetKeyReceiver(&keyEntry_);
    // Asked before the document loads the plug-in, which sets the mark anew:
    // a library that crashes in its entry would take every start down
    // without a word. No keeps the mark, and the next start asks again.
    const bool crashedLoading = PlugInCrashedLoading();
    if (crashedLoading && ShowMessage(LoadAgainMessage, 2) != 2) {
        loadDeclined_ = true;
        PostQuitRequest(1);
        return;
    }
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
    SetMenuId(HostResource::kMainMenu);
    const TStr workDir = ReadRegistryString("WorkDir", "");
    workDirRead_ = true;
    WorkingFolder()->SetDirectory(workDir.IsEmpty() ? ProgramFolder() : workDir);
    if (!workDir.IsEmpty())
        WorkingFolder()->GetDirectory(startWorkDir_);
    EPtr<IFileName> last;
    NameLastSession(*last.Get());
    if (last->Exists()) {
        // The session may be what brought the plug-in down; without it the
        // start is a clean one, and the session is set aside at exit, not
        // written over.
        const bool restore = !crashedLoading || ShowMessage(CrashedLoadingMessage, 2) == 2;
        lastSessionUnread_ = !restore || !LoadSession(last.Get());
    }
}

THost::~THost() noexcept(false)
{
    DestructorBracket([this] {
        TStr folder;
        WorkingFolder()->GetDirectory(folder);
        if (workDirRead_ && (startWorkDir_.IsEmpty() || !(folder == startWorkDir_)))
            WriteRegistryString("WorkDir", folder);
        // The tick must not reach a document that is going: a message box
        // shown during the shutdown runs a nested loop that still fires it.
        StopTimer();
        SetKeyReceiver(nullptr);
        ReleaseKeyNotes();
        if (document_) {
            Disconnect(document_->GetRateFactor());
            Disconnect(document_->GetSampleRate());
        }
        if (lastSessionUnread_)
            SetLastSessionAside();
        // The document saves the last session through this object as it goes.
        delete document_;
        document_ = nullptr;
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
    IEnsemblePlayer* player = document_->GetMidiPlayer();
    Check(CommandId::kLoop, player && player->GetLoop());
    Check(CommandId::kPlay, midiFilePlaying_.load());
    UpdatePortChecks();
    document_->StartAudio();
    document_->ResetUndo();
    BindValue(document_->GetRateFactor(), &THost::UpdateRateChecks, "", 1);
    BindValue(document_->GetSampleRate(), &THost::UpdateRateTexts, "", 1);
    Check(CommandId::kToggleConverter, converterFlag_);
    document_->ResumeMidi();
    SetControlRate(CommandId::kControlRate400);
}

int THost::TimerTick()
{
    if (!document_)
        return 1;
    if (IVSTPlug* plugIn = document_->GetPlugIn())
        plugIn->EditIdle();
    if (!playRequested_.load() && midiFilePlaying_.load()) {
        midiFilePlaying_ = 0;
        Check(CommandId::kPlay, 0);
    }
    return 1;
}

void THost::ShowAbout()
{
    if (IsOK())
        document_->GetPlugIn()->VendorSpecific(0, nullptr, 0);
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
