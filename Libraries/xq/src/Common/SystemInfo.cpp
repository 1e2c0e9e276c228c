/*
 * Fills one file-scope XQSystemInfo that SystemInfo returns by reference: GatherSystemInfo resets
 * it, then reads the kernel release, the locale environment, the online processor count and, on
 * x86, CPUID.
 */
#include "SystemInfo.h"

#include <cstdlib>
#include <cstring>
#include <sys/utsname.h>
#include <unistd.h>
#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

XQSystemInfo info;

int LanguageCode()
{
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Only the first set, non-empty variable decides; e.g. LANG=fr_FR.UTF-8 with LC_ALL and
    // LC_MESSAGES unset gives 1, while a first variable of C gives 5 without looking further.
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        static const char* const codes[] = {"en", "fr", "de", "ja", "es"};
        for (int i = 0; i < 5; ++i)
            if (std::strncmp(value, codes[i], 2) == 0)
                return i;
        return 5;
    }
    return 5;
}

void GatherProcessor()
{
#if defined(__i386__) || defined(__x86_64__)
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return;
    // Bits 8 to 11 of leaf 1's EAX hold the family.
    const unsigned family = (a >> 8) & 0xF;
    info.processorRevision = static_cast<int>(a & 0xFFF);
    switch (family) {
    case 1:
    case 2:
        break;
    case 3:
        info.processorClass = 1;
        break;
    case 4:
        info.processorClass = 2;
        break;
    case 5:
        info.processorClass = 3;
        break;
    case 15:
        info.processorClass = 5;
        break;
    default:
        info.processorClass = 4;
    }
    if (d & (1u << 23))
        info.features |= 1;
    if (d & (1u << 25))
        info.features |= info.processorClass == 5 ? 2 | 8 : 2;
    if (__get_cpuid(0x80000001, &a, &b, &c, &d) && (d & (1u << 31)))
        info.features |= 4;
#endif
}

}  // namespace

const XQSystemInfo& SystemInfo()
{
    return info;
}

void GatherSystemInfo()
{
    // Reset first, since GatherProcessor only ORs feature bits in.
    info = XQSystemInfo {};
    utsname name;
    if (uname(&name) == 0) {
        char* rest = nullptr;
        // A release such as 5.15.0 gives major 5 and minor 15, strtol stopping at the first
        // non-digit.
        info.osMajor = static_cast<int>(std::strtol(name.release, &rest, 10));
        if (rest && *rest == '.')
            info.osMinor = static_cast<int>(std::strtol(rest + 1, nullptr, 10));
    }
    info.language = LanguageCode();
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 on failure, which falls back to 1.
    info.processors = processors > 0 ? static_cast<int>(processors) : 1;
    GatherProcessor();
}
