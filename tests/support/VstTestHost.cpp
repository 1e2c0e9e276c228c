/*
 * Loads or adopts a VST 2 effect, drives its dispatcher, process entries and parameters, and
 * answers its audioMaster calls through one static callback. The callback finds its host from the
 * effect's user field, or from a thread-local pointer while the entry function is still running.
 * MIDI queued by midi() is sent with effProcessEvents just before each block in run(), and those
 * events stay alive in delivered until processing returns. Every audioMaster call is logged under
 * a lock, since the plug-in may call from its own threads.
 */
#include "VstTestHost.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

// The host whose library is running its entry: the plug-in may call back
// before the host could write itself into the effect's user field.
thread_local VstTestHost* loadingHost = nullptr;

void copyText(void* ptr, const std::string& text)
{
    // Copies the terminating zero as well, so the plug-in's buffer must hold at least text.size()
    // + 1 bytes.
    std::memcpy(ptr, text.c_str(), text.size() + 1);
}

}  // namespace

double StereoBuffer::rms() const
{
    // Sums squares in double over both channels. For example, left {1, 1} and right {-1, -1} give
    // sum 4 and n 4, so the result is 1.
    double sum = 0.0;
    for (const auto* channel : {&left, &right})
        for (float sample : *channel)
            sum += static_cast<double>(sample) * sample;
    const std::size_t n = left.size() + right.size();
    // Two empty channels give 0 rather than dividing by zero.
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

bool StereoBuffer::allFinite() const
{
    // False as soon as either channel holds a NaN or an infinity; empty channels count as finite.
    auto finite = [](float sample) { return std::isfinite(sample); };
    return std::all_of(left.begin(), left.end(), finite) && std::all_of(right.begin(), right.end(), finite);
}

VstTestHost::VstTestHost(Answers answers)
    : answers(std::move(answers)), block(std::make_unique<VstEventsBlock<kMaxEvents>>())
{
    // samplePos starts at 0 from the value-initialised timeInfo; tempo, time signature and
    // position are flagged valid for audioMasterGetTime.
    timeInfo.sampleRate = this->answers.sampleRate;
    timeInfo.tempo = 120.0;
    timeInfo.timeSigNumerator = 4;
    timeInfo.timeSigDenominator = 4;
    timeInfo.flags = kVstTempoValid | kVstTimeSigValid | kVstPpqPosValid;
}

VstTestHost::~VstTestHost()
{
    close();
    if (library && unloadAtEnd)
        dlclose(library);
}

AEffect* VstTestHost::load(const std::string& libraryPath, bool keepLoaded)
{
    // With keepLoaded, the destructor skips dlclose, and RTLD_NODELETE keeps the library mapped
    // even if something else closes it.
    unloadAtEnd = !keepLoaded;
    library = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL | (keepLoaded ? RTLD_NODELETE : 0));
    if (!library) {
        error = dlerror();
        return nullptr;
    }
    void* entry = dlsym(library, "VSTPluginMain");
    // Falls back to the older entry name when VSTPluginMain is not exported.
    if (!entry)
        entry = dlsym(library, "main");
    if (!entry) {
        error = "no entry function";
        return nullptr;
    }
    return adopt(reinterpret_cast<VstPluginMainProc>(entry));
}

AEffect* VstTestHost::adopt(VstPluginMainProc entry)
{
    // Set only for the duration of the entry call, on this thread, so that callbacks made before
    // plugin->user is written still reach this host. A call from another thread during the entry
    // finds no host and gets 0.
    loadingHost = this;
    plugin = entry(callback);
    loadingHost = nullptr;
    if (!plugin) {
        error = "the entry function returned no effect";
        return nullptr;
    }
    // From here on the callback finds the host through the effect, from any thread.
    plugin->user = this;
    return plugin;
}

VstIntPtr VstTestHost::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // Every dispatcher helper goes through here, so calling any of them after close() or a failed
    // load throws.
    if (!plugin)
        throw std::logic_error("no effect loaded");
    return plugin->dispatcher(plugin, opcode, index, value, ptr, opt);
}

std::string VstTestHost::text(VstInt32 opcode, VstInt32 index, VstIntPtr* result)
{
    // Zeroed so that a plug-in that writes nothing yields an empty string; strnlen caps the result
    // at 256 characters if no terminator was written.
    char buffer[256] = {};
    const VstIntPtr answer = dispatch(opcode, index, 0, buffer);
    if (result)
        *result = answer;
    return std::string(buffer, strnlen(buffer, sizeof buffer));
}

void VstTestHost::start(float sampleRate, VstInt32 blockSize)
{
    // Updates the answers first, so audioMasterGetSampleRate and audioMasterGetBlockSize agree
    // with what is dispatched next.
    answers.sampleRate = sampleRate;
    answers.blockSize = blockSize;
    timeInfo.sampleRate = sampleRate;
    // The order is open, sample rate, block size, then effMainsChanged with 1 to resume.
    dispatch(effOpen);
    dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(effSetBlockSize, 0, blockSize);
    dispatch(effMainsChanged, 0, 1);
}

void VstTestHost::close()
{
    // Calling it twice, or again from the destructor, is harmless.
    if (!plugin)
        return;
    dispatch(effClose);
    plugin = nullptr;
}

void VstTestHost::midi(int status, int data1, int data2, int frame)
{
    VstMidiEvent event {};
    event.type = kVstMidiType;
    // byteSize counts the event without its leading type and byteSize fields.
    event.byteSize = sizeof(VstMidiEvent) - 2 * sizeof(VstInt32);
    event.deltaFrames = frame;
    event.midiData[0] = static_cast<char>(status);
    event.midiData[1] = static_cast<char>(data1);
    event.midiData[2] = static_cast<char>(data2);
    queued.push_back(event);
}

void VstTestHost::noteOn(int channel, int note, int velocity, int frame)
{
    // The channel is masked to four bits, so channel 3 gives status 0x93 and channel 17 wraps to
    // 0x91.
    midi(0x90 | (channel & 0x0F), note, velocity, frame);
}

void VstTestHost::noteOff(int channel, int note, int frame)
{
    midi(0x80 | (channel & 0x0F), note, 0, frame);
}

void VstTestHost::controlChange(int channel, int controller, int value, int frame)
{
    midi(0xB0 | (channel & 0x0F), controller, value, frame);
}

void VstTestHost::programChange(int channel, int program, int frame)
{
    midi(0xC0 | (channel & 0x0F), program, 0, frame);
}

void VstTestHost::sendEvents()
{
    // The queue is cleared explicitly after the move because a moved-from vector is only
    // guaranteed to be valid, not empty.
    delivered = std::move(queued);
    queued.clear();
    if (delivered.empty())
        return;
    // This check comes after the queue has been emptied, so the queued events are dropped when it
    // throws.
    if (delivered.size() > kMaxEvents)
        throw std::length_error("too many events for one block");
    block->numEvents = static_cast<VstInt32>(delivered.size());
    for (std::size_t i = 0; i < delivered.size(); ++i)
        block->events[i] = reinterpret_cast<VstEvent*>(&delivered[i]);
    dispatch(effProcessEvents, 0, 0, block->asVstEvents());
}

StereoBuffer VstTestHost::run(StereoBuffer buffers, bool replacing)
{
    if (!plugin)
        throw std::logic_error("no effect loaded");
    // The left channel sets the block length; the right channel is padded or cut to match below.
    const std::size_t frames = buffers.left.size();
    std::vector<std::vector<float>> inputs(
        static_cast<std::size_t>(std::max(plugin->numInputs, 0)), std::vector<float>(frames));
    // At least two outputs exist, so outputs[0] and outputs[1] are valid even for an effect
    // declaring fewer; extra outputs start empty and are sized below.
    std::vector<std::vector<float>> outputs(static_cast<std::size_t>(std::max(plugin->numOutputs, 2)));
    outputs[0] = std::move(buffers.left);
    outputs[1] = std::move(buffers.right);
    for (auto& channel : outputs)
        channel.resize(frames);
    std::vector<float*> in, out;
    for (auto& channel : inputs)
        in.push_back(channel.data());
    for (auto& channel : outputs)
        out.push_back(channel.data());
    // Events go out before the block so the plug-in sees them with their frame offsets inside it.
    sendEvents();
    (replacing ? plugin->processReplacing : plugin->process)(
        plugin, in.data(), out.data(), static_cast<VstInt32>(frames));
    // Only after processing returns are the delivered events released, and samplePos advances by
    // the block length for the next audioMasterGetTime.
    delivered.clear();
    timeInfo.samplePos += static_cast<double>(frames);
    return {std::move(outputs[0]), std::move(outputs[1])};
}

StereoBuffer VstTestHost::render(int frames)
{
    const auto n = static_cast<std::size_t>(frames);
    // processReplacing writes over two zeroed channels of the given length.
    return run({std::vector<float>(n), std::vector<float>(n)}, true);
}

StereoBuffer VstTestHost::accumulate(StereoBuffer buffers)
{
    // Accumulating adds into the given contents, so right is matched to left's length here.
    buffers.right.resize(buffers.left.size());
    return run(std::move(buffers), false);
}

float VstTestHost::getParameter(VstInt32 index)
{
    // Goes straight to the effect's function pointer, so an effect must be loaded.
    return plugin->getParameter(plugin, index);
}

void VstTestHost::setParameter(VstInt32 index, float value)
{
    plugin->setParameter(plugin, index, value);
}

std::vector<char> VstTestHost::getChunk(bool isPreset)
{
    void* data = nullptr;
    // The plug-in keeps ownership of the chunk memory and writes its address into data; the bytes
    // are copied before anything else can change them.
    const VstIntPtr size = dispatch(effGetChunk, isPreset ? 1 : 0, 0, &data);
    if (!data || size <= 0)
        return {};
    const char* bytes = static_cast<const char*>(data);
    return std::vector<char>(bytes, bytes + size);
}

VstIntPtr VstTestHost::setChunk(std::vector<char> data, bool isPreset)
{
    // data is held by value, so its bytes stay alive through the call; the size goes in value.
    return dispatch(effSetChunk, isPreset ? 1 : 0, static_cast<VstIntPtr>(data.size()), data.data());
}

std::vector<VstTestHost::Call> VstTestHost::calls() const
{
    // Returns a copy taken under the lock, because the plug-in may be appending from another
    // thread.
    const std::lock_guard<std::mutex> lock(logLock);
    return log;
}

std::vector<VstTestHost::Call> VstTestHost::callsOf(VstInt32 opcode) const
{
    const std::lock_guard<std::mutex> lock(logLock);
    std::vector<Call> found;
    std::copy_if(log.begin(), log.end(), std::back_inserter(found),
        [opcode](const Call& call) { return call.opcode == opcode; });
    return found;
}

VstIntPtr VstTestHost::callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // A non-null user field wins; otherwise the thread-local host from adopt() is used, and with
    // neither the call is answered 0 and not logged.
    VstTestHost* host = effect && effect->user ? static_cast<VstTestHost*>(effect->user) : loadingHost;
    return host ? host->answer(opcode, index, value, ptr, opt) : 0;
}

VstIntPtr VstTestHost::answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    {
        const std::lock_guard<std::mutex> lock(logLock);
        log.push_back({opcode, index, value, opt, std::this_thread::get_id()});
    }
    switch (opcode) {
    case audioMasterVersion:
        return answers.version;
    case audioMasterCurrentId:
        // plugin is assigned only after the entry returns, so a call from inside the entry gets 0
        // unless an earlier effect is still held.
        return plugin ? plugin->uniqueID : 0;
    case audioMasterGetTime:
        // The address of the member stays valid for the host's lifetime, and samplePos reflects
        // the blocks run so far.
        return reinterpret_cast<VstIntPtr>(&timeInfo);
    case audioMasterProcessEvents: {
        const auto* events = static_cast<const VstEvents*>(ptr);
        // Only MIDI-type events are copied into sent; other event types are ignored, and a null
        // events pointer copies nothing.
        for (VstInt32 i = 0; events && i < events->numEvents; ++i)
            if (events->events[i]->type == kVstMidiType)
                sent.push_back(*reinterpret_cast<const VstMidiEvent*>(events->events[i]));
        return 1;
    }
    case audioMasterGetSampleRate:
        // The sample rate is converted to an integer, so 44100.5 would be answered as 44100.
        return static_cast<VstIntPtr>(answers.sampleRate);
    case audioMasterGetBlockSize:
        return answers.blockSize;
    case audioMasterGetVendorString:
        copyText(ptr, answers.vendor);
        return 1;
    case audioMasterGetProductString:
        copyText(ptr, answers.product);
        return 1;
    case audioMasterGetVendorVersion:
        return answers.vendorVersion;
    case audioMasterCanDo:
        // ptr is read as the plug-in's zero-terminated query text and must match an entry of canDo
        // exactly.
        return answers.canDo.count(static_cast<const char*>(ptr)) ? 1 : 0;
    default:
        return 0;
    }
}
