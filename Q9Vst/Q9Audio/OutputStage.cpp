#include "OutputStage.h"

#include "EffectConstants.h"
#include "OutputStageFrames.h"
#include "Q9AudioData.h"

// The output stage's setup and ramps (its frames are in OutputStageFrames.h).

namespace {

// Interpolation weights of the newest and the previous core sample for each
// host sample within a core sample, for the factors 1, 2 and 4. Unused
// phases repeat the pattern, so a phase left over from a higher factor
// still reads a sensible pair.
constexpr float kWeightNew[3][4] = {
    {1.0f, 1.0f, 1.0f, 1.0f}, {0.25f, 0.75f, 0.25f, 0.75f}, {0.101f, 0.3388f, 0.6612f, 0.899f}};
constexpr float kWeightOld[3][4] = {
    {0.0f, 0.0f, 0.0f, 0.0f}, {0.75f, 0.25f, 0.75f, 0.25f}, {0.899f, 0.6612f, 0.3388f, 0.101f}};

}  // namespace

void OutputStage::tune(const Q9AudioData& engine, int32_t factor)
{
    const int weights = factor == 1 ? 0 : factor == 2 ? 1 : 2;
    for (int i = 0; i < 4; ++i) {
        upWeightNew[i] = kWeightNew[weights][i];
        upWeightOld[i] = kWeightOld[weights][i];
    }
    filterCoef = engine.noteFrequency(50.0f) * engine.coreAngularStep;
    engine.svfCoefficients(71.0f, 0.26f, bodyF, bodyQ);
    tuneBright(engine);
}

void OutputStage::tuneBright(const Q9AudioData& engine)
{
    engine.svfCoefficients(brightNote, 0.63f, brightF, brightQ);
}

void OutputStage::startMixRamp(float r)
{
    volumeStep = (volumeTarget - volumeNow) * r;
    bodyStep = (bodyGain - bodyGainNow) * r;
}

void OutputStage::mixRampStep()
{
    volumeNow += volumeStep;
    bodyGainNow += bodyStep;
}

void OutputStage::gainRampStep()
{
    if (gainStep != 0.0f)
        q9tone::rampOutputGain(gainNow, gainStep, gainTarget);
}

// Stepping there could take for ever, a step below the gain's precision
// leaving it where it is.
void OutputStage::endGainRamp()
{
    if (gainStep != 0.0f) {
        gainNow = gainTarget;
        gainStep = 0.0f;
    }
}

void OutputStage::glideEnd()
{
    snapToZero(filterState);
}

void OutputStage::clearSignals()
{
    filterState = 0.0f;
    bodyBand = bodyLow = 0.0f;
    brightBand = brightLow = 0.0f;
}
