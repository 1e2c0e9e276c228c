#include "TMultiMediaMidi.h"

#include "IMidiDispatch.h"
#include "MessageBox.h"
#include "MidiBytes.h"
#include "MidiOutActivity.h"
#include "MidiSettingsRunner.h"
#include "Registry.h"

#include <poll.h>

namespace {

TMessage OpenStoredFailedMessage("Could not open the MIDI port $1.\nIt is probably in use by another program.");

constexpr int kStoredNames = 64;
constexpr int kThreadLane = 0;

TStr ClientOf(const std::string& name)
{
    return TStr(name.substr(0, name.find(':')).c_str());
}

}  // namespace

// Hands the parsed input on: echo first (unfiltered), then the dispatch for
// short messages or the ring for system-exclusive bytes.
class TMultiMediaMidi::TReceiver : public IParsedMidi {
public:
    explicit TReceiver(TMultiMediaMidi& driver) : driver_(driver) { }

    void ShortMessage(const std::uint8_t* bytes, int count) override
    {
        driver_.Echo(bytes, count);
        if (IMidiDispatch* document = driver_.Document())
            document->DispatchMidi(
                (bytes[0] >> 4) & 7, bytes[0] & 0x0F, count > 1 ? bytes[1] : 0, count > 2 ? bytes[2] : 0);
    }
    void SysExChunk(const std::uint8_t* bytes, int count) override
    {
        driver_.Echo(bytes, count);
        driver_.AppendSysEx(bytes, count);
    }

private:
    TMultiMediaMidi& driver_;
};

TMultiMediaMidi::TMultiMediaMidi(IMidiDispatch* document, std::unique_ptr<midiport::Backend> backend)
    : TMidiInOut(document), backend_(std::move(backend))
{
    if (backend_)
        parsers_.resize(backend_->Inputs().size());
    Start();
}

TMultiMediaMidi::~TMultiMediaMidi() noexcept(false)
{
    CloseAll();
    SaveSettings();
}

void TMultiMediaMidi::Start()
{
    if (closed_.load())
        return;
    thread_.Start();
    OpenStoredPorts("Midi", true);
    OpenStoredPorts("MidiOut", false);
    thread_.SetPriority(TThread::kTimeCritical);
}

void TMultiMediaMidi::OpenStoredPorts(const char* prefix, bool inputs)
{
    for (int n = 1;; ++n) {
        TStr name = ReadRegistryString(TStr::Format("%s%d", prefix, n), "");
        if (name.IsEmpty())
            return;
        // A name stored twice, or shared by two devices, opens one device
        // once: a second open would deliver every note twice.
        int id = inputs ? GetInDeviceId(name) : GetOutDeviceId(name);
        if (id < 0)
            continue;
        int answer = inputs ? OpenInDevice(id) : OpenOutDevice(id);
        if (answer == 1) {
            OpenStoredFailedMessage.SetArg(1, name);
            ShowMessage(OpenStoredFailedMessage, 0);
        }
    }
}

void TMultiMediaMidi::CloseAll()
{
    if (closed_.exchange(1))
        return;
    // The thread ends first, so no echo reaches a port being closed.
    thread_.StopAndWait(kStopWaitMs);
    const TOpenPorts& open = open_.Current();
    if (backend_) {
        for (int i = 0; i < open.inputCount; ++i)
            backend_->CloseInput(open.inputs[i]);
        for (int i = 0; i < open.outputCount; ++i)
            backend_->CloseOutput(open.outputs[i]);
    }
}

void TMultiMediaMidi::SaveSettings()
{
    const TOpenPorts& open = open_.Current();
    for (int n = 1; n <= kStoredNames; ++n) {
        DeleteRegistryValue(TStr::Format("Midi%d", n));
        DeleteRegistryValue(TStr::Format("MidiOut%d", n));
    }
    for (int i = 0; i < open.inputCount; ++i)
        WriteRegistryString(TStr::Format("Midi%d", i + 1), GetInDeviceName(open.inputs[i]));
    for (int i = 0; i < open.outputCount; ++i)
        WriteRegistryString(TStr::Format("MidiOut%d", i + 1), GetOutDeviceName(open.outputs[i]));
}

void TMultiMediaMidi::ShowSettingsDialog()
{
    if (MidiSettingsRunner runner = GetMidiSettingsRunner())
        runner(*this);
}

int TMultiMediaMidi::GetInDeviceCount()
{
    return backend_ ? int(backend_->Inputs().size()) : 0;
}

int TMultiMediaMidi::GetOutDeviceCount()
{
    return backend_ ? int(backend_->Outputs().size()) : 0;
}

TStr TMultiMediaMidi::GetInDeviceName(int index)
{
    return index >= 0 && index < GetInDeviceCount() ? TStr(backend_->Inputs()[index].c_str()) : TStr();
}

TStr TMultiMediaMidi::GetOutDeviceName(int index)
{
    return index >= 0 && index < GetOutDeviceCount() ? TStr(backend_->Outputs()[index].c_str()) : TStr();
}

int TMultiMediaMidi::GetOpenInDeviceCount()
{
    return open_.Current().inputCount;
}

int TMultiMediaMidi::GetOpenOutDeviceCount()
{
    return open_.Current().outputCount;
}

TStr TMultiMediaMidi::GetOpenInDeviceName(int index)
{
    const TOpenPorts& open = open_.Current();
    return index >= 0 && index < open.inputCount ? GetInDeviceName(open.inputs[index]) : TStr();
}

TStr TMultiMediaMidi::GetOpenOutDeviceName(int index)
{
    const TOpenPorts& open = open_.Current();
    return index >= 0 && index < open.outputCount ? GetOutDeviceName(open.outputs[index]) : TStr();
}

int TMultiMediaMidi::GetInDeviceId(TStr name)
{
    for (int i = 0; i < GetInDeviceCount(); ++i)
        if (GetInDeviceName(i) == name)
            return i;
    return -1;
}

int TMultiMediaMidi::GetOutDeviceId(TStr name)
{
    for (int i = 0; i < GetOutDeviceCount(); ++i)
        if (GetOutDeviceName(i) == name)
            return i;
    return -1;
}

void TMultiMediaMidi::PublishWith(TOpenPorts next)
{
    for (int i = 0; i < next.outputCount; ++i) {
        TStr client = ClientOf(backend_->Outputs()[next.outputs[i]]);
        next.echo[i] = true;
        for (int k = 0; k < next.inputCount; ++k)
            if (ClientOf(backend_->Inputs()[next.inputs[k]]) == client)
                next.echo[i] = false;
    }
    open_.Publish(next);
}

int TMultiMediaMidi::OpenInDevice(int id)
{
    if (id < 0 || id >= GetInDeviceCount())
        return -1;
    const TOpenPorts& open = open_.Current();
    if (open.FindInput(id) >= 0)
        return 2;
    if (open.inputCount == TOpenPorts::kMax || closed_.load() || backend_->OpenInput(id) != 0)
        return 1;
    TOpenPorts next = open;
    next.inputs[next.inputCount++] = id;
    PublishWith(next);
    return 0;
}

int TMultiMediaMidi::OpenOutDevice(int id)
{
    if (id < 0 || id >= GetOutDeviceCount())
        return -1;
    const TOpenPorts& open = open_.Current();
    if (open.FindOutput(id) >= 0)
        return 2;
    if (open.outputCount == TOpenPorts::kMax || closed_.load() || backend_->OpenOutput(id) != 0)
        return 1;
    TOpenPorts next = open;
    next.outputs[next.outputCount++] = id;
    PublishWith(next);
    return 0;
}

int TMultiMediaMidi::CloseInDevice(int id)
{
    const TOpenPorts& open = open_.Current();
    int at = open.FindInput(id);
    if (at < 0)
        return -1;
    if (int code = backend_->CloseInput(id))
        return code;
    TOpenPorts next = open;
    for (int i = at; i + 1 < next.inputCount; ++i)
        next.inputs[i] = next.inputs[i + 1];
    --next.inputCount;
    PublishWith(next);
    return 0;
}

int TMultiMediaMidi::CloseOutDevice(int id)
{
    const TOpenPorts& open = open_.Current();
    int at = open.FindOutput(id);
    if (at < 0)
        return -1;
    if (int code = backend_->CloseOutput(id))
        return code;
    TOpenPorts next = open;
    for (int i = at; i + 1 < next.outputCount; ++i)
        next.outputs[i] = next.outputs[i + 1];
    --next.outputCount;
    PublishWith(next);
    return 0;
}

void TMultiMediaMidi::Send(int port, std::uint32_t message)
{
    std::uint8_t bytes[3] = {std::uint8_t(message), std::uint8_t(message >> 8), std::uint8_t(message >> 16)};
    int length = MidiMessageLength(bytes[0]);
    int type = (bytes[0] >> 4) & 7;
    if (length == 0 || GetFilterWord() & OutputBit(type) || closed_.load() || !backend_)
        return;
    // Each writer takes a free lane, so no two threads ever write one lane;
    // with every lane taken the message is dropped rather than waited for.
    int lane = -1;
    for (int i = 0; i < midiport::Backend::kLanes - 1 && lane < 0; ++i)
        if (!lanes_[i].test_and_set(std::memory_order_acquire))
            lane = i;
    if (lane < 0)
        return;
    bool sent = false;
    {
        TOpenPortsCell::Reader open(open_);
        if (port == 0) {
            for (int i = 0; i < open->outputCount; ++i)
                sent |= backend_->Write(lane + 1, open->outputs[i], bytes, length);
        } else if (port > 0 && port <= open->outputCount) {
            sent = backend_->Write(lane + 1, open->outputs[port - 1], bytes, length);
        }
    }
    lanes_[lane].clear(std::memory_order_release);
    if (sent)
        NoteMidiOutActivity();
}

bool TMultiMediaMidi::EchoAllowed()
{
    auto now = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(now - echoRefilled_).count();
    echoRefilled_ = now;
    echoTokens_ += seconds * kEchoesPerSecond;
    if (echoTokens_ > kEchoBurst)
        echoTokens_ = kEchoBurst;
    if (echoTokens_ < 1)
        return false;
    echoTokens_ -= 1;
    return true;
}

void TMultiMediaMidi::Echo(const std::uint8_t* bytes, int count)
{
    if (!GetThrough() || !EchoAllowed())
        return;
    TOpenPortsCell::Reader open(open_);
    for (int i = 0; i < open->outputCount; ++i)
        if (open->echo[i])
            backend_->Write(kThreadLane, open->outputs[i], bytes, count);
}

int TMultiMediaMidi::Receive(TMidiThread& thread)
{
    TReceiver receiver(*this);
    pollfd descriptors[2] = {
        {thread.Messages().Descriptor(), POLLIN, 0}, {backend_ ? backend_->Descriptor() : -1, POLLIN, 0}};
    midiport::Packet packet;
    while (!thread.StopRequested()) {
        if (poll(descriptors, 2, -1) < 0)
            continue;
        thread.Messages().ClearWake();
        while (backend_ && !thread.StopRequested() && backend_->Read(packet))
            if (packet.input >= 0 && packet.input < int(parsers_.size()))
                parsers_[packet.input].Feed(packet.bytes, packet.size, receiver);
    }
    return 0;
}
