/*
 * Holds the texts of the load and save failure messages, and shows the two refusals that have
 * wording of their own.
 */
#include "Q9ProgramFiles.h"

#include "src/base/MessageBox.h"

TMessage LoadProgramMessage("Could not load Q9 Program File !");
TMessage SaveProgramMessage("Could not save Q9 Program File !");
TMessage LoadAllMessage("Could not load Q9 All File !");
TMessage SaveAllMessage("Could not save Q9 All File !");
TMessage LoadDefaultMessage("Could not load Q9 default file !");
TMessage LoadLocatedMessage("Could not load Q9 Default File !");

namespace {
TMessage NotProgramMessage("Cannot import this program file!");
TMessage NewerVersionMessage("Newer file version, please get a update of the Q9!");
}  // namespace

// Any verdict other than notOurs and newerVersion (ok, badTag, damaged) shows nothing here, so the
// caller's general message is the only one shown.
void showRefusal(ProgramStreamVerdict verdict)
{
    if (verdict == ProgramStreamVerdict::notOurs)
        ShowMessage(NotProgramMessage, 0);
    if (verdict == ProgramStreamVerdict::newerVersion)
        ShowMessage(NewerVersionMessage, 0);
}
