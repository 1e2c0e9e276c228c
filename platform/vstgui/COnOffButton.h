// An on/off button: a left click flips its value and tells the listener.
// Without a bitmap it draws nothing, an invisible area that reacts.
#pragma once

#include "CView.h"

class COnOffButton : public CControl {
public:
    COnOffButton(const CRect& size, CControlListener* listener, int tag, CBitmap* background = nullptr);
    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
};
