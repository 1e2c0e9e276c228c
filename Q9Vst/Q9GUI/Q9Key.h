// A key of an on-screen keyboard: two images stacked (dark above, lit
// below), tagged with its note (the key index on the preset rows). A manual
// or pedal key plays its note while the left button holds it; a preset key
// ("forward" key) hands the click to its keyboard, which lights one key.
#pragma once

#include "Q9Vst/OxV/OxVManual.h"
#include "platform/vstgui/CView.h"

class Q9Editor;
class Q9Manual;

class Q9Key : public CControl, public OxVKey {
public:
    Q9Key(const CRect& size, Q9Manual* manual, Q9Editor* editor, int note, CBitmap* bitmap, bool forward);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    void setKeyState(int state) override;
    // A split marker: side 1 points right (the split key), 0 left (the key
    // below it).
    void setMarker(bool shown, int side, CColor colour);
    bool markerShown() const { return marked; }

private:
    void play(CDrawContext* context);

    Q9Manual* manual;
    Q9Editor* editor;
    int manualId;
    bool forward;
    bool marked = false;
    int markerSide = 1;
    CColor markerColour {};
};
