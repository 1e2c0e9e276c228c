/*
 * Runs a jackd server on the dummy driver, names it after this process and makes it the default
 * server for JACK clients later started in this process. Construction waits up to ten seconds for
 * the server, and destruction sends it SIGTERM and reaps it.
 */
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

// A JACK server on its dummy driver at 44100 Hz, of this process's own: it
// keeps real time as a sound card would. Started and stopped by its pid.
class JackServer {
public:
    // The pid in the name keeps test processes that run at the same time from sharing one server.
    JackServer() : name_("q9test" + std::to_string(getpid()))
    {
        setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
        setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
        std::vector<std::string> args = {"jackd", "-n", name_, "-d", "dummy", "-r", "44100", "-p", "256"};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "jackd", nullptr, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        // False when jackd could not be spawned or jack_wait did not exit with 0.
        ready_ = pid_ > 0 && Run({"jack_wait", "-s", name_, "-w", "-t", "10"});
    }
    ~JackServer()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    bool Ready() const { return ready_; }

private:
    // Runs a program found on PATH to its end; true only for a normal exit with status 0.
    static bool Run(std::vector<std::string> args)
    {
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            return false;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    std::string name_;
    pid_t pid_ = -1;
    bool ready_ = false;
};
