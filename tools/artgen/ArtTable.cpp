/*
 * Builds the list that pairs each editor bitmap resource with the painter that draws its images.
 * Every entry is an ArtPiece: a BitmapResource from EditorArt plus a callable taking the cairo
 * context, the image index and the image size. Where a painter needs more than that (a drawbar tip
 * colour, a switch or menu text, a preset or sharp flag, an image count), a lambda captures the
 * extra value and forwards it. The three full pictures come first, then the controls, then the
 * four key groups through addKeyGroup, and last the thirteen pedals.
 */
#include "ArtTable.h"

#include "Painters.h"

#include <array>

namespace {

// Tip colours for the drawbar factory below: high drawbars get the black tip, sub drawbars the
// brown and main drawbars the white, on both pages.
const Rgb kBrownTip = {0.42, 0.22, 0.10};
const Rgb kWhiteTip = {0.93, 0.91, 0.86};
const Rgb kBlackTip = {0.08, 0.08, 0.08};

// One flag per pedal, true at 1, 3, 6, 8 and 10, the black-key places of an octave starting on C;
// paintPedal draws a flagged pedal shorter and darker.
constexpr std::array<bool, 13> kPedalSharp {
    false, true, false, true, false, false, true, false, true, false, true, false, false};

// Each white resource and the one black resource get the group's preset flag. The optional top key
// is always painted as an ordinary white key, even in a preset group.
void addKeyGroup(std::vector<ArtPiece>& table, const EditorArt::KeyGroup& group, bool preset)
{
    for (const BitmapResource& white : group.whites) {
        table.push_back(
            {white, [preset](cairo_t* cr, int image, double w, double h) { paintWhiteKey(cr, image, w, h, preset); }});
    }
    table.push_back({group.black,
        [preset](cairo_t* cr, int image, double w, double h) { paintBlackKey(cr, image, w, h, preset); }});
    // An id of zero marks a group without a top key, so nothing is added for it.
    if (group.top.id)
        table.push_back(
            {group.top, [](cairo_t* cr, int image, double w, double h) { paintWhiteKey(cr, image, w, h, false); }});
}

}  // namespace

std::vector<ArtPiece> artTable()
{
    using namespace EditorArt;
    std::vector<ArtPiece> table;
    // The full pictures have a single image, so the image index is ignored.
    table.push_back({kKeyboardBackground, [](cairo_t* cr, int, double w, double h) { paintKeyboardPage(cr, w, h); }});
    table.push_back({kControlBackground, [](cairo_t* cr, int, double w, double h) { paintControlPage(cr, w, h); }});
    table.push_back({kAbout, [](cairo_t* cr, int, double w, double h) { paintAbout(cr, w, h); }});
    for (const BitmapResource& tab : kKeyboardSwitches)
        table.push_back({tab, [](cairo_t* cr, int image, double w, double h) { paintTab(cr, image, w, h, ""); }});
    table.push_back({kKeyboardRotorSwitch, paintRotorSwitch});
    const auto drawbar = [](Rgb tip) {
        return [tip](cairo_t* cr, int image, double w, double h) { paintDrawbar(cr, image, w, h, tip); };
    };
    table.push_back({kKeyboardHighDrawbar, drawbar(kBlackTip)});
    table.push_back({kKeyboardSubDrawbar, drawbar(kBrownTip)});
    table.push_back({kKeyboardMainDrawbar, drawbar(kWhiteTip)});
    table.push_back(
        {kBankKnob, [](cairo_t* cr, int image, double w, double h) { paintBankKnob(cr, image, w, h, false); }});
    table.push_back(
        {kStoreBankKnob, [](cairo_t* cr, int image, double w, double h) { paintBankKnob(cr, image, w, h, true); }});
    table.push_back({kModeKnob, paintModeKnob});
    // Capturing the const char* is enough because every caller passes a string literal, which
    // lives for the whole program.
    const auto menu = [](const char* text, Rgb accent) {
        return [text, accent](
                   cairo_t* cr, int image, double w, double h) { paintMenuButton(cr, image, w, h, text, accent); };
    };
    // Only Store gets a red accent; the accent shows when image 1 is painted, while the menu is
    // open.
    table.push_back({kFileMenu, menu("File", rgb(150, 120, 60))});
    table.push_back({kStoreMenu, menu("Store", rgb(190, 40, 30))});
    table.push_back({kKeyboardMenu, menu("Keyboard", rgb(150, 120, 60))});
    table.push_back({kTonesMenu, menu("Tones", rgb(150, 120, 60))});
    table.push_back({kViewMenu, menu("View", rgb(150, 120, 60))});
    table.push_back({kKeyboardExpression,
        [](cairo_t* cr, int image, double w, double h) { paintExpression(cr, image, 16, w, h); }});
    table.push_back({kControlRotorSwitch, paintRotorSwitch});
    const std::array<const char*, 6> switchNames {"LOW VIB", "UP VIB", "PERC", "DRIVE", "ROTOR", "VELO"};
    for (int i = 0; i < 6; ++i) {
        const char* text = switchNames[i];
        table.push_back({kControlSwitches[i],
            [text](cairo_t* cr, int image, double w, double h) { paintTab(cr, image, w, h, text); }});
    }
    table.push_back({kControlHighDrawbar, drawbar(kBlackTip)});
    table.push_back({kControlSubDrawbar, drawbar(kBrownTip)});
    table.push_back({kControlMainDrawbar, drawbar(kWhiteTip)});
    table.push_back({kDisplay, paintDisplay});
    table.push_back(
        {kControlExpression, [](cairo_t* cr, int image, double w, double h) { paintExpression(cr, image, 16, w, h); }});
    table.push_back({kHarmonicKnob, paintHarmonicKnob});
    // With 64 images the pointer stands at image / 63 of its turn.
    table.push_back({kKnob, [](cairo_t* cr, int image, double w, double h) { paintKnob(cr, image, 64, w, h); }});
    // Preset rows are painted with reversed colours, so the same key painters serve both the
    // preset and the playing manuals.
    addKeyGroup(table, kUpperPresetKeys, true);
    addKeyGroup(table, kUpperKeys, false);
    addKeyGroup(table, kLowerPresetKeys, true);
    addKeyGroup(table, kLowerKeys, false);
    for (int i = 0; i < 13; ++i) {
        const bool sharp = kPedalSharp[i];
        table.push_back(
            {kPedals[i], [sharp](cairo_t* cr, int image, double w, double h) { paintPedal(cr, image, w, h, sharp); }});
    }
    return table;
}
