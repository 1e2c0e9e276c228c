/*
 * Forks and execs the given path with input from /dev/null, and with output and errors appended to
 * the log. The argument and environment arrays are built before the fork; the parent only closes
 * its copy of the log and answers the pid.
 */
#include "LoggedChild.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

pid_t StartLoggedChild(const std::vector<std::string>& argv, const std::string& log,
    const std::vector<std::string>* environment, int inherited)
{
    if (argv.empty() || argv[0].empty())
        return -1;
    // Built before the fork: the child may not allocate.
    std::vector<char*> args, envp;
    for (const std::string& argument : argv)
        args.push_back(const_cast<char*>(argument.c_str()));
    args.push_back(nullptr);
    if (environment) {
        for (const std::string& entry : *environment)
            envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
    }
    const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have died between the fork and prctl, and then no signal will come; a
        // changed parent pid shows that this happened.
        if (getppid() != parent)
            _exit(1);
        const int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, 0);
        dup2(output, 1);
        dup2(output, 2);
        // Clears close-on-exec so that this descriptor survives execve.
        if (inherited >= 0)
            fcntl(inherited, F_SETFD, 0);
        execve(args[0], args.data(), environment ? envp.data() : environ);
        _exit(127);
    }
    if (output >= 0)
        close(output);
    return pid;
}
