#include "DialogInstall.h"

#include "Application.h"
#include "AsioDialogWindows.h"
#include "FileDialog.h"
#include "ForeignModal.h"
#include "HostMessageBox.h"
#include "MainWindowOwner.h"
#include "MidiSettingsRunner.h"
#include "MidiSettingsWindow.h"
#include "SoundcardWindow.h"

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
