/*
 * Tests the undo list that KEnsemble keeps: built with an enabled flag and a maximum, it takes
 * records through Record and reports its count, front, current record and state. The cases show
 * that recording needs the flag on and a positive maximum, that only some kinds are kept, and that
 * the list is never trimmed to its maximum.
 */
#include "KEnsembleUndo.h"

#include <gtest/gtest.h>

namespace {

// The rate-factor commands record kind 0; the list keeps every record,
// however many, once recording is on.
TEST(UndoList, RecordsOnlyWhenEnabledAndNeverTrims)
{
    struct Case {
        int enabled;
        int max;
        int kind;
        int commands;
        int records;
    };
    // Rows read enabled, max, kind, commands, records: a max of 0 or -1 keeps none; max 1 with
    // four commands keeps all four; kinds 5, 7 and 10 are not kept.
    const Case cases[] = {
        {0, 20, 0, 25, 0},
        {1, 20, 0, 25, 25},
        {1, 0, 0, 5, 0},
        {1, -1, 0, 5, 0},
        {1, 1, 3, 4, 4},
        {1, 20, 6, 2, 2},
        {1, 20, 5, 3, 0},
        {1, 20, 7, 3, 0},
        {1, 20, 10, 3, 0},
    };
    for (const Case& c : cases) {
        KEnsemble::TUndoList undo(nullptr, c.enabled, c.max);
        for (int i = 0; i < c.commands; ++i)
            undo.Record(c.kind, nullptr, i);
        EXPECT_EQ(undo.Count(), c.records) << c.enabled << " " << c.max << " " << c.kind;
        // Any Record call drops the state to 0, even when nothing was kept.
        EXPECT_EQ(undo.State(), c.commands > 0 ? 0 : 1);
        if (c.records > 0) {
            EXPECT_EQ(undo.Current(), undo.Front());
            // The front is the newest record: its value is the last loop index.
            EXPECT_EQ(undo.Front()->Value(), c.commands - 1);
            EXPECT_EQ(static_cast<TFileUndo*>(undo.Front())->Kind(), c.kind);
        }
    }
}

TEST(UndoList, ResetEmptiesTheListAndRaisesTheState)
{
    KEnsemble::TUndoList undo(nullptr, 1, 20);
    undo.Record(0, nullptr, 0);
    undo.Record(0, nullptr, 0);
    EXPECT_EQ(undo.State(), 0);
    undo.Reset();
    // Reset raises the state back to 1 and clears Current.
    EXPECT_EQ(undo.State(), 1);
    EXPECT_EQ(undo.Count(), 0);
    EXPECT_EQ(undo.Current(), nullptr);
    undo.Record(1, nullptr, 9);
    EXPECT_EQ(undo.Count(), 1);
    EXPECT_EQ(undo.Front()->Value(), 9);
}

}  // namespace
