// A library that loads but offers no plug-in entry.
extern "C" __attribute__((visibility("default"))) int q9NotAPlugin()
{
    return 0;
}
