/*
 * Builds the organ plug-in and answers the host's small property and name queries. The constructor
 * works in a fixed order: it announces the plug-in, starts the tonewheel-request worker and finds
 * the preset and tonewheel folders. It then allocates the engine data and program records through
 * allocateOrReport, so either may stay null. Only after the first set loads does it load the bank,
 * allocate scratch buffers and set the starting parameters. The destructor stops the worker before
 * the engine data goes. The getters check `programs` for null, since a failed allocation leaves no
 * records.
 */
#include "Q9.h"

#include "Q9DisplayTags.h"
#include "Q9FileServices.h"
#include "Q9ParameterTable.h"
#include "Q9Program.h"
#include "Q9Vst/Q9Audio/Q9AudioData.h"
#include "platform/vst2/VstText.h"
#include "src/base/OutOfMemory.h"

#include <new>

namespace {

constexpr char kProductName[] = "Orvex Q9";
constexpr char kVendorName[] = "Orvex";
constexpr VstInt32 kVendorVersion = 0x20000;
// The edit buffer is the highest record index, so getProgramNameIndexed also names the edit
// buffer.
constexpr int kLastRecord = Q9Program::kEditBuffer;

// A failed allocation is reported and leaves the part missing; construction
// goes on without it.
template <class Make> auto allocateOrReport(Make make) -> decltype(make())
{
    try {
        return make();
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        // A null return means `Make` must build something constructible from nullptr, such as a
        // unique_ptr.
        return nullptr;
    }
}

}  // namespace

Q9::Q9(audioMasterCallback audioMaster) : AudioEffectX(audioMaster, kProgramCount, kParameterCount)
{
    InstallPluginFileServices();
    try {
        announceProperties();
        tonewheelRequests.start();
        findPresetFolder();
        findTonewheelFolder();
        audioData = allocateOrReport([this] { return std::make_unique<Q9AudioData>(this); });
        programs = allocateOrReport([] { return Q9Program::newRecords(); });
        createChunkFile();
        findTonewheelSets();
        // With no playable set, construction ends here: no bank, scratch buffers or starting
        // parameters, and the failure flag is left to loadFirstTonewheelSet.
        if (!loadFirstTonewheelSet())
            return;
        loadDefaultBank();
        allocateScratchBuffers();
        // Suspending first means the setParameter calls below apply at once rather than waiting as
        // pending changes.
        suspend();
        setParameter(q9param::kExpression, 1.0f);
        if (programs)
            programs[Q9Program::kEditBuffer].setValue(q9param::kRotorSpeed, 1.0f);
        setParameter(q9param::kRotorSpeed, 1.0f);
    } catch (...) {
        q9StartupFailed = true;
    }
}

Q9::~Q9() noexcept
{
    // The worker may be loading into the engine data.
    tonewheelRequests.stop();
    audioData.reset();
}

void Q9::announceProperties()
{
    setUniqueID(vstFourCharacters("Ox4S"));
    setNumInputs(0);
    setNumOutputs(2);
    canMono(false);
    isSynth(true);
    canProcessReplacing(true);
    programsAreChunks(true);
    hasVu(false);
    hasClip(false);
    curProgram = 0;
    getHostProductString(hostProduct);
    // Forces a terminator even if the host filled all 80 bytes.
    hostProduct[sizeof hostProduct - 1] = '\0';
}

void Q9::allocateScratchBuffers()
{
    for (auto& buffer : scratch)
        buffer = allocateOrReport([] { return std::make_unique<float[]>(kScratchFrames); });
}

float Q9::getParameter(VstInt32 index)
{
    // Parameters 55 and 56 lie past the 54 record values, so they come from their atomics instead
    // of the edit buffer.
    if (index == kVibratoModeParameter)
        return vibratoModeValue.load(std::memory_order_relaxed);
    if (index == kBankParameter)
        return static_cast<float>(currentBank.load(std::memory_order_relaxed));
    if (index >= 0 && index < kParameterCount && programs)
        return programs[Q9Program::kEditBuffer].value(index);
    return 0.0f;
}

bool Q9::getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text)
{
    if (!programs || index < 0 || index > kLastRecord)
        return false;
    programs[index].getName(text);
    return true;
}

void Q9::setProgramName(char* name)
{
    if (!programs)
        return;
    programs[Q9Program::kEditBuffer].setName(name);
    const VstInt32 current = getProgram();
    // The edit buffer is always renamed; the stored record only when the current program is a real
    // one in 0..119.
    if (current >= 0 && current < kProgramCount)
        programs[current].setName(name);
    editorSetParameter(DisplayTag::kName, 0.0f);
}

void Q9::getProgramName(char* name)
{
    if (!name)
        return;
    if (programs)
        programs[Q9Program::kEditBuffer].getName(name);
    else
        *name = '\0';
}

bool Q9::getOutputProperties(VstInt32 index, VstPinProperties* properties)
{
    if (index < 0 || index >= 2 || !properties)
        return false;
    copyVstText(properties->label, index % 2 == 0 ? " Q9 L" : " Q9 R", kVstMaxLabelLen - 1);
    properties->flags = kVstPinIsActive | kVstPinIsStereo;
    return true;
}

VstIntPtr Q9::vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    if (index == 0)
        showEditorAbout();
    return 0;
}

VstInt32 Q9::getNumAutomatableParameters()
{
    return kParameterCount;
}

VstInt32 Q9::getParameterQuantization()
{
    return 1;
}

bool Q9::getEffectName(char* name)
{
    copyVstText(name, kProductName, kVstMaxEffectNameLen - 1);
    return true;
}

bool Q9::getVendorString(char* text)
{
    copyVstText(text, kVendorName, kVstMaxVendorStrLen - 1);
    return true;
}

bool Q9::getProductString(char* text)
{
    copyVstText(text, kProductName, kVstMaxProductStrLen - 1);
    return true;
}

VstInt32 Q9::getVendorVersion()
{
    return kVendorVersion;
}
