#pragma once

#include <array>

#include "Q9ParameterTable.h"

// How each parameter's value (0..1) becomes the number the engine works
// with: one row per parameter, in the order of `kQ9Parameters`. The engine,
// the bank's generator and the tests all convert through these rows, so
// that a range changed here changes everywhere at once.
enum class Q9ScaleKind {
    kLinear,  // value * scale + offset
    kDrawbarPosition,  // the whole position below value * scale
    kSwitch,  // 1 above a value of 0, else 0
};

struct Q9ParameterScale {
    int index;  // the row's own parameter, checked against its place
    Q9ScaleKind kind;
    float scale;
    float offset;
    const char* unit;
};

extern const std::array<Q9ParameterScale, kQ9ParameterCount> kQ9ParameterScales;

// Parameter `index`'s value in its engine units, as a float in the very
// operations the engine has always used (for a drawbar position, a whole
// number; for a switch, 0 or 1). Indices 0..53.
float q9ParameterUnits(int index, float value);
// The value (0..1) that gives `units`: the inverse of `q9ParameterUnits`
// for a linear parameter, the value of a whole position for a drawbar, and
// 0 or 1 for a switch. Indices 0..53.
float q9ParameterValue(int index, float units);
