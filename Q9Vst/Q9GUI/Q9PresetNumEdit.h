// The program-number field (tag 60): "%3d" of the program number + 1.
#pragma once

#include "Q9NumberEdit.h"

class Q9PresetNumEdit : public Q9NumberEdit {
public:
    using Q9NumberEdit::Q9NumberEdit;
    // The value and the edit text.
    void setProgramNumber(float program);
    std::string textOf(int program) const override;
};
