/*
 * Switches the calling thread to a shared C locale for one scope and puts its previous locale back
 * afterwards; if newlocale fails, the scope changes nothing.
 */
#include "src/base/TCLocaleScope.h"

#include <clocale>
#include <locale.h>

namespace {

locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

}  // namespace

TCLocaleScope::TCLocaleScope() : previous_(CLocale() ? uselocale(CLocale()) : nullptr) { }

TCLocaleScope::~TCLocaleScope()
{
    if (previous_)
        uselocale(static_cast<locale_t>(previous_));
}
