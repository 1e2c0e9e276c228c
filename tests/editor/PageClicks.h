// Clicks and typing on the off-screen window as a player does them, and
// the control page reached through the strip's page toggle.
#pragma once

#include "EditorRig.h"

#include <gtest/gtest.h>

// A press and its release at (x, y), then the idles that handle them.
inline void click(EditorRig& rig, int x, int y, int buttons = kLButton)
{
    rig.window().script({{x, y, buttons}, {x, y, 0}});
    rig.idle();
    rig.idle();
}

// Opens the editor and clicks the page toggle: the control page shows.
inline void openControlPage(EditorRig& rig)
{
    ASSERT_EQ(rig.open(), 1);
    rig.idle();
    click(rig, 560, 10);
    ASSERT_EQ(rig.editor->getViewIndex(), Q9Editor::kControlPage);
}

// Clicks a field, types text and ends with the virtual key finish.
inline void typeInto(EditorRig& rig, int x, int y, const std::string& text, unsigned char finish)
{
    click(rig, x, y);
    rig.window().type(text, finish);
    rig.idle();
    rig.idle();
}
