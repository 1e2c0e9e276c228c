#pragma once

#include "ErrorScheme.h"

#include <exception>

void EnterDestructor();
void LeaveDestructor();

// Runs the body of an owning destructor with DestructionDepth raised. An
// error escaping the body travels on with its own message (RaiseLast), never
// an earlier one still pending; but while another exception is already
// propagating, throwing would end the process, so then the secondary error is
// dropped and the pending message of the first error stays. A destructor that uses this must be declared
// noexcept(false) (every IBase destructor is).
template <class Body> void DestructorBracket(Body&& body)
{
    const bool unwinding = std::uncaught_exceptions() > 0;
    EnterDestructor();
    try {
        body();
    } catch (int) {
        LeaveDestructor();
        if (!unwinding)
            RaiseLast();
        return;
    } catch (...) {
        LeaveDestructor();
        if (!unwinding)
            throw;
        return;
    }
    LeaveDestructor();
}
