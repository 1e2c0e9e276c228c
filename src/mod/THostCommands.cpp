/*
 * Runs the main menu's commands. A static table maps each inclusive id range to a member that
 * executes it and, optionally, a member that tests whether it is enabled. HandleCommand finds the
 * id's row and either runs it or answers its enabled state; DoCommand, IsCommandEnabled and
 * IsCommandChecked pass ids without a row on to TApp. The commands act on the document's audio
 * port, MIDI driver and MIDI-file player, and then keep the menu's checks and texts in step.
 * midiFilePlaying_, playRequested_, audioRunning_ and converterFlag_ are the state that the
 * toggles share.
 */
#include "THost.h"
#include "TVSTWnd.h"
#include "WorkingFolder.h"
#include "pc/loft/MainWindowOwner.h"
#include "resources/CommandIds.h"
#include "src/audio/Asio/IASIO.h"
#include "src/audio/AudioPortFactory.h"
#include "src/base/ErrorScheme.h"
#include "src/base/MessageBox.h"
#include "src/loft/IMenu.h"

#include <cstdint>
#include <iterator>

// One row of the command table: the ids it covers, what it does, when it is
// enabled (null: always).
struct THost::Command {
    // The row covers first to last inclusive; a row for a single command has both set to the same
    // id.
    int first;
    int last;
    void (THost::*execute)(int id);
    int (THost::*enabled)();
    // When set, this takes precedence over enabled and is given the id, so one member can serve
    // several rows.
    int (THost::*enabledFor)(int id) = nullptr;
};

namespace {

// The main window, which the file dialogs belong to; null while it is not on
// the screen.
void* DialogOwner()
{
    framework::OwnerWindow owner;
    // MainWindowOwner answers null while the window is not shown; otherwise its client handle is
    // widened to a pointer through uintptr_t.
    const framework::OwnerWindow* shown = MainWindowOwner(owner);
    return shown ? reinterpret_cast<void*>(static_cast<std::uintptr_t>(shown->client)) : nullptr;
}

// Indexed by a command's offset from kFirstRateFactor, for example kFirstRateFactor + 3 gives 1.5;
// so the rate rows' range must be no longer than this array.
constexpr float kRateFactors[] = {0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f};
// Indexed the same way from kFirstControlRate: the fifth item, offset 4, gives 400.
constexpr int kControlRates[] = {25, 50, 100, 200, 400, 800, 1600, 2400, 3200};

// The port radio items by port type; only the sound card's and ASIO's are in
// the menu.
struct PortItem {
    int type;
    int id;
};
// Also drives UpdatePortChecks, which sets a check for every item, including those that have no
// table row.
constexpr PortItem kPortItems[] = {{kForgeBoardPort, CommandId::kSelectForgeBoard},
    {kAudioWerkPort, CommandId::kSelectAudioWerk}, {kWavePort, CommandId::kSelectSoundcard},
    {kActiveMoviePort, CommandId::kSelectActiveMovie}, {kAsioPort, CommandId::kSelectAsio},
    {kMacAudioPort, CommandId::kSelectMacAudio}, {kMacDtdmPort, CommandId::kSelectMacDtdm},
    {kMacMasPort, CommandId::kSelectMacMas}};

int PortTypeOf(int id)
{
    for (const PortItem& item : kPortItems)
        if (item.id == id)
            return item.type;
    // An id outside the list gives type -1, which is passed on as it is.
    return -1;
}

}  // namespace

const THost::Command* THost::FindCommand(int id)
{
    using namespace CommandId;
    // Built once, on the first call; the first row whose range contains the id wins.
    static const Command table[] = {
        {kReloadPlugIn, kReloadPlugIn, &THost::ReloadPlugIn, nullptr},
        {kOpenSession, kOpenSession, &THost::OpenSession, nullptr},
        {kSaveSession, kSaveSession, &THost::SaveSessionCommand, nullptr},
        {kSaveSessionAs, kSaveSessionAs, &THost::SaveSessionAsCommand, nullptr},
        {kSessionSpare, kSessionSpare, &THost::Nothing, nullptr},
        {kOpenMidiFile, kOpenMidiFile, &THost::OpenMidiFile, nullptr},
        {kFirstRecentFile, kLastRecentSlot, &THost::Nothing, nullptr},
        {kFirstGreyed, kLastGreyed, &THost::Nothing, &THost::Never},
        {kToggleSync, kToggleSync, &THost::ToggleSync, nullptr},
        {kPortOperation, kPortOperation, &THost::Nothing, nullptr},
        {kRewind, kRewind, &THost::Rewind, nullptr},
        {kPlay, kPlay, &THost::TogglePlay, &THost::MidiFileLoaded},
        {kLoop, kLoop, &THost::ToggleLoop, &THost::MidiFileLoaded},
        {kIgnoreTempo, kIgnoreTempo, &THost::ToggleIgnoreTempo, &THost::MidiFileLoaded},
        {kFirstRateFactor, kLastRateFactor, &THost::SetRateFactor, nullptr},
        {kFirstControlRate, kLastControlRate, &THost::SetControlRate, nullptr},
        {kToggleAudio, kToggleAudio, &THost::ToggleAudio, nullptr},
        {kSuspendSpare, kSuspendSpare, &THost::Nothing, &THost::NotSuspended},
        {kAudioSettings, kAudioSettings, &THost::ShowAudioSettings, &THost::HasAudioSettings},
        {kAudioRouting, kAudioRouting, &THost::ShowAudioRouting, &THost::HasAudioRouting},
        {kMidiSettings, kMidiSettings, &THost::ShowMidiSettings, &THost::MidiAvailable},
        {kSystemSpare, kSystemSpare, &THost::Nothing, nullptr},
        {kSelectSoundcard, kSelectSoundcard, &THost::SelectAudioPort, nullptr, &THost::PortAvailable},
        {kSelectAsio, kSelectAsio, &THost::SelectAudioPort, nullptr, &THost::PortAvailable},
        {kToggleConverter, kToggleConverter, &THost::ToggleConverter, nullptr},
        {kConverterSpare, kConverterSpare, &THost::Nothing, nullptr},
        {kConverterSetSpare, kConverterSetSpare, &THost::Nothing, &THost::ConverterSet},
        {kFirstConverterGreyed, kLastConverterGreyed, &THost::Nothing, &THost::Never},
        {kHelpSpare, kHelpSpare, &THost::Nothing, nullptr},
        {kAbout, kAbout, &THost::About, nullptr},
        {kExit, kExit, &THost::Exit, nullptr},
    };
    for (const Command& command : table)
        if (id >= command.first && id <= command.last)
            return &command;
    return nullptr;
}

int THost::HandleCommand(int id, int operation, int* result)
{
    *result = 0;
    const Command* command = FindCommand(id);
    if (!command)
        return 0;
    switch (operation) {
    case 0:
        (this->*command->execute)(id);
        break;
    case 1:
        *result = command->enabledFor ? (this->*command->enabledFor)(id)
            : command->enabled        ? (this->*command->enabled)()
                                      : 1;
        break;
    // Operation 2 (checked) leaves the answer at 0 but still returns 1, so TApp is never asked
    // about ids in the table; their checks are set directly through Check.
    default:
        break;
    }
    return 1;
}

// A command that raised (a file that cannot be written, a song that cannot
// be read) ends here with its message; nothing of it reaches the toolkit.
void THost::DoCommand(int id)
{
    if (!FindCommand(id)) {
        TApp::DoCommand(id);
        return;
    }
    // Runs before the command itself, and only for ids in the table.
    BeforeCommand(id);
    int result = 0;
    try {
        HandleCommand(id, 0, &result);
    } catch (int) {
        ShowPendingError(CaptionMessage);
    }
}

int THost::IsCommandEnabled(int id, int* enabled)
{
    // Thanks to the short-circuit, TApp is consulted only when the table has no row for the id.
    return HandleCommand(id, 1, enabled) || TApp::IsCommandEnabled(id, enabled);
}

int THost::IsCommandChecked(int id, int* checked)
{
    return HandleCommand(id, 2, checked) || TApp::IsCommandChecked(id, checked);
}

void THost::Check(int id, int checked)
{
    // Without a main menu the check is dropped; the state it mirrors still changes.
    if (IMenu* menu = GetMainMenu())
        menu->Check(id, checked, 1);
}

void THost::SetMenuText(int id, TStr text)
{
    if (IMenu* menu = GetMainMenu())
        menu->SetText(id, text, 1);
}

int THost::NotSuspended()
{
    // A missing document counts as suspended.
    return document_ && !document_->IsSuspended();
}

int THost::HasAudioSettings()
{
    IAudioInOut* port = document_ ? document_->GetAudioPort() : nullptr;
    return port && port->HasSettingsDialog();
}

int THost::HasAudioRouting()
{
    IAudioInOut* port = document_ ? document_->GetAudioPort() : nullptr;
    return port && port->HasRoutingDialog();
}

int THost::MidiAvailable()
{
    IEnsembleMidi* midi = document_ ? document_->GetMidiDriver() : nullptr;
    return midi && midi->IsAvailable();
}

int THost::PortAvailable(int id)
{
    return IsAudioPortAvailable(PortTypeOf(id)) ? 1 : 0;
}

// The old wrapper goes with its editor and frame; audio and MIDI input must
// not reach the plug-in while it is replaced, and the new editor's frame
// becomes the main window.
void THost::ReloadPlugIn(int)
{
    if (!document_)
        return;
    // The held keyboard notes are released first, while the old plug-in is still there to receive
    // their note-offs.
    ReleaseKeyNotes();
    IAudioInOut* port = document_->GetAudioPort();
    if (port)
        port->Stop();
    document_->CreatePlugIn();
    AdoptEditorFrame();
    if (port)
        port->Start();
}

void THost::OpenSession(int)
{
    EPtr<IFileName> name;
    if (name->OpenDialog("Open", WorkingFolder(), 1, DialogOwner()))
        LoadSession(name.Get());
}

void THost::SaveSessionCommand(int)
{
    TStr folder;
    // An empty folder means the name is still untitled, so the save turns into Save As.
    if (session_->GetDirectory(folder).IsEmpty()) {
        SaveSessionAs();
        return;
    }
    session_->SetType(1);
    SaveSession(session_.Get());
}

bool THost::SaveSessionAs()
{
    // A cancelled dialog saves nothing and answers false.
    if (!session_->SaveDialog("Save Session As", WorkingFolder(), 1, DialogOwner()))
        return false;
    SaveSession(session_.Get());
    return true;
}

void THost::OpenMidiFile(int)
{
    EPtr<IFileName> name;
    if (name->OpenDialog("Open", WorkingFolder(), 7, DialogOwner()))
        LoadMidiFile(name.Get());
}

void THost::LoadMidiFile(IFileName* name)
{
    // Cleared first so that the audio block stops running the player before the player is changed.
    midiFilePlaying_ = 0;
    IEnsemblePlayer* player = document_ ? document_->GetMidiPlayer() : nullptr;
    if (!player)
        return;
    player->AllNotesOff();
    // Cleared before loading: a failed load leaves Play, Loop and Ignore Tempo disabled, since
    // their rows test MidiFileLoaded.
    midiFileLoaded_ = 0;
    if (!player->Load(name))
        return;
    // The song starts from the beginning of the timeline.
    if (IAudioInOut* port = document_->GetAudioPort())
        port->Locate(0);
    midiFileLoaded_ = 1;
    // A file that loads starts playing at once, and the Play item is checked to match.
    midiFilePlaying_ = 1;
    playRequested_.store(1);
    Check(CommandId::kPlay, 1);
    // ToggleLoop is called only when looping is off, so a new file always ends up set to loop.
    if (!player->GetLoop())
        ToggleLoop();
}

void THost::TogglePlay(int)
{
    IEnsemblePlayer* player = document_ ? document_->GetMidiPlayer() : nullptr;
    // Starting from stopped rewinds to 0. Stopping also stops the player; when the player clears
    // playRequested_ by itself, TimerTick clears the playing flag.
    if (!midiFilePlaying_.load()) {
        if (IAudioInOut* port = document_ ? document_->GetAudioPort() : nullptr)
            port->Locate(0);
        midiFilePlaying_ = 1;
        playRequested_.store(1);
    } else {
        if (player)
            player->Stop();
        midiFilePlaying_ = 0;
        playRequested_.store(0);
    }
    Check(CommandId::kPlay, midiFilePlaying_.load());
}

void THost::ToggleLoop(int)
{
    IEnsemblePlayer* player = document_ ? document_->GetMidiPlayer() : nullptr;
    if (!player)
        return;
    // When SetLoop answers true, playback is toggled as well.
    if (player->SetLoop(!player->GetLoop()))
        TogglePlay();
    Check(CommandId::kLoop, player->GetLoop());
}

void THost::ToggleIgnoreTempo(int)
{
    if (IEnsemblePlayer* player = document_ ? document_->GetMidiPlayer() : nullptr) {
        player->SetIgnoreTempo(!player->GetIgnoreTempo());
        Check(CommandId::kIgnoreTempo, player->GetIgnoreTempo());
    }
}

void THost::ToggleSync(int)
{
    if (IAudioInOut* port = document_ ? document_->GetAudioPort() : nullptr) {
        port->SetExternalSync(!port->GetExternalSync());
        Check(CommandId::kToggleSync, port->GetExternalSync());
        // The port is told that its clock source changed after the flag flips.
        port->ClockChanged();
    }
}

void THost::Rewind(int)
{
    if (IAudioInOut* port = document_ ? document_->GetAudioPort() : nullptr)
        port->Locate(0);
}

void THost::SetRateFactor(int id)
{
    if (!document_)
        return;
    // An undo step is recorded before the value changes.
    document_->RecordUndo(0, nullptr, 0);
    // The Hz texts and checks follow through the value bindings made in PostInit.
    document_->GetRateFactor()->SetValue(kRateFactors[id - CommandId::kFirstRateFactor], nullptr);
}

void THost::SetControlRate(int id)
{
    // There is no range check: the id must come from the control-rate row.
    const int rate = kControlRates[id - CommandId::kFirstControlRate];
    if (IAudioInOut* port = document_ ? document_->GetAudioPort() : nullptr)
        port->SetControlRate(rate);
    // The menu check moves even when there is no port to take the rate.
    CheckControlRate(rate);
}

void THost::CheckControlRate(int rate)
{
    // Exactly one item gets checked when the rate is in the table; any other rate leaves every
    // item unchecked.
    for (int i = 0; i < static_cast<int>(std::size(kControlRates)); ++i)
        Check(CommandId::kFirstControlRate + i, kControlRates[i] == rate);
}

void THost::UpdateRateTexts()
{
    if (!document_)
        return;
    for (int i = 0; i < static_cast<int>(std::size(kRateFactors)); ++i)
        SetMenuText(CommandId::kFirstRateFactor + i, document_->FormatRate(kRateFactors[i]) + " Hz");
    UpdateRateChecks();
}

void THost::UpdateRateChecks()
{
    if (!document_)
        return;
    const float factor = document_->GetRateFactor()->GetValue();
    // This is an exact float comparison: a factor set from this array matches its own item, and
    // any other value leaves every item unchecked.
    for (int i = 0; i < static_cast<int>(std::size(kRateFactors)); ++i)
        Check(CommandId::kFirstRateFactor + i, kRateFactors[i] == factor);
}

void THost::ToggleAudio(int)
{
    IAudioInOut* port = document_ ? document_->GetAudioPort() : nullptr;
    IEnsembleMidi* midi = document_ ? document_->GetMidiDriver() : nullptr;
    // audioRunning_ starts at 1; the menu text always names the next action, Run or Stop.
    if (audioRunning_) {
        if (port)
            port->Suspend();
        if (midi)
            midi->Suspend();
        audioRunning_ = 0;
        SetMenuText(CommandId::kToggleAudio, "Run &Audio");
    } else {
        if (port)
            port->Resume();
        if (midi)
            midi->Resume();
        audioRunning_ = 1;
        SetMenuText(CommandId::kToggleAudio, "Stop &Audio");
        // On resuming, an ASIO driver whose server went away is loaded again.
        ReloadDriverOfGoneServer();
    }
}

// A driver whose server went away loads again, and the MIDI ports on that
// server open with it; a driver whose server is there is left as it runs.
void THost::ReloadDriverOfGoneServer()
{
    if (auto* asio = dynamic_cast<IASIO*>(document_ ? document_->GetAudioPort() : nullptr))
        asio->SetDriver(asio->GetDriver());
}

void THost::ShowAudioSettings(int)
{
    if (document_)
        document_->ShowAudioSettings(true);
}

void THost::ShowAudioRouting(int)
{
    if (IAudioInOut* port = document_ ? document_->GetAudioPort() : nullptr) {
        port->ShowRoutingDialog();
        // The settings are saved right after the dialog so that the chosen routing is kept.
        port->SaveSettings(1);
    }
}

void THost::ShowMidiSettings(int)
{
    IEnsembleMidi* midi = document_ ? document_->GetMidiDriver() : nullptr;
    if (!midi || !midi->IsAvailable())
        return;
    midi->ShowSettingsDialog();
    midi->SaveSettings();
    midi->GetKind();
}

void THost::SelectAudioPort(int id)
{
    // An id that is not in kPortItems selects type -1.
    SelectPort(PortTypeOf(id));
}

// Marks the port that really runs: a switch may have fallen back to another.
// The port in use is not made again: chosen again, it reloads only a driver
// whose server went away.
void THost::SelectPort(int type)
{
    if (!document_)
        return;
    IAudioInOut* port = document_->GetAudioPort();
    // Choosing the current type again never switches ports.
    if (port && port->GetPortType() == type) {
        ReloadDriverOfGoneServer();
        return;
    }
    document_->SwitchAudioPort(type);
    // A stopped audio stays stopped on the new port: its suspend is the
    // document's, and the port started resumed.
    UpdatePortChecks();
}

// The start-up's fallback: these types can be selected.
bool THost::SetAudioPort(int type)
{
    // Only these five types are selectable here; the Mac types never are.
    const bool selectable = type == kForgeBoardPort || type == kAudioWerkPort || type == kWavePort ||
        type == kActiveMoviePort || type == kAsioPort;
    if (!document_ || !selectable || !IsAudioPortAvailable(type))
        return false;
    SelectPort(type);
    IAudioInOut* port = document_->GetAudioPort();
    // This is true only if the port now running is of the requested type, not one that a switch
    // fell back to.
    return port && port->GetPortType() == type;
}

void THost::UpdatePortChecks()
{
    IAudioInOut* port = document_ ? document_->GetAudioPort() : nullptr;
    // With no port the current type is -1, so no item is checked.
    const int current = port ? port->GetPortType() : -1;
    for (const PortItem& item : kPortItems)
        Check(item.id, item.type == current);
}

void THost::ToggleConverter(int)
{
    // The port is restarted so that the new converter setting takes effect.
    converterFlag_ = !converterFlag_;
    Check(CommandId::kToggleConverter, converterFlag_);
    if (IAudioInOut* port = document_ ? document_->GetAudioPort() : nullptr)
        port->Restart();
}

void THost::AdoptEditorFrame()
{
    IVSTPlug* plugIn = document_ ? document_->GetPlugIn() : nullptr;
    // An editor window of any other kind leaves the main window as it is.
    auto* frame = plugIn ? dynamic_cast<TVSTWnd*>(plugIn->GetEditorWindow()) : nullptr;
    if (!frame)
        return;
    SetMainWindow(&frame->Window());
    frame->Window().SetMenu(GetMainMenu());
    const TPoint keep(0, 0);
    const TRect empty;
    frame->Resize(&keep, &empty);
    SetTitle("Q9");
    frame->Window().Show();
    // Focus goes to the editor so that it, and through it the key handlers, receive the keyboard.
    frame->FocusEditor();
}
