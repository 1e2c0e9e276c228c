/*
 * Counts the nested destructor bodies running on this thread.
 */
#include "DestructorBracket.h"

void EnterDestructor()
{
    // While DestructionDepth is above 0, RaiseError leaves the pending message as it is.
    ++DestructionDepth;
}

void LeaveDestructor()
{
    --DestructionDepth;
}
