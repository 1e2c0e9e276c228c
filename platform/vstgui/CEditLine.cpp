/*
 * Applies one key at a time to a bounded Windows-1252 line. The Outcome tells the caller whether
 * to redraw, commit or cancel. start resets text, caret and selection. key consumes the whole-text
 * selection: the first Backspace, Delete or typed character empties the line, and the arrows just
 * drop the selection.
 */
#include "CEditLine.h"

#include "Cp1252.h"
#include "platform/vst2/VstKeys.h"

#include <algorithm>

void CEditLine::start(const std::string& text, std::size_t maxLength)
{
    limit = std::min(maxLength, kMaxLength);
    line = text.substr(0, limit);
    at = line.size();
    // An empty text opens unselected, since there is nothing to replace.
    selected = !line.empty();
}

CEditLine::Outcome CEditLine::key(const VstKeyCode& key)
{
    const bool wasSelected = selected;
    // Hosts send the space bar as a virtual key.
    const unsigned char virt = key.virt == VKEY_SPACE ? 0 : key.virt;
    const char32_t character = key.virt == VKEY_SPACE ? U' ' : static_cast<char32_t>(key.character);
    // A key held with Control is a command, never a character to type.
    const bool printable = virt == 0 && (key.modifier & MODIFIER_CONTROL) == 0 && character >= 0x20 &&
        character != 0x7F && !(character >= 0x80 && character < 0xA0);
    if (virt == 0 && !printable)
        return Outcome::kIgnored;
    selected = false;
    // While selected, Backspace or Delete only empties the line. A typed character empties it and
    // then goes on to be inserted at position 0.
    if (wasSelected && (printable || virt == VKEY_BACK || virt == VKEY_DELETE)) {
        line.clear();
        at = 0;
        if (!printable)
            return Outcome::kEdited;
    }
    switch (virt) {
    case VKEY_RETURN:
    case VKEY_ENTER:
        return Outcome::kCommit;
    case VKEY_ESCAPE:
        return Outcome::kCancel;
    case VKEY_BACK:
        if (at > 0)
            line.erase(--at, 1);
        return Outcome::kEdited;
    case VKEY_DELETE:
        if (at < line.size())
            line.erase(at, 1);
        return Outcome::kEdited;
    case VKEY_LEFT:
        // A selection exists only right after start, with the caret at the end. So Left jumps to 0
        // and Right leaves the caret at the end; both drop the selection.
        at = wasSelected ? 0 : at - (at > 0 ? 1 : 0);
        return Outcome::kEdited;
    case VKEY_RIGHT:
        at += !wasSelected && at < line.size() ? 1 : 0;
        return Outcome::kEdited;
    case VKEY_HOME:
        at = 0;
        return Outcome::kEdited;
    case VKEY_END:
        at = line.size();
        return Outcome::kEdited;
    default:
        break;
    }
    // Any other virtual key changes nothing and restores the selection flag that was cleared
    // above.
    if (!printable) {
        selected = wasSelected;
        return Outcome::kIgnored;
    }
    // Once the line is full, further characters are dropped but still reported as kEdited. The
    // code point is converted to one character before insertion.
    if (line.size() < limit)
        line.insert(at++, 1, codePointToCp1252(character));
    return Outcome::kEdited;
}
