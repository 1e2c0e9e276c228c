// The tags of the editor's controls beyond the parameters (whose tags are
// their indices, the hidden bank and vibrato-mode parameters among them).
#pragma once

#include "Q9Vst/Q9Bootstrap/Q9DisplayTags.h"
#include "Q9Vst/Q9Bootstrap/Q9ParameterTable.h"

namespace EditorTag {

constexpr int kLastParameter = kQ9ParameterCount - 1;
constexpr int kTrebleDisplay = 57;
constexpr int kBassDisplay = 58;
constexpr int kDriveDisplay = 59;
constexpr int kProgramNumber = DisplayTag::kProgramNumber;
constexpr int kBankAndKey = DisplayTag::kBankAndKey;
constexpr int kName = DisplayTag::kName;
constexpr int kProgramPopup = 64;
constexpr int kFileMenu = 65;
constexpr int kKeyboardMenu = 66;
constexpr int kTonesMenu = 67;
constexpr int kViewMenu = 68;
constexpr int kAbout = 69;
constexpr int kViewToggle = 70;

}  // namespace EditorTag
