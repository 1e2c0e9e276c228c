#include "DialogInstall.h"

#include "AsioDialogWindows.h"
#include "HostMessageBox.h"
#include "MidiSettingsRunner.h"
#include "MidiSettingsWindow.h"
#include "SoundcardWindow.h"

void InstallDialogs()
{
    InstallHostMessageBox();
    SetSoundcardDialogRunner(RunSoundcardWindow);
    SetMidiSettingsRunner(RunMidiSettingsWindow);
    SetAsioDialogs(&AsioDialogWindows());
}
