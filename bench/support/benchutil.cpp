#include "benchutil.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace BenchUtil {

namespace {
std::size_t StatusField(const char* name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(name);
    while (std::getline(status, line)) {
        if (line.compare(0, length, name) == 0)
            return static_cast<std::size_t>(std::stoull(line.substr(length + 1))) * 1024;
    }
    return 0;
}
} // namespace

std::size_t CurrentRss()
{
    return StatusField("VmRSS");
}

std::size_t PeakRss()
{
    return StatusField("VmHWM");
}

bool ResetPeakRss()
{
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

} // namespace BenchUtil
