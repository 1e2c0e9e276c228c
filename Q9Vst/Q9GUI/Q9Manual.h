// An on-screen keyboard of the keyboard page: a manual, the pedal board or
// a row of twelve preset keys, made of keys that it places on the frame.
#pragma once

#include "Q9Vst/OxV/OxVManual.h"
#include "platform/vstgui/VguiGeometry.h"

#include <array>

class Q9Editor;
class Q9Key;

class Q9Manual : public OxVManual {
public:
    static constexpr int kMaxKeys = 89;
    static constexpr int kUpperManual = 0;
    static constexpr int kLowerManual = 1;
    static constexpr int kPedalBoard = 2;
    static constexpr int kUpperRow = 3;
    static constexpr int kLowerRow = 4;
    // Left edges of C to B within an octave, then of the top key (0: none).
    using Positions = std::array<int, 13>;
    static constexpr Positions kPresetRows = {66, 75, 81, 94, 96, 112, 122, 128, 139, 144, 156, 159, 0};
    static constexpr Positions kManuals = {176, 185, 191, 204, 206, 222, 232, 238, 249, 254, 266, 269, 285};
    static constexpr Positions kPedals = {182, 195, 210, 223, 238, 266, 279, 295, 308, 323, 335, 351, 380};

    explicit Q9Manual(int id) : OxVManual(id) { }
    // Takes its keys off the frame; the frame deletes them (later, when
    // one of them is still tracking the mouse).
    ~Q9Manual() override;

    // Places 12 x octaves keys (and the top key) with their tops at top, the
    // white keys first, then the black ones over them. Bitmaps come from
    // the editor's table, firstBitmap + semitone (+ 12 for the top key).
    void build(int top, const Positions& positions, int octaveWidth, int octaves, int firstNote, Q9Editor* editor,
        int firstBitmap, bool transparentWhites);

    void setKeyByIndex(int index, bool on) override;
    void setKeyByNote(int note, int velocity) override;
    void releaseAll() override;
    // A preset key's click: the upper row selects the preset, the lower row
    // marks the key.
    virtual void onKeyClicked(int row, int key);
    // A split at note: a right-pointing marker on its key, a left-pointing
    // one on the key below.
    void markKey(int note, bool on, CColor colour);
    // Every key dark, without the preset rows' rule.
    void darkenAll();

    int getKeyCount() const { return count; }
    Q9Key* getKey(int index) const { return index >= 0 && index < count ? keys[index] : nullptr; }

private:
    void place(Q9Key* key, bool transparent);

    int count = 0;
    std::array<Q9Key*, kMaxKeys> keys {};
    Q9Editor* editor = nullptr;
};
