// The exact solver of the certificates alone: one iteration factors a random nonsingular
// k x k integer matrix and solves M x = b and M^T y = c, as the certificate of an optimal basis
// needs. Cases: entries -9..9 at k = 10, 24, 48; 32-bit entries at k = 48; and rows of
// decimals made integral (up to 10^600) at k = 10 and 24, the slow path.
// The iterations take the problems of a pool of 16 in turn, each first copied (untimed) into
// the same buffers, as the engine fills its matrix just before it asks; manual timing covers
// the factorisation and the two solves alone.
// Counters: lifting steps of each solve; heap allocations per iteration once the pool has been
// through the solver (operator new and GMP's memory functions, both counted here), and the
// bytes GMP holds more after the timed calls than before them, all iterations together.
#include <benchmark/benchmark.h>
#include <gmp.h>
#include <gmpxx.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "exact/exact_linear_solve.h"

namespace {

bool counting = false;
long allocations = 0;
long gmp_bytes_gained = 0;  // net bytes GMP took while counting

void* Allocate(std::size_t size) {
  if (counting) ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void* GmpAllocate(std::size_t size) {
  if (counting) {
    ++allocations;
    gmp_bytes_gained += static_cast<long>(size);
  }
  return std::malloc(size);
}

void* GmpReallocate(void* memory, std::size_t old_size, std::size_t new_size) {
  if (counting) {
    ++allocations;
    gmp_bytes_gained += static_cast<long>(new_size) - static_cast<long>(old_size);
  }
  return std::realloc(memory, new_size);
}

void GmpFree(void* memory, std::size_t size) {
  if (counting) gmp_bytes_gained -= static_cast<long>(size);
  std::free(memory);
}

enum class TEntries { kDigits, kInt32, kDecimalRows };

struct TProblem {
  int k = 0;
  std::vector<mpz_class> matrix;
  std::vector<mpz_class> b;
  std::vector<mpz_class> c;
};

mpz_class random_entry(std::mt19937_64& rng, TEntries kind) {
  if (kind == TEntries::kDigits) return std::uniform_int_distribution<int>(-9, 9)(rng);
  if (kind == TEntries::kInt32) {
    return std::uniform_int_distribution<long>(INT32_MIN, INT32_MAX)(rng);
  }
  // A decimal of three digits with an exponent of up to 600, as a row of decimals scaled
  // to integers gives.
  mpz_class scale;
  mpz_ui_pow_ui(scale.get_mpz_t(), 10, std::uniform_int_distribution<unsigned long>(0, 600)(rng));
  return std::uniform_int_distribution<int>(-999, 999)(rng) * scale;
}

std::vector<TProblem> make_pool(int k, TEntries kind) {
  std::mt19937_64 rng(20240 + k * 3 + static_cast<int>(kind));
  std::vector<TProblem> pool;
  TExactLinearSolver check;
  while (pool.size() < 16) {
    TProblem p{k, std::vector<mpz_class>(static_cast<std::size_t>(k) * k), {}, {}};
    for (mpz_class& e : p.matrix) e = random_entry(rng, kind);
    if (!check.factor(k, p.matrix.data())) continue;  // singular
    const TEntries rhs_kind = kind == TEntries::kInt32 ? kind : TEntries::kDigits;
    for (int i = 0; i < k; ++i) {
      p.b.push_back(random_entry(rng, rhs_kind));
      p.c.push_back(random_entry(rng, rhs_kind));
    }
    pool.push_back(std::move(p));
  }
  return pool;
}

bool certify(TExactLinearSolver& solver, const TProblem& p, std::vector<mpz_class>& numerators,
             mpz_class& denominator, int& steps_x, int& steps_y) {
  if (!solver.factor(p.k, p.matrix.data())) return false;
  if (!solver.solve(p.b.data(), false, numerators, denominator)) return false;
  steps_x += solver.lifting_steps();
  if (!solver.solve(p.c.data(), true, numerators, denominator)) return false;
  steps_y += solver.lifting_steps();
  return true;
}

void copy_problem(const TProblem& from, TProblem& to) {
  std::copy(from.matrix.begin(), from.matrix.end(), to.matrix.begin());
  std::copy(from.b.begin(), from.b.end(), to.b.begin());
  std::copy(from.c.begin(), from.c.end(), to.c.begin());
}

void BM_FactorAndTwoSolves(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  const auto kind = static_cast<TEntries>(state.range(1));
  const std::vector<TProblem> pool = make_pool(k, kind);
  TExactLinearSolver solver;
  std::vector<mpz_class> numerators;
  mpz_class denominator;
  int steps_x = 0;
  int steps_y = 0;
  for (const TProblem& p : pool) {
    if (!certify(solver, p, numerators, denominator, steps_x, steps_y)) {
      state.SkipWithError("not solved");
    }
  }
  steps_x = 0;
  steps_y = 0;
  allocations = 0;
  gmp_bytes_gained = 0;
  // The caller's buffers, which it fills with the basis's matrix just before (not timed).
  TProblem work = pool.front();
  std::size_t next = 0;
  for (auto _ : state) {
    copy_problem(pool[next], work);
    counting = true;
    const auto start = std::chrono::steady_clock::now();
    const bool solved = certify(solver, work, numerators, denominator, steps_x, steps_y);
    const auto end = std::chrono::steady_clock::now();
    counting = false;
    if (!solved) state.SkipWithError("not solved");
    benchmark::DoNotOptimize(denominator);
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    next = (next + 1) % pool.size();
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["steps_x"] = steps_x / iterations;
  state.counters["steps_yT"] = steps_y / iterations;
  state.counters["allocs_per_iter"] = static_cast<double>(allocations) / iterations;
  state.counters["gmp_bytes_grown"] = static_cast<double>(gmp_bytes_gained);
}

double Smallest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_FactorAndTwoSolves)
    ->ArgNames({"k", "entries"})
    ->Args({10, static_cast<int>(TEntries::kDigits)})
    ->Args({24, static_cast<int>(TEntries::kDigits)})
    ->Args({48, static_cast<int>(TEntries::kDigits)})
    ->Args({48, static_cast<int>(TEntries::kInt32)})
    ->Args({10, static_cast<int>(TEntries::kDecimalRows)})
    ->Args({24, static_cast<int>(TEntries::kDecimalRows)})
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Repetitions(9)
    ->ComputeStatistics("min", Smallest)
    ->ReportAggregatesOnly(true);

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

int main(int argc, char** argv) {
  mp_set_memory_functions(GmpAllocate, GmpReallocate, GmpFree);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
