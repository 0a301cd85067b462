#include "bench/heap_meter.h"

#include <gmp.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

// Single-threaded: the benchmark runs one solve at a time.
struct Meter {
  std::size_t in_use = 0;
  std::size_t peak = 0;

  void Add(std::size_t bytes) {
    in_use += bytes;
    peak = std::max(peak, in_use);
  }
  // A block allocated before the meter was installed may be freed through it: never below 0.
  void Remove(std::size_t bytes) { in_use -= std::min(in_use, bytes); }
};

Meter gmp_meter;
Meter new_meter;

void* GmpAllocate(std::size_t bytes) {
  void* block = std::malloc(bytes);
  if (block == nullptr) std::abort();
  gmp_meter.Add(bytes);
  return block;
}

void* GmpReallocate(void* block, std::size_t old_bytes, std::size_t new_bytes) {
  void* moved = std::realloc(block, new_bytes);
  if (moved == nullptr) std::abort();
  gmp_meter.Remove(old_bytes);
  gmp_meter.Add(new_bytes);
  return moved;
}

void GmpFree(void* block, std::size_t bytes) {
  std::free(block);
  gmp_meter.Remove(bytes);
}

}  // namespace

void InstallGmpMeter() { mp_set_memory_functions(GmpAllocate, GmpReallocate, GmpFree); }

HeapReading HeapInUse() { return {gmp_meter.in_use, new_meter.in_use}; }

void ResetHeapPeaks() {
  gmp_meter.peak = gmp_meter.in_use;
  new_meter.peak = new_meter.in_use;
}

HeapReading HeapPeaks() { return {gmp_meter.peak, new_meter.peak}; }

// The replaced operator new counts the block malloc really gave (malloc_usable_size), so that
// operator delete, which is not always told the size, removes exactly what was added. The
// array and nothrow forms of the standard library call these.
void* operator new(std::size_t bytes) {
  void* block = std::malloc(std::max<std::size_t>(bytes, 1));
  if (block == nullptr) throw std::bad_alloc();
  new_meter.Add(malloc_usable_size(block));
  return block;
}

void operator delete(void* block) noexcept {
  if (block == nullptr) return;
  new_meter.Remove(malloc_usable_size(block));
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
