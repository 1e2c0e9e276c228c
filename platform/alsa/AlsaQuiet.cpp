/*
 * Swallows ALSA library error messages by installing an empty handler, restoring the default on
 * destruction.
 */
#include "AlsaQuiet.h"

#include <alsa/asoundlib.h>

namespace {

void Quiet(const char*, int, const char*, int, const char*, ...) { }

}  // namespace

QuietAlsaErrors::QuietAlsaErrors()
{
    snd_lib_error_set_handler(Quiet);
}

QuietAlsaErrors::~QuietAlsaErrors()
{
    snd_lib_error_set_handler(nullptr);
}
