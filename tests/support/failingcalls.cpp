// Preloaded (LD_PRELOAD) into a test program by tests/GUI/tst_savefailures.cpp:
// makes fdatasync() or close() fail with EIO for the files of one folder,
// as a network file system (NFS, SMB) that reports a full quota or a
// server error only there does. Calls on other files, and every call while
// nothing is set, go to the C library.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

char g_Call[32];
char g_Folder[4096];

bool InFolder(int fd)
{
    if (!g_Folder[0])
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return false;
    path[length] = '\0';
    const std::size_t folder = std::strlen(g_Folder);
    return std::strncmp(path, g_Folder, folder) == 0 && path[folder] == '/';
}

bool Fails(const char* call, int fd)
{
    return std::strcmp(g_Call, call) == 0 && InFolder(fd);
}

} // namespace

extern "C" {

// call: "fdatasync" or "close"; null for none.
void KelvoraFailCallsForTesting(const char* call, const char* folder)
{
    std::snprintf(g_Call, sizeof g_Call, "%s", call ? call : "");
    std::snprintf(g_Folder, sizeof g_Folder, "%s", call && folder ? folder : "");
}

int fdatasync(int fd)
{
    using Call = int (*)(int);
    static const Call next = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "fdatasync"));
    if (Fails("fdatasync", fd)) {
        errno = EIO;
        return -1;
    }
    return next(fd);
}

int close(int fd)
{
    using Call = int (*)(int);
    static const Call next = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "close"));
    // Closed all the same, as the system does when close reports an error.
    const bool fails = Fails("close", fd);
    const int result = next(fd);
    if (fails) {
        errno = EIO;
        return -1;
    }
    return result;
}

} // extern "C"
