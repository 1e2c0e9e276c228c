#include "Q9ParameterUnits.h"
#include "Registrations.h"

#include <algorithm>
#include <cmath>

namespace {

// What each upper drawbar, 16' to 1', adds to the power of a four-note chord
// in the middle of the keyboard, relative, as our engine plays our sets; the
// high footages sound louder than their steps, through the body and the
// speaker.
constexpr double kDrawbarPower[9] = {11.1, 15.3, 11.0, 6.0, 11.0, 12.1, 26.7, 11.5, 16.7};
// The rotary speaker's horn throws the three highest drawbars out louder
// still than the table above has them.
constexpr int kFirstTrebleDrawbar = 6;
constexpr double kTrebleThroughTheHorn = 1.4;

// A stroke rises above the registration's steady loudness: the percussion
// adds its harmonic at full level (the more, the less the drawbars give),
// and a strong key click, undriven, its burst. The Volume gives up what
// rises more than kStrokeAllowanceDb, so that a struck chord keeps its
// peaks under the bank's ceiling.
constexpr double kPercussionPower = 20.0;
constexpr double kSoftPercussionPower = 5.0;
constexpr double kClickDbPerStep = 0.5;
constexpr int kQuietClick = 4;
constexpr double kStrokeAllowanceDb = 1.5;

// The overdrive, normalised, compresses: a fuller registration gains less,
// and more drive loses a little.
double overdriveDb(double drawbarsDb, int drive)
{
    return drive == 0 ? 0.0 : 2.1 - 0.42 * drive - 0.13 * drawbarsDb;
}

// Our sets' drawbar steps: 3 dB each, silent at 0.
double stepGain(char digit)
{
    const int position = digit - '0';
    return position == 0 ? 0.0 : std::pow(10.0, -3.0 * (kQ9DrawbarPositions - position) / 20.0);
}

// Measured: a driven registration without the rotary speaker comes out
// about 2 dB softer than the overdrive's share above says, the speaker's
// horn no longer lifting the overtones the overdrive makes; and the fullest
// of them, nearly every drawbar out, softer still by kFullPlainPathDbPerDb
// for every dB of drawbars above kFullPlainPathDb, the overdrive pressing
// them harder. Their chord rises little above its steady sound, so without
// this its peak would lie near the floor of the bank's range.
constexpr double kFullPlainPathDb = 16.0;
constexpr double kFullPlainPathDbPerDb = 0.6;

double plainPathDb(const Registration& registration, double drawbarsDb)
{
    if (registration.drive == 0 || registration.rotary != Rotary::off)
        return 0.0;
    return -2.0 - kFullPlainPathDbPerDb * std::max(0.0, drawbarsDb - kFullPlainPathDb);
}

double drawbarsPower(const Registration& registration)
{
    double power = 0.0;
    for (int d = 0; d < 9; ++d) {
        const double horn =
            d >= kFirstTrebleDrawbar && registration.rotary != Rotary::off ? kTrebleThroughTheHorn : 1.0;
        power += kDrawbarPower[d] * horn * std::pow(stepGain(registration.upper[d]), 2.0);
    }
    return std::max(power, 1e-9);
}

double loudnessDb(const Registration& registration)
{
    const double drawbarsDb = 10.0 * std::log10(drawbarsPower(registration));
    return drawbarsDb + overdriveDb(drawbarsDb, registration.drive) + plainPathDb(registration, drawbarsDb);
}

// How much of the stroke's rise the Volume gives up.
double strokeDb(const Registration& registration)
{
    using P = Percussion;
    const Percussion percussion = registration.percussion;
    const double added = percussion == P::off                       ? 0.0
        : percussion == P::secondSoft || percussion == P::thirdSoft ? kSoftPercussionPower
                                                                    : kPercussionPower;
    double rise = 10.0 * std::log10(1.0 + added / drawbarsPower(registration));
    if (registration.drive == 0)
        rise += kClickDbPerStep * std::max(0, registration.click - kQuietClick);
    return std::max(0.0, rise - kStrokeAllowanceDb);
}

}  // namespace

// Every registration as loud as the softest one of the bank at full Volume,
// less what its stroke rises too far, and all of them kHeadroomDb lower
// still: a struck chord's peak lies some 7 dB apart from one stroke to the
// next, by the horn's angle and the wheels' phases, and its rare loudest
// strokes must stay under the bank's ceiling too.
float volumeFor(const Registration& registration)
{
    constexpr double kHeadroomDb = 2.0;
    const auto& bank = defaultRegistrations();
    double softest = loudnessDb(bank.front());
    for (const Registration& r : bank)
        softest = std::min(softest, loudnessDb(r));
    return float(std::pow(10.0, (softest - loudnessDb(registration) - strokeDb(registration) - kHeadroomDb) / 20.0));
}
