// A system that refuses the plug-in its worker thread gets the start-up
// failure, not a C++ exception out of the library's entry.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <pthread.h>

#include "VstTestHost.h"

namespace {

std::atomic<bool> refuseThreads {false};

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*run)(void*), void* argument)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (refuseThreads.load())
        return EAGAIN;
    return real(thread, attributes, run, argument);
}

namespace {

TEST(Startup, WithoutAThreadTheEntryRefusesAndThrowsNothing)
{
    VstTestHost host;
    AEffect* effect = nullptr;
    refuseThreads = true;
    EXPECT_NO_THROW(effect = host.load(Q9_PLUGIN_PATH, true));
    refuseThreads = false;
    EXPECT_EQ(effect, nullptr);

    VstTestHost again;
    EXPECT_NE(again.load(Q9_PLUGIN_PATH, true), nullptr) << "with threads it starts";
}

}  // namespace
