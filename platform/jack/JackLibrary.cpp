/*
 * Implements the driver library on a JACK client, where a driver name is the prefix followed by a
 * server name. Load opens a client on that server and describes its physical ports as channels.
 * CreateBuffers registers one port of ours per buffer, and Start activates the client and wires
 * each port to its physical port. JACK's process thread hands each cycle to the JackCycle, and its
 * size, rate and shutdown callbacks post to the notifier. Once gone_ is set, closing,
 * unregistering and deactivating are skipped; gone_ is also set whenever jackcall::Answer reports
 * false.
 */
#include "JackLibrary.h"

#include "JackClientOpen.h"
#include "LateCycles.h"
#include "ServerCall.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace asio {

namespace {

// Drivers are named this prefix plus the server name, as in "JACK default".
constexpr const char* kPrefix = "JACK ";
constexpr const char* kClientName = "standhost";
// Bounds the FIFO's memory; JACK's own periods stay far below.
constexpr int kLargestBuffer = 8192;

// Installed before each open below, so JACK's error and info texts, such as those of a probe that
// finds no server, are dropped.
void Quiet(const char*) { }

jack_client_t* OpenClient(const char* clientName, const std::string& server)
{
    jack_set_error_function(Quiet);
    jack_set_info_function(Quiet);
    jack_status_t status;
    // "default" is whatever JACK itself takes for it (JACK_DEFAULT_SERVER).
    return jackclient::Open(clientName, server == "default" ? nullptr : server.c_str(), &status);
}

// Names of up to most physical audio ports with the flags given. JackPortIsOutput gives the sound
// card's capture ports, and JackPortIsInput gives its playback ports.
std::vector<std::string> PhysicalPorts(jack_client_t* client, unsigned long flags, int most)
{
    std::vector<std::string> names;
    const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, flags | JackPortIsPhysical);
    for (int i = 0; ports && ports[i] && int(names.size()) < most; ++i)
        names.emplace_back(ports[i]);
    if (ports)
        jack_free(ports);
    return names;
}

void Describe(ChannelInfo& info, int channel, int isInput, const std::string& port)
{
    // Cleared first, so channelGroup, isActive and the name's tail are zero; snprintf cuts a
    // longer port name to 31 bytes.
    info = ChannelInfo {};
    info.channel = channel;
    info.isInput = isInput;
    info.type = kFloat32LSB;
    std::snprintf(info.name, sizeof info.name, "%s", port.c_str());
}

}  // namespace

JackLibrary::~JackLibrary()
{
    Unload();
}

void JackLibrary::SetServers(const std::string& names)
{
    // Commas and spaces both separate names: "a, b default" gives a and b. The name default is
    // dropped because Enumerate always lists it first.
    servers_.clear();
    std::string text = names;
    for (char& c : text)
        if (c == ',')
            c = ' ';
    std::istringstream words(text);
    for (std::string name; words >> name;)
        if (name != "default")
            servers_.push_back(name);
}

int JackLibrary::Enumerate(char* const* names, long* count)
{
    // Probes default, then each server set, stopping at 32 names; a server is listed only when it
    // answers.
    std::vector<std::string> servers {"default"};
    servers.insert(servers.end(), servers_.begin(), servers_.end());
    long found = 0;
    for (const std::string& server : servers) {
        if (found == kMaxDrivers)
            break;
        // The driver in use answers without a second client.
        bool answers = client_ && server == server_ && !gone_.load();
        // Any other server gets a short-lived probe client under a name apart from ours.
        if (!answers)
            if (jack_client_t* probe = OpenClient("standhost-scan", server)) {
                jack_client_close(probe);
                answers = true;
            }
        if (answers)
            std::snprintf(names[found++], kNameBytes, "%s%s", kPrefix, server.c_str());
    }
    *count = found;
    // Always 1: an empty list is still a success, with count 0.
    return 1;
}

int JackLibrary::Load(const char* name, ChannelInfo* infos, DriverData* data)
{
    // Any previous client goes first, so only one is open at a time.
    Unload();
    const std::string driver = name ? name : "";
    // A null name is taken as empty; names without the prefix are not drivers of ours.
    if (driver.rfind(kPrefix, 0) != 0)
        return kLoadNotPresent;
    // The rest of the name is the server, e.g. "default" for "JACK default".
    server_ = driver.substr(std::char_traits<char>::length(kPrefix));
    client_ = OpenClient(kClientName, server_);
    if (!client_)
        return kLoadNotPresent;
    // JACK's output ports are the sound card's capture side, so they feed our inputs.
    capture_ = PhysicalPorts(client_, JackPortIsOutput, kMaxInputs);
    playback_ = PhysicalPorts(client_, JackPortIsInput, kMaxOutputs);
    // A sound server that starts again may answer before its sound card's
    // ports are there (PipeWire's session manager makes them a moment
    // later): until they are, the server is still away for us, and the
    // port keeps trying.
    if (gone_.load() && playback_.empty()) {
        jack_client_close(client_);
        client_ = nullptr;
        capture_.clear();
        return kLoadNotPresent;
    }
    // The server answered with its ports, so the earlier loss is over.
    gone_ = false;
    // infos gets all inputs first, then all outputs, each side numbered from 0; the caller's array
    // needs room for both counts, at most 64 each.
    const int inputs = int(capture_.size());
    for (int i = 0; i < inputs; ++i)
        Describe(infos[i], i, 1, capture_[i]);
    for (int i = 0; i < int(playback_.size()); ++i)
        Describe(infos[inputs + i], i, 0, playback_[i]);
    // The sizes follow JACK's period. With 1024 frames the minimum is 32 and the maximum and
    // preferred are 1024; with 16 frames all three are 16.
    period_ = jack_get_buffer_size(client_);
    rate_ = jack_get_sample_rate(client_);
    // A period below 32 frames is the smallest size too.
    data->Set(DriverData::kMinimumSize, std::min(32, int(period_)));
    data->Set(DriverData::kMaximumSize, int(period_));
    data->Set(DriverData::kPreferredSize, int(period_));
    data->Set(DriverData::kGranularity, 32);
    data->Set(DriverData::kInputs, inputs);
    data->Set(DriverData::kOutputs, int(playback_.size()));
    data->Set(DriverData::kSampleRate, int(rate_));
    data->Set(DriverData::kClockCount, 1);
    data->Set(DriverData::kDefaultClock, 0);
    data->SetRateUnsupported(0, 0);
    data->SetClockName(0, "Internal");
    // A new notifier per load. The callbacks registered next reach it through this pointer.
    notifier_ = std::make_unique<JackNotifier>();
    // Registered here, before Start activates the client, as JACK requires.
    jack_set_process_callback(client_, Process, this);
    jack_set_buffer_size_callback(client_, BufferSizeChanged, this);
    jack_set_sample_rate_callback(client_, RateChanged, this);
    jack_on_shutdown(client_, ShutDown, this);
    return 1;
}

void JackLibrary::Unload()
{
    if (!client_)
        return;
    // Ports and activation are undone before the client goes.
    DisposeBuffers();
    // A client whose server has gone is left as it is: once a server of the
    // same name has started again, closing it would touch the old server's
    // memory and crash.
    if (!gone_.load() && !jackcall::Answer(server_, [client = client_] { return jack_client_close(client); }))
        gone_ = true;
    client_ = nullptr;
    // After the client: no notification can arrive any more.
    notifier_.reset();
    capture_.clear();
    playback_.clear();
}

int JackLibrary::CreateBuffers(BufferInfo* infos, int count, int frames, const Callbacks* callbacks, DriverData*)
{
    // A server that went away needs a new Load first.
    if (!client_ || gone_.load())
        return kNotPresent;
    // Old ports and buffers go first, even when the new request fails below.
    DisposeBuffers();
    // Sizes above 8192 frames are refused here, and sizes below 1 frame by Prepare.
    if (count < 1 || frames > kLargestBuffer)
        return kInvalidMode;
    for (int i = 0; i < count; ++i) {
        const std::vector<std::string>& side = infos[i].isInput ? capture_ : playback_;
        // Each channel must be one that Load described on its own side.
        if (infos[i].channelNum < 0 || infos[i].channelNum >= long(side.size()))
            return kInvalidMode;
    }
    if (!cycle_.Prepare(infos, count, frames))
        return kInvalidMode;
    // Our ports are numbered per side from 1: in_1, in_2 and so on, then out_1 and so on.
    int ins = 0, outs = 0;
    for (int i = 0; i < count; ++i) {
        char portName[32];
        const bool input = infos[i].isInput;
        std::snprintf(portName, sizeof portName, input ? "in_%d" : "out_%d", input ? ++ins : ++outs);
        jack_port_t* port = jack_port_register(
            client_, portName, JACK_DEFAULT_AUDIO_TYPE, input ? JackPortIsInput : JackPortIsOutput, 0);
        // One failed registration undoes the ports registered so far.
        if (!port) {
            DisposeBuffers();
            return kNotPresent;
        }
        ports_.push_back(port);
    }
    // Kept in the caller's order, so port i, infos_[i] and the cycle's buffer i line up.
    infos_.assign(infos, infos + count);
    // Filled by Process each cycle, and sized here so the process thread never allocates.
    cyclePorts_.assign(std::size_t(count), nullptr);
    // The callbacks are connected only once ports and memory are all in place.
    cycle_.Connect(callbacks);
    if (notifier_)
        notifier_->Connect(callbacks);
    return kOk;
}

void JackLibrary::DisposeBuffers()
{
    // Deactivates first, so the process thread is out of the cycle before its memory is released.
    Deactivate();
    // A client whose server is gone may only be closed.
    if (!gone_.load() && !ports_.empty() && !jackcall::Answer(server_, [client = client_, ports = ports_] {
            for (jack_port_t* port : ports)
                jack_port_unregister(client, port);
            return 0;
        }))
        gone_ = true;
    // Cleared whether or not the server answered.
    ports_.clear();
    infos_.clear();
    cyclePorts_.clear();
    cycle_.Connect(nullptr);
    cycle_.Release();
}

int JackLibrary::Start()
{
    if (!client_ || gone_.load() || ports_.empty())
        return kNotPresent;
    // A second Start does nothing more.
    if (active_)
        return kOk;
    // JACK connects ports only on an active client.
    if (jack_activate(client_) != 0)
        return kNotPresent;
    active_ = true;
    for (std::size_t i = 0; i < ports_.size(); ++i) {
        const char* ours = jack_port_name(ports_[i]);
        const bool input = infos_[i].isInput;
        // Each port goes to the physical port its channelNum chose; a failed connect is not
        // reported.
        if (input)
            jack_connect(client_, capture_[std::size_t(infos_[i].channelNum)].c_str(), ours);
        else
            jack_connect(client_, ours, playback_[std::size_t(infos_[i].channelNum)].c_str());
        // Connections kept at the last deactivation come back only on the same server, matched by
        // the port's short name, e.g. out_1.
        if (keptServer_ == server_)
            for (const std::string& other : kept_[jack_port_short_name(ports_[i])])
                jack_connect(client_, input ? other.c_str() : ours, input ? ours : other.c_str());
    }
    return kOk;
}

// What the user connected our ports to besides the machine's ports (a
// recorder, a mixer), read while they are active: a reset or a new buffer
// size makes new ports, which get these connections again. The machine's
// ports follow the routing instead.
void JackLibrary::KeepConnections()
{
    // Replaces what an earlier stop kept; keptServer_ ties the list to this server.
    kept_.clear();
    keptServer_ = server_;
    for (jack_port_t* port : ports_) {
        const char** names = jack_port_get_connections(port);
        // The machine's ports are left out, because Start connects those again from channelNum.
        for (const char** name = names; name && *name; ++name)
            if (std::find(capture_.begin(), capture_.end(), *name) == capture_.end() &&
                std::find(playback_.begin(), playback_.end(), *name) == playback_.end())
                kept_[jack_port_short_name(port)].emplace_back(*name);
        if (names)
            jack_free(names);
    }
}

void JackLibrary::Stop()
{
    Deactivate();
}

void JackLibrary::Deactivate()
{
    if (client_ && active_ && !gone_.load()) {
        // Read before deactivating, while the ports still have their connections.
        KeepConnections();
        if (!jackcall::Answer(server_, [client = client_] { return jack_deactivate(client); }))
            gone_ = true;
    }
    // active_ ends false even when the server did not answer.
    active_ = false;
}

int JackLibrary::SetClockSource(DriverData* data, int index)
{
    // Only clock 0, named "Internal" by Load, exists.
    if (!client_ || index != 0)
        return kNoClock;
    // Choosing it refreshes the stored rate from the server.
    data->Set(DriverData::kSampleRate, int(jack_get_sample_rate(client_)));
    return kOk;
}

std::string JackLibrary::ControlPanel()
{
    if (!client_)
        return "No JACK server is in use.";
    std::ostringstream text;
    // "default" is the server JACK itself takes for it, named here.
    const char* named = std::getenv("JACK_DEFAULT_SERVER");
    // When JACK_DEFAULT_SERVER is set and not empty, its value replaces "default"; any other name
    // is shown as stored.
    const std::string server = server_ == "default" && named && *named ? named : server_;
    text << "JACK server \"" << server << "\": " << jack_get_sample_rate(client_) << " Hz, "
         << jack_get_buffer_size(client_) << " frames per period.";
    return text.str();
}

// Runs on JACK's process thread. It points cyclePorts_ at this cycle's port memory, in the order
// of ports_, then lets the cycle copy and switch. A latecycles::Timed lives for the whole call and
// is given the frames and the rate.
int JackLibrary::Process(jack_nframes_t frames, void* self)
{
    auto* library = static_cast<JackLibrary*>(self);
    const latecycles::Timed timed(frames, library->rate_.load(std::memory_order_relaxed));
    for (std::size_t i = 0; i < library->ports_.size(); ++i)
        library->cyclePorts_[i] = static_cast<float*>(jack_port_get_buffer(library->ports_[i], frames));
    library->cycle_.Run(library->cyclePorts_.data(), int(frames));
    return 0;
}

int JackLibrary::BufferSizeChanged(jack_nframes_t frames, void* self)
{
    auto* library = static_cast<JackLibrary*>(self);
    // A call with the period already known posts nothing; a new size is stored and a reset is
    // posted.
    if (library->period_.exchange(frames) != frames && library->notifier_)
        library->notifier_->PostReset();
    return 0;
}

int JackLibrary::RateChanged(jack_nframes_t rate, void* self)
{
    auto* library = static_cast<JackLibrary*>(self);
    // An unchanged rate posts nothing; a new one is stored for Process and posted.
    if (library->rate_.exchange(rate) != rate && library->notifier_)
        library->notifier_->PostRate(double(rate));
    return 0;
}

void JackLibrary::ShutDown(void* self)
{
    auto* library = static_cast<JackLibrary*>(self);
    // Runs when the server shuts down. From now on closing, unregistering and deactivating the
    // client are skipped, and a reset is posted.
    library->gone_ = true;
    if (library->notifier_)
        library->notifier_->PostReset();
}

}  // namespace asio
