// The strip's file, keyboard, tones and view menus and store mode, chosen
// through the off-screen window's scripted popups as a player chooses them.
#include "CTextEdit.h"
#include "EditorTags.h"
#include "MessageSink.h"
#include "NoteName.h"
#include "OxVMenu.h"
#include "OxVView.h"
#include "PageClicks.h"
#include "Q9AboutScreen.h"
#include "Q9AudioData.h"
#include "Q9Inspection.h"
#include "Q9Key.h"
#include "Q9Manual.h"
#include "Q9NumberEdit.h"
#include "Q9ParameterTable.h"
#include "ScriptedFileDialogs.h"
#include "TestFolders.h"

#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

namespace {

using namespace EditorTag;

// The middle of each menu button.
int buttonX(int tag)
{
    // The x centres of the four menu buttons, indexed by tag minus kFileMenu, so the tag must lie
    // within four of kFileMenu; kViewMenu's 304, for example, is the middle of the view button's
    // rect {271, 0, 337, 20} used below, since (271 + 337) / 2 = 304.
    constexpr int kCentres[] = {100, 168, 236, 304};
    return kCentres[tag - kFileMenu];
}

// Opens the menu of tag and chooses entry; answers what it showed.
std::vector<CMenuItem> choose(EditorRig& rig, int tag, int entry)
{
    // The answer is queued before the click that opens the popup, and lastMenu afterwards gives
    // the entries that popup listed, with their texts and checks.
    rig.window().answerMenu(entry);
    click(rig, buttonX(tag), 10);
    return rig.window().lastMenu();
}

// The menu as it would show now, without choosing anything.
std::vector<CMenuItem> shown(EditorRig& rig, int tag)
{
    // Entry -1 closes the popup without a choice, but it still opens one, so each call counts in
    // the window's menusShown.
    return choose(rig, tag, -1);
}

// Counts control changes on any channel by the status byte's high nibble: 0xB3 counts, while 0xC0
// (a program change) does not.
int controlChanges(const std::vector<VstMidiEvent>& events)
{
    int count = 0;
    for (const VstMidiEvent& e : events)
        count += (static_cast<unsigned char>(e.midiData[0]) & 0xF0) == 0xB0 ? 1 : 0;
    return count;
}

// Answers false when the current page's manual 0 is not a Q9Manual or no key comes back; otherwise
// the key is found by its offset from the manual's first note.
bool markerOn(EditorRig& rig, int note)
{
    auto* manual = dynamic_cast<Q9Manual*>(rig.editor->getPage()->getManual(0));
    const Q9Key* key = manual ? manual->getKey(note - manual->getFirstNote()) : nullptr;
    return key && key->markerShown();
}

// The organ started as a host starts it, its editor open on the keyboard
// page.
void openPlaying(EditorRig& rig)
{
    // ASSERT in a void helper returns only from the helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test too.
    ASSERT_NE(rig.q9, nullptr);
    rig.host.start();
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
}

}  // namespace

TEST(NoteName, NamesSplitNotes)
{
    // Octaves count from -2, so note 0 is "C -2", 60 is "C 3", and 127 is 127 / 12 - 2 = 8 with
    // 127 % 12 = 7, giving "G 8"; natural names take a space where sharps take '#', and 128,
    // beyond the MIDI range, names as "oo".
    const std::pair<int, const char*> cases[] = {
        {60, "C 3"}, {63, "D#3"}, {0, "C -2"}, {13, "C#-1"}, {127, "G 8"}, {48, "C 2"}, {128, "oo"}};
    for (const auto& [note, name] : cases)
        EXPECT_EQ(noteName(note), name) << note;
}

TEST(KeyboardMenu, LearnsASplitFromTheNextNote)
{
    EditorRig rig;
    ASSERT_NO_FATAL_FAILURE(openPlaying(rig));
    std::vector<CMenuItem> menu = shown(rig, kKeyboardMenu);
    ASSERT_EQ(menu.size(), 15u);
    EXPECT_EQ(menu[0].text, "No Keyboard Split");
    EXPECT_TRUE(menu[0].checked);
    EXPECT_EQ(menu[1].text, "Select Upper/Lower Split");
    EXPECT_FALSE(menu[1].checked);

    // Entry 1 twice: waiting, then not.
    choose(rig, kKeyboardMenu, 1);
    menu = shown(rig, kKeyboardMenu);
    EXPECT_EQ(menu[1].text, "Waiting for key...");
    EXPECT_TRUE(menu[1].checked);
    EXPECT_FALSE(menu[0].checked);
    choose(rig, kKeyboardMenu, 1);
    menu = shown(rig, kKeyboardMenu);
    EXPECT_EQ(menu[1].text, "Select Upper/Lower Split");
    EXPECT_TRUE(menu[0].checked);

    // The note is learnt only once a block is rendered and the next idle has run; both the split
    // key 60 and the key below it, 59, then show a marker.
    choose(rig, kKeyboardMenu, 1);
    rig.host.noteOn(0, 60, 100);
    rig.host.render(64);
    rig.idle();
    menu = shown(rig, kKeyboardMenu);
    EXPECT_EQ(menu[1].text, "Upper Split: C 3");
    EXPECT_TRUE(menu[1].checked);
    EXPECT_FALSE(menu[0].checked);
    EXPECT_TRUE(markerOn(rig, 60));
    EXPECT_TRUE(markerOn(rig, 59));

    // "No Keyboard Split" clears the split and its markers.
    choose(rig, kKeyboardMenu, 0);
    EXPECT_EQ(shown(rig, kKeyboardMenu)[1].text, "Select Upper/Lower Split");
    EXPECT_FALSE(markerOn(rig, 60));
}

TEST(KeyboardMenu, TransposesAGroupAndMovesItsMark)
{
    EditorRig rig;
    ASSERT_NO_FATAL_FAILURE(openPlaying(rig));
    struct Case {
        int entry;
        int manual;
        int semitones;
    };
    // Entries come in groups of three per manual; the last case sets the upper group back to 0
    // after the first took it to -12.
    const Case cases[] = {{6, IOrganEditing::kUpper, -12}, {8, IOrganEditing::kLower, 12},
        {14, IOrganEditing::kPedals, -12}, {5, IOrganEditing::kUpper, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        choose(rig, kKeyboardMenu, c.entry);
        EXPECT_EQ(rig.q9->transposition(c.manual), c.semitones);
        const std::vector<CMenuItem> menu = shown(rig, kKeyboardMenu);
        // The start of the entry's group of three: entry 6 gives 4 + 0 = 4 (entries 4 to 6), 8
        // gives 4 + 4 = 8, and 14 gives 4 + 8 = 12 (entries 12 to 14); only the chosen entry of
        // its group may be checked.
        const int first = 4 + (c.entry - 4) / 4 * 4;
        for (int i = first; i < first + 3; ++i)
            EXPECT_EQ(menu[i].checked, i == c.entry) << i;
    }
}

TEST(FileMenu, DumpsControllersWithoutAMark)
{
    EditorRig rig;
    ASSERT_NO_FATAL_FAILURE(openPlaying(rig));
    // The dump's control changes arrive with the next block, 54 of them, and the entry acts
    // without keeping a check.
    const std::vector<CMenuItem> menu = choose(rig, kFileMenu, 9);
    EXPECT_EQ(menu[9].text, "Controller Dump");
    EXPECT_EQ(controlChanges(rig.sentAfterBlock()), 54);
    EXPECT_FALSE(shown(rig, kFileMenu)[9].checked);
}

TEST(FileMenu, StoreModeShowsAndMakesTheOtherMenusDeaf)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    rig.host.start();
    ASSERT_NO_FATAL_FAILURE(openControlPage(rig));
    auto field = [&](int tag) { return static_cast<Q9NumberEdit*>(rig.editor->getPage()->getControl(tag)); };
    choose(rig, kFileMenu, 1);
    EXPECT_TRUE(rig.q9->storeMode());
    EXPECT_TRUE(field(kProgramNumber)->isHighlighted());
    EXPECT_TRUE(field(kBankAndKey)->isHighlighted());
    EXPECT_TRUE(shown(rig, kFileMenu)[1].checked);
    // Taken before the three clicks: in store mode those buttons open no popup, so the count must
    // stay the same.
    const int menus = rig.window().menusShown();
    for (int tag : {kKeyboardMenu, kTonesMenu, kViewMenu}) {
        click(rig, buttonX(tag), 10);
        EXPECT_EQ(rig.window().menusShown(), menus) << tag;
    }
    // The other file entries do nothing, and keep their marks.
    ScriptedFileDialogs dialogs;
    choose(rig, kFileMenu, 4);
    EXPECT_TRUE(dialogs.Requests().empty());
    EXPECT_FALSE(shown(rig, kFileMenu)[4].checked);
    // A page built while store mode lasts shows it.
    click(rig, 560, 10);
    ASSERT_EQ(rig.editor->getViewIndex(), Q9Editor::kKeyboardPage);
    click(rig, 560, 10);
    EXPECT_TRUE(field(kProgramNumber)->isHighlighted());
    // "Store As ..." again ends it.
    choose(rig, kFileMenu, 1);
    EXPECT_FALSE(rig.q9->storeMode());
    EXPECT_FALSE(field(kProgramNumber)->isHighlighted());
    EXPECT_FALSE(shown(rig, kFileMenu)[1].checked);
    shown(rig, kKeyboardMenu);
    // Five popups since the count was taken: entry 4 chosen and shown, entry 1 chosen and shown,
    // and the keyboard menu, which opens again once store mode has ended.
    EXPECT_EQ(rig.window().menusShown(), menus + 5);
}

// Store mode turns the bank knob to its store strip, at the bank it
// stands on, and back when it ends.
TEST(FileMenu, StoreModeShowsTheBankKnobsStoreStrip)
{
    EditorRig rig;
    ASSERT_NO_FATAL_FAILURE(openPlaying(rig));
    constexpr int kBank = 4;
    // Program 48 lies in bank 4 at 12 programs a bank, the same number the bank knob sends as a
    // program change in the routing test.
    rig.host.dispatch(effSetProgram, 0, kBank * 12);
    rig.idle();
    const CRect knob = rig.editor->getPage()->getControl(Q9::kBankParameter)->getViewSize();
    CBitmap* bankStrip = rig.editor->getBitmap(10);
    CBitmap* storeStrip = rig.editor->getBitmap(11);
    // The strips stack ten images, one per bank, so image kBank starts at 4 times this height.
    const int imageHeight = bankStrip->getHeight() / 10;
    EXPECT_TRUE(showsImage(rig.window(), knob, bankStrip, kBank, imageHeight));
    choose(rig, kFileMenu, 1);
    rig.idle();
    // The picture is written for a person to look at; the test checks nothing in it.
    rig.window().writePng(screenPath("store-mode.png"));
    EXPECT_TRUE(showsImage(rig.window(), knob, storeStrip, kBank, imageHeight));
    EXPECT_FALSE(showsImage(rig.window(), knob, bankStrip, kBank, imageHeight));
    choose(rig, kFileMenu, 1);
    rig.idle();
    EXPECT_TRUE(showsImage(rig.window(), knob, bankStrip, kBank, imageHeight));
}

TEST(FileMenu, AStoreEndsStoreModeAtTheNextIdle)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    rig.host.start();
    ASSERT_NO_FATAL_FAILURE(openControlPage(rig));
    choose(rig, kFileMenu, 1);
    // The store happens on the organ directly, and the field's highlight and the menu's check
    // follow only at the next idle.
    rig.q9->storeProgram(5);
    rig.idle();
    EXPECT_FALSE(static_cast<Q9NumberEdit*>(rig.editor->getPage()->getControl(kProgramNumber))->isHighlighted());
    EXPECT_FALSE(shown(rig, kFileMenu)[1].checked);
}

TEST(TonesMenu, SetsTheToneCount)
{
    EditorRig rig;
    ASSERT_NO_FATAL_FAILURE(openPlaying(rig));
    EXPECT_TRUE(shown(rig, kTonesMenu)[0].checked);
    // Pairs of tones-menu entry and tone count; entry 0, 91 tones, is checked at the start and
    // comes last so the organ ends at that count.
    const std::pair<int, int> cases[] = {{3, 25}, {1, 75}, {2, 50}, {0, 91}};
    for (const auto& [entry, tones] : cases) {
        choose(rig, kTonesMenu, entry);
        EXPECT_EQ(Q9Inspection::engine(*rig.q9).maxTones, tones);
        EXPECT_TRUE(shown(rig, kTonesMenu)[entry].checked);
    }
}

TEST(ViewMenu, SwitchesPagesAndShowsTheAboutScreen)
{
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
    choose(rig, kViewMenu, 1);
    EXPECT_EQ(rig.editor->getViewIndex(), Q9Editor::kControlPage);
    // The chosen entry's index is no open popup: the normal image shows.
    CBitmap* images = rig.editor->getBitmap(17);
    rig.idle();
    EXPECT_TRUE(showsImage(rig.window(), {271, 0, 337, 20}, images, 0, images->getHeight() / 2));
    OxVView* page = rig.editor->getPage();
    // Choosing the page that already shows keeps the same page object rather than building a new
    // one.
    choose(rig, kViewMenu, 1);
    EXPECT_EQ(rig.editor->getPage(), page);
    choose(rig, kViewMenu, 3);
    EXPECT_EQ(rig.editor->getAboutScreen()->getValue(), 1.0f);
    // The about screen takes this click and closes, after which the view menu's check is still on
    // the control page.
    click(rig, 400, 250);
    EXPECT_TRUE(shown(rig, kViewMenu)[1].checked);
    // The toggle moves the view menu's mark with it.
    click(rig, 560, 10);
    EXPECT_EQ(rig.editor->getViewIndex(), Q9Editor::kKeyboardPage);
    EXPECT_TRUE(shown(rig, kViewMenu)[0].checked);
}

TEST(FileMenu, ASetChoiceMovesTheMarkWhileTheOrganPlays)
{
    EditorRig rig;
    ASSERT_NO_FATAL_FAILURE(openPlaying(rig));
    std::vector<CMenuItem> menu = shown(rig, kFileMenu);
    // The set entries fill the file menu from kFirstSetEntry to its end, and the first of them is
    // checked at the start.
    const int sets = static_cast<int>(menu.size()) - Q9Editor::kFirstSetEntry;
    ASSERT_GE(sets, 2);
    ASSERT_LE(sets, Q9::kSetMenuPositions);
    EXPECT_TRUE(menu[Q9Editor::kFirstSetEntry].checked);
    const int first = rig.q9->getTonewheelSetId();

    rig.host.noteOn(0, 69, 100);
    rig.host.render(512);
    // Cleared so that only the cursors set by choosing the set are compared.
    rig.window().cursorsSet.clear();
    choose(rig, kFileMenu, Q9Editor::kFirstSetEntry + 1);
    // The wait cursor shows while the set loads.
    EXPECT_EQ(rig.window().cursorsSet, (std::vector<CCursorType> {kCursorWait, kCursorDefault}));
    EXPECT_EQ(rig.q9->getTonewheelSetId(), rig.q9->tonewheelIdAt(1));
    EXPECT_NE(rig.q9->getTonewheelSetId(), first);
    menu = shown(rig, kFileMenu);
    for (int i = Q9Editor::kFirstSetEntry; i < static_cast<int>(menu.size()); ++i)
        EXPECT_EQ(menu[i].checked, i == Q9Editor::kFirstSetEntry + 1) << i;

    // The organ was not suspended: a new note sounds.
    rig.host.noteOn(0, 69, 100);
    // The rendered RMS must exceed 1e-3, so the note held through the set change does not have to
    // be the one that sounds.
    EXPECT_GT(rig.host.render(2048).rms(), 1e-3);
}

TEST(BankKnob, AHostsBankValueShowsThePluginsBank)
{
    EditorRig rig;
    ASSERT_NO_FATAL_FAILURE(openPlaying(rig));
    rig.host.setParameter(Q9::kBankParameter, 0.5f);
    rig.idle();
    const float bank = rig.host.getParameter(Q9::kBankParameter);
    // The knob's value is the host's reading divided by 9, the same scale on which bank 3 shows as
    // 3 / 9.
    EXPECT_FLOAT_EQ(rig.editor->getPage()->getControl(Q9::kBankParameter)->getValue(), bank / 9.0f);
}

TEST(FileMenu, AProgramExportedChangedAndImportedComesBack)
{
    EditorRig rig;
    ASSERT_NO_FATAL_FAILURE(openPlaying(rig));
    rig.host.dispatch(effEditClose);
    ASSERT_NO_FATAL_FAILURE(openControlPage(rig));
    ScriptedFileDialogs dialogs;
    const std::filesystem::path path = testFolders().root / "menu-single.q9p";
    std::filesystem::remove(path);
    char named[] = "Exported";
    rig.host.dispatch(effSetProgramName, 0, 0, named);
    rig.host.setParameter(q9param::kPedalDrawbars + q9param::kFourFoot, 0.25f);
    // The path is queued before entry 6 (export one program) opens its chooser; entry 3 below
    // imports it with the same queued path.
    dialogs.Choose(path.string());
    choose(rig, kFileMenu, 6);
    ASSERT_TRUE(std::filesystem::exists(path));

    char changed[] = "Changed";
    rig.host.dispatch(effSetProgramName, 0, 0, changed);
    rig.host.setParameter(q9param::kPedalDrawbars + q9param::kFourFoot, 0.75f);
    rig.idle();
    dialogs.Choose(path.string());
    choose(rig, kFileMenu, 3);
    EXPECT_FLOAT_EQ(rig.host.getParameter(q9param::kPedalDrawbars + q9param::kFourFoot), 0.25f);
    EXPECT_EQ(rig.host.text(effGetProgramName), "Exported");
    rig.idle();
    // The name field shows the imported name only after an idle.
    EXPECT_STREQ(static_cast<CTextEdit*>(rig.editor->getPage()->getControl(kName))->getText(), "Exported");
    for (int entry : {3, 6})
        EXPECT_FALSE(shown(rig, kFileMenu)[entry].checked) << entry;
}

// A host with an event loop of its own closes the editor from its idle when
// the user closes the plug-in's window, which may be while a chooser waits.
TEST(FileMenu, TheHostClosingTheEditorWhileAChooserWaitsIsSurvived)
{
    // Closes the editor from inside the chooser, before it answers, as a host with its own event
    // loop may do while the chooser waits.
    struct ClosingChooser : ScriptedFileDialogs {
        explicit ClosingChooser(VstTestHost& host) : host(host) { }
        FileDialogAnswer Run(const FileDialogRequest& request) override
        {
            host.dispatch(effEditClose);
            return ScriptedFileDialogs::Run(request);
        }
        VstTestHost& host;
    };
    const std::filesystem::path single = testFolders().root / "closing-single.q9p";
    const std::filesystem::path all = testFolders().root / "closing-all.q9b";
    for (const auto& path : {single, all})
        std::filesystem::remove(path);
    // The exports come first and leave the files the imports read.
    const std::pair<int, std::filesystem::path> cases[] = {{6, single}, {7, all}, {3, single}, {4, all}};
    EditorRig rig;
    ASSERT_NE(rig.q9, nullptr);
    rig.host.start();
    ClosingChooser chooser(rig.host);
    for (const auto& [entry, path] : cases) {
        // Each round's chooser closed the editor, so it is opened again before the next menu.
        ASSERT_EQ(rig.open(), 1);
        rig.idle();
        chooser.Choose(path.string());
        rig.window().answerMenu(entry);
        click(rig, buttonX(kFileMenu), 10);
        // The editor is closed and yet the export or import still finished and the file exists.
        EXPECT_FALSE(rig.editor->isOpen()) << entry;
        EXPECT_TRUE(std::filesystem::exists(path)) << entry;
    }
    ASSERT_EQ(rig.open(), 1);
    EXPECT_FALSE(shown(rig, kFileMenu)[4].checked);
}

TEST(Routing, ControlChangesReachEngineHostAndMidiByTag)
{
    struct Case {
        int tag;
        float value;
        bool automated;
        int status;  // the MIDI the change sends, 0 for none
        int data1;
        int data2;
    };
    // Vib Mix sends its controller (73); the vibrato mode sends no control
    // change of its own; the bank knob selects bank int(0.5 x 9) = 4.
    const Case cases[] = {{q9param::kVibratoMix, 0.5f, true, 0xB0, 73, 63},
        {Q9::kVibratoModeParameter, 0.5f, true, 0, 0, 0}, {Q9::kBankParameter, 0.5f, false, 0xC0, 48, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EditorRig rig;
        ASSERT_NO_FATAL_FAILURE(openPlaying(rig));
        // The toggle goes to the control page, and a second click goes back when the tag's control
        // is on the keyboard page.
        click(rig, 560, 10);
        if (!rig.editor->getPage()->getControl(c.tag))
            click(rig, 560, 10);
        CControl* control = rig.editor->getPage()->getControl(c.tag);
        ASSERT_NE(control, nullptr);
        // The result is dropped so that the next call holds only what this change sends.
        rig.sentAfterBlock();
        control->setValue(c.value);
        // Called directly, as an edit of the control would call it, so that host automation and
        // the MIDI sent can both be checked.
        rig.editor->valueChanged(nullptr, control);
        const auto automated = rig.callsFor(audioMasterAutomate, c.tag);
        EXPECT_EQ(!automated.empty(), c.automated);
        if (c.automated)
            EXPECT_FLOAT_EQ(automated.back().opt, c.value);
        bool sent = false;
        for (const VstMidiEvent& e : rig.sentAfterBlock()) {
            const auto* d = reinterpret_cast<const unsigned char*>(e.midiData);
            // Vib Mix at 0.5 sends 63, that is 0.5 x 127 = 63.5 cut down; the bank knob sends
            // program 48 and no automation.
            sent |= d[0] == c.status && d[1] == c.data1 && d[2] == c.data2;
            // The vibrato mode must not send a program change either.
            if (c.tag == Q9::kVibratoModeParameter)
                EXPECT_NE(d[0] & 0xF0, 0xC0);
        }
        EXPECT_EQ(sent, c.status != 0);
        if (c.tag == Q9::kBankParameter)
            EXPECT_EQ(rig.host.dispatch(effGetProgram), 48);
    }
}

TEST(TonesMenu, ARestoredChunkRefreshesTheMenusAtTheNextIdle)
{
    EditorRig rig;
    ASSERT_NO_FATAL_FAILURE(openPlaying(rig));
    choose(rig, kTonesMenu, 3);
    std::vector<char> chunk = rig.host.getChunk();
    ASSERT_GE(chunk.size(), 40u);
    // The settings close the chunk: ..., splits, transpositions, tones, set,
    // page.
    auto patch = [&](int fromEnd, std::int32_t value) {
        std::memcpy(chunk.data() + chunk.size() - fromEnd, &value, 4);
    };
    // 50 tones is entry 2 of the tones menu, and the split at 48 names as "C 2".
    patch(12, 50);
    patch(32, 48);  // the upper split
    ASSERT_EQ(rig.host.setChunk(chunk), 1);
    rig.idle();
    EXPECT_EQ(Q9Inspection::engine(*rig.q9).maxTones, 50);
    EXPECT_TRUE(shown(rig, kTonesMenu)[2].checked);
    EXPECT_EQ(shown(rig, kKeyboardMenu)[1].text, "Upper Split: C 2");
    EXPECT_TRUE(markerOn(rig, 48));
}

// The tone count a host restores plays as it was saved, also one the tones
// menu does not list (the menu then marks "91 Tones"); a count no wheels can
// give is refused and the organ keeps its own.
TEST(TonesMenu, AChunkKeepsAnyPlayableToneCount)
{
    EditorRig rig;
    ASSERT_NO_FATAL_FAILURE(openPlaying(rig));
    const std::vector<char> saved = rig.host.getChunk();
    ASSERT_GE(saved.size(), 40u);
    struct Case {
        std::int32_t tones;
        VstIntPtr answer;
        int marked;  // the tones menu's checked entry afterwards
        int playing;  // the engine's tone count afterwards
    };
    // Counts 91, 75 and 25 are listed in the menu; 90, 60 and 1 play but check "91 Tones"; 92, 0
    // and -50 are refused with answer 0, and the organ keeps the 50 that entry 2 set.
    const Case cases[] = {{91, 1, 0, 91}, {75, 1, 1, 75}, {25, 1, 3, 25}, {90, 1, 0, 90}, {60, 1, 0, 60}, {1, 1, 0, 1},
        {92, 0, 2, 50}, {0, 0, 2, 50}, {-50, 0, 2, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tones);
        // Sets the organ's own count to 50 before each chunk, so a refused chunk leaves 50 and
        // checks entry 2.
        choose(rig, kTonesMenu, 2);
        std::vector<char> chunk = saved;
        std::memcpy(&chunk.at(chunk.size() - 12), &c.tones, 4);
        msgbox::ClearRecorded();
        EXPECT_EQ(rig.host.setChunk(chunk), c.answer);
        // A message box is recorded exactly when the chunk is refused.
        EXPECT_EQ(msgbox::Recorded().empty(), c.answer == 1);
        rig.idle();
        EXPECT_EQ(Q9Inspection::engine(*rig.q9).maxTones, c.playing);
        const std::vector<CMenuItem> menu = shown(rig, kTonesMenu);
        ASSERT_EQ(menu.size(), 4u);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(menu[i].checked, i == c.marked) << i;
        const std::vector<char> after = rig.host.getChunk();
        std::int32_t written = 0;
        std::memcpy(&written, after.data() + after.size() - 12, 4);
        // The chunk written afterwards holds the count being played, not the count that was asked
        // for.
        EXPECT_EQ(written, c.playing);
    }
}
