#pragma once

// Writes n bytes of the low byte of value.
void FillBytes(void* destination, int value, unsigned n);
