#pragma once

#include <cstdint>
#include <random>

// The small part-to-part differences of a built generator: a repeatable
// stream of values in [-1, 1) for one seed, the same on every machine.
class Scatter {
public:
    Scatter(uint32_t seed, uint32_t part) : engine(seed ^ (part * 0x9e3779b9u)) { }

    double next() { return double(engine()) / 2147483648.0 - 1.0; }

private:
    std::mt19937 engine;
};
