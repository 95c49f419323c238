// Starts the way the program does (RuntimeSettings first thing in main) and
// reports, on standard output:
//   start <OMP_WAIT_POLICY> <GLIBC_TUNABLES>   once per start ("-" when unset)
//   name <the process name>
//   child <NAME=value>                          the environment of a program it starts
// argv[1] names a file that gets one line per start; from the fifth start
// on the probe stops at once ("too many starts", exit 3), so a start-up that
// restarts itself for ever shows as a failure, not a hang.
#include "Common/runtimesettings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const char* Value(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "-";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    int starts = 1;
    {
        std::ifstream in(argv[1]);
        std::string line;
        while (std::getline(in, line))
            ++starts;
    }
    std::ofstream(argv[1], std::ios::app) << "start\n";
    // Written at once: a restart replaces the process and its buffers.
    std::printf("start %s %s\n", Value("OMP_WAIT_POLICY"), Value("GLIBC_TUNABLES"));
    std::fflush(stdout);
    if (starts >= 5) {
        std::printf("too many starts\n");
        return 3;
    }

    RuntimeSettings::RestartWithRuntimeSettings(argv);

    char name[17] = {};
    prctl(PR_GET_NAME, name);
    std::printf("name %s\n", name);
    std::fflush(stdout);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return 4;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    char envName[] = "env";
    char nulOption[] = "-0";
    char* childArgs[] = {envName, nulOption, nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, "/usr/bin/env", &actions, nullptr, childArgs, environ) != 0)
        return 4;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    for (std::size_t from = 0; from < output.size();) {
        std::size_t end = output.find('\0', from);
        if (end == std::string::npos)
            end = output.size();
        std::printf("child %s\n", output.substr(from, end - from).c_str());
        from = end + 1;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 4;
}
