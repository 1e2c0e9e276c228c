/*
 * Sets up what each page shares. The constructor takes the frame's size and puts the shared
 * background under its views. The destructor takes every control off and clears the background.
 * makeDrawbar makes one drawbar, with its place and strip chosen from its tag.
 */
#include "Q9Page.h"

#include "EditorBitmaps.h"
#include "Q9Editor.h"
#include "Q9Fader.h"
#include "Q9Vst/Q9Bootstrap/Q9ParameterTable.h"
#include "Q9Vst/Q9Bootstrap/StartupFailure.h"
#include "platform/vstgui/CFrame.h"

#include <new>

Q9Page::Q9Page(CFrame* frame, Q9Editor* editor, int backgroundId)
    : controls(frame), frame(frame), editor(editor), background(backgroundId)
{
    if (!frame) {
        q9StartupFailed = true;
        return;
    }
    right = frame->getViewSize().width();
    bottom = frame->getViewSize().height();
    frame->setBackground(background.take());
}

Q9Page::~Q9Page()
{
    if (!frame)
        return;
    controls.removeAll();
    frame->setBackground(nullptr);
}

Q9Fader* Q9Page::makeDrawbar(const DrawbarLayout& layout, int tag) const
{
    using q9param::kLowerDrawbars, q9param::kUpperDrawbars;
    // Tags run pedal first, then lower, then upper; footage is the tag's place within its group,
    // so tag kLowerDrawbars + 2 is footage 2 at lowerX + 2 pitches.
    const int footage = tag < kLowerDrawbars ? tag : tag < kUpperDrawbars ? tag - kLowerDrawbars : tag - kUpperDrawbars;
    const int x = tag < kLowerDrawbars ? layout.pedalX + layout.pitch * tag
        : tag < kUpperDrawbars         ? layout.lowerX + layout.pitch * (tag - kLowerDrawbars)
                                       : layout.upperX + layout.pitch * (tag - kUpperDrawbars);
    // The footage picks the strip bitmap, and the bitmap table gives that strip's image count.
    const int bitmap = layout.stripByFootage[footage];
    const int images = EditorBitmap::imagesOf(bitmap);
    CBitmap* strip = editor->getBitmap(bitmap);
    // The image count sizes the rectangle and sets the fader's frames; a failed allocation returns
    // null without a drag range.
    auto* drawbar = new (std::nothrow) Q9Fader(placedRect(x, layout.top, strip, images), editor, tag, images, strip);
    if (drawbar)
        drawbar->setDragRange(layout.dragRange);
    return drawbar;
}
