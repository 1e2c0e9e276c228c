/*
 * Hands the host's own dialogs to the parts that show them: the message box, the sound-card and
 * MIDI settings windows and the ASIO dialogs, and, with a display, a file-dialog loop that runs
 * modally until the dialog is answered.
 */
#include "DialogInstall.h"

#include "pc/audio/MultiMedia/SoundcardWindow.h"
#include "pc/loft/HostMessageBox.h"
#include "pc/loft/MainWindowOwner.h"
#include "pc/midi/MidiSettingsRunner.h"
#include "pc/midi/MidiSettingsWindow.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/framework/Application.h"
#include "platform/framework/ForeignModal.h"
#include "src/audio/Asio/AsioDialogWindows.h"

void InstallDialogs()
{
    InstallHostMessageBox();
    SetSoundcardDialogRunner(RunSoundcardWindow);
    SetMidiSettingsRunner(RunMidiSettingsWindow);
    SetAsioDialogs(&AsioDialogWindows());
    // Without a display this step sets no file-dialog loop at all.
    if (framework::HasDisplay())
        SetFileDialogLoop([](const std::function<bool()>& answered) {
            framework::OwnerWindow owner;
            framework::RunModalUntil(MainWindowOwner(owner), answered);
        });
}
