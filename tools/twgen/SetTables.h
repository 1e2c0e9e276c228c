#pragma once

struct SetRecipe;
struct TonewheelSet;

// The key contacts of both manuals and the pedal (which wheel, how loud) and
// how much each wheel's pickup sags under more than one contact.
void wireContacts(const SetRecipe& recipe, TonewheelSet& set);

// The drawbar gain steps, the rotary speaker's modulation curve and the
// vibrato scanner's three delay profiles.
void shapeControls(const SetRecipe& recipe, TonewheelSet& set);
