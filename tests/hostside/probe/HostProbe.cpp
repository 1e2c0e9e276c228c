// A program that loads its plug-in as the standalone host does, from its
// own folder, and tells what it found; its exit code is the quit request.
#include "AppEntries.h"
#include "IVSTPlug.h"
#include "TVSTPlug.h"

#include <cstdio>

int main()
{
    IVSTPlug* plug = TVSTPlug::Create(nullptr, PlugInLibraryPath(), nullptr);
    char product[80] = {};
    const bool loaded = plug && plug->IsLoaded();
    if (loaded)
        plug->GetProductString(product);
    std::printf("loaded %d %s\n", loaded ? 1 : 0, product);
    if (plug)
        plug->Destroy();
    return QuitRequestCode();
}
