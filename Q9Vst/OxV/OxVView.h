// An editor page as the instrument knows it: it shows values by tag and
// hands out its controls and keyboards.
#pragma once

#include "platform/vst2/VstRecords.h"

class CControl;
class OxVManual;

class OxVView {
public:
    virtual ~OxVView() = default;
    // Shows a parameter or display value; the page draws at the next idle.
    virtual void update(int tag, float value) = 0;
    // The page's control of that tag, or null.
    virtual CControl* getControl(int tag) = 0;
    // A keyboard of the page, or null.
    virtual OxVManual* getManual(int index) { return nullptr; }

    // The page's rectangle as the host's editor rectangle.
    ERect editorRect() const
    {
        return {static_cast<VstInt16>(top), static_cast<VstInt16>(left), static_cast<VstInt16>(bottom),
            static_cast<VstInt16>(right)};
    }

protected:
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
