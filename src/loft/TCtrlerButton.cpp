/*
 * Makes button controllers: they keep no value and pass 0, so OK never validates them.
 */
#include "TCtrlers.h"

#include <new>

ICtrlerButton* TCtrlerButton::Create(TTView* parent, int id, CtrlerHandler handler)
{
    return new (std::nothrow) TCtrlerButton(parent, id, std::move(handler), 0);
}
