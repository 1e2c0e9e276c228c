/*
 * Sets and shows the program-number field's value, with the text made by programNumberText.
 */
#include "Q9PresetNumEdit.h"

#include "ProgramNumberText.h"

void Q9PresetNumEdit::setProgramNumber(float program)
{
    value = program;
    setText(textOf(static_cast<int>(program)).c_str());
}

std::string Q9PresetNumEdit::textOf(int program) const
{
    return programNumberText(program);
}
