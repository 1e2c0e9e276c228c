/*
 * Builds the table of controller values for stepped parameters at compile time, then picks a value
 * by kind. stepValues walks controller values upward and records the first one whose decoded step
 * reaches each step, using the same float roundings as receivedStep.
 */
#include "Q9MidiValue.h"

#include <array>
#include <bit>
#include <cstdint>

#include "Q9ParameterTable.h"
#include "Q9ParameterUnits.h"

namespace {

constexpr int kSteps = kQ9DrawbarPositions;

// What a receiver makes of a controller value: the float nearest 1/127.
constexpr float kInverse127 = std::bit_cast<float>(std::uint32_t {0x3C010204});

constexpr int receivedStep(int controllerValue)
{
    // The casts round each product to float as a receiver does. For example, 15 gives 0.945 and so
    // step 0, while 16 gives 1.008 and so step 1.
    return int(float(float(controllerValue) * kInverse127) * float(kSteps));
}

constexpr std::array<int, kSteps + 1> stepValues()
{
    std::array<int, kSteps + 1> values {};
    // c carries over from one step to the next because the decoded step only rises with c, so the
    // scan is a single pass.
    for (int step = 0, c = 0; step <= kSteps; ++step) {
        while (receivedStep(c) < step)
            ++c;
        values[step] = c;
    }
    return values;
}

constexpr std::array<int, kSteps + 1> kStepValue = stepValues();
static_assert(kStepValue[kSteps] == 127);

bool isStepped(int index)
{
    return (index >= q9param::kPedalDrawbars && index < q9param::kRotorSpeed) || index == q9param::kPercussionHarmonic;
}

}  // namespace

int q9MidiValue(int index, float value)
{
    // The negated test also sends NaN to 0.
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.0f || (index >= 0 && index < kQ9ParameterCount && kQ9Parameters[index].isSwitch))
        return 127;
    if (isStepped(index))
        return kStepValue[int(value * float(kSteps))];
    return int(value * 127.0f);
}
