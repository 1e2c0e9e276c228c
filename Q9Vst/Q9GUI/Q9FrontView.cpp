#include "Q9FrontView.h"

#include "CFrame.h"
#include "Q9Button.h"
#include "Q9Edit.h"
#include "Q9Editor.h"
#include "Q9Fader.h"
#include "Q9Knob.h"
#include "Q9ParameterTable.h"

#include <new>

namespace {

constexpr int kDrawbarRange = -50;
constexpr int kExpressionTag = 25;
constexpr int kBankTag = 55;
constexpr int kVibratoModeTag = 56;
constexpr int kLastSwitchTag = 31;
constexpr CColor kUpperSplitColour {127, 127, 127};
constexpr CColor kPedalSplitColour {249, 134, 15};

// Bitmap table entries of the drawbar strips by footage (16', 5 1/3', 8',
// 4', 2 2/3', 2', 1 3/5', 1 1/3', 1').
constexpr int kStripByFootage[] = {8, 8, 9, 9, 7, 9, 7, 7, 9};

struct Placed {
    int tag;
    int x;
    int y;
    int bitmap;
};

constexpr Placed kSwitches[] = {{24, 58, 349, 6}, {26, 56, 102, 0}, {27, 84, 102, 1}, {28, 628, 102, 2},
    {29, 656, 102, 3}, {30, 684, 102, 4}, {31, 712, 102, 5}};

}  // namespace

Q9FrontView::Q9FrontView(CFrame* frame, Q9Editor* editor) : controls(frame), frame(frame), editor(editor)
{
    if (!frame) {
        Q9::startupFailed = true;
        return;
    }
    Q9Edit& q9 = editor->plugin();
    right = frame->getViewSize().width();
    bottom = frame->getViewSize().height();
    frame->setBackground(background.take());
    // Pedal, lower and upper drawbars from left to right.
    for (int tag = 0; tag < 24; ++tag) {
        const int footage = tag < 6 ? tag : tag < 15 ? tag - 6 : tag - 15;
        const int x = tag < 6 ? 169 + 17 * tag : tag < 15 ? 291 + 17 * (tag - 6) : 464 + 17 * (tag - 15);
        CBitmap* strip = editor->getBitmap(kStripByFootage[footage]);
        auto* drawbar = new (std::nothrow) Q9Fader(placedRect(x, 75, strip, 9), editor, tag, 9, strip);
        if (drawbar)
            drawbar->setDragRange(kDrawbarRange);
        controls.add(drawbar, q9.getParameter(tag), q9OutController(tag));
    }
    for (const Placed& s : kSwitches) {
        CBitmap* bitmap = editor->getBitmap(s.bitmap);
        controls.add(new (std::nothrow) Q9Button(placedRect(s.x, s.y, bitmap, 3), editor, s.tag, bitmap),
            q9.getParameter(s.tag), q9OutController(s.tag));
    }
    CBitmap* pedal = editor->getBitmap(18);
    controls.add(new (std::nothrow) Q9Fader(placedRect(591, 364, pedal, 16), editor, kExpressionTag, 16, pedal),
        q9.getParameter(kExpressionTag), q9OutController(kExpressionTag));
    // The plug-in answers the bank number 0 to 9 for the bank parameter.
    CBitmap* bank = editor->getBitmap(10);
    controls.add(new (std::nothrow) Q9Knob(placedRect(23, 171, bank, 10), editor, kBankTag, 10, bank),
        q9.getParameter(kBankTag) / 9.0f, 0);
    CBitmap* mode = editor->getBitmap(12);
    controls.add(new (std::nothrow) Q9Knob(placedRect(113, 102, mode, 6), editor, kVibratoModeTag, 6, mode),
        q9.getParameter(kVibratoModeTag), 0);
    buildKeyboards();
}

// In this order, so that each keyboard lies over the controls and the ones
// built before it.
void Q9FrontView::buildKeyboards()
{
    struct Keyboard {
        int id;
        int top;
        const Q9Manual::Positions& positions;
        int octaveWidth;
        int octaves;
        int firstNote;
        int firstBitmap;
        bool transparentWhites;
    };
    const Keyboard keyboards[] = {
        {Q9Manual::kUpperRow, 152, Q9Manual::kPresetRows, 109, 1, 0, 33, true},
        {0, 152, Q9Manual::kManuals, 109, 5, 36, 45, true},
        {Q9Manual::kLowerRow, 252, Q9Manual::kPresetRows, 109, 1, 0, 58, true},
        {1, 252, Q9Manual::kManuals, 109, 5, 36, 70, true},
        {2, 364, Q9Manual::kPedals, 198, 2, 36, 83, false},
    };
    Q9Edit& q9 = editor->plugin();
    for (const Keyboard& k : keyboards) {
        auto manual = std::unique_ptr<Q9Manual>(new (std::nothrow) Q9Manual(k.id));
        if (!manual)
            continue;
        manual->build(
            k.top, k.positions, k.octaveWidth, k.octaves, k.firstNote, editor, k.firstBitmap, k.transparentWhites);
        if (k.id == Q9Manual::kUpperRow)
            manual->setKeyByIndex(q9.currentPreset.load(std::memory_order_relaxed), true);
        else if (k.id == Q9Manual::kLowerRow)
            manual->setKeyByIndex(q9.markedPresetKey.load(std::memory_order_relaxed), true);
        else if (k.id == 0) {
            // A remembered 0 is no split: it lies outside the manual.
            manual->markKey(q9.markedSplitKeys[0], true, kUpperSplitColour);
            manual->markKey(q9.markedSplitKeys[1], true, kPedalSplitColour);
        }
        manuals[k.id] = std::move(manual);
    }
}

Q9FrontView::~Q9FrontView()
{
    if (!frame)
        return;
    controls.removeAll();
    for (auto& manual : manuals)
        manual.reset();
    frame->setBackground(nullptr);
}

void Q9FrontView::update(int tag, float value)
{
    CControl* control = getControl(tag);
    if (!control || tag > kVibratoModeTag)
        return;
    if (tag == kBankTag)
        control->setValue(value / 9.0f);
    else if (tag <= kLastSwitchTag || tag == kVibratoModeTag)
        control->setValue(value);
}

OxVManual* Q9FrontView::getManual(int index)
{
    return index >= 0 && index < static_cast<int>(manuals.size()) ? manuals[index].get() : nullptr;
}

CControl* Q9FrontView::getControl(int tag)
{
    return controls.get(tag);
}
