#pragma once

#include <array>
#include <optional>

class OxVView;
class Q9KeyMailbox;

// What the editor asks of the organ beyond what every plug-in offers its
// editor (parameters, programs and their names): selection, store mode,
// splits, transposition, tones, tonewheel sets, the on-screen keys and what
// the editor must bring in line. The organ keeps the fields it shares with
// its other threads behind these calls. The editor's thread calls them,
// unless a call says otherwise.
class IOrganEditing {
public:
    static constexpr int kProgramCount = 120;
    static constexpr int kBankParameter = 55;
    static constexpr int kVibratoModeParameter = 56;
    static constexpr int kSetMenuPositions = 60;
    // What the editor's idle must bring in line (takeEditorRequests).
    static constexpr int kMenusStale = 1;  // split keys, split, transpose, tones and set menus
    static constexpr int kStoreModeOver = 2;
    // Manuals, for transposition: as the MIDI channels number them.
    static constexpr int kUpper = 0;
    static constexpr int kLower = 1;
    static constexpr int kPedals = 2;
    // The two splits: upper/lower and lower/pedal.
    enum class Split { kLower, kPedal };
    // The engine's rotor and drive displays, 0..1.
    struct Displays {
        float horn;
        float drum;
        float drive;
    };

    // --- Selection and store mode ------------------------------------------
    // Program 0..119; with onlyIfChanged, the current program is not
    // selected again.
    virtual void selectProgram(int program, bool onlyIfChanged) = 0;
    virtual void selectBank(int bank) = 0;
    virtual void selectPreset(int preset) = 0;
    // The edit buffer into that program's record; ends store mode.
    virtual void storeProgram(int program) = 0;
    // Mode 0: number is a program, else a preset key of the current bank.
    virtual void markPresetKey(int number, int mode) = 0;
    // The preset keys the upper and lower rows light.
    virtual int selectedPresetKey() const = 0;
    virtual int markedPresetKey() const = 0;
    // The value of a parameter in the current program's stored record (not
    // the edit buffer); none without program records.
    virtual std::optional<float> storedValue(int index) = 0;
    // Store mode: the next program selection stores the edit buffer first.
    virtual bool storeMode() const = 0;
    virtual void setStoreMode(bool on) = 0;

    // --- Files and MIDI out ------------------------------------------------------
    virtual bool importSingle() = 0;
    virtual bool importAll() = 0;
    virtual bool exportSingle() = 0;
    virtual bool exportAll() = 0;
    // The 54 parameters as control changes.
    virtual void controllerDump() = 0;
    // One event for the host, its data bytes limited to 0..127.
    virtual void queueMidiOut(int status, int data1, int data2) = 0;

    // --- Keys, splits, transposition, tones ----------------------------------
    // A note of an on-screen key (manual 0..2); false when the press was
    // dropped because too many notes wait.
    virtual bool playScreenKey(int note, int velocity, int manual) = 0;
    // Stops every key and darkens the on-screen manuals.
    virtual void allNotesOff() = 0;
    // The notes and preset rows to show on the page's keyboards.
    virtual Q9KeyMailbox& keyMailbox() = 0;
    // The split key (0: none) and whether the next key played becomes it.
    virtual int splitKey(Split split) const = 0;
    virtual bool learningSplit(Split split) const = 0;
    // No split, and no split awaited.
    virtual void clearSplits() = 0;
    // No split there until the next key played on the upper manual becomes
    // it; the other split is no longer awaited when stopOther.
    virtual void learnSplit(Split split, bool stopOther) = 0;
    // No key awaited for that split any more; it stays as it is.
    virtual void stopLearningSplit(Split split) = 0;
    // Semitones of manual kUpper, kLower or kPedals.
    virtual int transposition(int manual) const = 0;
    virtual void setTransposition(int manual, int semitones) = 0;
    // 91, 75, 50, 25 tones: 0, 1, 2, 3.
    virtual int tonesMenuIndex() const = 0;
    virtual void setToneCount(int tones) = 0;
    // The split keys the editor marks on the upper manual (upper, pedal);
    // kept while the editor changes pages.
    virtual std::array<int, 2> splitMarks() const = 0;
    virtual void setSplitMarks(std::array<int, 2> marks) = 0;
    virtual Displays displays() const = 0;

    // --- Tonewheel sets ----------------------------------------------------
    // The set at a menu position (0: none) and its name.
    virtual int tonewheelIdAt(int position) const = 0;
    virtual const char* tonewheelName(int position) const = 0;
    // The menu position of the set the engine plays.
    virtual int loadedTonewheelPosition() const = 0;
    // Reads a set aside and hands it to the audio thread. False when the
    // catalogue has no set of that id; a file it refused has shown its own
    // message.
    virtual bool loadTonewheelSet(int id) = 0;

    // --- The editor itself ---------------------------------------------------
    // The window the editor is open in (null: closed), for the file choosers.
    virtual void setEditorWindow(void* parent) = 0;
    // The page it shows (null: none).
    virtual void setEditorPage(OxVView* page) = 0;
    // Any thread may ask; the editor takes what was asked since it last took.
    virtual int takeEditorRequests() = 0;

protected:
    ~IOrganEditing() = default;
};
