// A linear program as the user states it (rows "<=", ">=" or "="), the random problems the
// engine's tests and benchmark share, and a check of a point against the original rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class RowSense { less_equal, greater_equal, equal };

// Minimise c.x subject to a.x (sense) b for every row, x >= 0. Indices are 0-based here;
// the loaders translate to the engine's 1-based arrays.
struct LpProblem {
  int rows = 0;
  int vars = 0;
  std::vector<std::vector<double>> a;  // rows x vars
  std::vector<double> b;               // rows
  std::vector<double> c;               // vars
  std::vector<RowSense> sense;         // rows

  friend bool operator==(const LpProblem&, const LpProblem&) = default;
};

// Which kind of random problem to draw.
enum class RandomFamily {
  any_sense,          // each row "<=", ">=" or "=" with equal chances
  inequalities_only,  // each row "<=" or ">="
  feasible_origin,    // every row "<=" with b >= 0, so x = 0 is feasible
  // Rows as any_sense with right-hand sides built around a hidden point x* >= 0 (entries 0..2)
  // that satisfies them all, so the problem is feasible though the origin rarely is.
  hidden_feasible_point,
};

// Everything that determines one random problem: the same recipe gives the same problem on
// every platform (the generator is our own, not a standard-library distribution).
struct RandomRecipe {
  std::uint64_t seed = 0;
  int rows = 1;
  int vars = 1;
  RandomFamily family = RandomFamily::any_sense;
  // Dense: no coefficient is 0. Otherwise each problem draws its own share of zeros.
  bool dense = false;
  // Objective in 0..9 instead of -9..9: z >= 0, so the problem is never unbounded.
  bool nonnegative_costs = false;
  // When above 0, every coefficient and right-hand side (but those built around a hidden
  // point) is multiplied by 10^k, k drawn from 0..decades for each: integers still, of widely
  // different sizes.
  int decades = 0;
};

// Coefficients and objective are integers in -9..9, right-hand sides integers in -20..20
// (0..20 for feasible_origin) with about a third of them 0. hidden_feasible_point's
// right-hand sides are a.x* plus or minus a slack of 0..5, a third of the slacks 0.
LpProblem RandomProblem(const RandomRecipe& recipe);

// Klee and Minty (1972), in the form with powers of 2 and 5: minimise -sum 2^(n-j) x_j subject
// to sum_{j<i} 2^(i-j+1) x_j + x_i <= 5^i. The most negative cost visits all 2^n vertices;
// z = -5^n at x = (0, ..., 0, 5^n).
LpProblem KleeMintyCube(int n);

std::string Describe(const RandomRecipe& recipe);

// The small problems of the GLPK differential test: problem k (0..kSmallProblemsPerRowCount-1)
// of `rows` constraints, its variable count cycling through 1..8 and its kind through a table
// in which most rows draw their sign freely or use "<=" and ">=" only, some start at a
// feasible origin, and three kinds in eight have non-negative costs.
inline constexpr int kSmallProblemsPerRowCount = 2500;
inline constexpr int kSmallProblemsMaxRows = 8;
RandomRecipe SmallDifferentialRecipe(int rows, int k);

// The wide-range problems of the GLPK differential test, problem k of kWideRangeProblems: 1..8
// rows and variables, integers of seven decades (decades = 6), four kinds in turn.
inline constexpr int kWideRangeProblems = 2000;
RandomRecipe WideRangeDifferentialRecipe(int k);

// The largest problems of the GLPK differential test, problem k of kLargestProblems: every
// coefficient non-zero, rows plus variables at the limit (48 x 49 and 49 x 48, and the
// extreme shapes 1 x 96 and 96 x 1), each shape with each of five kinds, two of them feasible
// by construction with rows of every sign.
inline constexpr int kLargestProblems = 50;
RandomRecipe LargestDifferentialRecipe(int k);

// The problem as readable rows and as an LpProblem initialiser that a test can paste.
std::string Describe(const LpProblem& problem);

// A number with all the digits that tell it apart ("%.17g").
std::string NumberText(double value);

// c.x for the decision values x[0..vars-1].
double ObjectiveAt(const LpProblem& problem, const std::vector<double>& x);

// Empty when x[0..vars-1] >= -nonneg_tolerance and every row holds within row_tolerance plus
// relative_tolerance times the size of the row's terms (|b| + sum |a_ij x_j|); otherwise one
// line per violation. Problems whose terms reach 1e13 need the relative part: double
// precision rounds their sums by more than any fixed tolerance.
std::string ViolatedConstraints(const LpProblem& problem, const std::vector<double>& x,
                                double row_tolerance, double nonneg_tolerance,
                                double relative_tolerance = 0.0);
