// Feeds outside bytes to the session reader as a file would bring them. A
// file it accepts must come out of the writer and back in unchanged; any
// other outcome is fine except a crash, a hang or a read outside the data.
#include "SessionFile.h"
#include "TInOut.h"

#include <cstdlib>
#include <vector>

namespace {

class Bytes : public TInOut {
public:
    int WriteRaw(const void* data, int n) override
    {
        const auto* from = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), from, from + n);
        return n;
    }
    int ReadRaw(void*, int) override { return 0; }
    std::vector<std::uint8_t> bytes;
};

bool Same(const TSession& a, const TSession& b)
{
    return a.upper == b.upper && a.lower == b.lower && a.pedal == b.pedal && a.filter == b.filter &&
        a.through == b.through && a.chunk == b.chunk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> copy(data, data + size);
    TSession session;
    if (!ParseSession(copy.data(), copy.size(), session))
        return 0;
    Bytes written;
    WriteSession(written, session);
    TSession again;
    if (!ParseSession(written.bytes.data(), written.bytes.size(), again) || !Same(session, again))
        std::abort();
    return 0;
}
