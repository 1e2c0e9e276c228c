#include "MidiBackendChoice.h"
#include "TMultiMediaMidi.h"
#include "src/base/Factory.h"
#include "src/midi/TNoMidi.h"

#include <new>

IMidiInOut* CreateMidiDriver(IMidiDispatch* document)
{
    // The driver on ports stands also without any device; the silent one is
    // there for when even that cannot be allocated.
    if (auto* driver = new (std::nothrow) TMultiMediaMidi(document, ChooseMidiBackend()))
        return driver;
    return NewNoMidi(document);
}
