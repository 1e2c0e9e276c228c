#include "XQ.h"

#include "FileTypeRegistry.h"
#include "SystemInfo.h"
#include "TBlockPool.h"
#include "TLock.h"
#include "TThreadRecord.h"

#include <cassert>
#include <cstdio>

namespace {

bool initialised = false;

// Where a second initialisation is reported: the library's own source
// position, as its users have always seen it.
constexpr const char* kInitSource = "Libraries/xq/src/Common/Init_XQ";
constexpr int kInitLine = 47;

}  // namespace

bool Init_XQ()
{
    if (initialised)
        FatalError(kInitSource, kInitLine);
    try {
        GatherSystemInfo();
        if (!XQBlockPool().Init(28, 40, 20480, 0) || !MakeMainThreadRecord()) {
            Exit_XQ();
            return false;
        }
        BuildFileTypeRegistry();
    } catch (...) {
        Exit_XQ();
        return false;
    }
    initialised = true;
    return true;
}

bool Exit_XQ()
{
    // A lock that outlives the library is a fault of its owner; its mutex is
    // its own allocation, so nothing is freed under it.
    if (TLock::Living() != 0)
        std::fprintf(stderr, "xq: %d lock(s) still alive at exit\n", TLock::Living());
    assert(TLock::Living() == 0);
    RemoveFileTypeRegistry();
    DeleteMainThreadRecord();
    XQBlockPool().Release();
    initialised = false;
    return true;
}

bool IsXQInitialised()
{
    return initialised;
}
