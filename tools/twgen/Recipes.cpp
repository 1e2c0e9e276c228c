/*
 * Holds the shipped recipes in a fixed table and finds one by exact key with a linear search;
 * findRecipe returns a pointer into that static table, or null when no key matches.
 */
#include "SetRecipe.h"

#include <algorithm>
#include <iterator>

namespace {

// Never the ids 0 or 9999: the plug-in reserves them.
constexpr SetRecipe kRecipes[] = {
    {"clean", 1, "Clean Wheels", 0.0, 0.0, -40.0, -50.0, -38.0, 0.002, 0.3, 0.25, 12.0, 0.02, 0x51c0ffeeu},
    {"aged", 2, "Aged Wheels", 5.0, 6.0, -36.0, -47.0, -50.0, 0.02, 1.5, 1.2, 5.0, 0.07, 0x9a3e1d05u},
};

}  // namespace

const SetRecipe* findRecipe(std::string_view key)
{
    const auto found =
        std::find_if(std::begin(kRecipes), std::end(kRecipes), [key](const SetRecipe& r) { return r.key == key; });
    return found == std::end(kRecipes) ? nullptr : &*found;
}
