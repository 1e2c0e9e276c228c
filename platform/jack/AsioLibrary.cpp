/*
 * Holds which library the port talks to and the byte size of each sample type. The library is a
 * test's own when one is set, else a single JACK library made on its first use.
 */
#include "AsioDriver.h"
#include "JackLibrary.h"

namespace asio {

namespace {

ILibrary* chosen = nullptr;

}  // namespace

JackLibrary& Jack()
{
    static JackLibrary jack;
    return jack;
}

ILibrary& Library()
{
    return chosen ? *chosen : Jack();
}

void UseLibrary(ILibrary* library)
{
    chosen = library;
}

// Codes outside the enum, such as 5 to 7, give 0.
int SampleBytes(int type)
{
    switch (type) {
    case kInt16MSB:
    case kInt16LSB:
        return 2;
    case kInt24MSB:
    case kInt24LSB:
        return 3;
    case kInt32MSB:
    case kInt32LSB:
    case kFloat32MSB:
    case kFloat32LSB:
    case kInt32MSB16:
    case kInt32MSB18:
    case kInt32MSB20:
    case kInt32MSB24:
    case kInt32LSB16:
    case kInt32LSB18:
    case kInt32LSB20:
    case kInt32LSB24:
        return 4;
    case kFloat64MSB:
    case kFloat64LSB:
        return 8;
    default:
        return 0;
    }
}

}  // namespace asio
