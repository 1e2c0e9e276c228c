#pragma once

#include "TStr.h"

// How this system writes paths.

// directory without one trailing separator; the root folder stays itself.
TStr WithoutTrailingSeparator(const TStr& directory);
// directory and name joined by the separator (none when either is empty).
TStr JoinPath(const TStr& directory, const TStr& name);
// Splits base (a path without its known extension) at its last separator:
// answers the index of that separator, -1 when there is none.
int LastSeparator(const TStr& base);
