// The tags of the editor's controls beyond the parameters 0 to 53 (the
// hidden parameters 54 to 56 among them).
#pragma once

namespace EditorTag {

constexpr int kLastParameter = 53;
constexpr int kBankKnob = 55;
constexpr int kVibratoMode = 56;
constexpr int kTrebleDisplay = 57;
constexpr int kBassDisplay = 58;
constexpr int kDriveDisplay = 59;
constexpr int kProgramNumber = 60;
constexpr int kBankAndKey = 61;
constexpr int kName = 62;
constexpr int kProgramPopup = 64;
constexpr int kFileMenu = 65;
constexpr int kKeyboardMenu = 66;
constexpr int kTonesMenu = 67;
constexpr int kViewMenu = 68;
constexpr int kAbout = 69;
constexpr int kViewToggle = 70;

}  // namespace EditorTag
