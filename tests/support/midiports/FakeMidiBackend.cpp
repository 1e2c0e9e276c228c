/*
 * Stands in for the MIDI port backend. Opens and closes are recorded and can be refused for chosen
 * indexes. Bytes a test plays into an open input are cut into packets queued for Read, and an
 * eventfd tells a polling reader that packets wait. Writes to open outputs are recorded for the
 * test to wait on, as DispatchRecorder does for dispatched messages. One mutex per object guards
 * its state, so the reading thread and the test thread can call at the same time.
 */
#include "FakeMidiBackend.h"

#include <cstring>
#include <unistd.h>

#include <sys/eventfd.h>

namespace {
// Bounds WaitWrites and WaitCalls, so a message that never comes fails the wait instead of hanging
// the test.
constexpr auto kPatience = std::chrono::seconds(20);
}

// The eventfd is non-blocking, so Read's drain of it never stalls on an empty counter.
FakeMidiBackend::FakeMidiBackend(std::vector<std::string> inputs, std::vector<std::string> outputs)
    : inputs_(std::move(inputs)), outputs_(std::move(outputs)), wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
}

FakeMidiBackend::~FakeMidiBackend()
{
    close(wake_);
}

int FakeMidiBackend::OpenInput(int index)
{
    std::lock_guard<std::mutex> hold(lock_);
    // The attempt is recorded before any refusal, so Opens lists refused opens as well.
    opens_.push_back("in " + std::to_string(index));
    // A refused input stays closed, and Play then drops bytes meant for it.
    if (refuseOpenIn.count(index))
        return 1;
    openIn_.insert(index);
    return 0;
}

int FakeMidiBackend::OpenOutput(int index)
{
    std::lock_guard<std::mutex> hold(lock_);
    opens_.push_back("out " + std::to_string(index));
    if (refuseOpenOut.count(index))
        return 1;
    openOut_.insert(index);
    return 0;
}

int FakeMidiBackend::CloseInput(int index)
{
    std::lock_guard<std::mutex> hold(lock_);
    // A refused close answers 5 and leaves the port open.
    if (refuseCloseIn.count(index))
        return 5;
    openIn_.erase(index);
    return 0;
}

int FakeMidiBackend::CloseOutput(int index)
{
    std::lock_guard<std::mutex> hold(lock_);
    if (refuseCloseOut.count(index))
        return 5;
    openOut_.erase(index);
    return 0;
}

std::vector<std::string> FakeMidiBackend::Opens()
{
    std::lock_guard<std::mutex> hold(lock_);
    return opens_;
}

bool FakeMidiBackend::Read(midiport::Packet& packet)
{
    std::lock_guard<std::mutex> hold(lock_);
    std::uint64_t drained;
    // With no packet left, the eventfd counter is drained so a poll stops reporting data. Play
    // queues and signals under the same lock, so no packet can be waiting when the counter is
    // reset.
    if (packets_.empty()) {
        [[maybe_unused]] ssize_t got = read(wake_, &drained, sizeof drained);
        return false;
    }
    packet = packets_.front();
    packets_.pop_front();
    return true;
}

bool FakeMidiBackend::Write(int lane, int output, const std::uint8_t* bytes, int count)
{
    std::lock_guard<std::mutex> hold(lock_);
    // Writes to an output that is not open fail and leave no record.
    if (!openOut_.count(output))
        return false;
    writes_.push_back({lane, output, std::vector<std::uint8_t>(bytes, bytes + count)});
    changed_.notify_all();
    return true;
}

void FakeMidiBackend::Play(int input, std::vector<std::uint8_t> bytes)
{
    std::lock_guard<std::mutex> hold(lock_);
    if (!openIn_.count(input))
        return;
    // Packets hold at most kCapacity bytes, so 2 * kCapacity + 1 bytes become three packets of
    // kCapacity, kCapacity and 1. Empty bytes queue nothing but still signal, and Read then just
    // drains.
    for (std::size_t at = 0; at < bytes.size(); at += midiport::Packet::kCapacity) {
        midiport::Packet packet;
        packet.input = input;
        packet.size = int(std::min<std::size_t>(bytes.size() - at, midiport::Packet::kCapacity));
        std::memcpy(packet.bytes, bytes.data() + at, std::size_t(packet.size));
        packets_.push_back(packet);
    }
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t put = write(wake_, &one, sizeof one);
}

std::vector<FakeMidiBackend::Written> FakeMidiBackend::Writes()
{
    std::lock_guard<std::mutex> hold(lock_);
    return writes_;
}

bool FakeMidiBackend::WaitWrites(std::size_t count)
{
    std::unique_lock<std::mutex> hold(lock_);
    // The count includes every write since the last ClearWrites. The wait answers false if fewer
    // writes arrive within kPatience.
    return changed_.wait_for(hold, kPatience, [&] { return writes_.size() >= count; });
}

void FakeMidiBackend::ClearWrites()
{
    std::lock_guard<std::mutex> hold(lock_);
    writes_.clear();
}

void DispatchRecorder::DispatchMidi(int type, int channel, int data1, int data2)
{
    std::lock_guard<std::mutex> hold(lock_);
    calls_.push_back({type, channel, data1, data2});
    changed_.notify_all();
}

std::vector<DispatchRecorder::Call> DispatchRecorder::Calls()
{
    std::lock_guard<std::mutex> hold(lock_);
    return calls_;
}

bool DispatchRecorder::WaitCalls(std::size_t count)
{
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, kPatience, [&] { return calls_.size() >= count; });
}
