#include "THost.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kLowestNote = 48;
constexpr int kKeyVelocity = 64;

// Semitones above the lowest note by scan code (set 1, the key's position):
// the bottom letter row with the home row's black keys, then the upper
// letter row with the digit row's.
struct NoteKey {
    int scanCode;
    int offset;
};
constexpr NoteKey kNoteKeys[] = {{44, 0}, {31, 1}, {45, 2}, {32, 3}, {46, 4}, {47, 5}, {34, 6}, {48, 7}, {35, 8},
    {49, 9}, {36, 10}, {50, 11}, {51, 12}, {38, 13}, {52, 14}, {39, 15}, {53, 16}, {16, 12}, {3, 13}, {17, 14}, {4, 15},
    {18, 16}, {19, 17}, {6, 18}, {20, 19}, {7, 20}, {21, 21}, {8, 22}, {22, 23}, {23, 24}, {10, 25}, {24, 26}, {11, 27},
    {25, 28}, {26, 29}, {13, 30}, {27, 31}};

// The editor's own shortcuts, typed with Shift.
struct EditorKey {
    int scanCode;
    char character;
};
constexpr EditorKey kEditorKeys[] = {{2, '1'}, {3, '2'}, {4, '3'}, {5, '4'}, {6, '5'}, {7, '6'}, {8, '7'}, {9, '8'},
    {10, '9'}, {11, '0'}, {12, '-'}, {16, 'q'}, {17, 'w'}, {18, 'e'}, {19, 'r'}, {30, 'a'}, {31, 's'}, {32, 'd'},
    {33, 'f'}, {45, 'x'}, {46, 'c'}, {47, 'v'}, {52, '.'}, {53, '-'}};

// F1 to F12 (codes 6 to 17) and Space (18) without a modifier: the
// characters the editor knows with Shift; F9 and F10 send nothing.
constexpr char kFunctionKeys[] = {'q', 'w', 'a', 's', 'd', 'f', 'c', 'v', 0, 0, 'e', 'r', 'x'};

// The VST 2 virtual keys of Up, Down, Left and Right.
constexpr int kArrowKeys[] = {12, 14, 11, 13};

constexpr int kEditorShift = 1;
constexpr int kEditorControl = 8;

}  // namespace

// A note sounds from its key's press to that key's release, whatever
// modifier is held by then: a release with Shift held must not leave it
// hanging.
void THost::OnKey(int modifier, int scanCode, int down)
{
    if (!document_ || scanCode < 0 || scanCode >= static_cast<int>(std::size(keyNotes_)))
        return;
    if (!down && keyNotes_[scanCode] >= 0) {
        document_->PlayNote(keyNotes_[scanCode], 0);
        keyNotes_[scanCode] = -1;
    } else if (down && modifier == 0 && keyNotes_[scanCode] < 0) {
        for (const NoteKey& key : kNoteKeys)
            if (key.scanCode == scanCode) {
                keyNotes_[scanCode] = kLowestNote + key.offset;
                document_->PlayNote(keyNotes_[scanCode], kKeyVelocity);
            }
    }
    if (modifier != 1 || !down)
        return;
    IVSTPlug* plugIn = document_->GetPlugIn();
    for (const EditorKey& key : kEditorKeys)
        if (key.scanCode == scanCode && plugIn)
            plugIn->EditKeyDown(key.character, 0, kEditorShift);
}

void THost::OnSpecialKey(int modifier, int keyCode)
{
    IVSTPlug* plugIn = document_ ? document_->GetPlugIn() : nullptr;
    if (!plugIn)
        return;
    const int modifiers = modifier == 1 ? kEditorShift : modifier == 2 ? kEditorControl : 0;
    if (keyCode >= 0 && keyCode < static_cast<int>(std::size(kArrowKeys))) {
        plugIn->EditKeyDown(0, kArrowKeys[keyCode], modifiers);
        return;
    }
    const int function = keyCode - 6;
    if (modifier != 0 || function < 0 || function >= static_cast<int>(std::size(kFunctionKeys)))
        return;
    if (const char character = kFunctionKeys[function])
        plugIn->EditKeyDown(character, 0, kEditorShift);
}

// Keys let go while another window has the keyboard never come back here.
void THost::OnFocusLost()
{
    ReleaseKeyNotes();
}

void THost::ReleaseKeyNotes()
{
    for (int& note : keyNotes_)
        if (note >= 0) {
            if (document_)
                document_->PlayNote(note, 0);
            note = -1;
        }
}
