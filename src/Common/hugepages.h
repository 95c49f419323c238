#ifndef HUGEPAGES_H
#define HUGEPAGES_H

#include <cstddef>

// Buffers of millions of values (a column of a week of samples, the rows of
// a large set) are filled front to back once. Faulting them in 4 KB at a
// time costs more than filling them, so large buffers ask the kernel for
// huge pages where it offers them on request. Only a hint: a no-op for small
// buffers and on systems without it.
void AdviseHugePages(void* data, size_t bytes);

// A buffer of at least `bytes` that a thread fills again and again (a
// reader's block of text, its values before they reach the columns): from
// 2 MB on, a mapping of its own, aligned to huge pages and rounded up to
// them, so that every page of it is a huge one where the system offers them
// and none is shared with the heap; below that, from the heap. Unset
// memory; null when the memory is not there. Give it back with
// FreeHugeBuffer and the same size.
void* AllocateHugeBuffer(size_t bytes);
void FreeHugeBuffer(void* data, size_t bytes);

#endif // HUGEPAGES_H
