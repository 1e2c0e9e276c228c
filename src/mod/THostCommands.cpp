#include "AudioPortFactory.h"
#include "ErrorScheme.h"
#include "IASIO.h"
#include "IMenu.h"
#include "MessageBox.h"
#include "THost.h"
#include "TVSTWnd.h"
#include "WorkingFolder.h"

#include <iterator>

// One row of the command table: the ids it covers, what it does, when it is
// enabled (null: always).
struct THost::Command {
    int first;
    int last;
    void (THost::*execute)(int id);
    int (THost::*enabled)();
    int (THost::*enabledFor)(int id) = nullptr;
};

namespace {

constexpr float kRateFactors[] = {0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f};
constexpr int kControlRates[] = {25, 50, 100, 200, 400, 800, 1600, 2400, 3200};

// The port radio items by port type; only the sound card's and ASIO's are in
// the menu.
struct PortItem {
    int type;
    int id;
};
constexpr PortItem kPortItems[] = {
    {1, 1210}, {2, 1211}, {3, 1212}, {4, 1213}, {8, 1214}, {5, 1215}, {7, 1216}, {9, 1217}};

int PortTypeOf(int id)
{
    for (const PortItem& item : kPortItems)
        if (item.id == id)
            return item.type;
    return -1;
}

}  // namespace

const THost::Command* THost::FindCommand(int id)
{
    static const Command table[] = {
        {1000, 1000, &THost::ReloadPlugIn, nullptr},
        {1001, 1001, &THost::OpenSession, nullptr},
        {1002, 1002, &THost::SaveSessionCommand, nullptr},
        {1003, 1003, &THost::SaveSessionAsCommand, nullptr},
        {1004, 1004, &THost::Nothing, nullptr},
        {1010, 1010, &THost::OpenMidiFile, nullptr},
        {1021, 1030, &THost::Nothing, nullptr},
        {1050, 1051, &THost::Nothing, &THost::Never},
        {1152, 1152, &THost::ToggleSync, nullptr},
        {1153, 1153, &THost::Nothing, nullptr},
        {1154, 1154, &THost::Rewind, nullptr},
        {1155, 1155, &THost::TogglePlay, &THost::MidiFileLoaded},
        {1156, 1156, &THost::ToggleLoop, &THost::MidiFileLoaded},
        {1157, 1157, &THost::ToggleIgnoreTempo, &THost::MidiFileLoaded},
        {1160, 1165, &THost::SetRateFactor, nullptr},
        {1170, 1178, &THost::SetControlRate, nullptr},
        {1200, 1200, &THost::ToggleAudio, nullptr},
        {1201, 1201, &THost::Nothing, &THost::NotSuspended},
        {1203, 1203, &THost::ShowAudioSettings, &THost::HasAudioSettings},
        {1204, 1204, &THost::ShowAudioRouting, &THost::HasAudioRouting},
        {1205, 1205, &THost::ShowMidiSettings, &THost::MidiAvailable},
        {1206, 1206, &THost::Nothing, nullptr},
        {1212, 1212, &THost::SelectAudioPort, nullptr, &THost::PortAvailable},
        {1214, 1214, &THost::SelectAudioPort, nullptr, &THost::PortAvailable},
        {1220, 1220, &THost::ToggleConverter, nullptr},
        {1221, 1221, &THost::Nothing, nullptr},
        {1222, 1222, &THost::Nothing, &THost::ConverterSet},
        {1223, 1225, &THost::Nothing, &THost::Never},
        {1300, 1300, &THost::Nothing, nullptr},
        {1302, 1302, &THost::About, nullptr},
        {24310, 24310, &THost::Exit, nullptr},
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
    return HandleCommand(id, 1, enabled) || TApp::IsCommandEnabled(id, enabled);
}

int THost::IsCommandChecked(int id, int* checked)
{
    return HandleCommand(id, 2, checked) || TApp::IsCommandChecked(id, checked);
}

void THost::Check(int id, int checked)
{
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
    if (name->OpenDialog("Open", WorkingFolder(), 1))
        LoadSession(name.Get());
}

void THost::SaveSessionCommand(int)
{
    TStr folder;
    if (session_->GetDirectory(folder).IsEmpty()) {
        SaveSessionAs();
        return;
    }
    session_->SetType(1);
    SaveSession(session_.Get());
}

bool THost::SaveSessionAs()
{
    if (!session_->SaveDialog("Save Session As", WorkingFolder(), 1))
        return false;
    SaveSession(session_.Get());
    return true;
}

void THost::OpenMidiFile(int)
{
    EPtr<IFileName> name;
    if (name->OpenDialog("Open", WorkingFolder(), 7))
        LoadMidiFile(name.Get());
}

void THost::LoadMidiFile(IFileName* name)
{
    midiFilePlaying_ = 0;
    IEnsemblePlayer* player = document_ ? document_->GetMidiPlayer() : nullptr;
    if (!player)
        return;
    player->AllNotesOff();
    midiFileLoaded_ = 0;
    if (!player->Load(name))
        return;
    if (IAudioInOut* port = document_->GetAudioPort())
        port->Locate(0);
    midiFileLoaded_ = 1;
    midiFilePlaying_ = 1;
    playRequested_.store(1);
    Check(1155, 1);
    if (!player->GetLoop())
        ToggleLoop();
}

void THost::TogglePlay(int)
{
    IEnsemblePlayer* player = document_ ? document_->GetMidiPlayer() : nullptr;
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
    Check(1155, midiFilePlaying_.load());
}

void THost::ToggleLoop(int)
{
    IEnsemblePlayer* player = document_ ? document_->GetMidiPlayer() : nullptr;
    if (!player)
        return;
    if (player->SetLoop(!player->GetLoop()))
        TogglePlay();
    Check(1156, player->GetLoop());
}

void THost::ToggleIgnoreTempo(int)
{
    if (IEnsemblePlayer* player = document_ ? document_->GetMidiPlayer() : nullptr) {
        player->SetIgnoreTempo(!player->GetIgnoreTempo());
        Check(1157, player->GetIgnoreTempo());
    }
}

void THost::ToggleSync(int)
{
    if (IAudioInOut* port = document_ ? document_->GetAudioPort() : nullptr) {
        port->SetExternalSync(!port->GetExternalSync());
        Check(1152, port->GetExternalSync());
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
    document_->RecordUndo(0, nullptr, 0);
    document_->GetRateFactor()->SetValue(kRateFactors[id - 1160], nullptr);
}

void THost::SetControlRate(int id)
{
    const int rate = kControlRates[id - 1170];
    if (IAudioInOut* port = document_ ? document_->GetAudioPort() : nullptr)
        port->SetControlRate(rate);
    CheckControlRate(rate);
}

void THost::CheckControlRate(int rate)
{
    for (int i = 0; i < static_cast<int>(std::size(kControlRates)); ++i)
        Check(1170 + i, kControlRates[i] == rate);
}

void THost::UpdateRateTexts()
{
    if (!document_)
        return;
    for (int i = 0; i < static_cast<int>(std::size(kRateFactors)); ++i)
        SetMenuText(1160 + i, document_->FormatRate(kRateFactors[i]) + " Hz");
    UpdateRateChecks();
}

void THost::UpdateRateChecks()
{
    if (!document_)
        return;
    const float factor = document_->GetRateFactor()->GetValue();
    for (int i = 0; i < static_cast<int>(std::size(kRateFactors)); ++i)
        Check(1160 + i, kRateFactors[i] == factor);
}

void THost::ToggleAudio(int)
{
    IAudioInOut* port = document_ ? document_->GetAudioPort() : nullptr;
    IEnsembleMidi* midi = document_ ? document_->GetMidiDriver() : nullptr;
    if (audioRunning_) {
        if (port)
            port->Suspend();
        if (midi)
            midi->Suspend();
        audioRunning_ = 0;
        SetMenuText(1200, "Run &Audio");
    } else {
        if (port)
            port->Resume();
        if (midi)
            midi->Resume();
        audioRunning_ = 1;
        SetMenuText(1200, "Stop &Audio");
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
    if (port && port->GetPortType() == type) {
        ReloadDriverOfGoneServer();
        return;
    }
    document_->SwitchAudioPort(type);
    // A stopped audio stays stopped on the new port: its suspend is the
    // document's, and the port started resumed.
    UpdatePortChecks();
}

// The start-up's fallback: types 1, 2, 3, 4 and 8 can be selected.
bool THost::SetAudioPort(int type)
{
    const bool selectable = type == 1 || type == 2 || type == 3 || type == 4 || type == 8;
    if (!document_ || !selectable || !IsAudioPortAvailable(type))
        return false;
    SelectPort(type);
    IAudioInOut* port = document_->GetAudioPort();
    return port && port->GetPortType() == type;
}

void THost::UpdatePortChecks()
{
    IAudioInOut* port = document_ ? document_->GetAudioPort() : nullptr;
    const int current = port ? port->GetPortType() : -1;
    for (const PortItem& item : kPortItems)
        Check(item.id, item.type == current);
}

void THost::ToggleConverter(int)
{
    converterFlag_ = !converterFlag_;
    Check(1220, converterFlag_);
    if (IAudioInOut* port = document_ ? document_->GetAudioPort() : nullptr)
        port->Restart();
}

void THost::AdoptEditorFrame()
{
    IVSTPlug* plugIn = document_ ? document_->GetPlugIn() : nullptr;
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
    frame->FocusEditor();
}
