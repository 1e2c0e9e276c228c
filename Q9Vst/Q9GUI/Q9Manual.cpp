/*
 * Builds and drives one on-screen keyboard. build makes one key per semitone, plus an optional top
 * key, from the editor's bitmap table and adds them to the frame in stacking order. The setters
 * light, darken or mark keys by index or by note and ask the editor for a repaint. A note is
 * mapped to a key by subtracting firstNote, and any index outside 0..count-1 is ignored. Clicks on
 * the preset rows come back through onKeyClicked to the editor's organ.
 */
#include "Q9Manual.h"

#include "Q9Editor.h"
#include "Q9Key.h"
#include "platform/vstgui/CFrame.h"

#include <new>

namespace {

// Which of an octave's twelve semitones, counted from C, are black keys.
constexpr bool kBlack[12] = {false, true, false, true, false, false, true, false, true, false, true, false};

CRect keyRect(int left, int top, const CBitmap* bitmap)
{
    const int width = bitmap ? bitmap->getWidth() : 0;
    // A key bitmap stacks two images, so a key is half the bitmap high; without a bitmap the
    // rectangle is empty.
    const int height = bitmap ? bitmap->getHeight() / 2 : 0;
    return {left, top, left + width, top + height};
}

}  // namespace

Q9Manual::~Q9Manual()
{
    for (Q9Key*& key : keys) {
        // A key that is on a frame is handed back to the frame with deletion; one that was never
        // placed is deleted here.
        if (key && key->getFrame())
            key->getFrame()->removeView(key, true);
        else
            delete key;
        key = nullptr;
    }
}

void Q9Manual::build(int top, const Positions& positions, int octaveWidth, int octaves, int firstNote, Q9Editor* owner,
    int firstBitmap, bool transparentWhites)
{
    editor = owner;
    this->firstNote = firstNote;
    const bool forward = manualId == kUpperRow || manualId == kLowerRow;
    // The top key exists only when positions[12] is nonzero: 5 octaves of kManuals give 61 keys, 1
    // octave of kPresetRows gives 12.
    const int keyCount = 12 * octaves + (positions[12] != 0 ? 1 : 0);
    // Too many keys stops build before any key is made, and count keeps its earlier value.
    if (keyCount > kMaxKeys)
        return;
    count = keyCount;
    for (int i = 0; i < count; ++i) {
        const bool topKey = i == 12 * octaves;
        // The top key uses bitmap firstBitmap + 12 and is placed at positions[12] within the last
        // octave.
        const int semitone = topKey ? 12 : i % 12;
        const int octave = topKey ? octaves - 1 : i / 12;
        CBitmap* bitmap = editor->getBitmap(firstBitmap + semitone);
        const CRect rect = keyRect(octave * octaveWidth + positions[semitone], top, bitmap);
        // A failed allocation leaves a null slot, which place and the setters skip.
        keys[i] = new (std::nothrow) Q9Key(rect, this, editor, firstNote + i, bitmap, forward);
    }
    // White keys first, so that the black ones lie on top; the top key last.
    for (int i = 0; i < 12 * octaves; ++i) {
        if (!kBlack[i % 12])
            place(keys[i], transparentWhites);
    }
    for (int i = 0; i < 12 * octaves; ++i) {
        if (kBlack[i % 12])
            place(keys[i], false);
    }
    if (count > 12 * octaves)
        place(keys[count - 1], transparentWhites);
}

void Q9Manual::place(Q9Key* key, bool transparent)
{
    CFrame* frame = editor->getFrame();
    if (!key || !frame)
        return;
    key->setTransparency(transparent);
    key->setValue(0.0f);
    frame->addView(key);
}

void Q9Manual::setKeyByIndex(int index, bool on)
{
    if (Q9Key* key = getKey(index))
        key->setKeyState(on ? 1 : 0);
}

void Q9Manual::setKeyByNote(int note, int velocity)
{
    // With firstNote 36, note 48 is key 12; a note off the keyboard changes nothing but still
    // posts a repaint.
    if (Q9Key* key = getKey(note - firstNote))
        key->setKeyState(velocity);
    if (editor)
        editor->postUpdate();
}

void Q9Manual::releaseAll()
{
    darkenAll();
    if (editor)
        editor->postUpdate();
}

void Q9Manual::darkenAll()
{
    for (int i = 0; i < count; ++i) {
        if (keys[i])
            keys[i]->setValue(0.0f);
    }
}

void Q9Manual::onKeyClicked(int row, int key)
{
    if (row == kUpperRow)
        editor->editing().selectPreset(key);
    else if (row == kLowerRow)
        editor->editing().markPresetKey(key, 1);
}

void Q9Manual::markKey(int note, bool on, CColor colour)
{
    const int index = note - firstNote;
    if (Q9Key* key = getKey(index)) {
        key->setMarker(on, 1, colour);
        // The key below gets its left-pointing marker only if it exists, so a split at the first
        // key marks one key.
        if (Q9Key* below = getKey(index - 1))
            below->setMarker(on, 0, colour);
    }
    if (editor)
        editor->postUpdate();
}
