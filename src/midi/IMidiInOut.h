#pragma once

#include "src/base/IBase.h"

#include <cstdint>

// The document's one MIDI driver. A short message for Send is packed as
// status | data1 << 8 | data2 << 16. Type codes: 0 note off, 1 note on,
// 2 poly pressure, 3 control change, 4 program change, 5 channel pressure,
// 6 pitch bend, 7 system message.
class IMidiInOut : public virtual IBase {
public:
    virtual int GetKind() = 0;
    virtual void Resume() = 0;
    virtual void Suspend() = 0;
    // port 0 = every open output, k = the k-th open output.
    virtual void Send(int port, std::uint32_t message) = 0;
    virtual int IsAvailable() = 0;
    virtual void ShowSettingsDialog() = 0;
    virtual void SaveSettings() = 0;
    virtual int GetInputFilter(int type) = 0;
    virtual int GetOutputFilter(int type) = 0;
    virtual int SetInputFilter(int type, int on) = 0;
    virtual int SetOutputFilter(int type, int on) = 0;
    virtual int GetInputChannel(int channel) = 0;
    virtual void SetInputChannel(int channel, int on) = 0;
    virtual std::uint16_t GetInputChannelMask() = 0;
    virtual void SetInputChannelMask(std::uint16_t mask) = 0;
    virtual void SetUpperChannel(int channel) = 0;
    virtual void SetLowerChannel(int channel) = 0;
    virtual void SetPedalChannel(int channel) = 0;
    virtual int GetUpperChannel() = 0;
    virtual int GetLowerChannel() = 0;
    virtual int GetPedalChannel() = 0;
    virtual std::uint32_t GetFilterWord() = 0;
    virtual void SetFilterWord(std::uint32_t word) = 0;
    virtual int FilterInput(int type, int channel, int data1, int data2) = 0;
    virtual void SetThrough(int on) = 0;
    virtual int GetThrough() = 0;
    virtual std::uint16_t GetCurrentChannel() = 0;
    virtual void SetCurrentChannel(std::uint16_t channel) = 0;
    virtual void AppendSysEx(const std::uint8_t* bytes, int count) = 0;
    virtual void EndSysEx() = 0;
    virtual int GetSysExLength() = 0;
    virtual int ReadSysEx(std::uint8_t* destination) = 0;
};

class IMidiDispatch;

// The driver on the machine's MIDI ports, or the silent one when that cannot
// be made; null only when neither could be allocated.
IMidiInOut* CreateMidiDriver(IMidiDispatch* document);
