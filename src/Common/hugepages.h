#ifndef HUGEPAGES_H
#define HUGEPAGES_H

#include <cstddef>

// Buffers of millions of values (a column of a week of samples, the rows of
// a large set) are filled front to back once. Faulting them in 4 KB at a
// time costs more than filling them, so large buffers ask the kernel for
// huge pages where it offers them on request. Only a hint: a no-op for small
// buffers and on systems without it.
void AdviseHugePages(void* data, size_t bytes);

#endif // HUGEPAGES_H
