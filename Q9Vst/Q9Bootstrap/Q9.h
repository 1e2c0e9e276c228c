#pragma once

#include "EPtr.h"
#include "IFileName.h"
#include "IMemoryFile.h"
#include "Q9KeyMailbox.h"
#include "Q9KeyQueue.h"
#include "Q9MidiOutQueue.h"
#include "Q9TonewheelRequests.h"
#include "TonewheelInfo.h"
#include "platform/vst2/AudioEffectX.h"
#include "platform/vst2/VstRecords.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class OxVView;
class Q9AudioData;
class Q9Program;
struct ProgramStreamImage;

// The organ instrument as the host sees it: a VST 2 synth with 120 programs,
// 54 automatable parameters and two outputs. Each subject keeps its members
// in its own section below and implements its operations in its own file;
// this file's own part (construction, properties and the small answers to
// the host) is in Q9.cpp.
class Q9 : public AudioEffectX {
public:
    static constexpr VstInt32 kProgramCount = 120;
    static constexpr VstInt32 kParameterCount = 54;
    static constexpr int kBankParameter = 55;
    static constexpr int kVibratoModeParameter = 56;
    static constexpr int kNoTonewheelSet = 9999;
    static constexpr int kNoEventFrame = 999999999;
    static constexpr int kScratchFrames = 16384;
    static constexpr int kOutgoingEvents = 54;

    explicit Q9(audioMasterCallback audioMaster);
    // Runs when the host closes the plug-in or the entry discards it; its
    // caller is the host, so no error may leave it.
    ~Q9() noexcept override;

    // Set when construction failed; the entry then discards the object. One
    // flag per thread, so that instances built at once on two threads do not
    // see each other's failure.
    static thread_local bool startupFailed;

    // --- Properties and small answers (Q9.cpp) ------------------------------
    // effEditIdle also tells the host of a display change the audio thread
    // asked for.
    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;
    float getParameter(VstInt32 index) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    bool getOutputProperties(VstInt32 index, VstPinProperties* properties) override;
    VstInt32 getNumAutomatableParameters() override;
    VstInt32 getParameterQuantization() override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override;
    // Index 0 shows the editor's about screen; always answers 0.
    VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

    // The host's product string, asked once at construction.
    char hostProduct[80] = {};

    // --- Engine, sample rate, resume and suspend, block processing ----------
    std::atomic<int> active {0};  // 1 after resume, 0 after suspend
    std::unique_ptr<Q9AudioData> audioData;  // null only while constructing
    // Who has the engine now (Q9EngineTurn).
    std::atomic<int> engineHolder {0};
    // The rate the engine plays until the host sends one.
    int integerSampleRate = 44100;
    // A rate the organ refused: it is silent until a supported one comes.
    std::atomic<bool> rateRefused {false};
    // A rate and a suspend's reset that wait for the audio thread (0: none).
    std::atomic<float> pendingRate {0.0f};
    std::atomic<int> resetPending {0};
    // Counts suspends, so that the audio thread can tell an event block
    // kept from before one.
    std::atomic<unsigned> suspensions {0};
    std::unique_ptr<float[]> scratch[2];  // kScratchFrames each, for process
    // Q9SampleRate.cpp: one of the six supported rates, or the message.
    void setSampleRate(float rate) override;
    void resume() override;
    // Stops every key and resets the tone generation for the next run.
    void suspend() override;
    // Q9Process.cpp: processReplacing writes the block (silence while
    // suspended), process adds it to the host's buffers; MIDI events act at
    // their own frames.
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void process(float** inputs, float** outputs, VstInt32 sampleFrames) override;

    // --- MIDI input: the host's event block of the current audio block ------
    // Keeps the block (ignored while suspended) and handles its events at
    // frame 0 at once.
    VstInt32 processEvents(VstEvents* events) override;
    // Moves to the next MIDI event of the block; answers its frame, or
    // kNoEventFrame when none is left.
    int findNextMidiEvent();
    // Handles the pending events up to frame (always at least one), and
    // rebuilds the wheel mix when it stops before a later event.
    void dispatchEventsUntil(int frame);
    // One message; data1 and data2 without bit 7.
    void handleMidi(int status, int data1, int data2);
    // Handles the pending events that change nothing the engine renders,
    // whatever frame they act at, up to the first that may: the block is
    // not cut at them.
    void takeSilentEvents();
    // Handles a message as handleMidi does and answers true if it changes
    // nothing the engine renders (a release that a hold pedal keeps, a hold
    // pedal pressed, a message for no manual or of a kind the organ
    // ignores); answers false, having done nothing, for any other.
    bool takeIfSilent(int status, int data1, int data2);
    void holdPedal(int value, int manual);
    // Manual 0 upper, 1 lower, 2 pedal; velocity 0 releases. Runs on the
    // audio thread, or while the plug-in is suspended.
    void noteEvent(int note, int velocity, int manual);
    // A release that the hold pedal of its zone keeps sounding: handled as
    // noteEvent handles it, and true; false, having done nothing, for any
    // other (also while a split is being learnt, which may move the zone).
    bool holdRelease(int note, int manual);
    // Stops every sound at once; the organ stays ready to play.
    void allSoundOff();
    // The host's event block lives only for the audio block that follows
    // it; these belong to the audio thread and are cleared at every end of
    // a block.
    VstEvents* hostEvents = nullptr;  // not owned
    unsigned hostEventsSuspension = 0;  // `suspensions` when they came
    int eventIndex = 0;
    int nextEventFrame = kNoEventFrame;
    int eventPending = 0;
    // Tonewheel sets chosen by MIDI, loaded off the audio thread.
    // Started by the constructor, inside its failure handling.
    Q9TonewheelRequests tonewheelRequests {
        [this](int position) { loadTonewheelSetAt(position); }, [this] { updateDisplayIfWanted(); }};

    // --- On-screen keys and what the keyboards show (Q9ScreenKeys.cpp) -------
    // GUI thread: a note of an on-screen key (manual 0..2), played as a
    // host's note is: at once while the organ is suspended, else at the audio
    // thread's next block start. False when the press was dropped because
    // too many notes wait; a release is never dropped.
    bool playScreenKey(int note, int velocity, int manual);
    // The thread that holds the engine: the on-screen notes that wait.
    void playQueuedKeys();
    // Stops every key of the engine and darkens the on-screen manuals.
    void allNotesOff();
    Q9KeyQueue screenKeys;
    // Read by the editor's idle.
    Q9KeyMailbox keyDisplay;

    // --- Display changes -------------------------------------------------------
    // Hosts redraw their windows when told of a change, so the audio thread
    // only asks; the editor's idle or, without an open editor, the worker
    // tells the host.
    void requestDisplayUpdate();
    void updateDisplayIfWanted();
    std::atomic<bool> displayWanted {false};

    // --- MIDI output (Q9MidiOut.cpp) ------------------------------------------
    // Any thread: one event for the host, its data bytes limited to 0..127.
    void queueMidiOut(int status, int data1, int data2);
    // The 54 parameters as control changes.
    void controllerDump();
    // Audio thread, at the end of processReplacing: hands what was queued
    // since the last block to the host (nothing when nothing was queued).
    void sendQueuedMidi();
    Q9MidiOutQueue midiOut;
    VstEventsBlock<kOutgoingEvents + 1> outgoingBlock;
    std::array<VstMidiEvent, kOutgoingEvents> outgoingEvents {};

    // --- Parameters ----------------------------------------------------------
    // The one door of every parameter change into the engine. Values are
    // limited to 0..1 and NaN is ignored. On the audio thread, and while the
    // plug-in is suspended, a change is applied at once; from another thread
    // while it runs, it is stored in the edit buffer and marked pending, and
    // the audio thread applies it at its next block start.
    void setParameter(VstInt32 index, float value) override;
    void getParameterName(VstInt32 index, char* text) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    bool string2parameter(VstInt32 index, char* text) override;
    // Audio thread, at every block start: the changes other threads made.
    void applyPendingParameters();
    // Keeps the hidden mode in step with "Vib Mix" and "VibDpth".
    void syncVibratoMode();
    std::atomic<float> vibratoModeValue {0.0f};  // the hidden parameter 56
    // Stops the hidden mode and "Vib Mix"/"VibDpth" from calling each other
    // endlessly; one per thread, since both threads may run the mode.
    static thread_local int echoGuard;
    std::atomic<std::uint64_t> pendingParameters {0};  // bit i: index i waits

    // --- Programs and banks (Q9Programs.cpp) ---------------------------------
    static constexpr int kStoreMode = 2;
    static constexpr int kIgnoreProgramZero = 8;  // once, after setChunk, in a "Cubase VST" host
    void setProgram(VstInt32 program) override;
    // The current program is chosen on the audio thread too (MIDI program
    // change), so it is read and written only through these two.
    VstInt32 getProgram() override;
    void setCurrentProgram(VstInt32 program);
    void selectProgram(int program, bool onlyIfChanged);
    void selectBank(int bank);
    void selectPreset(int preset);
    void storeProgram(int program);
    void markPresetKey(int number, int mode);
    bool testStateFlag(int mask) const;
    void setStateFlag(int mask);
    void clearStateFlag(int mask);
    void clearStateFlags();
    std::unique_ptr<Q9Program[]> programs;  // 0..119 and the edit buffer
    std::atomic<int> currentBank {0};  // 0..9
    std::atomic<int> currentPreset {0};  // 0..11
    std::atomic<int> markedPresetKey {0};
    std::atomic<int> stateFlags {0};  // kStoreMode, kIgnoreProgramZero

    // --- Program stream, files and host chunk (Q9ProgramFiles.cpp, Q9Chunk.cpp)
    // Every reader checks the whole stream aside first; a damaged one is
    // refused with its message and changes nothing held.
    VstInt32 getChunk(void** data, bool isPreset) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;
    // Records first.. (0, 121: the bank; 120, 1: the edit buffer). Unless
    // headerWritten, stream must be a file: it is opened under name, tagged
    // and, only when complete, put in the old file's place. False on failure;
    // the message is the caller's.
    bool writePrograms(TInOut& stream, IFileName* name, int first, int count, bool headerWritten);
    // A program or bank from the file (or memory file) named name. False
    // when refused; the caller shows its own message.
    bool loadProgramStream(TInOut& stream, IFileName* name, bool fromMemory);
    // Takes over what a checked stream holds, as a bank or a single program.
    void takeOverPrograms(const ProgramStreamImage& image);
    bool importSingle();
    bool importAll();
    bool exportSingle();
    bool exportAll();
    // "PresetDir", or "Q9 Presets" beside the plug-in library.
    void findPresetFolder();
    void loadDefaultBank();
    void createChunkFile();
    EPtr<IMemoryFile> chunkFile;  // holds the chunk until the next get or set
    EPtr<IFileName> chunkFileName {nullptr};
    EPtr<IFileName> presetFolder {nullptr};  // "PresetDir"

    // --- Tonewheel-set catalogue (Q9Tonewheels.cpp) ---------------------------
    static constexpr int kSetMenuPositions = 60;
    // Construction: the folder from "TonewheelDir", or "Q9 TonewheelSets"
    // beside the plug-in library; the catalogue (from beside the library
    // when the folder in the settings has no set), naming the damaged files
    // left out, asking the user to locate a set when there is none; the set
    // with the lowest id into the engine (false, with the failure flag set,
    // when none loads).
    void findTonewheelFolder();
    void findTonewheelSets();
    bool loadFirstTonewheelSet();
    // Fills the catalogue with the playable sets in the folder's tree, by id;
    // a file that cannot be read or played is left out, and answered by
    // name when it is damaged. The folder itself is not changed.
    std::vector<TStr> scanTonewheelSets(IFileName* folder);
    int tonewheelMenuIndex(int id) const;  // 0 for an id not in the catalogue
    int tonewheelIdAt(int position) const;  // 0 for a position without a set
    int tonesMenuIndex() const;  // 91, 75, 50, 25 tones: 0, 1, 2, 3
    int getTonewheelSetId() const { return tonewheelSetId.load(std::memory_order_relaxed); }
    void setTonewheelSetId(int id) { tonewheelSetId.store(id, std::memory_order_relaxed); }
    // Built during construction only; read-only afterwards.
    const std::map<int, TonewheelInfo>& getTonewheelSets() const { return tonewheelSets; }
    EPtr<IFileName> tonewheelFolder {nullptr};  // "TonewheelDir"
    std::atomic<int> tonewheelSetId {kNoTonewheelSet};  // the set loaded into the engine
    std::array<int, kSetMenuPositions> setIdsByMenuPosition {};
    std::map<int, TonewheelInfo> tonewheelSets;  // the selectable sets by id
    // One set load at a time: the GUI thread and the set-request worker both
    // load.
    std::mutex tonewheelLoading;

    // --- Editor --------------------------------------------------------------
    // The page the editor shows, for the chunk: 0 keyboard, 1 control (0
    // without an editor or before it first showed a page).
    virtual int editorViewIndex() const { return 0; }
    // The page a restored chunk asks for; any value outside 0..1 shows the
    // keyboard page.
    virtual void showEditorView(int index) { }
    // The editor's setParameter, when there is an editor: a display change
    // (60, 61 the program number, 62 the name, 55 the bank); any thread.
    virtual void editorSetParameter(int index, float value) { }
    // The editor's about screen, when there is an editor; any thread.
    virtual void showEditorAbout() { }
    // The stored record of the current program (not the edit buffer); null
    // without program records.
    const Q9Program* currentProgramRecord();
    std::atomic<OxVView*> currentView {nullptr};  // the open page, not owned
    // What the editor's idle must bring in line with the plug-in, asked for
    // on any thread (the audio thread, the set worker, host calls): the
    // editor is only ever touched on its own thread.
    static constexpr int kMenusStale = 1;  // split keys, split, transpose, tones and set menus
    static constexpr int kStoreModeOver = 2;
    void requestEditorRefresh(int what) { editorRequests.fetch_or(what, std::memory_order_release); }
    std::atomic<int> editorRequests {0};
    std::array<int, 2> markedSplitKeys {};  // upper and pedal split keys
    void* editorWindow = nullptr;  // parent of the open editor

private:
    void renderBlock(float** outputs, VstInt32 frames, bool accumulate);
    void playBlock(float** outputs, VstInt32 frames, bool accumulate);
    void forgetHostEvents();
    // The engine's side of a rate change and of a suspend, on the thread
    // that holds the engine.
    void adoptPendingRate();
    void resetIfPending();
    void renderSegment(float** outputs, int from, int to, bool accumulate);
    void announceProperties();
    void allocateScratchBuffers();
    void applyParameter(int index, float value);
    void setVibratoMode(float value);
    void controlChange(int channel, int controller, int value);
    void programChange(int channel, int program);
    void loadTonewheelSetAt(int position);
};
