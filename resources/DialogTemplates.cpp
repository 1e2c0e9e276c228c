/*
 * Holds the host's dialog templates as constant tables and finds them by id, searching the
 * built-in ones first and then those added at run time. Each template gives its id, title, width
 * and height, then its controls in order. Each control gives an id, kind, text, x, y, width,
 * height and optional flags. Control ids fall in the per-kind blocks of DialogIds.h: buttons from
 * 3580, edits from 3620, check boxes from 3660, combo boxes from 3740, list boxes from 3780 and
 * sliders from 3820. Added templates are kept by pointer, so their owner must keep them alive.
 */
#include "DialogResources.h"

#include "DialogIds.h"

namespace {

using framework::ControlKind;
using framework::DialogTemplate;
using framework::kAlignCentre;
using framework::kAlignRight;
using framework::kBorder;
using framework::kIdCancel;
using framework::kIdOk;
using framework::kReadOnly;

// Static texts and group boxes are never addressed by id, and all of them share -1.
constexpr int kLabel = -1;

// The two edits are read-only and right-aligned, and each sits beside the label of its slider. OK
// is the default button, and Cancel uses the framework's id.
const DialogTemplate kSoundcard {DialogId::kSoundcard, "Soundcard Properties", 166, 180,
    {
        {kLabel, ControlKind::GroupBox, "In Port", 5, 4, 156, 63},
        {SoundcardControl::kInPorts, ControlKind::ComboBox, "", 11, 16, 144, 129},
        {SoundcardControl::kRecordAhead, ControlKind::Slider, "", 13, 31, 140, 20},
        {kLabel, ControlKind::Static, "Record Ahead:", 33, 53, 49, 9},
        {SoundcardControl::kRecordText, ControlKind::Edit, "", 86, 53, 23, 9, kReadOnly | kAlignRight},
        {kLabel, ControlKind::GroupBox, "Out Port", 5, 70, 156, 63},
        {SoundcardControl::kOutPorts, ControlKind::ComboBox, "", 11, 82, 144, 129},
        {SoundcardControl::kPlayAhead, ControlKind::Slider, "", 13, 97, 140, 20},
        {kLabel, ControlKind::Static, "Play Ahead:", 43, 119, 40, 9},
        {SoundcardControl::kPlayText, ControlKind::Edit, "", 86, 119, 23, 9, kReadOnly | kAlignRight},
        {kLabel, ControlKind::Static, "Reduce values for shorter delay.", 13, 137, 136, 8, kAlignCentre},
        {kLabel, ControlKind::Static, "Increase values when clicks are heard.", 13, 146, 136, 8, kAlignCentre},
        {kIdOk, ControlKind::DefaultButton, "OK", 22, 160, 50, 14},
        {kIdCancel, ControlKind::Button, "Cancel", 90, 160, 50, 14},
    }};

// "Open Control Panel" is a plain button: with OK the only default, Return
// never opens the driver's panel.
const DialogTemplate kAsioProperties {DialogId::kAsioProperties, "ASIO Properties", 165, 176,
    {
        {kLabel, ControlKind::GroupBox, "ASIO Driver", 4, 4, 156, 124},
        {AsioPropertiesControl::kDriver, ControlKind::ComboBox, "", 12, 16, 140, 129},
        {kLabel, ControlKind::Static, "Clock:", 13, 34, 20, 9},
        {AsioPropertiesControl::kClock, ControlKind::ComboBox, "", 36, 32, 116, 129},
        {AsioPropertiesControl::kControlPanel, ControlKind::Button, "Open Control Panel", 12, 48, 140, 14},
        {AsioPropertiesControl::kBufferSize, ControlKind::Slider, "", 12, 64, 140, 20},
        {kLabel, ControlKind::Static, "Buffersize:", 44, 84, 32, 9},
        {AsioPropertiesControl::kBufferSizeText, ControlKind::Edit, "", 80, 84, 48, 9, kReadOnly | kAlignRight},
        {kLabel, ControlKind::Static, "The driver recommends ", 20, 96, 76, 8},
        {AsioPropertiesControl::kMinimumText, ControlKind::Edit, "", 96, 96, 56, 9, kReadOnly},
        {kLabel, ControlKind::Static, "as the minimum buffer size.", 40, 104, 88, 8},
        {kLabel, ControlKind::Static, "Use smaller values at your own risk!", 24, 112, 120, 8},
        {kLabel, ControlKind::Static, "Reduce value for shorter delay.", 12, 132, 136, 8, kAlignCentre},
        {kLabel, ControlKind::Static, "Increase value when clicks are heard.", 12, 140, 136, 8, kAlignCentre},
        {kIdOk, ControlKind::DefaultButton, "OK", 16, 156, 50, 14},
        {kIdCancel, ControlKind::Button, "Cancel", 96, 156, 52, 14},
    }};

// Both rows of each side use consecutive combo ids, with the outputs at 3756 and 3757, 16 places
// into the combo block. OK is a plain button here, so this template names no default button.
const DialogTemplate kAsioRouting {DialogId::kAsioRouting, "ASIO Routing", 355, 137,
    {
        {kLabel, ControlKind::GroupBox, "Audio In", 12, 4, 160, 72},
        {kLabel, ControlKind::Static, "1", 16, 18, 12, 8, kAlignRight},
        {AsioRoutingControl::kInput1, ControlKind::ComboBox, "", 32, 16, 132, 112},
        {kLabel, ControlKind::Static, "2", 16, 34, 12, 8, kAlignRight},
        {AsioRoutingControl::kInput2, ControlKind::ComboBox, "", 32, 32, 132, 112},
        {AsioRoutingControl::kInputDefault, ControlKind::Button, "Default", 36, 56, 50, 14},
        {AsioRoutingControl::kInputAllOff, ControlKind::Button, "All Off", 108, 56, 50, 14},
        {kLabel, ControlKind::GroupBox, "Audio Out", 184, 4, 160, 72},
        {kLabel, ControlKind::Static, "1", 188, 18, 12, 8, kAlignRight},
        {AsioRoutingControl::kOutput1, ControlKind::ComboBox, "", 204, 16, 132, 112},
        {kLabel, ControlKind::Static, "2", 188, 34, 12, 8, kAlignRight},
        {AsioRoutingControl::kOutput2, ControlKind::ComboBox, "", 204, 32, 132, 112},
        {AsioRoutingControl::kOutputDefault, ControlKind::Button, "Default", 208, 56, 50, 14},
        {AsioRoutingControl::kOutputAllOff, ControlKind::Button, "All Off", 280, 56, 50, 14},
        {kLabel, ControlKind::Static,
            "The names which appear in the menus of this window are the names which have been designated", 12, 86, 320,
            8},
        {kLabel, ControlKind::Static,
            "to the ASIO driver's physical I/O ports. Depending on the PCI vendor, these names may not be logically",
            12, 94, 328, 8},
        {kLabel, ControlKind::Static,
            "labelled, however the order in which you see them corresponds to the physical channel number.", 12, 102,
            340, 8},
        {kIdOk, ControlKind::Button, "OK", 68, 116, 50, 14},
        {kIdCancel, ControlKind::Button, "Cancel", 240, 116, 50, 14},
    }};

// Holds OK alone, with no Cancel. Its bordered edit is the only one in these tables without
// kReadOnly, so it is the only field the user types into.
const DialogTemplate kAsioClockrate {DialogId::kAsioClockrate, "ASIO Clockrate", 102, 63,
    {
        {kLabel, ControlKind::Static, "Please enter the external", 12, 12, 92, 9},
        {kLabel, ControlKind::Static, "Clockrate:", 12, 24, 36, 9},
        {AsioClockrateControl::kRate, ControlKind::Edit, "", 48, 22, 28, 12, kBorder},
        {kLabel, ControlKind::Static, "Hz", 80, 24, 16, 9},
        {kIdOk, ControlKind::DefaultButton, "OK", 28, 40, 50, 14},
    }};

// Holds four list boxes, two pairs of Insert and Delete buttons, three channel combo boxes and
// five check boxes. OK is the only way out.
const DialogTemplate kMidiSettings {DialogId::kMidiSettings, "MIDI Settings", 319, 233,
    {
        {kLabel, ControlKind::Static, "Available Inports", 14, 9, 52, 8},
        {MidiSettingsControl::kAvailableInputs, ControlKind::ListBox, "", 14, 17, 140, 47},
        {MidiSettingsControl::kInsertInputs, ControlKind::Button, "Insert", 27, 60, 50, 14},
        {MidiSettingsControl::kDeleteInputs, ControlKind::Button, "Delete", 91, 60, 50, 14},
        {kLabel, ControlKind::Static, "Installed Inports", 13, 80, 64, 8},
        {MidiSettingsControl::kInstalledInputs, ControlKind::ListBox, "", 13, 88, 140, 47},
        {kLabel, ControlKind::Static, "Available Outports", 176, 9, 66, 8},
        {MidiSettingsControl::kAvailableOutputs, ControlKind::ListBox, "", 165, 17, 140, 47},
        {MidiSettingsControl::kInsertOutputs, ControlKind::Button, "Insert", 184, 60, 50, 14},
        {MidiSettingsControl::kDeleteOutputs, ControlKind::Button, "Delete", 248, 60, 50, 14},
        {kLabel, ControlKind::Static, "Installed Outports", 175, 80, 72, 8},
        {MidiSettingsControl::kInstalledOutputs, ControlKind::ListBox, "", 165, 88, 140, 47},
        {kLabel, ControlKind::GroupBox, "MIDI Input Channels", 13, 128, 292, 34},
        {kLabel, ControlKind::Static, "Upper Manual:", 20, 142, 48, 8},
        {MidiSettingsControl::kUpperChannel, ControlKind::ComboBox, "", 74, 140, 30, 90},
        {kLabel, ControlKind::Static, "Lower Manual:", 124, 142, 48, 8},
        {MidiSettingsControl::kLowerChannel, ControlKind::ComboBox, "", 176, 140, 30, 90},
        {kLabel, ControlKind::Static, "Pedal:", 242, 142, 20, 8},
        {MidiSettingsControl::kPedalChannel, ControlKind::ComboBox, "", 268, 141, 30, 90},
        {kLabel, ControlKind::GroupBox, "MIDI Input Filter", 13, 164, 100, 44},
        {MidiSettingsControl::kInputControl, ControlKind::CheckBox, "Control Change", 24, 176, 64, 12},
        {MidiSettingsControl::kInputProgram, ControlKind::CheckBox, "Program Change", 24, 188, 66, 12},
        {MidiSettingsControl::kThrough, ControlKind::CheckBox, "MIDI Through", 132, 180, 60, 12},
        {kLabel, ControlKind::GroupBox, "MIDI Output Filter", 205, 164, 100, 44},
        {MidiSettingsControl::kOutputControl, ControlKind::CheckBox, "Control Change", 216, 176, 64, 12},
        {MidiSettingsControl::kOutputProgram, ControlKind::CheckBox, "Program Change", 216, 188, 66, 12},
        {kIdOk, ControlKind::DefaultButton, "OK", 136, 212, 50, 14},
    }};

// The built-in ids are all distinct, so the order here does not change any lookup's result.
const DialogTemplate* const kTemplates[] = {
    &kSoundcard, &kAsioProperties, &kAsioRouting, &kAsioClockrate, &kMidiSettings};

// A function-local static is built on first use, so it is ready even when a template is added
// during another file's static initialization.
std::vector<const DialogTemplate*>& Added()
{
    static std::vector<const DialogTemplate*> added;
    return added;
}

}  // namespace

// Built-in templates win, so an added template that reuses a built-in id is never returned. Among
// added templates, the first one added for an id wins.
const framework::DialogTemplate* FindDialogTemplate(int id)
{
    for (const DialogTemplate* dialog : kTemplates)
        if (dialog->id == id)
            return dialog;
    for (const DialogTemplate* dialog : Added())
        if (dialog->id == id)
            return dialog;
    return nullptr;
}

void AddDialogTemplate(const framework::DialogTemplate& dialog)
{
    // Only the address is stored, and no check is made for duplicate ids.
    Added().push_back(&dialog);
}
