// The displays of the editor beyond the parameters that the organ brings up
// to date by tag (editorSetParameter) when a program is chosen or renamed.
#pragma once

namespace DisplayTag {

constexpr int kProgramNumber = 60;
constexpr int kBankAndKey = 61;
constexpr int kName = 62;

}  // namespace DisplayTag
