// Preloaded (LD_PRELOAD) into a test program by tests/GUI/tst_savefailures.cpp:
// makes fdatasync() or close() fail for the files of one folder, with the
// error a test chooses: EIO as a network file system (NFS, SMB) that reports
// a full quota or a server error only there does, EOPNOTSUPP or ENOSYS as a
// file system without the call (some FUSE and shared-folder drivers) does.
// Calls on other files, and every call while nothing is set, go to the C
// library.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

char g_Call[32];
char g_Folder[4096];
int g_Error = EIO;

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

// call: "fdatasync" or "close"; null for none. error: the errno it fails with.
void KelvoraFailCallsForTesting(const char* call, const char* folder, int error)
{
    std::snprintf(g_Call, sizeof g_Call, "%s", call ? call : "");
    std::snprintf(g_Folder, sizeof g_Folder, "%s", call && folder ? folder : "");
    g_Error = error;
}

int fdatasync(int fd)
{
    using Call = int (*)(int);
    static const Call next = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "fdatasync"));
    if (Fails("fdatasync", fd)) {
        errno = g_Error;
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
        errno = g_Error;
        return -1;
    }
    return result;
}

} // extern "C"
