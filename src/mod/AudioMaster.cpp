// The plug-in's calls into the host: the audioMaster answers, the plug-in's
// MIDI output and the keys its editor passes on.
#include "AppEntries.h"
#include "TVSTPlug.h"
#include "platform/dialogs/ChooserProgram.h"
#include "platform/framework/Application.h"
#include "platform/framework/ForeignModal.h"

#include <cstring>

namespace {

constexpr char kVendor[] = "Orvex";
constexpr char kProduct[] = "OXStandHost";
constexpr VstIntPtr kVendorVersion = 1100;
// The largest window side the frame accepts from a plug-in.
constexpr VstIntPtr kLargestSide = 32767;

constexpr VstInt32 kKeyPressed = 301;
constexpr VstInt32 kKeyReleased = 303;

}  // namespace

VstIntPtr TVSTPlug::AudioMasterCallback(
    AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    switch (opcode) {
    case audioMasterVersion:
        return 1;
    case audioMasterGetVendorString:
        if (ptr)
            std::memcpy(ptr, kVendor, sizeof kVendor);
        return 0;
    case audioMasterGetProductString:
        if (ptr)
            std::memcpy(ptr, kProduct, sizeof kProduct);
        return 0;
    case audioMasterGetVendorVersion:
        return kVendorVersion;
    case audioMasterCanDo:
        return ptr && std::strcmp(static_cast<const char*>(ptr), "sizeWindow") == 0 ? 1 : 0;
    default:
        break;
    }
    auto* wrapper = effect && !insideEntry_ ? static_cast<TVSTPlug*>(effect->user) : nullptr;
    return wrapper ? wrapper->AudioMaster(opcode, index, value, ptr) : 0;
}

VstIntPtr TVSTPlug::AudioMaster(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr)
{
    switch (opcode) {
    case audioMasterIdle:
        EditIdle();
        // A plug-in that waits on a program of its own (a file chooser)
        // asks for time so: the frame redraws and its timer runs meanwhile,
        // but takes no input, as under a chooser of the host's own. The
        // editor's idle that the timer gives stays out while the plug-in is
        // inside one already. An exit that no one stays for ends the
        // chooser or box it waits on, so that its call returns and the
        // shutdown runs.
        if (framework::OnGuiThread()) {
            framework::RunModalTurn();
            if (framework::QuittingAtOnce())
                ChooserProgram::EndChildren();
        }
        return 0;
    case audioMasterGetTime:
        return reinterpret_cast<VstIntPtr>(GetTimeInfo());
    case audioMasterProcessEvents:
        SendEventsToMidiOut(static_cast<const VstEvents*>(ptr));
        return 0;
    case audioMasterSizeWindow:
        return SizeWindow(index, value);
    default:
        return 0;
    }
}

VstIntPtr TVSTPlug::SizeWindow(VstIntPtr width, VstIntPtr height)
{
    if (!editorWindow_ || width < 1 || width > kLargestSide || height < 1 || height > kLargestSide)
        return 0;
    const TPoint keepPosition(0, 0);
    const TRect client(0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    editorWindow_->Resize(&keepPosition, &client);
    return 1;
}

void TVSTPlug::SendEventsToMidiOut(const VstEvents* events)
{
    if (!events)
        return;
    for (VstInt32 i = 0; i < events->numEvents; ++i) {
        const VstEvent* event = events->events[i];
        if (event && event->type == kVstMidiType)
            SendEventToMidiOut(*reinterpret_cast<const VstMidiEvent*>(event));
    }
}

void TVSTPlug::SendEventToMidiOut(const VstMidiEvent& event)
{
    IMidiSend* driver = owner_ ? owner_->GetMidiDriver() : nullptr;
    if (!driver)
        return;
    const int channel = driver->GetUpperChannel() & 0x0F;
    unsigned char bytes[4];
    std::memcpy(bytes, event.midiData, sizeof bytes);
    // Only channel messages carry a channel; system messages such as the
    // timing clock leave as they came. The plug-in's own record stays as
    // the plug-in wrote it.
    if (bytes[0] >= 0x80 && bytes[0] <= 0xEF)
        bytes[0] = static_cast<unsigned char>((bytes[0] & 0xF0) | channel);
    const std::uint32_t message =
        bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    driver->Send(0, message);
}

void TVSTPlug::KeyCallback(VstIntPtr context, VstInt32 message, const void* record)
{
    if (!record || (message != kKeyPressed && message != kKeyReleased))
        return;
    const auto* bytes = static_cast<const unsigned char*>(record);
    std::int32_t modifiers = 0;
    std::int32_t key = 0;
    std::memcpy(&modifiers, bytes + 4, sizeof modifiers);
    std::memcpy(&key, bytes + 8, sizeof key);
    const bool down = bytes[12] != 0;
    if (message == kKeyPressed && !down)
        return;
    if (IKeyReceiver* receiver = GetKeyReceiver())
        receiver->OnKey(modifiers & 3, key, message == kKeyPressed);
}
