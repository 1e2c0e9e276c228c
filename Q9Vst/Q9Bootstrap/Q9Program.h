#pragma once

#include <array>
#include <memory>

// One program: the 54 parameter values (each 0..1) and a name of at most 23
// characters. The plug-in keeps 121 of them: programs 0..119 and the edit
// buffer. The audio thread recalls programs (MIDI program change) while the
// GUI thread loads banks and stores programs, so every value and every name
// character is read and written as a relaxed atomic: a reader may see a mix
// of old and new values for a moment, but never a torn float.
class Q9Program {
public:
    static constexpr int kValueCount = 54;
    static constexpr int kNameLength = 23;
    static constexpr int kProgramCount = 120;
    static constexpr int kEditBuffer = 120;
    static constexpr int kRecordCount = 121;

    Q9Program();
    virtual ~Q9Program() = default;
    Q9Program(const Q9Program& other);
    Q9Program& operator=(const Q9Program& other);

    float value(int index) const;
    void setValue(int index, float value);

    // Copies the name, NUL-terminated, into text (room for kNameLength + 1).
    void getName(char* text) const;
    // Takes the first kNameLength characters of text (null = empty name).
    void setName(const char* text);

    // The 121 records the plug-in owns, each as after construction.
    static std::unique_ptr<Q9Program[]> newRecords();

private:
    mutable std::array<float, kValueCount> values_ {};
    mutable std::array<char, kNameLength + 1> name_ {};
};
