// edithost: loads a VST 2 plug-in, opens its editor in a window of its own
// and runs it as a host does: effEditIdle every 50 ms on this thread, audio
// blocks at real time on another. It logs what the plug-in tells the host:
// automation, begin and end of gestures, and MIDI out; it plays the notes
// typed on its standard input ("note [velocity [channel]]" a line) and can
// write what the plug-in plays to a WAV file (32-bit float, stereo). Keys
// that reach its window (the editor's own window takes them only while it
// edits a text) are passed to the plug-in with effEditKeyDown: the arrows as
// the virtual keys 11 to 14, a letter typed with Shift as its lower-case
// character with the Shift modifier.
//
// Usage: edithost <plug-in library> [seconds] [--wav file.wav]   (without
// seconds, or 0: until the window is closed)

#include "CommandLine.h"
#include "StdinNotes.h"
#include "VstEffect.h"
#include "VstOpcodes.h"
#include "VstRecords.h"
#include "WavFile.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr float kSampleRate = 44100.0f;
constexpr int kBlock = 512;

std::mutex logLock;

template <typename... Args> void log(const char* format, Args... args)
{
    std::lock_guard lock(logLock);
    std::printf(format, args...);
    std::fflush(stdout);
}

VstIntPtr callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    switch (opcode) {
    case audioMasterVersion:
        return kVstVersion;
    case audioMasterAutomate:
        log("automate %d %.4f\n", index, opt);
        return 0;
    case audioMasterBeginEdit:
        log("BeginEdit %d\n", index);
        return 1;
    case audioMasterEndEdit:
        log("EndEdit %d\n", index);
        return 1;
    case audioMasterIdle:
        return 1;
    case audioMasterProcessEvents: {
        const auto* events = static_cast<const VstEvents*>(ptr);
        for (VstInt32 i = 0; events && i < events->numEvents; ++i) {
            if (events->events[i]->type != kVstMidiType)
                continue;
            const auto* midi = reinterpret_cast<const VstMidiEvent*>(events->events[i]);
            log("midi %02X %02X %02X\n", midi->midiData[0] & 0xFF, midi->midiData[1] & 0xFF, midi->midiData[2] & 0xFF);
        }
        return 1;
    }
    case audioMasterGetSampleRate:
        return static_cast<VstIntPtr>(kSampleRate);
    case audioMasterGetBlockSize:
        return kBlock;
    case audioMasterGetProductString:
        std::snprintf(static_cast<char*>(ptr), 64, "edithost");
        return 1;
    default:
        return 0;
    }
}

// The notes typed since the last block go to the plug-in at its start.
void sendTypedNotes(AEffect* effect, StdinNotes& typed)
{
    static std::vector<VstMidiEvent> notes;
    static VstEventsBlock<kBlock> block;
    notes = typed.take();
    if (notes.empty())
        return;
    if (notes.size() > kBlock)
        notes.resize(kBlock);
    block.numEvents = static_cast<VstInt32>(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        block.events[i] = reinterpret_cast<VstEvent*>(&notes[i]);
        log("in %02X %02X %02X\n", notes[i].midiData[0] & 0xFF, notes[i].midiData[1] & 0xFF,
            notes[i].midiData[2] & 0xFF);
    }
    effect->dispatcher(effect, effProcessEvents, 0, 0, block.asVstEvents(), 0);
}

// Blocks at the pace of the sample rate until running turns false; each
// block also goes to wav when there is one.
void playAudio(AEffect* effect, std::atomic<bool>& running, StdinNotes& typed, sound::WavWriter* wav)
{
    std::vector<float> left(kBlock), right(kBlock), frames(2 * kBlock);
    float* outputs[2] = {left.data(), right.data()};
    const auto period = std::chrono::microseconds(static_cast<long>(kBlock * 1e6 / kSampleRate));
    auto next = std::chrono::steady_clock::now();
    while (running.load()) {
        sendTypedNotes(effect, typed);
        effect->processReplacing(effect, nullptr, outputs, kBlock);
        if (wav) {
            for (int i = 0; i < kBlock; ++i) {
                frames[2 * i] = left[i];
                frames[2 * i + 1] = right[i];
            }
            wav->write(frames);
        }
        next += period;
        std::this_thread::sleep_until(next);
    }
}

// A key of the host's window as the VST 2 key code a host sends.
void passKey(AEffect* effect, XKeyEvent& key)
{
    const KeySym sym = XLookupKeysym(&key, 0);
    int virt = 0;
    switch (sym) {
    case XK_Left:
        virt = 11;
        break;
    case XK_Up:
        virt = 12;
        break;
    case XK_Right:
        virt = 13;
        break;
    case XK_Down:
        virt = 14;
        break;
    default:
        break;
    }
    const int character = virt == 0 && sym >= XK_a && sym <= XK_z ? static_cast<int>(sym - XK_a + 'a') : 0;
    if (virt == 0 && character == 0)
        return;
    const float modifier = (key.state & ShiftMask) ? 1.0f : 0.0f;
    const VstIntPtr used = effect->dispatcher(effect, effEditKeyDown, character, virt, nullptr, modifier);
    log("key %d %d %d: %s\n", character, virt, static_cast<int>(modifier), used ? "used" : "not used");
}

}  // namespace

int main(int argc, char** argv)
{
    const cli::Usage usage {"edithost", "PLUGIN-LIBRARY [SECONDS] [--wav FILE.wav]",
        "Shows a VST 2 plug-in's editor in a window of its own, for SECONDS or until the window is\n"
        "closed, plays the notes typed on standard input and writes what it plays to FILE.wav.\n"};
    if (const auto status = usage.Answer(cli::Arguments(argc, argv), {"--wav"}))
        return *status;
    const char* wavPath = nullptr;
    std::vector<const char*> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--wav") == 0) {
            if (i + 1 == argc)
                return usage.Wrong();
            wavPath = argv[++i];
        } else
            args.push_back(argv[i]);
    }
    if (args.empty() || args.size() > 2)
        return usage.Wrong();
    const double seconds = args.size() > 1 ? std::atof(args[1]) : 0;
    const auto wav = wavPath ? std::make_unique<sound::WavWriter>(wavPath, 2, static_cast<int>(kSampleRate)) : nullptr;
    if (wav && !wav->isOpen()) {
        std::fprintf(stderr, "edithost: cannot write %s: %s\n", wavPath, wav->error().c_str());
        return 1;
    }
    void* library = dlopen(args[0], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "edithost: %s\n", dlerror());
        return 1;
    }
    auto entry = reinterpret_cast<VstPluginMainProc>(dlsym(library, "VSTPluginMain"));
    if (!entry)
        entry = reinterpret_cast<VstPluginMainProc>(dlsym(library, "main"));
    AEffect* effect = entry ? entry(callback) : nullptr;
    if (!effect || effect->magic != kEffectMagic) {
        std::fprintf(stderr, "edithost: the library gave no plug-in\n");
        return 1;
    }
    effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0);
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, kSampleRate);
    effect->dispatcher(effect, effSetBlockSize, 0, kBlock, nullptr, 0);
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0);
    if (!(effect->flags & effFlagsHasEditor)) {
        std::fprintf(stderr, "edithost: the plug-in has no editor\n");
        return 1;
    }
    ERect* rect = nullptr;
    effect->dispatcher(effect, effEditGetRect, 0, 0, &rect, 0);
    const int width = rect ? rect->right - rect->left : 400;
    const int height = rect ? rect->bottom - rect->top : 300;

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "edithost: no display\n");
        return 1;
    }
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0, 0, 0);
    XStoreName(display, window, "edithost");
    Atom closeAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &closeAtom, 1);
    XSelectInput(display, window, KeyPressMask);
    XMapWindow(display, window);
    XSync(display, False);
    if (!effect->dispatcher(effect, effEditOpen, 0, 0, reinterpret_cast<void*>(window), 0)) {
        std::fprintf(stderr, "edithost: the editor did not open\n");
        return 1;
    }
    log("editor open %dx%d\n", width, height);

    // Lives until the process ends: its reader may still wait for a line.
    static StdinNotes* typed = new StdinNotes;
    typed->start();
    std::atomic<bool> running {true};
    std::thread audio(playAudio, effect, std::ref(running), std::ref(*typed), wav.get());
    const auto start = std::chrono::steady_clock::now();
    while (running.load()) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == closeAtom)
                running = false;
            else if (event.type == KeyPress)
                passKey(effect, event.xkey);
        }
        effect->dispatcher(effect, effEditIdle, 0, 0, nullptr, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (seconds > 0 && std::chrono::steady_clock::now() - start > std::chrono::duration<double>(seconds))
            running = false;
    }
    audio.join();
    if (wav && !wav->close())
        std::fprintf(stderr, "edithost: cannot write %s: %s\n", wavPath, wav->error().c_str());
    effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0);
    effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0);
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    log("closed\n");
    return 0;
}
