/*
 * Announces an editor to the host only if the base start-up succeeded.
 */
#include "Q9Edit.h"

Q9Edit::Q9Edit(audioMasterCallback audioMaster) : Q9(audioMaster)
{
    if (startupFailed)
        return;
    setFlag(effFlagsHasEditor, true);
}
