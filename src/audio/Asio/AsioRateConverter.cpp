/*
 * Converts one stream at a time between driver and host sample rates by the fixed factors that
 * RateConverterFor offers. Each reader returns one host sample per call and each writer takes one,
 * consuming or producing driver samples through the stream's codec; the factor is host samples per
 * driver sample. Phases cycle through Next and restart at every buffer switch, while the blended
 * values in the stream's history carry over.
 */
#include "AsioRateConverter.h"

namespace {

double Take(TAsioStream& s)
{
    const double x = s.codec->read(s.at);
    s.at += s.codec->bytes;
    return x;
}

void Put(TAsioStream& s, double n)
{
    s.codec->store(n, s.at);
    s.at += s.codec->bytes;
}

// Returns the current phase and advances it, wrapping to 0 at cycle: with cycle 3 the phases run
// 0, 1, 2, 0.
int Next(TAsioStream& s, int cycle)
{
    const int phase = s.phase;
    s.phase = phase + 1 == cycle ? 0 : phase + 1;
    return phase;
}

float ReadOne(TAsioStream& s)
{
    return float(Take(s));
}

float ReadHalf(TAsioStream& s)
{
    // Takes two driver samples per host sample and blends them with the previous result kept in
    // h[0].
    double* h = s.history;
    const double a = Take(s);
    const double b = Take(s);
    h[0] = 0.5 * a + 0.25 * (b + h[0]);
    return float(h[0]);
}

float ReadThreeQuarters(TAsioStream& s)
{
    double* h = s.history;
    double y;
    // Over one cycle this takes 1, 2 and 1 driver samples: four for every three host samples.
    switch (Next(s, 3)) {
    case 0: {
        const double x = Take(s);
        y = 0.583604 * h[1] + 0.286469 * x + 0.129928 * h[0];
        h[0] = x;
        break;
    }
    case 1: {
        const double x1 = Take(s);
        const double x2 = Take(s);
        y = 0.463532 * (x1 + h[0]) + 0.036469 * (x2 + h[1]);
        h[1] = x1;
        h[0] = x2;
        break;
    }
    default: {
        const double x = Take(s);
        y = 0.286469 * h[1] + 0.583604 * h[0] + 0.129928 * x;
        h[1] = x;
        break;
    }
    }
    return float(y);
}

float ReadThreeHalves(TAsioStream& s)
{
    double* h = s.history;
    // Takes 1, 1 and 0 driver samples across the cycle: two for every three host samples.
    switch (Next(s, 3)) {
    case 0: {
        const double x = Take(s);
        h[0] = x;
        return float(0.5 * (x + h[1]));
    }
    case 1: {
        const double x = Take(s);
        const double y = 0.75 * h[0] + 0.25 * x;
        h[1] = x;
        return float(y);
    }
    default:
        return float(0.75 * h[1] + 0.25 * h[0]);
    }
}

float ReadDouble(TAsioStream& s)
{
    double* h = s.history;
    // One driver sample serves two host samples; the odd phase repeats the last value.
    if (Next(s, 2) == 0) {
        const double x = Take(s);
        h[0] = 0.5 * (x + h[0]);
    }
    return float(h[0]);
}

float ReadTriple(TAsioStream& s)
{
    double* h = s.history;
    // One driver sample serves three host samples; the last phase copies h[1] into h[0] for the
    // next cycle.
    switch (Next(s, 3)) {
    case 0: {
        const double x = Take(s);
        h[1] = x;
        return float(0.667 * h[0] + 0.333 * x);
    }
    case 1:
        return float(0.667 * h[1] + 0.333 * h[0]);
    default:
        h[0] = h[1];
        return float(h[1]);
    }
}

void WriteOne(TAsioStream& s, double n)
{
    Put(s, n);
}

void WriteHalf(TAsioStream& s, double n)
{
    Put(s, (n + s.history[0]) / 2);
    Put(s, n);
    s.history[0] = n;
}

void WriteThreeQuarters(TAsioStream& s, double n)
{
    double* h = s.history;
    // Puts 1, 1 and 2 driver samples across the cycle: four for every three host samples.
    switch (Next(s, 3)) {
    case 0:
        Put(s, 0.381958 * n + 0.618042 * h[0]);
        h[1] = n;
        break;
    case 1:
        Put(s, 0.778138 * h[1] + 0.173237 * n + 0.048625 * h[0]);
        h[0] = n;
        break;
    default:
        Put(s, 0.173237 * h[1] + 0.778138 * h[0] + 0.048625 * n);
        Put(s, 0.618042 * n + 0.381958 * h[0]);
        h[0] = n;
        break;
    }
}

// The factors 1.5 and 3 keep two numbers and store at the third.
template <void (*Store)(TAsioStream&, double)> void WriteAtThird(TAsioStream& s, double n)
{
    double* h = s.history;
    switch (Next(s, 3)) {
    case 0:
        h[1] = n;
        break;
    case 1:
        h[0] = n;
        break;
    default:
        Store(s, n);
        h[2] = n;
        break;
    }
}

void StoreThreeHalves(TAsioStream& s, double n)
{
    const double* h = s.history;
    Put(s, 0.5 * (h[2] + h[1]));
    // The weights of the second sample depend on whether the codec is 16-bit.
    Put(s, s.codec->sixteenBit ? 0.6667 * (h[0] + 0.25 * (n + h[1])) : 0.5 * h[0] + 0.25 * (n + h[1]));
}

void WriteDouble(TAsioStream& s, double n)
{
    double* h = s.history;
    if (Next(s, 2) == 0) {
        h[0] = n;
        return;
    }
    Put(s, 0.5 * h[0] + 0.25 * (n + h[1]));
    h[1] = n;
}

void StoreTriple(TAsioStream& s, double n)
{
    const double* h = s.history;
    Put(s, 0.333 * (h[0] + h[1] + 0.5 * (n + h[2])));
}

// The second value of each entry is the cycle its functions pass to Next.
const TRateConverter kConverters[] = {
    {0.5f, 1, ReadHalf, WriteHalf},
    {0.75f, 3, ReadThreeQuarters, WriteThreeQuarters},
    {1.0f, 1, ReadOne, WriteOne},
    {1.5f, 3, ReadThreeHalves, WriteAtThird<StoreThreeHalves>},
    {2.0f, 2, ReadDouble, WriteDouble},
    {3.0f, 3, ReadTriple, WriteAtThird<StoreTriple>},
};

}  // namespace

const TRateConverter* RateConverterFor(float factor)
{
    // Factors are compared exactly, so 1.49f matches no entry and gives nullptr.
    for (const TRateConverter& converter : kConverters)
        if (converter.factor == factor)
            return &converter;
    return nullptr;
}
