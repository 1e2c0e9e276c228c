// The parameters' conversions both ways: what the bank's generator and the
// tests ask for in engine units must come back as those units, to the step
// for a drawbar, where a truncated position would sound one step lower.
#include "Q9ParameterScales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

TEST(ParameterScales, EveryRowHasAUnitAndAScaleThatMovesIt)
{
    for (const Q9ParameterScale& row : kQ9ParameterScales) {
        EXPECT_GT(std::strlen(row.unit), 0u) << kQ9Parameters[std::size_t(row.index)].name;
        EXPECT_NE(row.scale, 0.0f) << kQ9Parameters[std::size_t(row.index)].name;
    }
}

TEST(ParameterScales, UnitsTurnBackIntoTheirValue)
{
    for (const Q9ParameterScale& row : kQ9ParameterScales) {
        const char* name = kQ9Parameters[std::size_t(row.index)].name;
        switch (row.kind) {
        case Q9ScaleKind::kDrawbarPosition:
            for (int position = 0; position <= int(row.scale); ++position)
                EXPECT_EQ(q9ParameterUnits(row.index, q9ParameterValue(row.index, float(position))), float(position))
                    << name << " at position " << position;
            break;
        case Q9ScaleKind::kSwitch:
            for (const float units : {0.0f, 1.0f})
                EXPECT_EQ(q9ParameterUnits(row.index, q9ParameterValue(row.index, units)), units) << name;
            EXPECT_EQ(q9ParameterUnits(row.index, 0.01f), 1.0f) << name << ": any value above 0 is on";
            break;
        case Q9ScaleKind::kLinear:
            for (const float value : {0.0f, 0.3f, 0.5f, 1.0f}) {
                const float units = q9ParameterUnits(row.index, value);
                EXPECT_NEAR(q9ParameterValue(row.index, units), value, 1e-6f)
                    << name << " at " << units << ' ' << row.unit;
            }
            break;
        }
    }
}

}  // namespace
