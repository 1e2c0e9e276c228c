// The about screen (tag 69): the about picture centred over the page with
// the version 1.1.1, shown as the frame's modal view (value 1) until a
// click hides it (value 0).
#pragma once

#include "platform/vstgui/CView.h"

class Q9AboutScreen : public CControl {
public:
    Q9AboutScreen(const CRect& size, CControlListener* listener, int tag, CBitmap* picture);
    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    // Where the picture lies in the frame.
    CRect pictureRect() const;
    static CRect versionRect(const CRect& picture);
};
