#include "TMultiMediaMidi.h"

#include "MidiSettingsRunner.h"
#include "src/base/MessageBox.h"
#include "src/base/Registry.h"
#include "src/midi/IMidiDispatch.h"
#include "src/midi/MidiBytes.h"
#include "src/midi/MidiOutActivity.h"

#include <algorithm>
#include <cstdio>
#include <poll.h>
#include <thread>

namespace {

TMessage OpenStoredFailedMessage("Could not open the MIDI port $1.\nIt is probably in use by another program.");

constexpr int kStoredNames = 64;
constexpr int kThreadLane = 0;

TOpenPorts::TList& ListOf(TOpenPorts& ports, bool inputs)
{
    return inputs ? ports.inputs : ports.outputs;
}

const TOpenPorts::TList& ListOf(const TOpenPorts& ports, bool inputs)
{
    return inputs ? ports.inputs : ports.outputs;
}

TStr ClientOf(const std::string& name)
{
    return TStr(name.substr(0, name.find(':')).c_str());
}

bool Holds(const std::vector<TStr>& names, const TStr& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

void Forget(std::vector<TStr>& names, const TStr& name)
{
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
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
    NewParsers();
    Start();
}

// A system whose ports deliver everything as input 0 (JACK's one input
// port, whatever is connected to it later) always has that parser.
void TMultiMediaMidi::NewParsers()
{
    parsers_.clear();
    if (backend_)
        parsers_.resize(std::max<std::size_t>(backend_->Inputs().size(), 1));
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

// The ports of a server that went away are gone with it; a backend made
// anew on the server that answers again gets the stored ports, as at start.
// The MIDI thread reads the backend and the senders write to it through the
// snapshot, so the old one is replaced only once neither can reach it; a
// thread that does not end in time keeps it. The old one's client is left
// to its gone server, and what its callbacks use stays until the driver goes.
// A port the program lost with the server, whose client is not on the new
// one yet, stays wanted: the user did not close it.
void TMultiMediaMidi::Reopen()
{
    if (closed_.load() || !backend_ || !backend_->ServerGone())
        return;
    std::unique_ptr<midiport::Backend> fresh = backend_->Remake();
    if (!fresh || thread_.StopAndWait(kStopWaitMs) == TThread::kTimedOut)
        return;
    const std::vector<TStr> wanted[2] = {WantedNames(false), WantedNames(true)};
    TOpenPorts none;
    none.backend = fresh.get();
    open_.Publish(none);
    formerBackends_.push_back(std::move(backend_));
    backend_ = std::move(fresh);
    NewParsers();
    Start();
    for (bool inputs : {true, false}) {
        const std::vector<TStr> open = OpenNames(inputs);
        LostOf(inputs).clear();
        for (const TStr& name : wanted[inputs])
            if (!Holds(open, name))
                LostOf(inputs).push_back(name);
    }
}

void TMultiMediaMidi::OpenStoredPorts(const char* prefix, bool inputs)
{
    for (int n = 1;; ++n) {
        TStr name = ReadRegistryString(TStr::Format("%s%d", prefix, n), "");
        if (name.IsEmpty())
            return;
        // A name stored twice, or shared by two devices, opens one device
        // once: a second open would deliver every note twice.
        int id = DeviceId(inputs, name);
        if (id < 0)
            continue;
        int answer = OpenDevice(inputs, id);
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
    // The thread ends first, so no echo reaches a port being closed; what
    // its echoes left sounding ends before the outputs close.
    thread_.StopAndWait(kStopWaitMs);
    const TOpenPorts& open = open_.Current();
    if (backend_) {
        for (int i = 0; i < open.inputs.count; ++i)
            backend_->CloseInput(open.inputs.devices[i]);
        for (int i = 0; i < open.outputs.count; ++i) {
            if (open.echo[i])
                ReleaseEchoed(open.outputs.devices[i]);
            backend_->CloseOutput(open.outputs.devices[i]);
        }
    }
}

std::vector<TStr> TMultiMediaMidi::OpenNames(bool inputs)
{
    std::vector<TStr> names;
    const TOpenPorts::TList& open = ListOf(open_.Current(), inputs);
    for (int i = 0; i < open.count; ++i)
        names.push_back(DeviceName(inputs, open.devices[i]));
    return names;
}

std::vector<TStr> TMultiMediaMidi::WantedNames(bool inputs)
{
    std::vector<TStr> names = OpenNames(inputs);
    for (const TStr& name : LostOf(inputs))
        if (!Holds(names, name))
            names.push_back(name);
    return names;
}

void TMultiMediaMidi::SaveNames(const char* prefix, bool inputs)
{
    const std::vector<TStr> names = WantedNames(inputs);
    for (int n = 1; n <= kStoredNames; ++n)
        DeleteRegistryValue(TStr::Format("%s%d", prefix, n));
    for (std::size_t i = 0; i < names.size(); ++i)
        WriteRegistryString(TStr::Format("%s%d", prefix, int(i) + 1), names[i]);
}

void TMultiMediaMidi::SaveSettings()
{
    // Both lists reach the file in one replacement.
    const RegistryBatch lists;
    SaveNames("Midi", true);
    SaveNames("MidiOut", false);
}

void TMultiMediaMidi::ShowSettingsDialog()
{
    if (MidiSettingsRunner runner = GetMidiSettingsRunner())
        runner(*this);
}

int TMultiMediaMidi::DeviceCount(bool inputs)
{
    if (!backend_)
        return 0;
    return int((inputs ? backend_->Inputs() : backend_->Outputs()).size());
}

TStr TMultiMediaMidi::DeviceName(bool inputs, int index)
{
    if (index < 0 || index >= DeviceCount(inputs))
        return TStr();
    return TStr((inputs ? backend_->Inputs() : backend_->Outputs())[std::size_t(index)].c_str());
}

TStr TMultiMediaMidi::OpenDeviceName(bool inputs, int index)
{
    const TOpenPorts::TList& open = ListOf(open_.Current(), inputs);
    return index >= 0 && index < open.count ? DeviceName(inputs, open.devices[index]) : TStr();
}

int TMultiMediaMidi::DeviceId(bool inputs, TStr name)
{
    for (int i = 0; i < DeviceCount(inputs); ++i)
        if (DeviceName(inputs, i) == name)
            return i;
    return -1;
}

int TMultiMediaMidi::OpenDevice(bool inputs, int id)
{
    if (id < 0 || id >= DeviceCount(inputs))
        return -1;
    TOpenPorts next = open_.Current();
    TOpenPorts::TList& open = ListOf(next, inputs);
    if (open.Find(id) >= 0)
        return 2;
    if (open.count == TOpenPorts::kMax || closed_.load() ||
        (inputs ? backend_->OpenInput(id) : backend_->OpenOutput(id)) != 0)
        return 1;
    open.devices[open.count++] = id;
    PublishWith(next);
    Forget(LostOf(inputs), DeviceName(inputs, id));
    return 0;
}

// An output leaves the snapshot before it closes: then no echo reaches it
// any more, and what the echoes left sounding there can be ended.
int TMultiMediaMidi::CloseDevice(bool inputs, int id)
{
    const TOpenPorts before = open_.Current();
    TOpenPorts next = before;
    TOpenPorts::TList& open = ListOf(next, inputs);
    int entry = open.Find(id);
    if (entry < 0)
        return -1;
    if (!inputs) {
        open.Remove(entry);
        PublishWith(next);
        if (before.echo[entry])
            ReleaseEchoed(id);
        if (int code = backend_->CloseOutput(id)) {
            open_.Publish(before);
            return code;
        }
    } else {
        if (int code = backend_->CloseInput(id))
            return code;
        open.Remove(entry);
        PublishWith(next);
    }
    Forget(LostOf(inputs), DeviceName(inputs, id));
    return 0;
}

void TMultiMediaMidi::ReleaseEchoed(int output)
{
    std::uint8_t offs[TEchoedNotes::kChannels * TEchoedNotes::kNotes * 3];
    const int count = echoed_.NoteOffs(offs);
    if (count == 0)
        return;
    int lane;
    while ((lane = TakeLane()) < 0)
        std::this_thread::yield();
    for (int i = 0; i < count; i += 3)
        backend_->Write(lane + 1, output, offs + i, 3);
    GiveLane(lane);
}

int TMultiMediaMidi::TakeLane()
{
    for (int i = 0; i < midiport::Backend::kLanes - 1; ++i)
        if (!lanes_[i].test_and_set(std::memory_order_acquire))
            return i;
    return -1;
}

void TMultiMediaMidi::GiveLane(int lane)
{
    lanes_[lane].clear(std::memory_order_release);
}

void TMultiMediaMidi::PublishWith(TOpenPorts next)
{
    next.backend = backend_.get();
    for (int i = 0; i < next.outputs.count; ++i) {
        TStr client = ClientOf(backend_->Outputs()[std::size_t(next.outputs.devices[i])]);
        next.echo[i] = true;
        for (int k = 0; k < next.inputs.count; ++k)
            if (ClientOf(backend_->Inputs()[std::size_t(next.inputs.devices[k])]) == client)
                next.echo[i] = false;
    }
    open_.Publish(next);
}

void TMultiMediaMidi::Send(int port, std::uint32_t message)
{
    std::uint8_t bytes[3] = {std::uint8_t(message), std::uint8_t(message >> 8), std::uint8_t(message >> 16)};
    int length = MidiMessageLength(bytes[0]);
    int type = (bytes[0] >> 4) & 7;
    if (length == 0 || GetFilterWord() & OutputBit(type) || closed_.load())
        return;
    // Each writer takes a free lane, so no two threads ever write one lane;
    // with every lane taken the message is dropped rather than waited for.
    const int lane = TakeLane();
    if (lane < 0)
        return;
    bool sent = false;
    {
        TOpenPortsCell::Reader open(open_);
        const TOpenPorts::TList& outputs = open->outputs;
        if (port == 0) {
            for (int i = 0; i < outputs.count; ++i)
                sent |= open->backend->Write(lane + 1, outputs.devices[i], bytes, length);
        } else if (port > 0 && port <= outputs.count) {
            sent = open->backend->Write(lane + 1, outputs.devices[port - 1], bytes, length);
        }
    }
    GiveLane(lane);
    if (sent)
        NoteMidiOutActivity();
}

bool TMultiMediaMidi::EchoAllowed(const std::uint8_t* bytes, int count)
{
    auto now = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(now - echoRefilled_).count();
    echoRefilled_ = now;
    echoTokens_ += seconds * kEchoesPerSecond;
    if (echoTokens_ > kEchoBurst)
        echoTokens_ = kEchoBurst;
    if (echoTokens_ >= 1) {
        echoTokens_ -= 1;
        return true;
    }
    if (EndsNotes(bytes, count))
        return true;
    if (!echoDropSaid_)
        std::fputs("MIDI Through is echoing more than any player sends, as a loop would: it drops echoes "
                   "until the flood ends, never one that ends notes.\n",
            stderr);
    echoDropSaid_ = true;
    return false;
}

void TMultiMediaMidi::Echo(const std::uint8_t* bytes, int count)
{
    if (!GetThrough() || !EchoAllowed(bytes, count))
        return;
    echoed_.Passed(bytes, count);
    TOpenPortsCell::Reader open(open_);
    for (int i = 0; i < open->outputs.count; ++i)
        if (open->echo[i])
            open->backend->Write(kThreadLane, open->outputs.devices[i], bytes, count);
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
