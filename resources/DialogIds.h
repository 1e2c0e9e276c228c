// The host's dialog templates and their controls by id: the templates and
// the windows that drive them take their numbers from here (OK and Cancel
// are the dialog framework's).
#pragma once

namespace DialogId {

constexpr int kSoundcard = 5500;
constexpr int kAsioProperties = 5503;
constexpr int kAsioRouting = 5505;
constexpr int kAsioClockrate = 5506;
constexpr int kMidiSettings = 6000;

}  // namespace DialogId

// Control ids come in blocks of 40 by kind (edit fields from 3620); the
// dialog framework routes each block's notifications by its base.
namespace ControlBlock {

constexpr int kButtons = 3580;
constexpr int kCheckBoxes = 3660;
constexpr int kRadioButtons = 3700;
constexpr int kComboBoxes = 3740;
constexpr int kListBoxes = 3780;
constexpr int kSliders = 3820;

}  // namespace ControlBlock

// "Soundcard Properties".
namespace SoundcardControl {

constexpr int kInPorts = 3740;
constexpr int kOutPorts = 3741;
constexpr int kRecordAhead = 3820;
constexpr int kPlayAhead = 3821;
constexpr int kRecordText = 3620;
constexpr int kPlayText = 3621;

}  // namespace SoundcardControl

// "ASIO Properties".
namespace AsioPropertiesControl {

constexpr int kDriver = 3740;
constexpr int kClock = 3741;
constexpr int kControlPanel = 3580;
constexpr int kBufferSize = 3820;
constexpr int kBufferSizeText = 3620;
constexpr int kMinimumText = 3621;

}  // namespace AsioPropertiesControl

// "ASIO Routing".
namespace AsioRoutingControl {

constexpr int kInput1 = 3740;
constexpr int kInput2 = 3741;
constexpr int kOutput1 = 3756;
constexpr int kOutput2 = 3757;
constexpr int kInputDefault = 3580;
constexpr int kInputAllOff = 3581;
constexpr int kOutputDefault = 3582;
constexpr int kOutputAllOff = 3583;

}  // namespace AsioRoutingControl

// "ASIO Clockrate".
namespace AsioClockrateControl {

constexpr int kRate = 3620;

}  // namespace AsioClockrateControl

// "MIDI Settings".
namespace MidiSettingsControl {

constexpr int kAvailableInputs = 3780;
constexpr int kInstalledInputs = 3781;
constexpr int kAvailableOutputs = 3782;
constexpr int kInstalledOutputs = 3783;
constexpr int kInsertInputs = 3580;
constexpr int kDeleteInputs = 3581;
constexpr int kInsertOutputs = 3582;
constexpr int kDeleteOutputs = 3583;
constexpr int kUpperChannel = 3743;
constexpr int kLowerChannel = 3744;
constexpr int kPedalChannel = 3745;
constexpr int kThrough = 3660;
constexpr int kInputControl = 3662;
constexpr int kInputProgram = 3663;
constexpr int kOutputControl = 3668;
constexpr int kOutputProgram = 3669;

}  // namespace MidiSettingsControl
