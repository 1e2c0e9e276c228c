// Denormal numbers slow the filters and oscillators down by orders of
// magnitude once a signal decays, so audio work runs with the SSE unit
// flushing them to zero. The host's thread may have any setting: an entry
// sets the bits for its own duration and gives the caller's setting back.
#pragma once

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

class DenormalGuard {
public:
    static constexpr unsigned kFlushToZero = 0x8000;
    static constexpr unsigned kDenormalsAreZero = 0x0040;

    DenormalGuard() : saved(read()) { write(saved | kFlushToZero | kDenormalsAreZero); }
    ~DenormalGuard() { write(saved); }
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

    // The control and status word of the calling thread (0 without SSE).
    static unsigned read()
    {
#if defined(__SSE__)
        return _mm_getcsr();
#else
        return 0;
#endif
    }

    static void write(unsigned control)
    {
#if defined(__SSE__)
        _mm_setcsr(control);
#else
        (void)control;
#endif
    }

private:
    unsigned saved;
};
