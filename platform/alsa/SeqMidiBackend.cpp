#include "SeqMidiBackend.h"

namespace midiport {

std::unique_ptr<Backend> MakeSeqMidiBackend()
{
    return nullptr;
}

}  // namespace midiport
