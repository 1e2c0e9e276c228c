// A text field that opens the frame's one-line edit box on a click. The box
// commits with Return or a click outside it: the field keeps the typed text
// and tells its listener; Escape closes it and keeps the old text.
#pragma once

#include "CParamDisplay.h"

#include <string>

class CTextEdit : public CParamDisplay {
public:
    CTextEdit(const CRect& size, CControlListener* listener, int tag, const char* text = "",
        CBitmap* background = nullptr, int style = 0);

    // At most the field's length (255 unless set) of characters are kept,
    // typed or set.
    void setText(const char* text);
    const char* getText() const { return text.c_str(); }
    void setMaxLength(std::size_t length);
    std::size_t getMaxLength() const { return maxLength; }

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    // Opens the edit box with the field's text.
    virtual void takeFocus();
    // The box committed: the typed text becomes the field's, the box closes
    // and the listener hears of it.
    virtual void looseFocus();

protected:
    std::string text;
    std::size_t maxLength = 255;
};
