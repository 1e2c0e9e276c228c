// The bank-and-key field (tag 61): bank digit(s) and the key of the preset,
// '1 C ' for program 0.
#pragma once

#include "Q9NumberEdit.h"

class Q9BankNumEdit : public Q9NumberEdit {
public:
    using Q9NumberEdit::Q9NumberEdit;
    // The edit text only; the value is set apart.
    void setProgramNumber(int program);
    std::string textOf(int program) const override;
};
