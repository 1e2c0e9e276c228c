#include "ArtTable.h"

#include "Painters.h"

#include <array>

namespace {

const Rgb kBrownTip = {0.42, 0.22, 0.10};
const Rgb kWhiteTip = {0.93, 0.91, 0.86};
const Rgb kBlackTip = {0.08, 0.08, 0.08};

// White keys C D E F G A B and the top key; the widths follow the gaps of
// the key position tables (15 or 16 pixels).
constexpr std::array<int, 7> kWhiteWidths {15, 15, 16, 16, 16, 15, 16};
// Pedals C to B and the top pedal, as wide as their gaps allow (12 to 16).
constexpr std::array<int, 13> kPedalWidths {12, 14, 12, 14, 16, 12, 15, 12, 14, 12, 15, 16, 12};
constexpr std::array<bool, 13> kPedalSharp {
    false, true, false, true, false, false, true, false, true, false, true, false, false};

void addKeyGroup(std::vector<ArtPiece>& table, int firstWhite, int black, int top, int height, bool preset)
{
    // White ids come in the order C D E F G A B with the black keys' ids
    // between them; the black resource is one id of its own.
    static constexpr std::array<int, 7> kWhiteOffsets {0, 2, 4, 5, 7, 9, 11};
    for (int i = 0; i < 7; ++i) {
        table.push_back({firstWhite + kWhiteOffsets[i], kWhiteWidths[i], height, 2,
            [preset](cairo_t* cr, int image, double w, double h) { paintWhiteKey(cr, image, w, h, preset); }});
    }
    const int blackHeight = height == 170 ? 104 : 100;
    table.push_back({black, 9, blackHeight, 2,
        [preset](cairo_t* cr, int image, double w, double h) { paintBlackKey(cr, image, w, h, preset); }});
    if (top)
        table.push_back({top, 16, height, 2,
            [](cairo_t* cr, int image, double w, double h) { paintWhiteKey(cr, image, w, h, false); }});
}

}  // namespace

std::vector<ArtPiece> artTable()
{
    std::vector<ArtPiece> table;
    table.push_back({10000, 786, 493, 1, [](cairo_t* cr, int, double w, double h) { paintKeyboardPage(cr, w, h); }});
    table.push_back({10002, 786, 493, 1, [](cairo_t* cr, int, double w, double h) { paintControlPage(cr, w, h); }});
    table.push_back({10003, 520, 280, 1, [](cairo_t* cr, int, double w, double h) { paintAbout(cr, w, h); }});
    for (int id = 10004; id <= 10009; ++id)
        table.push_back(
            {id, 25, 132, 3, [](cairo_t* cr, int image, double w, double h) { paintTab(cr, image, w, h, ""); }});
    table.push_back({10103, 103, 108, 3, paintRotorSwitch});
    const auto drawbar = [](Rgb tip) {
        return [tip](cairo_t* cr, int image, double w, double h) { paintDrawbar(cr, image, w, h, tip); };
    };
    table.push_back({10010, 17, 693, 9, drawbar(kBlackTip)});
    table.push_back({10011, 17, 693, 9, drawbar(kBrownTip)});
    table.push_back({10012, 17, 693, 9, drawbar(kWhiteTip)});
    table.push_back({10014, 39, 400, 10,
        [](cairo_t* cr, int image, double w, double h) { paintBankKnob(cr, image, w, h, false); }});
    table.push_back(
        {10015, 39, 400, 10, [](cairo_t* cr, int image, double w, double h) { paintBankKnob(cr, image, w, h, true); }});
    table.push_back({10016, 45, 264, 6, paintModeKnob});
    const auto menu = [](const char* text, Rgb accent) {
        return [text, accent](
                   cairo_t* cr, int image, double w, double h) { paintMenuButton(cr, image, w, h, text, accent); };
    };
    table.push_back({10029, 66, 40, 2, menu("File", rgb(150, 120, 60))});
    table.push_back({10104, 66, 40, 2, menu("Store", rgb(190, 40, 30))});
    table.push_back({10030, 66, 40, 2, menu("Keyboard", rgb(150, 120, 60))});
    table.push_back({10028, 66, 40, 2, menu("Tones", rgb(150, 120, 60))});
    table.push_back({10027, 66, 40, 2, menu("View", rgb(150, 120, 60))});
    table.push_back({10032, 87, 1488, 16,
        [](cairo_t* cr, int image, double w, double h) { paintExpression(cr, image, 16, w, h); }});
    table.push_back({10031, 128, 228, 3, paintRotorSwitch});
    const std::array<std::pair<int, const char*>, 6> switches {
        {{10025, "LOW VIB"}, {10021, "UP VIB"}, {10022, "PERC"}, {10026, "DRIVE"}, {10023, "ROTOR"}, {10024, "VELO"}}};
    for (const auto& [id, name] : switches) {
        const char* text = name;
        table.push_back(
            {id, 54, 270, 3, [text](cairo_t* cr, int image, double w, double h) { paintTab(cr, image, w, h, text); }});
    }
    table.push_back({10018, 26, 1215, 9, drawbar(kBlackTip)});
    table.push_back({10020, 26, 1215, 9, drawbar(kBrownTip)});
    table.push_back({10019, 26, 1215, 9, drawbar(kWhiteTip)});
    table.push_back({10017, 22, 242, 11, paintDisplay});
    table.push_back({10102, 35, 1280, 16,
        [](cairo_t* cr, int image, double w, double h) { paintExpression(cr, image, 16, w, h); }});
    table.push_back({10098, 35, 369, 9, paintHarmonicKnob});
    table.push_back(
        {10100, 35, 2112, 64, [](cairo_t* cr, int image, double w, double h) { paintKnob(cr, image, 64, w, h); }});
    addKeyGroup(table, 10058, 10068, 0, 170, true);
    addKeyGroup(table, 10070, 10080, 10082, 170, false);
    addKeyGroup(table, 10033, 10043, 0, 166, true);
    addKeyGroup(table, 10045, 10055, 10057, 166, false);
    for (int i = 0; i < 13; ++i) {
        const bool sharp = kPedalSharp[i];
        table.push_back({10083 + i, kPedalWidths[i], 186, 2,
            [sharp](cairo_t* cr, int image, double w, double h) { paintPedal(cr, image, w, h, sharp); }});
    }
    return table;
}
