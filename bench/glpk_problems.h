// What the two benchmarks against GLPK share: random numbers from fixed seeds, an empty
// problem to fill, and the time of GLPK's floating-point simplex from the slack basis.
#pragma once

#include <glpk.h>

#include <cstdint>
#include <random>

#include "tests/support/lp_problem.h"

// Integers from a fixed seed, the same on every platform: the engine of std::mt19937_64 is
// specified exactly, and the mapping to a range is our own.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : engine_(seed) {}

  std::int64_t Integer(std::int64_t lo, std::int64_t hi) {
    return lo + static_cast<std::int64_t>(engine_() % static_cast<std::uint64_t>(hi - lo + 1));
  }
  std::int64_t NonzeroInteger(std::int64_t lo, std::int64_t hi) {
    for (;;) {
      if (std::int64_t value = Integer(lo, hi); value != 0) return value;
    }
  }
  bool Chance(int numerator, int denominator) { return Integer(1, denominator) <= numerator; }
  double Sign() { return Chance(1, 2) ? 1.0 : -1.0; }

 private:
  std::mt19937_64 engine_;
};

// rows x vars, every number 0, every row "<=".
LpProblem EmptyProblem(int rows, int vars);

// Seconds of one glp_simplex (messages and presolve off, its default pricing) on `glpk`, put
// back on the slack basis first, untimed, so that every call starts cold from the same point.
double GlpkSimplexSeconds(glp_prob* glpk);
