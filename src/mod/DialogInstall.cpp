#include "DialogInstall.h"

#include "Application.h"
#include "AsioDialogWindows.h"
#include "ForeignModal.h"
#include "HostMessageBox.h"
#include "MainWindowOwner.h"
#include "pc/audio/MultiMedia/SoundcardWindow.h"
#include "pc/midi/MidiSettingsRunner.h"
#include "pc/midi/MidiSettingsWindow.h"
#include "platform/dialogs/FileDialog.h"

void InstallDialogs()
{
    InstallHostMessageBox();
    SetSoundcardDialogRunner(RunSoundcardWindow);
    SetMidiSettingsRunner(RunMidiSettingsWindow);
    SetAsioDialogs(&AsioDialogWindows());
    if (framework::HasDisplay())
        SetFileDialogLoop([](const std::function<bool()>& answered) {
            framework::OwnerWindow owner;
            framework::RunModalUntil(MainWindowOwner(owner), answered);
        });
}
