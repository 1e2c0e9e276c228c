#pragma once

#include "IMidiInOut.h"

#include <atomic>
#include <cstdint>

class IMidiDispatch;

// What every MIDI driver shares: the manual channels, the input and output
// filters in one word, MIDI Through, the input channel mask, and a ring of
// received system-exclusive messages. The GUI thread sets, the MIDI thread
// reads; each field is one atomic word, so a change takes effect with the
// next message and no lock is held.
class TMidiInOut : public TBase, public virtual IMidiInOut {
public:
    static constexpr int kRingBytes = 200000;
    static constexpr int kRingMessages = 200;
    static constexpr int kLargestCall = 80000;

    explicit TMidiInOut(IMidiDispatch* document);
    // Writes those of the three base values that changed since they were
    // read or saved, whatever the driver's own SaveSettings does: another
    // instance may have written the others meanwhile.
    ~TMidiInOut() noexcept(false) override;

    void Resume() override { }
    void Suspend() override { }
    void ShowSettingsDialog() override { }
    void SaveSettings() override;
    int GetInputFilter(int type) override;
    int GetOutputFilter(int type) override;
    int SetInputFilter(int type, int on) override;
    int SetOutputFilter(int type, int on) override;
    int GetInputChannel(int channel) override;
    void SetInputChannel(int channel, int on) override;
    std::uint16_t GetInputChannelMask() override;
    void SetInputChannelMask(std::uint16_t mask) override;
    void SetUpperChannel(int channel) override;
    void SetLowerChannel(int channel) override;
    void SetPedalChannel(int channel) override;
    int GetUpperChannel() override;
    int GetLowerChannel() override;
    int GetPedalChannel() override;
    std::uint32_t GetFilterWord() override;
    void SetFilterWord(std::uint32_t word) override;
    int FilterInput(int type, int channel, int data1, int data2) override;
    void SetThrough(int on) override;
    int GetThrough() override;
    std::uint16_t GetCurrentChannel() override;
    void SetCurrentChannel(std::uint16_t channel) override;
    void AppendSysEx(const std::uint8_t* bytes, int count) override;
    void EndSysEx() override;
    int GetSysExLength() override;
    int ReadSysEx(std::uint8_t* destination) override;

    virtual void Start() = 0;
    virtual void CloseAll() = 0;
    // Opens the ports again, the stored ones as at start, on a system whose
    // server went away and answers again; nothing for ports that stand, or
    // while no server answers, or for a driver without ports on a server.
    virtual void Reopen() { }

    // A type's bit in the filter word (0 for notes and unknown codes).
    static std::uint32_t InputBit(int type);
    static std::uint32_t OutputBit(int type);

protected:
    IMidiDispatch* Document() const { return document_; }

private:
    // Writes the three base values; with changedOnly, those that differ
    // from the ones last read or written.
    void BaseSaveSettings(bool changedOnly = false);
    void SetBit(std::uint32_t bit, int on);
    void FindCurrentChannel();
    int PendingLength() const;
    int UnreadBytes() const;

    std::atomic<int> through_;
    std::atomic<std::uint16_t> channelMask_;
    IMidiDispatch* document_;
    // The three values as the settings held them when last read or written.
    int storedThrough_ = 0;
    std::uint16_t storedMask_ = 0;
    std::uint32_t storedFilter_ = 0;
    std::atomic<std::uint32_t> filter_;
    std::uint8_t ring_[kRingBytes];
    std::uint8_t terminator_ = 0xF7;
    std::atomic<std::uint16_t> currentChannel_ {1};
    std::atomic<int> upper_ {0};
    std::atomic<int> lower_ {1};
    std::atomic<int> pedal_ {2};
    int readPosition_ = 0;
    int writePosition_ = 0;
    std::atomic<int> pending_ {0};
    int starts_[kRingMessages] = {};
    int ends_[kRingMessages] = {};
    std::atomic<int> readEntry_ {0};
    int writeEntry_ = 0;
    int inMessage_ = 0;
    int messageStart_ = 0;
};
