#include "CrashMark.h"

#include "Registry.h"

#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

// "id start-time" of a running process, or "" for one that has ended (also
// one that is only waiting to be reaped). The start time tells a process
// from a later one that got the same id.
std::string Running(long id)
{
    std::ifstream in("/proc/" + std::to_string(id) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // The name in parentheses may hold spaces; the fields follow it.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return "";
    std::istringstream fields(stat.substr(close + 1));
    std::string state, field;
    fields >> state;
    // The start time is the 22nd field; the state is the 3rd.
    for (int i = 4; i <= 22; ++i)
        fields >> field;
    if (!fields || state == "Z" || state == "X")
        return "";
    return std::to_string(id) + " " + field;
}

TStr ProcessName(const TStr& name)
{
    return name + " Process";
}

}  // namespace

bool CrashMark::Crashed() const
{
    if (ReadRegistryInt(name_, 0) != 1)
        return false;
    const std::string owner = ReadRegistryString(ProcessName(name_), "").Text();
    long id = 0;
    std::istringstream(owner) >> id;
    // This process's own mark left set is no other instance's running step.
    return id <= 0 || id == getpid() || Running(id) != owner;
}

void CrashMark::Set()
{
    // The owner with the mark, in one replacement of the file: a process
    // reading never sees the mark set with a stale owner.
    const RegistryBatch together;
    WriteRegistryString(ProcessName(name_), Running(getpid()).c_str());
    WriteRegistryInt(name_, 1);
}

void CrashMark::Clear()
{
    if (std::string(ReadRegistryString(ProcessName(name_), "").Text()) == Running(getpid()))
        WriteRegistryInt(name_, 0);
}
