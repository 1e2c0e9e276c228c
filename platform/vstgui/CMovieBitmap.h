// A display of one bitmap of stacked images: it shows image
// int(value x (images - 1) + 0.5), a value above 1 counting as 1 and one of
// 0 or below showing image 0. It takes no mouse input.
#pragma once

#include "CView.h"

class CMovieBitmap : public CControl {
public:
    CMovieBitmap(const CRect& size, CControlListener* listener, int tag, int images, CBitmap* background);
    void draw(CDrawContext* context) override;
    int shownImage() const;

private:
    int images;
};
