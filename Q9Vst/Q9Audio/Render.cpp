#include "Q9AudioData.h"

void Q9AudioData::render(float* left, float* right, int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i) {
        const int32_t phase = upsamplePhase;
        if (phase == 0)
            coreStep();
        // Linear interpolation between the two newest core samples.
        const float y = upWeightNew[phase] * coreOut + upWeightOld[phase] * corePrevOut;
        const float w = outputStage(y);
        if (rotorOn != 0) {
            rotarySpeaker(w, left[i], right[i]);
        } else {
            left[i] = w;
            right[i] = w;
        }
        upsamplePhase = (phase + 1) & upsampleMask;
    }
}
