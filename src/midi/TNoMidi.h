#pragma once

#include "TMidiInOut.h"

// The driver without ports: it keeps every setting of the base, so dispatch,
// sessions and the stored values behave as with real ports, and it sends and
// receives nothing.
class INoMidi : public virtual IMidiInOut { };

class TNoMidi : public TMidiInOut, public virtual INoMidi {
public:
    explicit TNoMidi(IMidiDispatch* document) : TMidiInOut(document) { }

    int GetKind() override { return 0; }
    void Send(int, std::uint32_t) override { }
    int IsAvailable() override { return 1; }
    void AppendSysEx(const std::uint8_t*, int) override { }
    void EndSysEx() override { }
    int GetSysExLength() override { return 0; }
    int ReadSysEx(std::uint8_t*) override { return 0; }
    void Start() override { }
    void CloseAll() override { }
};

// Null after the out-of-memory report.
INoMidi* NewNoMidi(IMidiDispatch* document);
