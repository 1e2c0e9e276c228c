// What the program-number field (tag 60) and the bank-and-key field (tag 61)
// share: their value is the program number 0..119; they are drawn red while
// highlighted (store mode); Control or the right button drags through the
// programs (4 pixels each), any other click opens the edit box, and the
// typed text goes to the editor when the box commits.
#pragma once

#include "platform/vstgui/CTextEdit.h"

#include <string>

class Q9Editor;

class Q9NumberEdit : public CTextEdit {
public:
    static constexpr CColor kHighlight {255, 0, 0};

    Q9NumberEdit(const CRect& size, Q9Editor* editor, int tag, CColor background);

    void setHighlight(bool on);
    bool isHighlighted() const { return highlight; }
    // The field's text for a program number.
    virtual std::string textOf(int program) const = 0;

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    void takeFocus() override;
    void looseFocus() override;

protected:
    Q9Editor* editor;
    CColor background;
    bool highlight = false;
};
