// A control that shows a text in a box: background (bitmap, or a colour
// unless transparent), a one-pixel frame, and the text in the kit's font,
// left-aligned or centred. Texts are Windows-1252.
#pragma once

#include "CView.h"

enum CHoriTxtAlign : int { kLeftText = 0, kCenterText = 1 };

class CParamDisplay : public CControl {
public:
    // Draws no text.
    static constexpr int kNoTextStyle = 0x1000;

    CParamDisplay(const CRect& size, CControlListener* listener, int tag, CBitmap* background = nullptr, int style = 0);

    void setFont(CFontId id) { font = id; }
    void setFontColor(CColor colour) { fontColour = colour; }
    void setBackColor(CColor colour) { backColour = colour; }
    void setFrameColor(CColor colour) { frameColour = colour; }
    void setHoriAlign(CHoriTxtAlign align) { alignment = align; }

protected:
    // The box with text in it; the control is then not dirty.
    void drawText(CDrawContext* context, const char* text);

    CFontId font = kNormalFont;
    CColor fontColour {255, 255, 255};
    CColor backColour {0, 0, 0};
    CColor frameColour {0, 0, 0};
    CHoriTxtAlign alignment = kCenterText;
    int style;
};
