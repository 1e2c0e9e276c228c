#pragma once

#include "AppEntries.h"
#include "IHost.h"
#include "KEnsemble.h"
#include "src/base/EPtr.h"
#include "src/base/IFileName.h"
#include "src/loft/IFileMenu.h"
#include "src/loft/TApp.h"

#include <atomic>

// The standalone host's application: it owns the document, ticks the
// plug-in's editor, answers the main menu's commands, reads and writes
// sessions and plays the upper manual from the computer keyboard. GUI thread
// only, except the play request that the player clears.
class THost : public TApp, public IHost {
public:
    // parts: how the document makes its plug-in and its other parts.
    explicit THost(KEnsembleParts parts);
    ~THost() noexcept(false) override;

    int IsOK() override;
    // The plug-in crashed while loading at the last start, and the user
    // chose not to load it again: the start ends without another word.
    bool LoadDeclined() const { return loadDeclined_; }
    void PostInit() override;
    int TimerTick() override;
    void ShowAbout() override;

    // The command table first (operation 0 execute, 1 enabled, 2 checked),
    // then the views' bindings. An error raised by a command is shown here.
    void DoCommand(int id) override;
    int IsCommandEnabled(int id, int* enabled) override;
    int IsCommandChecked(int id, int* checked) override;
    // Answers 1 for an id of the table, after writing *result; else 0.
    int HandleCommand(int id, int operation, int* result) override;

    void OnKey(int modifier, int scanCode, int down) override;
    void OnSpecialKey(int modifier, int keyCode) override;
    void OnFocusLost() override;

    bool LoadSession(IFileName* file) override;
    void SaveSession(IFileName* file) override;
    void Quit() override { TApp::Quit(); }
    KEnsemble* GetEnsemble() override { return document_; }
    int IsMidiFilePlaying() override { return midiFilePlaying_.load(); }
    int IsMidiFileLoaded() override { return midiFileLoaded_.load(); }
    void SetPlayRequested(int value) override { playRequested_.store(value); }
    int QueryClose() override { return 1; }
    int MayQuit() override { return 1; }

    // Switches to a port of type when one can be had; true when it is current.
    bool SetAudioPort(int type);
    // The name Save Session writes to; it has no folder until Save As.
    IFileName* SessionName() { return session_.Get(); }
    void LoadMidiFile(IFileName* name);
    // Lets go every note the computer keyboard holds; on the way out this
    // comes before the MIDI ports close, or their note-offs never go out.
    void ReleaseKeyNotes();

private:
    struct Command;
    static const Command* FindCommand(int id);

    void ReloadPlugIn(int);
    void OpenSession(int);
    void SaveSessionCommand(int);
    bool SaveSessionAs();
    void SaveSessionAsCommand(int) { SaveSessionAs(); }
    void OpenMidiFile(int);
    void Nothing(int) { }
    void ToggleSync(int);
    void Rewind(int);
    void TogglePlay(int = 0);
    void ToggleLoop(int = 0);
    void ToggleIgnoreTempo(int);
    void SetRateFactor(int id);
    void SetControlRate(int id);
    void ToggleAudio(int);
    void ShowAudioSettings(int);
    void ShowAudioRouting(int);
    void ShowMidiSettings(int);
    void SelectAudioPort(int id);
    void ToggleConverter(int);
    void About(int) { ShowAbout(); }
    void Exit(int) { Quit(); }

    int Always() { return 1; }
    int Never() { return 0; }
    int MidiFileLoaded() { return midiFileLoaded_.load(); }
    int NotSuspended();
    int HasAudioSettings();
    int HasAudioRouting();
    int MidiAvailable();
    int PortAvailable(int id);
    int ConverterSet() { return converterFlag_; }

    void Check(int id, int checked);
    void SetMenuText(int id, TStr text);
    void SelectPort(int type);
    void ReloadDriverOfGoneServer();
    void UpdatePortChecks();
    void UpdateRateTexts();
    void UpdateRateChecks();
    void CheckControlRate(int rate);
    // Puts the plug-in's new editor frame in the main window's place.
    void AdoptEditorFrame();

    void PlayKeyNote(int scanCode, int offset, bool down);

    // Keys the plug-in's editor hands on: modifier bit 0 Shift, bit 1 Ctrl.
    class KeyEntry : public IKeyReceiver {
    public:
        explicit KeyEntry(THost& host) : host_(host) { }
        void OnKey(int modifiers, int scanCode, bool down) override
        {
            host_.OnKey(modifiers & 1 ? 1 : modifiers & 2 ? 2 : 0, scanCode, down ? 1 : 0);
        }

    private:
        THost& host_;
    };

    KeyEntry keyEntry_ {*this};
    KEnsemble* document_ = nullptr;
    // Read by the audio block, which runs the player only while it is set.
    std::atomic<int> midiFilePlaying_ {0};
    std::atomic<int> midiFileLoaded_ {0};
    std::atomic<int> playRequested_ {0};
    int audioRunning_ = 1;
    int converterFlag_ = 1;
    EPtr<IFileName> untitled_;
    EPtr<IFileName> session_;
    IFileMenu* recentFiles_ = nullptr;
    // The last session was there at start but could not be loaded: it is
    // kept under another name before the exit writes a new one.
    bool lastSessionUnread_ = false;
    bool loadDeclined_ = false;
    // "WorkDir" was read: a start that ended before has no working folder
    // of its own to write over the stored one.
    bool workDirRead_ = false;
    // The working folder as "WorkDir" gave it at start (empty when it was
    // not set): written back only when it changed, so that an instance that
    // did not move leaves another's choice alone.
    TStr startWorkDir_;
    // The note each key sounds, by scan code; -1 when none.
    int keyNotes_[128];
};

// Opens the settings key "Q9" and makes the application; null after the
// out-of-memory message.
THost* CreateApplication();
