/*
 * Creates the portless driver and returns it as an INoMidi.
 */
#include "TNoMidi.h"

#include "src/base/Factory.h"

INoMidi* NewNoMidi(IMidiDispatch* document)
{
    return FromBaseCast<INoMidi>(NewObject<TNoMidi>(document));
}
