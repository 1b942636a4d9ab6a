#ifndef STANDINHOST_GUARDEDBUFFER_H
#define STANDINHOST_GUARDEDBUFFER_H

#include <stddef.h>

// A zeroed block of `bytes` that ends where an inaccessible page begins, so any access past
// its end faults. An empty block points at the guard page itself.
void *guardedAlloc(size_t bytes);
void guardedFree(void *block, size_t bytes);
void guardedProtect(void *block, size_t bytes);

#endif
