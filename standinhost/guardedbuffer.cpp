/*
 * Places each block flush against a trailing PROT_NONE page, after rounding its data up to whole
 * pages. Freeing and protecting recompute the mapping's start from the byte count, so they need
 * the size given to guardedAlloc.
 */
#include "guardedbuffer.h"

#include <stdint.h>
#include <sys/mman.h>
#include <unistd.h>

static size_t pageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

static size_t dataPages(size_t bytes) {
  size_t page = pageSize();
  return (bytes + page - 1) / page * page;
}

void *guardedAlloc(size_t bytes) {
  size_t data = dataPages(bytes);
  void *base =
      mmap(nullptr, data + pageSize(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return nullptr;
  char *guard = static_cast<char *>(base) + data;
  mprotect(guard, pageSize(), PROT_NONE);
  // With 4096-byte pages, a 100-byte block starts 3996 bytes into the mapping.
  return guard - bytes;
}

static char *baseOf(void *block, size_t bytes) {
  return static_cast<char *>(block) + bytes - dataPages(bytes);
}

void guardedFree(void *block, size_t bytes) {
  if (block) munmap(baseOf(block, bytes), dataPages(bytes) + pageSize());
}

void guardedProtect(void *block, size_t bytes) {
  if (block && bytes) mprotect(baseOf(block, bytes), dataPages(bytes), PROT_READ);
}
