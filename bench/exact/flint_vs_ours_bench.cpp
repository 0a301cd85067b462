// The exact solver of the certificates against FLINT (Debian's libflint-dev), on the systems a
// basis has: one k x k integer matrix M, then M x = b and M^T y = c, both in rational numbers in
// lowest terms. Timed alternately in one process pinned to one core, problem by problem, the
// two in turn, the order changing every round; each problem counts with its best round.
//   ours:  TExactLinearSolver: factor once modulo a word prime, then each system by Dixon's
//          lifting (or, where Hadamard's bound allows, by the determinant), checked in integers.
//   FLINT: fmpq_mat_solve_fmpz_mat_dixon for x, and for y with M^T (each call makes its own
//          modular inverse; FLINT offers no factorisation kept for a second, transposed solve).
//   FLINT's nmod_mat_lu beside our modular factorisation alone is printed too, the kernel both
//          rest on.
// Cases: entries -9..9 at k = 10, 24, 48; 32-bit entries at k = 48; right-hand sides -9..9 (32-bit
// for the 32-bit case). Built only where FLINT is installed; not part of `make bench`.
#include <flint/fmpq_mat.h>
#include <flint/fmpz_mat.h>
#include <flint/nmod_mat.h>
#include <gmpxx.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "bench/alternating_rounds.h"
#include "exact/exact_linear_solve.h"

namespace {

constexpr int kPool = 16;
constexpr int kRounds = 12;

struct TSystem {
  int k = 0;
  std::vector<mpz_class> matrix, b, c;
};

std::vector<TSystem> MakePool(int k, bool int32) {
  std::mt19937_64 random(4242 + static_cast<unsigned>(k) * 7 + (int32 ? 1 : 0));
  const auto entry = [&]() -> long {
    if (int32) return std::uniform_int_distribution<long>(INT32_MIN, INT32_MAX)(random);
    return std::uniform_int_distribution<long>(-9, 9)(random);
  };
  std::vector<TSystem> pool;
  TExactLinearSolver check;
  while (static_cast<int>(pool.size()) < kPool) {
    TSystem s{k, std::vector<mpz_class>(static_cast<std::size_t>(k) * k), {}, {}};
    for (mpz_class& e : s.matrix) e = entry();
    if (!check.factor(k, s.matrix.data())) continue;
    for (int i = 0; i < k; ++i) {
      s.b.emplace_back(entry());
      s.c.emplace_back(entry());
    }
    pool.push_back(std::move(s));
  }
  return pool;
}

// The FLINT side's matrices, made once per problem (untimed), as ours gets its entries.
struct TFlintSystem {
  fmpz_mat_t a, at, b, c;
  fmpq_mat_t x, y;
  nmod_mat_t modular;
  explicit TFlintSystem(const TSystem& s) {
    const int k = s.k;
    fmpz_mat_init(a, k, k);
    fmpz_mat_init(at, k, k);
    fmpz_mat_init(b, k, 1);
    fmpz_mat_init(c, k, 1);
    fmpq_mat_init(x, k, 1);
    fmpq_mat_init(y, k, 1);
    nmod_mat_init(modular, k, k, (UWORD(1) << 57) - 13);
    for (int i = 0; i < k; ++i) {
      for (int j = 0; j < k; ++j) {
        fmpz_set_mpz(fmpz_mat_entry(a, i, j), s.matrix[i * k + j].get_mpz_t());
        fmpz_set_mpz(fmpz_mat_entry(at, j, i), s.matrix[i * k + j].get_mpz_t());
      }
      fmpz_set_mpz(fmpz_mat_entry(b, i, 0), s.b[i].get_mpz_t());
      fmpz_set_mpz(fmpz_mat_entry(c, i, 0), s.c[i].get_mpz_t());
    }
  }
  ~TFlintSystem() {
    fmpz_mat_clear(a);
    fmpz_mat_clear(at);
    fmpz_mat_clear(b);
    fmpz_mat_clear(c);
    fmpq_mat_clear(x);
    fmpq_mat_clear(y);
    nmod_mat_clear(modular);
  }
  TFlintSystem(const TFlintSystem&) = delete;
  TFlintSystem& operator=(const TFlintSystem&) = delete;
};

template <class Work>
double SecondsOf(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  const auto stop = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(stop - start).count();
}

struct TResult {
  std::vector<double> ours, flint, our_factor, flint_lu;
};

void RunCase(const char* name, int k, bool int32) {
  const std::vector<TSystem> pool = MakePool(k, int32);
  std::vector<std::unique_ptr<TFlintSystem>> flint;
  for (const TSystem& s : pool) flint.push_back(std::make_unique<TFlintSystem>(s));
  std::vector<TResult> results(pool.size());
  TExactLinearSolver solver;
  std::vector<mpz_class> numerators;
  mpz_class denominator;
  std::vector<slong> permutation(static_cast<std::size_t>(k));
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t p = 0; p < pool.size(); ++p) {
      const TSystem& s = pool[p];
      TFlintSystem& f = *flint[p];
      for (int side : SolverOrder(2, round)) {
        if (side == 0) {
          results[p].ours.push_back(SecondsOf([&] {
            solver.factor(k, s.matrix.data());
            solver.solve(s.b.data(), false, numerators, denominator);
            solver.solve(s.c.data(), true, numerators, denominator);
          }));
          results[p].our_factor.push_back(SecondsOf([&] { solver.factor(k, s.matrix.data()); }));
        } else {
          results[p].flint.push_back(SecondsOf([&] {
            fmpq_mat_solve_fmpz_mat_dixon(f.x, f.a, f.b);
            fmpq_mat_solve_fmpz_mat_dixon(f.y, f.at, f.c);
          }));
          results[p].flint_lu.push_back(SecondsOf([&] {
            fmpz_mat_get_nmod_mat(f.modular, f.a);
            nmod_mat_lu(permutation.data(), f.modular, 0);
          }));
        }
      }
    }
  }
  // Both answer the same: x and y agree entry by entry.
  for (std::size_t p = 0; p < pool.size(); ++p) {
    const TSystem& s = pool[p];
    TFlintSystem& f = *flint[p];
    solver.factor(k, s.matrix.data());
    for (int transposed = 0; transposed < 2; ++transposed) {
      solver.solve(transposed ? s.c.data() : s.b.data(), transposed, numerators, denominator);
      for (int j = 0; j < k; ++j) {
        mpq_class ours(numerators[j], denominator);
        ours.canonicalize();
        mpq_class theirs;
        fmpq_get_mpq(theirs.get_mpq_t(), fmpq_mat_entry(transposed ? f.y : f.x, j, 0));
        if (ours != theirs) {
          std::fprintf(stderr, "%s: the two disagree on problem %zu\n", name, p);
          std::exit(1);
        }
      }
    }
  }
  std::vector<double> ours, theirs, our_factor, their_lu;
  for (const TResult& r : results) {
    ours.push_back(Minimum(r.ours));
    theirs.push_back(Minimum(r.flint));
    our_factor.push_back(Minimum(r.our_factor));
    their_lu.push_back(Minimum(r.flint_lu));
  }
  std::printf("%-18s | %9.1f %9.1f | %9.1f %9.1f | %6.2f | %9.1f %9.1f | %6.2f\n", name,
              Minimum(ours) * 1e6, Median(ours) * 1e6, Minimum(theirs) * 1e6, Median(theirs) * 1e6,
              Median(theirs) / Median(ours), Median(our_factor) * 1e6, Median(their_lu) * 1e6,
              Median(their_lu) / Median(our_factor));
}

}  // namespace

int main() {
  if (!PinToCurrentCore()) std::printf("not pinned to one core: the times may wander more\n");
  std::printf(
      "Microseconds, each problem by its best round; min and median over 16 problems.\n"
      "'F/o': FLINT / ours of the medians. The factorisation alone: ours modulo one prime,\n"
      "FLINT's nmod_mat_lu modulo the same prime (with the reduction of the entries).\n");
  std::printf("%-18s | %9s %9s | %9s %9s | %6s | %9s %9s | %6s\n", "systems", "ours min",
              "ours med", "FLINT min", "FLINT med", "F/o", "factor", "nmod_lu", "F/o");
  RunCase("digits 10x10", 10, false);
  RunCase("digits 24x24", 24, false);
  RunCase("digits 48x48", 48, false);
  RunCase("32-bit 48x48", 48, true);
  return 0;
}
