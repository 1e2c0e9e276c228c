#pragma once

#include "EnsembleParts.h"

// The standalone host's document parts: the plug-in "Q9.001" beside the
// program, the machine's MIDI driver, the demo-song player and the MIDI
// clock.
KEnsembleParts HostParts();

// Offers the sound-card and JACK port types to the port factory and lets the
// JACK port's driver threads reach the GUI loop. Before the document is made,
// once the display is open.
void RegisterHostPorts();
