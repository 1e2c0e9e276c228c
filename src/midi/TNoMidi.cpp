#include "TNoMidi.h"

#include "Factory.h"

INoMidi* NewNoMidi(IMidiDispatch* document)
{
    return FromBaseCast<INoMidi>(NewObject<TNoMidi>(document));
}
