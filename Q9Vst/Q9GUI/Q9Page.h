// What both editor pages share: the frame they fill, the editor, their
// controls by tag and their background, which lies under the frame's views
// while the page lasts.
#pragma once

#include "PageControls.h"
#include "Q9Vst/OxV/OxVView.h"
#include "SharedBitmap.h"

class CFrame;
class Q9Editor;
class Q9Fader;

class Q9Page : public OxVView {
public:
    // A control's tag, its left top corner and its entry in the editor's
    // bitmap table.
    struct Placed {
        int tag;
        int x;
        int y;
        int bitmap;
    };

    // Where a page puts its 24 drawbars: the pedal, lower and upper groups
    // from left to right at one height, each strip chosen by footage (16',
    // 5 1/3', 8', 4', 2 2/3', 2', 1 3/5', 1 1/3', 1').
    struct DrawbarLayout {
        int pedalX;
        int lowerX;
        int upperX;
        int pitch;
        int top;
        int dragRange;
        int stripByFootage[9];
    };

    CControl* getControl(int tag) override { return controls.get(tag); }

protected:
    // Without a frame the page stays empty and the editor's opening fails.
    Q9Page(CFrame* frame, Q9Editor* editor, int backgroundId);
    ~Q9Page() override;

    // The drawbar of tag (0 to 23), or null when it cannot be made.
    Q9Fader* makeDrawbar(const DrawbarLayout& layout, int tag) const;

    PageControls controls;
    CFrame* frame;
    Q9Editor* editor;
    SharedBitmap background;
};
