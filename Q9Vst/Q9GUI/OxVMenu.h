// A menu button of the editor's strip: two images stacked (normal above,
// open below), no text; the open image shows while its popup runs (the
// value is the chosen entry's index, so it cannot tell).
#pragma once

#include "platform/vstgui/COptionMenu.h"

class OxVMenu : public COptionMenu {
public:
    OxVMenu(const CRect& size, CControlListener* listener, int tag, CBitmap* images, int style);
    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    // The chosen entry, separators counted.
    int getCurrentIndex() const { return getCurrent(); }
    // The images are the editor's; the button only shows them.
    void setImages(CBitmap* images);

private:
    CBitmap* images;
    bool popupOpen = false;
};
