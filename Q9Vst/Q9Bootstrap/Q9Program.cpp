#include "Q9Program.h"

#include <atomic>

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

// A record no bank has filled still plays, so that an organ started without
// its bank is not silent: pedal 16' and 8', lower 8', upper 8' and 4', in the
// middle of the stereo field, as loud as the bank's programs (a chord as
// loud as theirs, a full two-handed one still short of clipping).
constexpr struct {
    int index;
    float value;
} kPlainRegistration[] = {
    {0, 1.0f},  // Pd 16
    {2, 1.0f},  // Pd 8
    {8, 1.0f},  // Lo 8
    {17, 1.0f},  // Up 8
    {18, 1.0f},  // Up 4
    {39, 0.27f},  // Volume
    {50, 0.5f},  // Balance
    {51, 0.5f},  // Pan
};

}  // namespace

Q9Program::Q9Program()
{
    setName("empty");
    for (const auto& setting : kPlainRegistration)
        setValue(setting.index, setting.value);
}

Q9Program::Q9Program(const Q9Program& other)
{
    *this = other;
}

Q9Program& Q9Program::operator=(const Q9Program& other)
{
    if (this == &other)
        return *this;
    for (int i = 0; i < kValueCount; ++i)
        setValue(i, other.value(i));
    char text[kNameLength + 1];
    other.getName(text);
    setName(text);
    return *this;
}

float Q9Program::value(int index) const
{
    if (index < 0 || index >= kValueCount)
        return 0.0f;
    return std::atomic_ref<float>(values_[index]).load(kRelaxed);
}

void Q9Program::setValue(int index, float value)
{
    if (index < 0 || index >= kValueCount)
        return;
    std::atomic_ref<float>(values_[index]).store(value, kRelaxed);
}

void Q9Program::getName(char* text) const
{
    for (int i = 0; i <= kNameLength; ++i) {
        text[i] = std::atomic_ref<char>(name_[i]).load(kRelaxed);
        if (text[i] == '\0')
            return;
    }
    text[kNameLength] = '\0';
}

void Q9Program::setName(const char* text)
{
    int i = 0;
    for (; text && i < kNameLength && text[i] != '\0'; ++i)
        std::atomic_ref<char>(name_[i]).store(text[i], kRelaxed);
    for (; i <= kNameLength; ++i)
        std::atomic_ref<char>(name_[i]).store('\0', kRelaxed);
}

std::unique_ptr<Q9Program[]> Q9Program::newRecords()
{
    return std::make_unique<Q9Program[]>(kRecordCount);
}
