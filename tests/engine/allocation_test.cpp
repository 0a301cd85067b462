// vvod_dop and the floating-point loop work in the fixed arrays of the problem state and never
// touch the heap; the exact layer allocates through GMP, and keeps only the last solve's
// results. This executable replaces the global operator new and delete, and GMP's memory
// functions, so that it can count every allocation made while the engine runs; it is a binary
// of its own so that the replacement reaches no other test.
#include <gmp.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "engine/problem_state.h"
#include "engine/solve_work.h"
#include "tests/support/engine_runner.h"
#include "tests/support/lp_problem.h"

namespace {

// Counted only while `counting` is set, so that GoogleTest's own allocations do not count.
bool counting = false;
long allocations = 0;

void* Allocate(std::size_t size) {
  if (counting) ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  if (counting) ++allocations;
  std::size_t align = static_cast<std::size_t>(alignment);
  std::size_t rounded = (size + align - 1) / align * align;
  if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return memory;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

namespace {

struct AllocationCase {
  std::string name;
  LpProblem lp;
  TOutcome outcome;  // a sanity check that the case takes the path it is meant to
};

constexpr RowSense LE = RowSense::less_equal;
constexpr RowSense GE = RowSense::greater_equal;
constexpr RowSense EQ = RowSense::equal;

std::vector<AllocationCase> AllCases() {
  return {
      {"FeasibleOrigin", {2, 2, {{1, 2}, {3, 1}}, {8, 9}, {-2, -3}, {LE, LE}}, TOutcome::optimum},
      {"FirstPhase", {2, 2, {{1, 1}, {1, -1}}, {2, 1}, {1, 1}, {GE, LE}}, TOutcome::optimum},
      {"EqualityRows",
       {3, 2, {{1, 1}, {1, 1}, {1, 0}}, {4, 4, 1}, {2, 1}, {EQ, EQ, GE}},
       TOutcome::optimum},
      {"Degenerate",
       {3,
        4,
        {{0.25, -8, -1, 9}, {0.5, -12, -0.5, 3}, {0, 0, 1, 0}},
        {0, 0, 1},
        {-0.75, 20, -0.5, 6},
        {LE, LE, LE}},
       TOutcome::optimum},
      {"Infeasible", {2, 2, {{1, 1}, {1, 1}}, {1, 3}, {1, 0}, {LE, GE}}, TOutcome::infeasible},
      {"Unbounded", {1, 1, {{1}}, {2}, {-1}, {GE}}, TOutcome::unbounded},
      {"LargestDense", RandomProblem({4242, 48, 49, RandomFamily::inequalities_only, true}),
       TOutcome::pending},
  };
}

void PrintTo(const AllocationCase& test_case, std::ostream* out) { *out << test_case.name; }

class EngineAllocations : public testing::TestWithParam<AllocationCase> {};

TEST_P(EngineAllocations, NoneInTheFloatingPointLoop) {
  const AllocationCase& test_case = GetParam();
  LoadIntoEngine(test_case.lp);
  allocations = 0;
  counting = true;
  vvod_dop();
  float_solve();
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_TRUE(solve_work.loop_ended);
  if (test_case.outcome != TOutcome::pending) {
    EXPECT_EQ(solve_work.candidate, test_case.outcome);
  }
}

// Bytes that GMP holds right now, through memory functions that count them.
long gmp_live_bytes = 0;

void* GmpAllocate(size_t size) {
  gmp_live_bytes += static_cast<long>(size);
  return Allocate(size);
}
void* GmpReallocate(void* memory, size_t old_size, size_t new_size) {
  gmp_live_bytes += static_cast<long>(new_size) - static_cast<long>(old_size);
  return std::realloc(memory, new_size);
}
void GmpFree(void* memory, size_t size) {
  gmp_live_bytes -= static_cast<long>(size);
  std::free(memory);
}

// Once a few solves have settled the storage of the results, solving again and again holds no
// more memory: each solve reuses the storage of the previous one's results.
TEST_P(EngineAllocations, RepeatedCertifiedSolvesDoNotGrowTheHeap) {
  const AllocationCase& test_case = GetParam();
  mp_set_memory_functions(GmpAllocate, GmpReallocate, GmpFree);
  auto solve_once = [&] {
    LoadIntoEngine(test_case.lp);
    vvod_dop();
    solve();
  };
  for (int k = 0; k < 3; ++k) solve_once();
  const long after_first = gmp_live_bytes;
  const int repeats = test_case.lp.rows * test_case.lp.vars > 100 ? 20 : 1000;
  for (int k = 0; k < repeats; ++k) solve_once();
  EXPECT_LE(gmp_live_bytes, after_first);
  if (test_case.outcome != TOutcome::pending) {
    EXPECT_EQ(problem.outcome, test_case.outcome);
  }
  mp_set_memory_functions(nullptr, nullptr, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Problems, EngineAllocations, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<AllocationCase>& info) {
                           return info.param.name;
                         });

// The counter itself works: a vector made while counting is seen.
TEST(EngineAllocations, CounterSeesAnAllocation) {
  static std::vector<int>* volatile made;  // volatile: the allocation may not be elided
  allocations = 0;
  counting = true;
  made = new std::vector<int>(10);
  counting = false;
  delete made;
  EXPECT_EQ(allocations, 2);
}

}  // namespace
