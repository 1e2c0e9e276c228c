#include "DialogInstall.h"

#include "AsioDialogWindows.h"
#include "HostMessageBox.h"
#include "MainWindowOwner.h"
#include "pc/audio/MultiMedia/SoundcardWindow.h"
#include "pc/midi/MidiSettingsRunner.h"
#include "pc/midi/MidiSettingsWindow.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/framework/Application.h"
#include "platform/framework/ForeignModal.h"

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
