// The text and caret of a one-line edit box, and what a key does to them:
// printable characters typed without Control go in at the caret (at most
// the box's length, never more than kMaxLength),
// Backspace, Delete, the arrows, Home and End edit and move; Return or Enter
// commits and Escape cancels. The text is Windows-1252. A box opens with
// its whole text selected, so that typing replaces it.
#pragma once

#include "platform/vst2/VstRecords.h"

#include <string>

class CEditLine {
public:
    static constexpr std::size_t kMaxLength = 255;
    enum class Outcome { kIgnored, kEdited, kCommit, kCancel };

    // The box holds at most maxLength characters (up to kMaxLength).
    void start(const std::string& text, std::size_t maxLength = kMaxLength);
    Outcome key(const VstKeyCode& key);
    const std::string& text() const { return line; }
    std::size_t caret() const { return at; }
    bool allSelected() const { return selected; }

private:
    std::string line;
    std::size_t at = 0;
    std::size_t limit = kMaxLength;
    bool selected = false;
};
