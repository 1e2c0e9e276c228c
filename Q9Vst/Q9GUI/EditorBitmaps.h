// Every bitmap of the editor: its resource id, its size in pixels and the
// number of images stacked in it, and the editor's bitmap table by index.
// artgen draws these resources at build time; the editor loads them and
// places its controls by them.
#pragma once

#include <array>

struct BitmapResource {
    int id;
    int width;
    int height;
    int images;
};

// The resources, each once.
namespace EditorArt {

// Shared by every editor instance, outside the table.
constexpr BitmapResource kKeyboardBackground {10000, 786, 493, 1};
constexpr BitmapResource kControlBackground {10002, 786, 493, 1};
constexpr BitmapResource kAbout {10003, 520, 280, 1};

// Switches 26 to 31 of the keyboard page, in that order.
constexpr std::array<BitmapResource, 6> kKeyboardSwitches {{{10004, 25, 132, 3}, {10005, 25, 132, 3},
    {10006, 25, 132, 3}, {10007, 25, 132, 3}, {10008, 25, 132, 3}, {10009, 25, 132, 3}}};
constexpr BitmapResource kKeyboardRotorSwitch {10103, 103, 108, 3};
// Drawbar strips by footage: sub (16', 5 1/3'), main (8', 4', 2', 1') and
// high (2 2/3', 1 3/5', 1 1/3').
constexpr BitmapResource kKeyboardHighDrawbar {10010, 17, 693, 9};
constexpr BitmapResource kKeyboardSubDrawbar {10011, 17, 693, 9};
constexpr BitmapResource kKeyboardMainDrawbar {10012, 17, 693, 9};
constexpr BitmapResource kBankKnob {10014, 39, 400, 10};
constexpr BitmapResource kStoreBankKnob {10015, 39, 400, 10};
constexpr BitmapResource kModeKnob {10016, 45, 264, 6};
constexpr BitmapResource kFileMenu {10029, 66, 40, 2};
constexpr BitmapResource kStoreMenu {10104, 66, 40, 2};
constexpr BitmapResource kKeyboardMenu {10030, 66, 40, 2};
constexpr BitmapResource kTonesMenu {10028, 66, 40, 2};
constexpr BitmapResource kViewMenu {10027, 66, 40, 2};
constexpr BitmapResource kKeyboardExpression {10032, 87, 1488, 16};
constexpr BitmapResource kControlRotorSwitch {10031, 128, 228, 3};
// Switches 26 to 31 of the control page, in that order.
constexpr std::array<BitmapResource, 6> kControlSwitches {{{10025, 54, 270, 3}, {10021, 54, 270, 3},
    {10022, 54, 270, 3}, {10026, 54, 270, 3}, {10023, 54, 270, 3}, {10024, 54, 270, 3}}};
constexpr BitmapResource kControlHighDrawbar {10018, 26, 1215, 9};
constexpr BitmapResource kControlSubDrawbar {10020, 26, 1215, 9};
constexpr BitmapResource kControlMainDrawbar {10019, 26, 1215, 9};
constexpr BitmapResource kDisplay {10017, 22, 242, 11};
constexpr BitmapResource kControlExpression {10102, 35, 1280, 16};
constexpr BitmapResource kHarmonicKnob {10098, 35, 369, 9};
constexpr BitmapResource kKnob {10100, 35, 2112, 64};

// The keys of one keyboard: white C D E F G A B, the one black key that all
// five black semitones show, and the top C (id 0 where there is none). The
// white keys are as wide as the gaps of the key position tables.
struct KeyGroup {
    std::array<BitmapResource, 7> whites;
    BitmapResource black;
    BitmapResource top;
};

constexpr KeyGroup keyGroup(std::array<int, 7> whiteIds, int height, int blackId, int blackHeight, int topId)
{
    constexpr std::array<int, 7> kWhiteWidths {15, 15, 16, 16, 16, 15, 16};
    KeyGroup group {{}, {blackId, 9, blackHeight, 2}, {topId, 16, height, 2}};
    for (int i = 0; i < 7; ++i)
        group.whites[i] = {whiteIds[i], kWhiteWidths[i], height, 2};
    return group;
}

constexpr KeyGroup kUpperPresetKeys = keyGroup({10058, 10060, 10062, 10063, 10065, 10067, 10069}, 170, 10068, 104, 0);
constexpr KeyGroup kUpperKeys = keyGroup({10070, 10072, 10074, 10075, 10077, 10079, 10081}, 170, 10080, 104, 10082);
constexpr KeyGroup kLowerPresetKeys = keyGroup({10033, 10035, 10037, 10038, 10040, 10042, 10044}, 166, 10043, 100, 0);
constexpr KeyGroup kLowerKeys = keyGroup({10045, 10047, 10049, 10050, 10052, 10054, 10056}, 166, 10055, 100, 10057);

// Pedals C to B and the top pedal, as wide as their gaps allow.
constexpr std::array<BitmapResource, 13> kPedals {{{10083, 12, 186, 2}, {10084, 14, 186, 2}, {10085, 12, 186, 2},
    {10086, 14, 186, 2}, {10087, 16, 186, 2}, {10088, 12, 186, 2}, {10089, 15, 186, 2}, {10090, 12, 186, 2},
    {10091, 14, 186, 2}, {10092, 12, 186, 2}, {10093, 15, 186, 2}, {10094, 16, 186, 2}, {10095, 12, 186, 2}}};

}  // namespace EditorArt

// The editor's bitmap table: where each bitmap stands. A keyboard's keys
// stand by semitone from its first index (0 = C ... 11 = B, 12 = the top C).
namespace EditorBitmap {

enum Index : int {
    kKeyboardSwitches = 0,  // six, for switches 26 to 31
    kKeyboardRotorSwitch = 6,
    kKeyboardHighDrawbar,
    kKeyboardSubDrawbar,
    kKeyboardMainDrawbar,
    kBankKnob,
    kStoreBankKnob,
    kModeKnob,
    kFileMenu,
    kStoreMenu,
    kKeyboardMenu,
    kTonesMenu,
    kViewMenu,
    kKeyboardExpression,
    kControlRotorSwitch,
    kControlSwitches,  // six, for switches 26 to 31
    kControlHighDrawbar = kControlSwitches + 6,
    kControlSubDrawbar,
    kControlMainDrawbar,
    kDisplay,
    kControlExpression,
    kHarmonicKnob,
    kKnob,
    kUpperPresetKeys,
    kUpperKeys = kUpperPresetKeys + 12,
    kLowerPresetKeys = kUpperKeys + 13,
    kLowerKeys = kLowerPresetKeys + 12,
    kPedalKeys = kLowerKeys + 13,
    kCount = kPedalKeys + 13,
};

constexpr std::array<BitmapResource, kCount> table()
{
    std::array<BitmapResource, kCount> t {};
    for (int i = 0; i < 6; ++i) {
        t[kKeyboardSwitches + i] = EditorArt::kKeyboardSwitches[i];
        t[kControlSwitches + i] = EditorArt::kControlSwitches[i];
    }
    t[kKeyboardRotorSwitch] = EditorArt::kKeyboardRotorSwitch;
    t[kKeyboardHighDrawbar] = EditorArt::kKeyboardHighDrawbar;
    t[kKeyboardSubDrawbar] = EditorArt::kKeyboardSubDrawbar;
    t[kKeyboardMainDrawbar] = EditorArt::kKeyboardMainDrawbar;
    t[kBankKnob] = EditorArt::kBankKnob;
    t[kStoreBankKnob] = EditorArt::kStoreBankKnob;
    t[kModeKnob] = EditorArt::kModeKnob;
    t[kFileMenu] = EditorArt::kFileMenu;
    t[kStoreMenu] = EditorArt::kStoreMenu;
    t[kKeyboardMenu] = EditorArt::kKeyboardMenu;
    t[kTonesMenu] = EditorArt::kTonesMenu;
    t[kViewMenu] = EditorArt::kViewMenu;
    t[kKeyboardExpression] = EditorArt::kKeyboardExpression;
    t[kControlRotorSwitch] = EditorArt::kControlRotorSwitch;
    t[kControlHighDrawbar] = EditorArt::kControlHighDrawbar;
    t[kControlSubDrawbar] = EditorArt::kControlSubDrawbar;
    t[kControlMainDrawbar] = EditorArt::kControlMainDrawbar;
    t[kDisplay] = EditorArt::kDisplay;
    t[kControlExpression] = EditorArt::kControlExpression;
    t[kHarmonicKnob] = EditorArt::kHarmonicKnob;
    t[kKnob] = EditorArt::kKnob;
    // C D E F G A B by semitone; the black semitones between them.
    constexpr std::array<int, 12> kWhiteOf {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};
    const auto keys = [&t, &kWhiteOf](int first, const EditorArt::KeyGroup& group) {
        for (int semitone = 0; semitone < 12; ++semitone)
            t[first + semitone] = kWhiteOf[semitone] < 0 ? group.black : group.whites[kWhiteOf[semitone]];
        if (group.top.id)
            t[first + 12] = group.top;
    };
    keys(kUpperPresetKeys, EditorArt::kUpperPresetKeys);
    keys(kUpperKeys, EditorArt::kUpperKeys);
    keys(kLowerPresetKeys, EditorArt::kLowerPresetKeys);
    keys(kLowerKeys, EditorArt::kLowerKeys);
    for (int i = 0; i < 13; ++i)
        t[kPedalKeys + i] = EditorArt::kPedals[i];
    return t;
}

constexpr std::array<BitmapResource, kCount> kTable = table();

constexpr int imagesOf(int index)
{
    return kTable[index].images;
}

}  // namespace EditorBitmap
