/*
 * Shows a program as bank-and-key text through programText, for example "2 D#" for 15.
 */
#include "Q9BankNumEdit.h"

#include "ProgramNumberText.h"

void Q9BankNumEdit::setProgramNumber(int program)
{
    setText(textOf(program).c_str());
}

std::string Q9BankNumEdit::textOf(int program) const
{
    return programText(program);
}
