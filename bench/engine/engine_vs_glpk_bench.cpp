// Time of one solve, ours against GLPK's floating-point primal simplex, on the same problems,
// timed alternately in one process pinned to one core: problem by problem, our certified solve,
// our floating-point loop alone and GLPK's glp_simplex in turn, the order changing every round
// (each of the six orders twice, twelve rounds). A busy spell of the shared machine then lands
// on all three alike, and each problem counts with its best round.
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
//   degenerate 48 x 49: the signed recipe with b = 0 on about two rows in three (the rest
//       1..20): the origin is a vertex on which most rows meet, and most pivots leave z where
//       it is.
//   assignment 8 x 8: x_ij = 1 when worker i does job j; one "=" row of sum_j x_ij = 1 per
//       worker and of sum_i x_ij = 1 per job (16 rows, one of them redundant, 64 variables),
//       costs integers 1..99: every basis is degenerate.
//   transportation 7 x 11: supplies 10..50 ("<=" rows of sum_j x_ij), demands that share the
//       total supply exactly (">=" rows of sum_i x_ij), costs integers 1..20 (18 rows, 77
//       variables).
//   decimals n x n (10, 30): the signed recipe with every number a typed decimal of two
//       places: A +-0.01..9.99, b 0.01..20.00 (a third 0), c -9.99..9.99, read as the windows
//       read typed text (GLPK reads the doubles; the two problems differ by about 1e-17 of each
//       number).
//   scaled 1e+-300 48 x 49: the signed recipe with row i multiplied by 10^r_i and column j by
//       10^s_j, r and s integers -150..150 (entries from about 1e-300 to 1e300), b_i by
//       10^r_i and c_j by 10^s_j: the same problem in other units.
// Before any timing each problem is solved by both, and the certified z of ours and the z of
// GLPK must agree, as must the loop's own candidate (an optimum).
//
// What is timed:
//   certified: vvod_dop + solve: the loop, the exact certificate of its answer and its check,
//         the exact results (and the exact finish where the check fails).
//   loop: vvod_dop + float_solve: building the tableau from a_matrix, b_vector, c_vector and
//         pivoting to the optimum in floating point, no certificate.
//   Loading the numbers into the state is not timed (the windows do it on data entry).
//   GLPK: glp_simplex alone (messages off, presolve off, no scaling, its default pricing) on a
//         problem loaded beforehand. Before every timed call, untimed, glp_std_basis puts the
//         problem back on the slack basis, so each call starts cold from the same point as
//         ours and builds its own factorisation.
// The table gives, per set, the minimum and the median over its problems of each problem's
// best time, the ratios of the medians (loop / GLPK, certified / GLPK, certified / loop), the
// worst certified / GLPK of one problem's best times, and the mean pivots per problem of both
// (GLPK's simplex iterations, and untimed, with its textbook pricing GLP_PT_STD: the pivots that
// the choice of the entering variable alone makes), with the number of problems the exact
// finish had to decide.
#include <benchmark/benchmark.h>
#include <glpk.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/alternating_rounds.h"
#include "bench/glpk_problems.h"
#include "engine/problem_state.h"
#include "engine/solve_work.h"
#include "tests/support/engine_runner.h"
#include "tests/support/glpk_reference.h"
#include "tests/support/lp_problem.h"

namespace {

constexpr int kPoolSize = 16;
constexpr int kRounds = 12;  // each of the six orders of the three twice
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
  int glpk_dantzig_pivots = 0;  // GLPK with the textbook's pricing, for the pivots alone
  bool exact_finish = false;    // the loop's candidate failed its certificate
  std::vector<double> certified, loop, glpk_float;  // seconds, one per round
};

struct BenchSet {
  std::string name;
  std::vector<BenchProblem> problems;
};

// ---------------------------------------------------------------------------------------------
// The problems.

enum class Recipe {
  signed_rows,
  boxed,
  origin_optimal,
  first_phase,
  degenerate,
  assignment,
  transportation,
  decimals,
  scaled,
};

// A number as the user types it, "d.dd", read as the windows read typed text.
double TypedHundredths(int hundredths) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%d.%02d", hundredths < 0 ? "-" : "",
                std::abs(hundredths) / 100, std::abs(hundredths) % 100);
  return std::strtod(text, nullptr);
}

LpProblem Assignment(std::uint64_t seed, int size) {
  Draw draw(seed);
  LpProblem lp = EmptyProblem(2 * size, size * size);
  for (int i = 0; i < size; ++i) {
    for (int j = 0; j < size; ++j) {
      lp.a[i][i * size + j] = 1;         // worker i does one job
      lp.a[size + j][i * size + j] = 1;  // job j is done by one worker
      lp.c[i * size + j] = draw.Integer(1, 99);
    }
  }
  for (int i = 0; i < 2 * size; ++i) {
    lp.sense[i] = RowSense::equal;
    lp.b[i] = 1;
  }
  return lp;
}

LpProblem Transportation(std::uint64_t seed, int sources, int sinks) {
  Draw draw(seed);
  LpProblem lp = EmptyProblem(sources + sinks, sources * sinks);
  int total = 0;
  for (int i = 0; i < sources; ++i) {
    lp.b[i] = draw.Integer(10, 50);
    total += static_cast<int>(lp.b[i]);
    for (int j = 0; j < sinks; ++j) {
      lp.a[i][i * sinks + j] = 1;
      lp.a[sources + j][i * sinks + j] = 1;
      lp.c[i * sinks + j] = draw.Integer(1, 20);
    }
  }
  // Demands: the total cut at sinks - 1 random points.
  std::vector<int> cuts{0, total};
  for (int j = 1; j < sinks; ++j) cuts.push_back(draw.Integer(0, total));
  std::sort(cuts.begin(), cuts.end());
  for (int j = 0; j < sinks; ++j) {
    lp.sense[sources + j] = RowSense::greater_equal;
    lp.b[sources + j] = cuts[j + 1] - cuts[j];
  }
  return lp;
}

LpProblem MakeProblem(Recipe recipe, std::uint64_t seed, int rows, int vars) {
  if (recipe == Recipe::assignment) return Assignment(seed, vars);
  if (recipe == Recipe::transportation) return Transportation(seed, rows, vars);
  const RandomFamily family = recipe == Recipe::first_phase ? RandomFamily::hidden_feasible_point
                                                            : RandomFamily::feasible_origin;
  // Square sets draw the seeds of the certified benchmark's dense sets.
  const int shape = rows == vars ? rows : rows * 100 + vars;
  LpProblem lp = RandomProblem(
      {seed * 7919 + static_cast<std::uint64_t>(shape), rows, vars, family, /*dense=*/true});
  Draw draw(seed * 104729 + static_cast<std::uint64_t>(shape));
  switch (recipe) {
    case Recipe::boxed:
    case Recipe::origin_optimal:
      for (auto& row : lp.a) {
        for (double& value : row) value = std::fabs(value);
      }
      if (recipe == Recipe::boxed) {
        for (double& b : lp.b) b = b == 0 ? 20 : b;
      }
      break;
    case Recipe::degenerate:
      for (double& b : lp.b) b = draw.Chance(2, 3) ? 0 : draw.Integer(1, 20);
      break;
    case Recipe::decimals:
      for (auto& row : lp.a) {
        for (double& value : row)
          value = TypedHundredths((value < 0 ? -1 : 1) * draw.Integer(1, 999));
      }
      for (double& b : lp.b) b = b == 0 ? 0 : TypedHundredths(draw.Integer(1, 2000));
      for (double& c : lp.c) c = TypedHundredths(draw.Integer(-999, 999));
      break;
    case Recipe::scaled: {
      // Each number typed as "a e k", so that it is exactly the decimal a 10^k.
      const auto typed = [](double value, int exponent) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0fe%d", value, exponent);
        return std::strtod(text, nullptr);
      };
      std::vector<int> row_exponent(rows), column_exponent(vars);
      for (int& e : row_exponent) e = draw.Integer(-150, 150);
      for (int& e : column_exponent) e = draw.Integer(-150, 150);
      for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < vars; ++j) {
          lp.a[i][j] = typed(lp.a[i][j], row_exponent[i] + column_exponent[j]);
        }
        lp.b[i] = typed(lp.b[i], row_exponent[i]);
      }
      for (int j = 0; j < vars; ++j) lp.c[j] = typed(lp.c[j], column_exponent[j]);
      break;
    }
    default:
      break;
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

// The certified z is GLPK's, and so is the loop's own candidate unless it failed its
// certificate (the exact finish then decided).
void CheckAgainstGlpk(const BenchSet& set, BenchProblem& entry, double glpk_z) {
  const LpProblem& lp = entry.lp;
  const EngineResult certified = SolveWithEngine(lp);
  entry.exact_finish = solve_work.exact_finish_used;
  LoadIntoEngine(lp);
  vvod_dop();
  float_solve();
  entry.our_pivots = solve_work.pivots;
  const double loop_z = -problem.tableau[lp.rows + 1][lp.rows + lp.vars + 1];
  if (std::getenv("BENCH_VERBOSE") != nullptr) {
    std::fprintf(stderr, "%s: certified %s z %.17g, loop %s z %.17g, GLPK z %.17g\n",
                 set.name.c_str(), OutcomeName(certified.outcome), certified.z,
                 OutcomeName(solve_work.candidate), loop_z, glpk_z);
  }
  if (certified.outcome != TOutcome::optimum || !Agree(certified.z, glpk_z) ||
      (!entry.exact_finish &&
       (solve_work.candidate != TOutcome::optimum || !Agree(loop_z, glpk_z)))) {
    std::fprintf(stderr, "%s: the engine disagrees with GLPK on this problem:\n%s",
                 set.name.c_str(), Describe(lp).c_str());
    std::exit(1);
  }
}

// GLPK's simplex from the slack basis: true at an optimum, with its z and iterations.
bool GlpkOptimum(glp_prob* glpk, double& z, int& iterations) {
  const glp_smcp parameters = QuietSimplexParameters();
  glp_std_basis(glpk);
  const int iterations_before = glp_get_it_cnt(glpk);
  if (glp_simplex(glpk, &parameters) != 0 || glp_get_status(glpk) != GLP_OPT) return false;
  z = glp_get_obj_val(glpk);
  iterations = glp_get_it_cnt(glpk) - iterations_before;
  return true;
}

// GLPK's iterations from the slack basis with the textbook's pricing (the most negative
// reduced cost, as ours), its other settings as in the timed runs: what the choice of the
// entering variable alone does to the pivots.
int GlpkDantzigIterations(glp_prob* glpk) {
  glp_smcp parameters = QuietSimplexParameters();
  parameters.pricing = GLP_PT_STD;
  glp_std_basis(glpk);
  const int iterations_before = glp_get_it_cnt(glpk);
  glp_simplex(glpk, &parameters);
  const int iterations = glp_get_it_cnt(glpk) - iterations_before;
  glp_std_basis(glpk);
  return iterations;
}

// Problems of one recipe, seed after seed, until kPoolSize are kept. The scaled recipe is kept
// where GLPK finds an optimum of the problem before scaling, whose z the scaled one shares;
// GLPK solves the scaled one with its equilibration scaling (GLP_SF_EQ, untimed; GLP_SF_AUTO
// stops the program on some, finding a scale factor of 0), without which it
// reads most of them wrong.
BenchSet MakeSet(std::string name, Recipe recipe, int rows, int vars) {
  BenchSet set{std::move(name), {}};
  for (std::uint64_t seed = 1; static_cast<int>(set.problems.size()) < kPoolSize; ++seed) {
    LpProblem lp = MakeProblem(recipe, seed, rows, vars);
    if (recipe == Recipe::first_phase && OriginFeasible(lp)) continue;
    double z = 0;
    int iterations = 0;
    if (recipe == Recipe::scaled) {
      GlpkProblem unscaled(LoadIntoGlpk(MakeProblem(Recipe::signed_rows, seed, rows, vars)));
      if (!GlpkOptimum(unscaled.get(), z, iterations)) continue;
    }
    GlpkProblem glpk(LoadIntoGlpk(lp));
    if (recipe == Recipe::scaled) glp_scale_prob(glpk.get(), GLP_SF_EQ);
    double glpk_z = 0;
    if (!GlpkOptimum(glpk.get(), glpk_z, iterations) && recipe != Recipe::scaled) continue;
    if (recipe != Recipe::scaled) z = glpk_z;
    const int dantzig = GlpkDantzigIterations(glpk.get());
    BenchProblem entry{std::move(lp), std::move(glpk), 0, iterations, dantzig, false, {}, {}, {}};
    CheckAgainstGlpk(set, entry, z);
    set.problems.push_back(std::move(entry));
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
  sets.push_back(MakeSet("degenerate 48x49", Recipe::degenerate, 48, 49));
  sets.push_back(MakeSet("assignment 8x8", Recipe::assignment, 16, 8));
  sets.push_back(MakeSet("transportation 7x11", Recipe::transportation, 7, 11));
  sets.push_back(MakeSet("decimals 10x10", Recipe::decimals, 10, 10));
  sets.push_back(MakeSet("decimals 30x30", Recipe::decimals, 30, 30));
  sets.push_back(MakeSet("scaled 1e+-300 48x49", Recipe::scaled, 48, 49));
  return sets;
}

// ---------------------------------------------------------------------------------------------
// The measurements.

double OurSeconds(const LpProblem& lp, void (*solver)()) {
  LoadIntoEngine(lp);
  auto start = std::chrono::steady_clock::now();
  vvod_dop();
  solver();
  auto stop = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(problem.x_values[1]);
  return std::chrono::duration<double>(stop - start).count();
}

// One round: each problem solved by the three in turn (0 certified, 1 loop, 2 GLPK) before the
// next problem.
void TimeRound(benchmark::State& state, BenchSet& set, int round) {
  double certified_total = 0, loop_total = 0, glpk_total = 0;
  for (BenchProblem& entry : set.problems) {
    for (int solver : SolverOrder(3, round)) {
      switch (solver) {
        case 0:
          entry.certified.push_back(OurSeconds(entry.lp, solve));
          certified_total += entry.certified.back();
          break;
        case 1:
          entry.loop.push_back(OurSeconds(entry.lp, float_solve));
          loop_total += entry.loop.back();
          break;
        default:
          entry.glpk_float.push_back(GlpkSimplexSeconds(entry.glpk.get()));
          glpk_total += entry.glpk_float.back();
          break;
      }
    }
  }
  state.SetIterationTime(certified_total);
  state.counters["loop_s"] += loop_total;
  state.counters["glpk_s"] += glpk_total;
}

void TimeSet(benchmark::State& state, BenchSet* set) {
  int round = 0;
  for (auto _ : state) TimeRound(state, *set, round++);
  for (const char* name : {"loop_s", "glpk_s"}) {
    state.counters[name] =
        benchmark::Counter(state.counters[name], benchmark::Counter::kAvgIterations);
  }
}

void PrintTable(const std::vector<BenchSet>& sets) {
  std::printf(
      "\nTimes in microseconds: each problem by its best time of the rounds, the minimum and"
      "\nmedian of those over the set. Ratios of the medians: loop / GLPK, certified / GLPK,"
      "\ncertified / loop; 'c/G worst' the largest certified / GLPK of one problem's best"
      "\ntimes. Pivots the mean per problem ('std': GLPK with the textbook's pricing, untimed);"
      "\n'fin' the problems the exact finish decided.\n");
  std::printf("%-22s %3s | %8s %8s | %8s %8s | %8s %8s | %6s %6s %6s %6s | %7s %7s %7s %3s\n",
              "set", "n", "loop min", "loop med", "cert min", "cert med", "GLPK min", "GLPK med",
              "l/G", "c/G", "c/G wst", "c/l", "pivots", "GLPK", "std", "fin");
  for (const BenchSet& set : sets) {
    if (set.problems.empty() || set.problems.front().certified.empty()) continue;
    std::vector<double> certified, loop, glpk;
    double worst = 0, our_pivots = 0, glpk_pivots = 0, dantzig_pivots = 0;
    int finishes = 0;
    for (const BenchProblem& entry : set.problems) {
      certified.push_back(Minimum(entry.certified));
      loop.push_back(Minimum(entry.loop));
      glpk.push_back(Minimum(entry.glpk_float));
      worst = std::max(worst, certified.back() / glpk.back());
      our_pivots += entry.our_pivots;
      glpk_pivots += entry.glpk_pivots;
      dantzig_pivots += entry.glpk_dantzig_pivots;
      finishes += entry.exact_finish ? 1 : 0;
    }
    const double count = static_cast<double>(set.problems.size());
    std::printf(
        "%-22s %3zu | %8.2f %8.2f | %8.2f %8.2f | %8.2f %8.2f | %6.3f %6.3f %6.3f %6.2f | %7.1f "
        "%7.1f %7.1f %3d\n",
        set.name.c_str(), set.problems.size(), Minimum(loop) * 1e6, Median(loop) * 1e6,
        Minimum(certified) * 1e6, Median(certified) * 1e6, Minimum(glpk) * 1e6, Median(glpk) * 1e6,
        Median(loop) / Median(glpk), Median(certified) / Median(glpk), worst,
        Median(certified) / Median(loop), our_pivots / count, glpk_pivots / count,
        dantzig_pivots / count, finishes);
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
    benchmark::RegisterBenchmark(("Solve/" + set.name).c_str(), TimeSet, &set)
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
