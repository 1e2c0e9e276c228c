#pragma once

#include "IMemoryFile.h"
#include "IOrganEditing.h"
#include "Q9KeyMailbox.h"
#include "Q9KeyQueue.h"
#include "Q9MidiOutQueue.h"
#include "Q9TonewheelRequests.h"
#include "StartupFailure.h"
#include "TonewheelInfo.h"
#include "platform/vst2/AudioEffectX.h"
#include "platform/vst2/VstRecords.h"
#include "src/base/EPtr.h"
#include "src/base/IFileName.h"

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
// 54 automatable parameters and two outputs, and to its editor the organ
// behind IOrganEditing. Each subject keeps its members in its own section
// (the host's and the editor's calls above, the state and the steps only the
// plug-in's own files use below) and implements its operations in its own
// file; this file's own part (construction, properties and the small answers
// to the host) is in Q9.cpp.
class Q9 : public AudioEffectX, public IOrganEditing {
    // Tests look into the engine they measure and the records they seed
    // through this one door (tests/support/organ/Q9Inspection.h).
    friend struct Q9Inspection;
    // The engine loads a set from its owner's catalogue under the owner's
    // lock and records the set it then plays (Q9TonewheelLoader.cpp).
    friend class Q9AudioData;

public:
    static constexpr VstInt32 kParameterCount = 54;
    static constexpr int kNoTonewheelSet = 9999;

    explicit Q9(audioMasterCallback audioMaster);
    // Runs when the host closes the plug-in or the entry discards it; its
    // caller is the host, so no error may leave it.
    ~Q9() noexcept override;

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

    // --- Sample rate, resume and suspend, block processing ------------------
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
    // Keeps the host's event block of the current audio block (ignored while
    // suspended) and handles its events at frame 0 at once.
    VstInt32 processEvents(VstEvents* events) override;

    // --- On-screen keys (Q9ScreenKeys.cpp) ------------------------------------
    // GUI thread: a note of an on-screen key (manual 0..2), played as a
    // host's note is: at once while the organ is suspended, else at the audio
    // thread's next block start. False when the press was dropped because
    // too many notes wait; a release is never dropped.
    bool playScreenKey(int note, int velocity, int manual) override;
    // Stops every key of the engine and darkens the on-screen manuals.
    void allNotesOff() override;

    // --- MIDI output (Q9MidiOut.cpp) ------------------------------------------
    // Any thread: one event for the host, its data bytes limited to 0..127.
    void queueMidiOut(int status, int data1, int data2) override;
    // The 54 parameters as control changes.
    void controllerDump() override;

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

    // --- Programs and banks (Q9Programs.cpp) ---------------------------------
    void setProgram(VstInt32 program) override;
    // The current program is chosen on the audio thread too (MIDI program
    // change), so it is read and written only through this and
    // setCurrentProgram.
    VstInt32 getProgram() override;
    void selectProgram(int program, bool onlyIfChanged) override;
    void selectBank(int bank) override;
    void selectPreset(int preset) override;
    void storeProgram(int program) override;
    void markPresetKey(int number, int mode) override;

    // --- Host chunk and program files (Q9Chunk.cpp, Q9FileCommands.cpp) -----
    // Every reader checks the whole stream aside first; a damaged one is
    // refused with its message and changes nothing held.
    VstInt32 getChunk(void** data, bool isPreset) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;
    bool importSingle() override;
    bool importAll() override;
    bool exportSingle() override;
    bool exportAll() override;

    // --- Tonewheel-set catalogue (Q9Tonewheels.cpp) ---------------------------
    int tonewheelMenuIndex(int id) const;  // 0 for an id not in the catalogue
    int tonewheelIdAt(int position) const override;  // 0 for a position without a set
    int tonesMenuIndex() const override;
    int getTonewheelSetId() const { return tonewheelSetId.load(std::memory_order_relaxed); }
    // Built during construction only; read-only afterwards.
    const std::map<int, TonewheelInfo>& getTonewheelSets() const { return tonewheelSets; }

    // --- The editor's side of the organ (Q9Editing.cpp) ----------------------
    int selectedPresetKey() const override;
    int markedPresetKey() const override;
    std::optional<float> storedValue(int index) override;
    bool storeMode() const override;
    void setStoreMode(bool on) override;
    Q9KeyMailbox& keyMailbox() override;
    int splitKey(Split split) const override;
    bool learningSplit(Split split) const override;
    void clearSplits() override;
    void learnSplit(Split split, bool stopOther) override;
    void stopLearningSplit(Split split) override;
    // Q9Notes.cpp, beside the notes they move.
    int transposition(int manual) const override;
    void setTransposition(int manual, int semitones) override;
    void setToneCount(int tones) override;
    std::array<int, 2> splitMarks() const override;
    void setSplitMarks(std::array<int, 2> marks) override;
    Displays displays() const override;
    const char* tonewheelName(int position) const override;
    int loadedTonewheelPosition() const override;
    bool loadTonewheelSet(int id) override;
    void setEditorWindow(void* parent) override;
    void setEditorPage(OxVView* page) override;
    int takeEditorRequests() override;
    // What the editor set last: the window it is open in and the page it
    // shows (null when closed).
    void* editorWindow() const { return editorParent; }
    OxVView* editorPage() const { return shownPage.load(std::memory_order_acquire); }

protected:
    // --- The editor, for the plug-in that has one ------------------------------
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

private:
    static constexpr int kNoEventFrame = 999999999;
    static constexpr int kScratchFrames = 16384;
    static constexpr int kOutgoingEvents = 54;

    // The host's product string, asked once at construction.
    char hostProduct[80] = {};
    void announceProperties();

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
    void allocateScratchBuffers();
    void renderBlock(float** outputs, VstInt32 frames, bool accumulate);
    void playBlock(float** outputs, VstInt32 frames, bool accumulate);
    void renderSegment(float** outputs, int from, int to, bool accumulate);
    // The engine's side of a rate change and of a suspend, on the thread
    // that holds the engine.
    void adoptPendingRate();
    void resetIfPending();

    // --- MIDI input: the host's event block of the current audio block ------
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
    void controlChange(int channel, int controller, int value);
    void programChange(int channel, int program);
    void loadTonewheelSetAt(int position);
    void forgetHostEvents();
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

    // --- On-screen keys and what the keyboards show ----------------------------
    // The thread that holds the engine: the on-screen notes that wait.
    void playQueuedKeys();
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

    // --- MIDI output ------------------------------------------------------------
    // Audio thread, at the end of processReplacing: hands what was queued
    // since the last block to the host (nothing when nothing was queued).
    void sendQueuedMidi();
    Q9MidiOutQueue midiOut;
    VstEventsBlock<kOutgoingEvents + 1> outgoingBlock;
    std::array<VstMidiEvent, kOutgoingEvents> outgoingEvents {};

    // --- Parameters ----------------------------------------------------------
    // Audio thread, at every block start: the changes other threads made.
    void applyPendingParameters();
    void applyParameter(int index, float value);
    // Keeps the hidden mode in step with "Vib Mix" and "VibDpth".
    void syncVibratoMode();
    void setVibratoMode(float value);
    std::atomic<float> vibratoModeValue {0.0f};  // the hidden parameter 56
    // Stops the hidden mode and "Vib Mix"/"VibDpth" from calling each other
    // endlessly; one per thread, since both threads may run the mode.
    static thread_local int echoGuard;
    std::atomic<std::uint64_t> pendingParameters {0};  // bit i: index i waits

    // --- Programs and banks ----------------------------------------------------
    static constexpr int kStoreMode = 2;
    static constexpr int kIgnoreProgramZero = 8;  // once, after setChunk, in a "Cubase VST" host
    void setCurrentProgram(VstInt32 program);
    bool testStateFlag(int mask) const;
    void setStateFlag(int mask);
    void clearStateFlag(int mask);
    void clearStateFlags();
    // The stored record of the current program (not the edit buffer); null
    // without program records.
    const Q9Program* currentProgramRecord();
    std::unique_ptr<Q9Program[]> programs;  // 0..119 and the edit buffer
    std::atomic<int> currentBank {0};  // 0..9
    std::atomic<int> currentPreset {0};  // 0..11
    std::atomic<int> markedPreset {0};
    std::atomic<int> stateFlags {0};  // kStoreMode, kIgnoreProgramZero

    // --- Program stream, files and host chunk (Q9ProgramFiles.cpp, Q9Chunk.cpp)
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
    // One command of the editor's file menu (Q9FileCommands.cpp).
    struct FileCommand;
    bool runFileCommand(const FileCommand& command);
    // "PresetDir", or "Q9 Presets" beside the plug-in library.
    void findPresetFolder();
    void loadDefaultBank();
    // A bank file into the records (Q9DefaultBank.cpp).
    bool loadBankFile(IFileName* name);
    void createChunkFile();
    EPtr<IMemoryFile> chunkFile;  // holds the chunk until the next get or set
    EPtr<IFileName> chunkFileName {nullptr};
    EPtr<IFileName> presetFolder {nullptr};  // "PresetDir"

    // --- Tonewheel-set catalogue -----------------------------------------------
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
    void setTonewheelSetId(int id) { tonewheelSetId.store(id, std::memory_order_relaxed); }
    EPtr<IFileName> tonewheelFolder {nullptr};  // "TonewheelDir"
    std::atomic<int> tonewheelSetId {kNoTonewheelSet};  // the set loaded into the engine
    std::array<int, kSetMenuPositions> setIdsByMenuPosition {};
    std::map<int, TonewheelInfo> tonewheelSets;  // the selectable sets by id
    // One set load at a time: the GUI thread and the set-request worker both
    // load.
    std::mutex tonewheelLoading;

    // --- Editor --------------------------------------------------------------
    // What the editor's idle must bring in line with the plug-in, asked for
    // on any thread (the audio thread, the set worker, host calls): the
    // editor is only ever touched on its own thread.
    void requestEditorRefresh(int what) { editorRequests.fetch_or(what, std::memory_order_release); }
    std::atomic<int> editorRequests {0};
    std::atomic<OxVView*> shownPage {nullptr};  // the open page, not owned
    std::array<int, 2> splitKeyMarks {};  // upper and pedal split keys
    void* editorParent = nullptr;  // parent of the open editor
};
