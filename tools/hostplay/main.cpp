// hostplay: loads a VST 2 instrument through the standalone host's plug-in
// wrapper, shows its editor when asked and a display is there, and plays
// notes through the host's event queue into a WAV file, in the blocks the
// host's audio ports use.
#include "CommandLine.h"
#include "IVSTPlug.h"
#include "TVSTPlug.h"
#include "WavFile.h"
#include "X11Frame.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Defaults used when an option is not given; library has none and must come from the command line.
struct Options {
    bool editor = false;
    std::vector<int> notes {60, 64, 67};
    double seconds = 2.0;
    int rate = 44100;
    std::string out = "hostplay.wav";
    std::string library;
};

constexpr cli::Usage kUsage {"hostplay",
    "[--editor] [--notes 60,64,67] [--seconds 2] [--rate 44100] [--out hostplay.wav] LIBRARY",
    "Plays the notes through the host's plug-in wrapper into a stereo WAV file, showing the\n"
    "instrument's editor with --editor when there is a display.\n"};
// Room for every output an instrument may write; the file keeps two.
constexpr int kOutputs = 16;
// Blocks alternate between these two sizes; kLargestBlock must be at least each of them, since
// every buffer is that long.
constexpr int kBlocks[] = {216, 224};
constexpr int kLargestBlock = 224;
// The editor gets idle time and the display is drained at most once per 50 ms of audio.
constexpr double kIdleSeconds = 0.05;

// Splits on commas, and every item must be a whole decimal from 0 to 127. "60,,64" fails on the
// empty item, "6x" fails because end stops at 'x', and an empty text fails because no note
// results. A trailing comma ("60,64,") passes, since getline yields no final empty item.
bool parseNotes(const std::string& text, std::vector<int>& notes)
{
    notes.clear();
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        char* end = nullptr;
        const long note = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end || note < 0 || note > 127)
            return false;
        notes.push_back(static_cast<int>(note));
    }
    return !notes.empty();
}

bool parse(int argc, char** argv, Options& options)
{
    // An option whose value is missing (the last argument) falls through to the final branch and
    // fails. The first argument without a leading dash becomes the library; a second one fails.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--editor")
            options.editor = true;
        else if (arg == "--notes" && hasValue) {
            if (!parseNotes(argv[++i], options.notes))
                return false;
        } else if (arg == "--seconds" && hasValue) {
            // atof gives 0 for text that is not a number, which the range check then rejects.
            options.seconds = std::atof(argv[++i]);
            if (!(options.seconds > 0.0 && options.seconds <= 600.0))
                return false;
        } else if (arg == "--rate" && hasValue) {
            options.rate = std::atoi(argv[++i]);
            if (options.rate < 8000 || options.rate > 192000)
                return false;
        } else if (arg == "--out" && hasValue)
            options.out = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && options.library.empty())
            options.library = arg;
        else
            return false;
    }
    return !options.library.empty();
}

// Renders the whole capture; with an editor in real time, giving the editor
// its idle time and the display its events between blocks.
std::vector<float> play(IVSTPlug& plug, const Options& options, Display* display)
{
    // Sixteen outputs of kLargestBlock floats each; only the first two reach the capture. Every
    // input points at one shared silent buffer.
    std::vector<std::vector<float>> channels(kOutputs, std::vector<float>(kLargestBlock));
    std::vector<float*> outputs, inputs;
    for (auto& channel : channels)
        outputs.push_back(channel.data());
    std::vector<float> silence(kLargestBlock);
    inputs.assign(kOutputs, silence.data());

    for (int note : options.notes)
        plug.QueueMidiEvent(1, 0, note, 100);
    // Total frames, e.g. 2 s at 44100 Hz gives 88200.
    const auto total = static_cast<long>(options.seconds * options.rate);
    std::vector<float> capture;
    capture.reserve(static_cast<std::size_t>(total) * 2);
    const auto start = std::chrono::steady_clock::now();
    double nextIdle = 0.0;
    for (long done = 0, block = 0; done < total; ++block) {
        // Odd and even blocks take 224 and 216 frames, and the last is cut to what remains: for
        // 88200, 200 pairs make 88000, so block 400 takes 200.
        const int frames = static_cast<int>(std::min<long>(kBlocks[block % 2], total - done));
        // Cleared before each block, so samples the plug-in leaves unwritten are silence rather
        // than the previous block.
        for (auto& channel : channels)
            std::fill(channel.begin(), channel.end(), 0.0f);
        // Queued events are flushed before Process and the block is ended after it, in that order
        // on every block.
        plug.FlushEvents();
        plug.Process(inputs.data(), outputs.data(), frames);
        plug.EndBlock();
        for (int i = 0; i < frames; ++i) {
            capture.push_back(channels[0][static_cast<std::size_t>(i)]);
            capture.push_back(channels[1][static_cast<std::size_t>(i)]);
        }
        done += frames;
        if (!display)
            continue;
        // Audio time so far; sleeping until start plus that time keeps rendering at real-time
        // pace, e.g. 440 frames at 44100 Hz is about 9.98 ms.
        const double now = static_cast<double>(done) / options.rate;
        std::this_thread::sleep_until(start + std::chrono::duration<double>(now));
        if (now >= nextIdle) {
            plug.EditIdle();
            // Every pending X event is read and dropped, so the queue does not grow while the
            // editor runs.
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
            }
            nextIdle = now + kIdleSeconds;
        }
    }
    for (int note : options.notes)
        plug.QueueMidiEvent(0, 0, note, 0);
    return capture;
}

}  // namespace

int main(int argc, char** argv)
{
    // Answer is told which option names this tool has; a status from it ends the program at once.
    if (const auto status =
            kUsage.Answer(cli::Arguments(argc, argv), {"--editor", "--notes", "--seconds", "--rate", "--out"}))
        return *status;
    Options options;
    if (!parse(argc, argv, options))
        return kUsage.Wrong();
    // A display is opened only with --editor; without one the notes still play, just with no
    // editor.
    Display* display = options.editor ? XOpenDisplay(nullptr) : nullptr;
    if (options.editor && !display)
        std::fputs("hostplay: no display; playing without the editor\n", stderr);
    // Set before TVSTPlug::Create, so the frame factory passed below can make a frame.
    X11Frame::UseDisplay(display);

    IVSTPlug* plug = TVSTPlug::Create(nullptr, options.library, display ? X11Frame::Create : nullptr);
    if (!plug || !plug->IsLoaded()) {
        std::fprintf(stderr, "hostplay: %s gave no plug-in\n", options.library.c_str());
        if (plug)
            plug->Destroy();
        return 1;
    }
    // The cast is null when there is no editor window or it is not an X11Frame, and then nothing
    // is shown or printed.
    if (auto* frame = dynamic_cast<X11Frame*>(plug->GetEditorWindow())) {
        frame->Show();
        ERect* rect = nullptr;
        plug->EditGetRect(&rect);
        // rect may stay null when the plug-in gives no rectangle; the size then prints as 0 × 0.
        std::printf("editor %d x %d, %s\n", rect ? rect->right - rect->left : 0, rect ? rect->bottom - rect->top : 0,
            frame->ChildCount() > 0 ? "embedded in the frame" : "not embedded");
        std::fflush(stdout);
    }
    plug->SetSampleRate(static_cast<float>(options.rate));
    plug->Resume();
    // play only paces itself and services the display when an editor window exists.
    const std::vector<float> capture = play(*plug, options, plug->GetEditorWindow() ? display : nullptr);
    plug->Suspend();
    plug->Destroy();
    // X11Frame's destructor still calls XDestroyWindow on this display, so the display is closed
    // after the plug-in is destroyed.
    if (display)
        XCloseDisplay(display);

    if (!sound::writeWav(options.out, capture, 2, options.rate)) {
        std::fprintf(stderr, "hostplay: cannot write %s\n", options.out.c_str());
        return 1;
    }
    // capture holds interleaved left/right samples, so frames are half its size.
    std::printf("wrote %s: %zu frames at %d Hz\n", options.out.c_str(), capture.size() / 2, options.rate);
    return 0;
}
