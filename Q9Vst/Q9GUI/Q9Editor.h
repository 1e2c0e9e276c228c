// The organ's editor: a frame of 786 x 493 pixels with one of two pages, the
// listener of every control. Runs on the host's GUI thread, except
// setParameter, which any thread may call.
#pragma once

#include "EditorBitmaps.h"
#include "Q9KeyLights.h"
#include "Q9Vst/Q9Bootstrap/IOrganEditing.h"
#include "platform/vstgui/AEffGUIEditor.h"
#include "platform/vstgui/CView.h"

#include "SharedBitmap.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <thread>

class COnOffButton;
class OxVView;
class Q9AboutScreen;
class AudioEffectX;
class Q9NumberEdit;
class Q9OptionMenu;
class OxVMenu;

class Q9Editor : public AEffGUIEditor, public CControlListener {
public:
    // The pages' backgrounds fill the frame.
    static constexpr int kWidth = EditorArt::kKeyboardBackground.width;
    static constexpr int kHeight = EditorArt::kKeyboardBackground.height;
    static constexpr int kBitmapCount = EditorBitmap::kCount;
    static constexpr int kKeyboardPage = 0;
    static constexpr int kControlPage = 1;

    // The plug-in as every editor sees it, and its organ behind it.
    Q9Editor(AudioEffectX* plugin, IOrganEditing& organ);
    ~Q9Editor() override;

    bool getRect(ERect** rect) override;
    bool open(void* parent) override;
    void close() override;
    void idle() override;
    void doIdleStuff() override;

    // 1 when a page of that index now shows.
    bool switchView(int index);
    // The page of a stored index: the keyboard page for anything but the
    // control page, and when the control page cannot be made.
    bool showPageOf(int index);
    int getViewIndex() const { return viewIndex; }
    void setViewIndex(int index) { viewIndex = index; }
    // Any thread (a restored chunk): the page of a stored index, at once on
    // the editor's thread or while it is closed, else at its next idle.
    void requestPage(int index);
    CBitmap* getBitmap(int index) const;
    OxVView* getPage() const { return page.get(); }
    AudioEffectX& plugin() const { return vst; }
    IOrganEditing& editing() const { return organ; }

    // Any thread: notes that the parameter changed; the next idle shows
    // the plug-in's value (for 60 and 61 the program number given here, for
    // 62 the name read again).
    void setParameter(int index, float value);
    void valueChanged(CDrawContext* context, CControl* control) override;

    // Control + left click: the value stored in the current program for
    // the control's tag becomes its default and its value.
    void restoreFromProgram(CControl* control, CDrawContext* context);

    // --- Program fields, program popup, page toggle, about screen ----------
    static constexpr int kAboutBitmap = EditorArt::kAbout.id;
    // Keys go to an open edit box first; otherwise the arrows step through
    // programs and banks, and Shift with a letter toggles a switch, awaits a
    // split key, opens the program popup or flips the page. True when used;
    // a key release is never used.
    bool onKeyDown(VstKeyCode& key) override;
    // A number field's edit box committed: in store mode the edit buffer is
    // stored as the typed program first, then the program is selected (a
    // number the field cannot read selects program 0 and stores nothing).
    void onNumberEdit(Q9NumberEdit* field);
    // Shows the about screen over the page, unless it shows already.
    void showAbout(bool mouseEnabled);
    // Any thread: the about screen, at once on the editor's thread, else at
    // its next idle.
    void requestAbout();
    Q9OptionMenu* getProgramPopup() const { return programPopup; }

    // --- Menus of the strip and store mode -----------------------------------
    static constexpr int kFirstSetEntry = 11;
    void onFileMenu(int index);
    void onKeyboardMenu(int index);
    void onTonesMenu(int index);
    // Bring the marks and texts in line with the plug-in.
    void updateTonewheelMenu();
    void updateTonesMenu();
    void updateSplitMenu();
    void updateTransposeChecks();
    // Marks the split keys on the keyboard page's upper manual.
    void showSplitKeys(int pedalSplit, int upperSplit);
    // Store mode: the next program selection stores the edit buffer first.
    void setStoreMode(bool on);
    OxVMenu* getMenu(int tag) const;
    Q9AboutScreen* getAboutScreen() const { return about.get(); }

private:
    // The strip's program popup, menus and page toggle; false when a menu
    // button cannot be made.
    bool createMenus();
    bool onShortcut(const VstKeyCode& key);
    bool onShiftLetter(char letter);
    // The switch's new value goes to engine and display, without automation
    // and without a control change.
    void toggleParameter(int index);
    // A menu button with its entries, added to the frame; null when it
    // cannot be made.
    OxVMenu* addMenu(const CRect& size, int tag, int images, int style, std::span<const char* const> entries);
    // What the plug-in asked for since the last idle (IOrganEditing::takeEditorRequests).
    void showRequestedState();
    // Store mode as the page shows it (fields, bank knob).
    void showStoreModeOnPage(bool on);
    OxVMenu* fileMenu = nullptr;  // owned by the frame, like the three below
    OxVMenu* keyboardMenu = nullptr;
    OxVMenu* tonesMenu = nullptr;
    OxVMenu* viewMenu = nullptr;
    void createAboutScreen();
    // A page built while the about screen shows lies under it.
    void keepAboutOnTop();
    void closeStrip();
    // The engine's rotor and drive displays, into the page.
    void showEngineDisplays();
    Q9OptionMenu* programPopup = nullptr;  // owned by the frame
    COnOffButton* viewToggle = nullptr;  // owned by the frame
    std::unique_ptr<Q9AboutScreen> about;
    SharedBitmap aboutBitmap {kAboutBitmap};
    std::atomic<bool> aboutWanted {false};
    std::atomic<std::thread::id> editorThread {};

    bool createBitmaps();
    void releaseBitmaps();
    // Shows in the page what setParameter noted since the last idle.
    void showNotedParameters();

    AudioEffectX& vst;
    IOrganEditing& organ;
    std::atomic<int> viewIndex {-1};  // read for the chunk on the host's threads
    // A page asked for on another thread, shown at the next idle.
    std::atomic<int> wantedPage {0};
    std::atomic<bool> pageWanted {false};
    std::array<CBitmap*, kBitmapCount> bitmaps {};
    std::unique_ptr<OxVView> page;
    static constexpr int kMailboxTags = 63;
    std::atomic<std::uint64_t> notedTags {0};
    std::array<std::atomic<float>, 2> notedPrograms {};
    Q9KeyLights keyLights;
};
