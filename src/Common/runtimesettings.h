#ifndef RUNTIMESETTINGS_H
#define RUNTIMESETTINGS_H

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Two settings of the runtime libraries that the program cannot make once it
// runs, because each library reads its environment once, when the program is
// loaded:
// - Worker threads of the parallel loops wait for their next piece of work
//   asleep, not spinning (OMP_WAIT_POLICY=passive). A thread that spins while
//   it waits holds a core that another program (or the thread still working)
//   needs; on a busy machine that turns a parallel loop slower than a serial
//   one.
// - Large blocks (columns of a week of data are hundreds of megabytes) are
//   backed by 2 MB pages where the system offers them
//   (GLIBC_TUNABLES=glibc.malloc.hugetlb=1, which asks for transparent huge
//   pages on the blocks malloc maps). A column written for the first time is
//   then faulted in 512 times less often than in 4 KB pages, and zeroing
//   fresh memory page by page no longer costs more than the work written
//   into it. Where the system has transparent huge pages off, nothing changes.
//
// Both are set by starting the program again, once. The second start must
// not leak into the programs the program starts (a browser has its own
// threads and allocator): the user's own values are carried through the
// restart and put back before main goes on.
namespace RuntimeSettings {

// Set during the second start: which of the two variables the restart
// changed, separated by ':'. Removed again before main goes on.
constexpr const char* kRestartMarker = "KELVORA_STARTED_AGAIN";
// Prefix of the variables that carry the user's own value of a variable the
// restart changed, to be put back after it.
constexpr const char* kUserValuePrefix = "KELVORA_USER_";

// Variable name -> value.
using Environment = std::map<std::string, std::string>;

// What start-up does with the environment it was started with.
struct StartPlan
{
    // Start the program again, with `environment`.
    bool restart = false;
    // With restart: the environment of the second start. Otherwise the
    // environment to run on with, which the programs it starts inherit:
    // the user's.
    Environment environment;
};

// GLIBC_TUNABLES with the huge-page request added, or the value as it is when
// it already says something of malloc's huge pages (the user's choice).
inline std::string TunablesWithLargePages(const char* current)
{
    const std::string kRequest = "glibc.malloc.hugetlb=1";
    if (!current || !*current)
        return kRequest;
    if (std::strstr(current, "glibc.malloc.hugetlb="))
        return current;
    return std::string(current) + ":" + kRequest;
}

namespace Internal {

inline bool IsSetting(const std::string& name)
{
    return name == "OMP_WAIT_POLICY" || name == "GLIBC_TUNABLES";
}

// `current` without the marker and the carried values, with the user's own
// values of the variables the marker names back in place.
inline Environment UserEnvironment(const Environment& current, const std::string& changed)
{
    Environment user = current;
    user.erase(kRestartMarker);
    std::string::size_type from = 0;
    while (from < changed.size()) {
        std::string::size_type to = changed.find(':', from);
        if (to == std::string::npos)
            to = changed.size();
        const std::string name = changed.substr(from, to - from);
        from = to + 1;
        // The marker may name the two settings only, no other variable.
        if (!IsSetting(name))
            continue;
        const std::string carried = kUserValuePrefix + name;
        const auto value = current.find(carried);
        if (value != current.end())
            user[name] = value->second;
        else
            user.erase(name);
        user.erase(carried);
    }
    return user;
}

inline Environment CurrentEnvironment()
{
    Environment current;
#if defined(__linux__)
    for (char** entry = environ; entry && *entry; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        if (!equals)
            continue;
        // As getenv: of two entries of one name, the first counts.
        current.emplace(std::string(*entry, static_cast<std::size_t>(equals - *entry)), std::string(equals + 1));
    }
#endif
    return current;
}

// The path the kernel executed to start this process, when it is the
// running executable; null otherwise. Under the dynamic loader run as a
// program (ld.so ./kelvora) /proc/self/exe is the loader, under valgrind its
// tool; starting either again with the program's arguments fails.
inline const char* ProgramStartedAs()
{
#if defined(__linux__)
    const char* path = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    struct stat running = {};
    struct stat file = {};
    if (!path || !*path || ::stat("/proc/self/exe", &running) != 0 || ::stat(path, &file) != 0)
        return nullptr;
    if (running.st_dev != file.st_dev || running.st_ino != file.st_ino)
        return nullptr;
    return path;
#else
    return nullptr;
#endif
}

inline bool SecureStart()
{
#if defined(__linux__)
    return ::getauxval(AT_SECURE) != 0;
#else
    return false;
#endif
}

} // namespace Internal

// The decision, apart from the process. A restart only when a setting is
// missing (a user's choice of a wait policy or a spin count,
// OMP_WAIT_POLICY, GOMP_SPINCOUNT, or of malloc's huge pages is kept), the
// marker is absent, the start is not a secure one (setgid, a file
// capability: the C library then drops the huge-page tunable, so no start
// would ever see it) and the executable can be started again. A secure
// start never restarts, so a marker it sees was not set by the program:
// whoever started it chose it, and the carried values with it. The marker
// and the carried values are then dropped and nothing is put back, so that
// they reach neither the program nor the programs it starts. Otherwise the
// marker is looked at first: with it, the user's values come back and the
// marker goes, whatever else the environment says, so the program starts
// again at most once.
inline StartPlan PlanStart(const Environment& current, bool secureStart, bool canStartAgain)
{
    StartPlan plan;
    if (secureStart) {
        plan.environment = current;
        plan.environment.erase(kRestartMarker);
        for (const char* name : {"OMP_WAIT_POLICY", "GLIBC_TUNABLES"})
            plan.environment.erase(kUserValuePrefix + std::string(name));
        return plan;
    }
    const auto marker = current.find(kRestartMarker);
    if (marker != current.end()) {
        plan.environment = Internal::UserEnvironment(current, marker->second);
        return plan;
    }
    plan.environment = current;
    const std::string kWaitPolicy = "OMP_WAIT_POLICY";
    const std::string kTunables = "GLIBC_TUNABLES";
    Environment next = current;
    std::vector<std::string> changed;
    if (!current.count(kWaitPolicy) && !current.count("GOMP_SPINCOUNT")) {
        next[kWaitPolicy] = "passive";
        changed.push_back(kWaitPolicy);
    }
    const auto tunables = current.find(kTunables);
    const std::string wanted = TunablesWithLargePages(tunables == current.end() ? nullptr : tunables->second.c_str());
    if (tunables == current.end() || wanted != tunables->second) {
        next[kTunables] = wanted;
        changed.push_back(kTunables);
    }
    if (changed.empty() || !canStartAgain)
        return plan;
    std::string names;
    for (const std::string& name : changed) {
        const std::string carried = kUserValuePrefix + name;
        const auto value = current.find(name);
        if (value != current.end())
            next[carried] = value->second;
        else
            next.erase(carried);
        names += (names.empty() ? "" : ":") + name;
    }
    next[kRestartMarker] = names;
    plan.restart = true;
    plan.environment = std::move(next);
    return plan;
}

// Call this first thing in main: starts the program again, once, with the
// same arguments and both settings, or, in that second start, puts the
// user's environment back. Even an executable's pre-initialisers run before
// the C library sets up the environment, which would undo a change made
// there, and neither library offers a call to change its setting later.
// The second start executes the path the kernel executed the first time,
// so the process keeps its name (through /proc/self/exe it would be called
// "exe"). Returns when nothing needs changing, or when the restart fails
// (the program then runs on with the libraries' defaults and its
// environment untouched).
inline void RestartWithRuntimeSettings(char** argv)
{
    const Environment current = Internal::CurrentEnvironment();
    const char* program = argv ? Internal::ProgramStartedAs() : nullptr;
    const StartPlan plan = PlanStart(current, Internal::SecureStart(), program != nullptr);
    if (plan.restart) {
#if defined(__linux__)
        std::vector<std::string> entries;
        entries.reserve(plan.environment.size());
        for (const auto& variable : plan.environment)
            entries.push_back(variable.first + "=" + variable.second);
        std::vector<char*> envp;
        for (std::string& entry : entries)
            envp.push_back(&entry[0]);
        envp.push_back(nullptr);
        ::execve(program, argv, envp.data());
#endif
        return;
    }
#if defined(__linux__)
    for (const auto& variable : current)
        if (!plan.environment.count(variable.first))
            ::unsetenv(variable.first.c_str());
    for (const auto& variable : plan.environment) {
        const auto before = current.find(variable.first);
        if (before == current.end() || before->second != variable.second)
            ::setenv(variable.first.c_str(), variable.second.c_str(), 1);
    }
#endif
}

} // namespace RuntimeSettings

#endif // RUNTIMESETTINGS_H
