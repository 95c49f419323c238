/*
 * Gives large buffers memory that Linux may back with huge pages, either by advising on an
 * existing buffer or by mapping an aligned one. Elsewhere the advice does nothing and buffers come
 * from the heap.
 */
#include "hugepages.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

const std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

} // namespace

void AdviseHugePages(void* data, size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (!data || bytes < 4 * kHugePage)
        return;
    // Rounded inwards, so only huge pages wholly inside the buffer are advised: 9 MB starting at 3
    // MB gives the range 4 MB to 12 MB.
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void* AllocateHugeBuffer(size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kHugePage) {
        const size_t length = (bytes + kHugePage - 1) & ~(kHugePage - 1);
        // Rounding up a size near the top of size_t wraps to a small length.
        if (length < bytes)
            return nullptr;
        // Map a huge page more than needed, then give back what lies before
        // the first boundary and after the buffer's end.
        void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(mapped);
        // With 4 MB wanted and a mapping at 5 MB, 6 MB are mapped up to 11 MB; the buffer begins
        // at 6 MB, and 1 MB is returned on either side.
        const std::uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
        if (begin > start)
            munmap(mapped, begin - start);
        const std::uintptr_t tail = start + length + kHugePage - (begin + length);
        if (tail > 0)
            munmap(reinterpret_cast<void*>(begin + length), tail);
        madvise(reinterpret_cast<void*>(begin), length, MADV_HUGEPAGE);
        return reinterpret_cast<void*>(begin);
    }
#endif
    return ::operator new(bytes, std::nothrow);
}

void FreeHugeBuffer(void* data, size_t bytes)
{
    if (!data)
        return;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Must mirror the threshold and rounding of AllocateHugeBuffer, since the size alone tells a
    // mapping from a heap block.
    if (bytes >= kHugePage) {
        munmap(data, (bytes + kHugePage - 1) & ~(kHugePage - 1));
        return;
    }
#endif
    ::operator delete(data);
}
