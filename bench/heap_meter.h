// Bytes on the heap while the benchmark runs: GMP's limbs, through the memory functions GMP
// lets a program install, and everything that goes through operator new, which this program
// replaces. Exact arithmetic keeps its numbers in GMP's limbs; the vectors holding them come
// from operator new, so the two together are what an exact solve costs in memory.
#pragma once

#include <cstddef>

struct HeapReading {
  std::size_t gmp = 0;           // bytes in GMP's limbs
  std::size_t operator_new = 0;  // bytes from operator new
};

// Routes GMP's allocations through the meter. Call before any GMP number exists.
void InstallGmpMeter();

// Bytes in use now.
HeapReading HeapInUse();

// Starts a new peak: the peaks are set to the bytes in use now.
void ResetHeapPeaks();

// The largest bytes in use since the last ResetHeapPeaks.
HeapReading HeapPeaks();

// How far the bytes in use rose above their level before `work` while it ran.
template <typename Work>
HeapReading HeapRiseDuring(Work&& work) {
  const HeapReading before = HeapInUse();
  ResetHeapPeaks();
  work();
  const HeapReading peak = HeapPeaks();
  return {peak.gmp - before.gmp, peak.operator_new - before.operator_new};
}
