#pragma once

// While one of these lives, the calling thread formats and parses numbers in
// the "C" locale, whatever locale the host process has chosen.
class TCLocaleScope {
public:
    TCLocaleScope();
    ~TCLocaleScope();
    TCLocaleScope(const TCLocaleScope&) = delete;
    TCLocaleScope& operator=(const TCLocaleScope&) = delete;

private:
    void* previous_;
};
