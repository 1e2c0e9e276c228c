// An on-screen keyboard as the instrument knows it, and a key of one.
// Manual ids: 0 upper, 1 lower, 2 pedals (also the channel index of their
// notes), 3 and 4 the upper and lower preset-key rows.
#pragma once

class OxVKey {
public:
    virtual ~OxVKey() = default;
    // Lit above 0, dark otherwise; drawn at the editor's next idle.
    virtual void setKeyState(int state) = 0;
};

class OxVManual {
public:
    explicit OxVManual(int id) : manualId(id) { }
    virtual ~OxVManual() = default;
    OxVManual(const OxVManual&) = delete;
    OxVManual& operator=(const OxVManual&) = delete;

    // Key index 0.. lit when on, else dark; out of range nothing.
    virtual void setKeyByIndex(int index, bool on) = 0;
    // The key of that note shows the velocity (lit above 0); a note outside
    // the keyboard changes no key.
    virtual void setKeyByNote(int note, int velocity) = 0;
    // Every key dark.
    virtual void releaseAll() = 0;

    int getManualId() const { return manualId; }
    int getFirstNote() const { return firstNote; }

protected:
    int firstNote = 0;
    int manualId;
};
