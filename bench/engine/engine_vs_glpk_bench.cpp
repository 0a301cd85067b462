// Time of one floating-point solve, our loop against GLPK's primal simplex, on the same
// problems, timed alternately in one process pinned to one core: problem by problem, ours and
// GLPK's in turn, the order changing every round, twenty rounds. A busy spell of the shared
// machine then lands on both sides alike, and each problem counts with its best round.
//
// The sets (A the constraint coefficients, b the right-hand sides, c the costs; 16 problems
// each, drawn from fixed seeds and kept when GLPK finds an optimum):
//   signed n x n (10, 30, 48): every row "<=", A integers +-1..9 (no zeros), b integers 0..20
//       with about a third 0 (a feasible, degenerate origin), c integers -9..9: the dense
//       problems of the engine's differential test; dozens of pivots, many degenerate.
//   boxed n x n: the signed set with every coefficient made positive and each b of 0 made 20:
//       the rows box the origin's neighbourhood in and a few pivots reach a nonzero optimum.
//   origin optimal n x n: the signed set with every coefficient made positive: a row with
//       b = 0 and positive coefficients forces x = 0, so z = 0 on every problem and the solve is
//       2 to 4 degenerate pivots. It measures what a solve costs besides its pivots.
//   first phase n x n: rows "<=", ">=" or "=" with equal chances, A and c as in the signed set,
//       b = A x* plus or minus a slack of 0..5 around a hidden point x* >= 0 of entries 0..2;
//       kept only where the origin is infeasible, so that every solve has a first phase.
//   tall 77 x 20 and 60 x 37, wide 37 x 60: the signed recipe at shapes that fill the arrays
//       (m + n = 97, the most that fits).
// Before any timing each problem is solved by both, and the certified z of ours and the z of
// GLPK must agree, as must the loop's own candidate (an optimum).
//
// What is timed:
//   ours: vvod_dop + float_solve: building the tableau from a_matrix, b_vector, c_vector and
//         pivoting to the optimum in floating point (the certified solve is timed in
//         certified_vs_glpk_exact_bench.cpp). Loading the numbers into the state is not timed
//         (the windows do it on data entry).
//   GLPK: glp_simplex alone (messages off, presolve off, no scaling, its default pricing) on a
//         problem loaded beforehand. Before every timed call, untimed, glp_std_basis puts the
//         problem back on the slack basis, so each call starts cold from the same point as
//         ours and builds its own factorisation.
// The table gives, per set, the minimum and the median over its problems of each problem's
// best time, the ratio of the medians, the worst ratio of one problem's best times, and the
// mean pivots per problem of both (GLPK's simplex iterations).
#include <benchmark/benchmark.h>
#include <glpk.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/alternating_rounds.h"
#include "engine/problem_state.h"
#include "engine/solve_work.h"
#include "tests/support/engine_runner.h"
#include "tests/support/glpk_reference.h"
#include "tests/support/lp_problem.h"

namespace {

constexpr int kPoolSize = 16;
constexpr int kRounds = 20;  // each order of the two ten times
constexpr double kRelativeZTolerance = 1e-6;

struct GlpkDeleter {
  void operator()(glp_prob* glpk) const { glp_delete_prob(glpk); }
};
using GlpkProblem = std::unique_ptr<glp_prob, GlpkDeleter>;

struct BenchProblem {
  LpProblem lp;
  GlpkProblem glpk;
  int our_pivots = 0;
  int glpk_pivots = 0;
  std::vector<double> ours, theirs;  // seconds, one per round
};

struct BenchSet {
  std::string name;
  std::vector<BenchProblem> problems;
};

// ---------------------------------------------------------------------------------------------
// The problems.

enum class Recipe { signed_rows, boxed, origin_optimal, first_phase };

LpProblem MakeProblem(Recipe recipe, std::uint64_t seed, int rows, int vars) {
  const RandomFamily family = recipe == Recipe::first_phase ? RandomFamily::hidden_feasible_point
                                                            : RandomFamily::feasible_origin;
  // Square sets draw the seeds of the certified benchmark's dense sets.
  const int shape = rows == vars ? rows : rows * 100 + vars;
  LpProblem lp = RandomProblem(
      {seed * 7919 + static_cast<std::uint64_t>(shape), rows, vars, family, /*dense=*/true});
  if (recipe == Recipe::boxed || recipe == Recipe::origin_optimal) {
    for (auto& row : lp.a) {
      for (double& value : row) value = std::fabs(value);
    }
  }
  if (recipe == Recipe::boxed) {
    for (double& b : lp.b) b = b == 0 ? 20 : b;
  }
  return lp;
}

bool OriginFeasible(const LpProblem& lp) {
  for (int i = 0; i < lp.rows; ++i) {
    const bool holds = lp.sense[i] == RowSense::less_equal      ? lp.b[i] >= 0
                       : lp.sense[i] == RowSense::greater_equal ? lp.b[i] <= 0
                                                                : lp.b[i] == 0;
    if (!holds) return false;
  }
  return true;
}

bool Agree(double ours, double theirs) {
  return std::fabs(ours - theirs) <= kRelativeZTolerance * std::max(1.0, std::fabs(theirs));
}

// The loop's candidate and z: an optimum with GLPK's z, and the certified z as well.
void CheckAgainstGlpk(const BenchSet& set, const LpProblem& lp, double glpk_z) {
  const EngineResult certified = SolveWithEngine(lp);
  LoadIntoEngine(lp);
  vvod_dop();
  float_solve();
  const double loop_z = -problem.tableau[lp.rows + 1][lp.rows + lp.vars + 1];
  if (certified.outcome != TOutcome::optimum || !Agree(certified.z, glpk_z) ||
      solve_work.candidate != TOutcome::optimum || !Agree(loop_z, glpk_z)) {
    std::fprintf(stderr, "%s: the engine disagrees with GLPK on this problem:\n%s",
                 set.name.c_str(), Describe(lp).c_str());
    std::exit(1);
  }
}

// Problems of one recipe, seed after seed, until kPoolSize are kept.
BenchSet MakeSet(std::string name, Recipe recipe, int rows, int vars) {
  BenchSet set{std::move(name), {}};
  const glp_smcp parameters = QuietSimplexParameters();
  for (std::uint64_t seed = 1; static_cast<int>(set.problems.size()) < kPoolSize; ++seed) {
    LpProblem lp = MakeProblem(recipe, seed, rows, vars);
    if (recipe == Recipe::first_phase && OriginFeasible(lp)) continue;
    GlpkProblem glpk(LoadIntoGlpk(lp));
    glp_std_basis(glpk.get());
    const int iterations_before = glp_get_it_cnt(glpk.get());
    if (glp_simplex(glpk.get(), &parameters) != 0 || glp_get_status(glpk.get()) != GLP_OPT) {
      continue;
    }
    const int glpk_pivots = glp_get_it_cnt(glpk.get()) - iterations_before;
    CheckAgainstGlpk(set, lp, glp_get_obj_val(glpk.get()));
    const int our_pivots = solve_work.pivots;
    set.problems.push_back({std::move(lp), std::move(glpk), our_pivots, glpk_pivots, {}, {}});
  }
  return set;
}

std::vector<BenchSet> MakeSets() {
  std::vector<BenchSet> sets;
  const std::pair<const char*, Recipe> square[] = {{"signed", Recipe::signed_rows},
                                                   {"boxed", Recipe::boxed},
                                                   {"origin optimal", Recipe::origin_optimal},
                                                   {"first phase", Recipe::first_phase}};
  for (const auto& [name, recipe] : square) {
    for (int size : {10, 30, 48}) {
      const std::string shape = std::to_string(size) + "x" + std::to_string(size);
      sets.push_back(MakeSet(std::string(name) + " " + shape, recipe, size, size));
    }
  }
  sets.push_back(MakeSet("tall 77x20", Recipe::signed_rows, 77, 20));
  sets.push_back(MakeSet("tall 60x37", Recipe::signed_rows, 60, 37));
  sets.push_back(MakeSet("wide 37x60", Recipe::signed_rows, 37, 60));
  return sets;
}

// ---------------------------------------------------------------------------------------------
// The measurements.

double OurSeconds(const LpProblem& lp) {
  LoadIntoEngine(lp);
  auto start = std::chrono::steady_clock::now();
  vvod_dop();
  float_solve();
  auto stop = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(problem.x_values[1]);
  return std::chrono::duration<double>(stop - start).count();
}

double GlpkSeconds(glp_prob* glpk) {
  static const glp_smcp parameters = QuietSimplexParameters();
  glp_std_basis(glpk);
  auto start = std::chrono::steady_clock::now();
  int code = glp_simplex(glpk, &parameters);
  auto stop = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(code);
  return std::chrono::duration<double>(stop - start).count();
}

// One round: each problem solved by both in turn (0 ours, 1 GLPK) before the next problem.
void TimeRound(benchmark::State& state, BenchSet& set, int round) {
  double our_total = 0, glpk_total = 0;
  for (BenchProblem& entry : set.problems) {
    for (int solver : SolverOrder(2, round)) {
      if (solver == 0) {
        entry.ours.push_back(OurSeconds(entry.lp));
        our_total += entry.ours.back();
      } else {
        entry.theirs.push_back(GlpkSeconds(entry.glpk.get()));
        glpk_total += entry.theirs.back();
      }
    }
  }
  state.SetIterationTime(our_total);
  state.counters["glpk_s"] += glpk_total;
}

void TimeSet(benchmark::State& state, BenchSet* set) {
  int round = 0;
  for (auto _ : state) TimeRound(state, *set, round++);
  state.counters["glpk_s"] =
      benchmark::Counter(state.counters["glpk_s"], benchmark::Counter::kAvgIterations);
}

void PrintTable(const std::vector<BenchSet>& sets) {
  std::printf(
      "\nTimes in microseconds: each problem by its best time of the rounds, the minimum and"
      "\nmedian of those over the set; 'ratio' ours / GLPK of the medians, 'worst' the largest"
      "\nours / GLPK of one problem's best times; pivots the mean per problem.\n");
  std::printf("%-20s %3s | %9s %9s | %9s %9s | %7s %7s | %7s %7s\n", "set", "n", "ours min",
              "ours med", "GLPK min", "GLPK med", "ratio", "worst", "pivots", "GLPK");
  for (const BenchSet& set : sets) {
    if (set.problems.empty() || set.problems.front().ours.empty()) continue;
    std::vector<double> ours, theirs;
    double worst = 0, our_pivots = 0, glpk_pivots = 0;
    for (const BenchProblem& entry : set.problems) {
      ours.push_back(Minimum(entry.ours));
      theirs.push_back(Minimum(entry.theirs));
      worst = std::max(worst, ours.back() / theirs.back());
      our_pivots += entry.our_pivots;
      glpk_pivots += entry.glpk_pivots;
    }
    const double count = static_cast<double>(set.problems.size());
    std::printf("%-20s %3zu | %9.2f %9.2f | %9.2f %9.2f | %7.3f %7.3f | %7.1f %7.1f\n",
                set.name.c_str(), set.problems.size(), Minimum(ours) * 1e6, Median(ours) * 1e6,
                Minimum(theirs) * 1e6, Median(theirs) * 1e6, Median(ours) / Median(theirs), worst,
                our_pivots / count, glpk_pivots / count);
  }
}

}  // namespace

int main(int argc, char** argv) {
  glp_term_out(GLP_OFF);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!PinToCurrentCore()) std::printf("not pinned to one core: the times may wander more\n");
  // Sets are made and checked before registering, so no check is part of a timed round.
  std::vector<BenchSet> sets = MakeSets();
  for (BenchSet& set : sets) {
    benchmark::RegisterBenchmark(("Float/" + set.name).c_str(), TimeSet, &set)
        ->Iterations(kRounds)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  PrintTable(sets);
  benchmark::Shutdown();
  sets.clear();
  glp_free_env();
  return 0;
}
