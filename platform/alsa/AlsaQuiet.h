#pragma once

// While one lives, the ALSA library's own complaints stay off stderr: on a
// machine without a sound card every probe of a device answers with lines
// that tell a user nothing. Made and ended on one thread.
class QuietAlsaErrors {
public:
    QuietAlsaErrors();
    ~QuietAlsaErrors();
    QuietAlsaErrors(const QuietAlsaErrors&) = delete;
    QuietAlsaErrors& operator=(const QuietAlsaErrors&) = delete;
};
