#pragma once

#include "EPtr.h"
#include "IFileMenu.h"
#include "IFileName.h"
#include "IHost.h"
#include "KEnsemble.h"
#include "TApp.h"

#include <atomic>

// The standalone host's application: it owns the document, ticks the
// plug-in's editor, and answers the document's and the commands' questions.
// GUI thread only.
class THost : public TApp, public IHost {
public:
    // parts: how the document makes its plug-in and its other parts.
    explicit THost(KEnsembleParts parts);
    ~THost() noexcept(false) override;

    int IsOK() override;
    void PostInit() override;
    int TimerTick() override;
    void ShowAbout() override;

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

private:
    KEnsemble* document_ = nullptr;
    // Read by the audio thread.
    std::atomic<int> midiFilePlaying_ {0};
    std::atomic<int> midiFileLoaded_ {0};
    std::atomic<int> playRequested_ {0};
    int converterFlag_ = 1;
    EPtr<IFileName> untitled_;
    EPtr<IFileName> session_;
    IFileMenu* recentFiles_ = nullptr;
};

// Opens the settings key "Q9" and makes the application; null after the
// out-of-memory message.
THost* CreateApplication();
