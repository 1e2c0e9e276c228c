// The settings reader over arbitrary text, as a hand-edited, damaged or newer
// settings file reaches it: it must answer, never read outside the text, and
// what it read must come back the same through the writer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "SettingsFormat.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool same(const settings::Document& a, const settings::Document& b)
{
    if (a.kept != b.kept || a.values.size() != b.values.size())
        return false;
    for (auto x = a.values.begin(), y = b.values.begin(); x != a.values.end(); ++x, ++y)
        if (x->first != y->first || x->second.type != y->second.type || x->second.number != y->second.number ||
            x->second.text != y->second.text)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto document = settings::Parse(text);
    if (!document)
        return 0;
    const auto again = settings::Parse(settings::Serialise(*document));
    check(again.has_value() && same(*document, *again));
    return 0;
}
