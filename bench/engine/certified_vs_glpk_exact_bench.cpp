// Time of one certified solve against GLPK's exact path, on the same problems, and the
// floating-point loop alone and GLPK's floating-point glp_simplex alone beside them. Both sides end
// with an answer proven in rational arithmetic: ours checks the loop's basis with an exact
// certificate and finishes exactly only where it fails; GLPK runs its floating-point simplex and
// then glp_exact from its basis.
//
// The sets (A the constraint coefficients, b the right-hand sides, c the costs; every set's
// problems are drawn from fixed seeds, and each is kept only when GLPK's path solves it):
//   dense 10x10, 30x30, 48x48: every row "<=", A integers +-1..9 (no zeros), b integers 0..20
//       with about a third 0 (a feasible, degenerate origin), c integers -9..9: the signed set
//       of engine_vs_glpk_bench. Kept when GLPK finds an optimum.
//   first phase 48x48: A and c as above, rows "<=", ">=" or "=" with equal chances, b = A x* plus
//       or minus a slack of 0..5 around a hidden point x* >= 0 of entries 0..2, so the problem
//       is feasible but the origin rarely is. Kept when GLPK finds an optimum.
//   32-bit 48x49: every row "<=", A integers in -2^31..2^31-1 (no zeros), b integers
//       0..2^31-1 with about a third 0, c integers in -2^31..2^31-1: the largest problem that
//       fits, with whole numbers of 32 bits. Kept when GLPK finds an optimum.
//   hard (any outcome GLPK reaches is kept):
//     near-multiple slab: 12 x 10, rows k v plus or minus 1 in one entry, v integers
//         5e8..1.5e9, k 1..9, b = k b0 + (-1..1) with b0 in 1e9..2e9, all "<=", c -9..-1.
//     near-multiple sandwich: 40 x 40, the same with every other row ">=" and b = k b0 - (0..2),
//         a thin slab between nearly identical rows.
//     decimals 1e-100, 1e-300, 1e300 and 1e-300 with 1e300: a dense 10 x 10 of the first set
//         with two typed decimal rows per exponent e appended, d.dd e<e> with d.dd in
//         0.01..9.99 for A and 1.00..20.00 for b, "<=", read as the windows read typed text.
//     loose bound: 10 x 9, "x1 >= 1" and "x2 <= 2e18" beside 8 rows of the first-phase kind
//         around a point with x1 = 1, x2 = 0; x2 in no other row (c2 = -1) or in every row
//         with coefficients -9..9 (c2 in -9..-1).
//     nearly parallel 1e-7 and 1e-12: 20 variables, 6 rows "<=" with A in 1..9 that box the
//         problem in, and 10 rows a / eps + d (a +-1..9, d -9..9: integers up to 9e12)
//         alternately "<=" and ">=", b within 0..3 of the value at a hidden point of entries
//         0..2; c -9..9.
// Our engine reads every stored number as the shortest decimal that gives its double (a typed
// 0.1 is 1/10); GLPK reads the double's binary value. The two agree on integers; on the
// decimal rows the two problems differ by about 1e-17 of each number.
// Before any timing each problem is solved by both sides once and the outcomes compared
// (z too, within a relative 1e-9, where both reach an optimum). A disagreement ends the
// program, except on the hard set, where it is printed and the problem stays.
//
// What is timed, problem by problem, the four solves in turn on the same problem and then
// the next problem (the order changing every round, since a solve goes faster right after
// another of ours on the same problem and slower first on a problem), twelve rounds, in one
// process pinned to one core where the system allows it:
//   certified: vvod_dop + solve on a problem loaded beforehand (loading is not timed: the
//         windows do it on data entry).
//   float loop: vvod_dop + the floating-point loop alone, loaded the same way.
//   GLPK: glp_simplex (messages off, presolve off, its default pricing) then glp_exact from
//         its final basis (messages off). The problem is scaled once when loaded, untimed,
//         with GLP_SF_AUTO as the tests' reference does: unscaled, glp_simplex calls most
//         32-bit problems infeasible and glp_exact then takes seconds to mend it. Where
//         GLP_SF_AUTO stops the program (glp_scale_prob makes a scale factor of 0 from the
//         1e300 and 1e-300 rows) or leaves the problem unsolved, GLP_SF_EQ is used, then no
//         scaling; the problem's label names the fallback. glp_std_basis, untimed, puts the
//         slack basis back before every timed call, so each starts cold as ours does.
//   GLPK float: glp_simplex alone on the same problem, so scaled, from the slack basis: what
//         GLPK's answer costs without its proof.
// The table gives, per set, the minimum and the median over its problems of each problem's
// best time over the rounds, the ratio of the medians (certified / GLPK's exact path), the
// worst ratio of one problem's best times, and the ratios of the medians certified / GLPK float
// and certified / loop; under the hard set a line per problem. The heap columns are
// the largest over the set's problems of how far the bytes in use rose during one solve (the
// first, untimed, on each problem): GMP's limbs and operator new's bytes. The engine keeps
// some buffers between solves, which a later solve then needs no more; the 32-bit set is
// made first, so its first problem has the heap of the program's first solve.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <glpk.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "bench/heap_meter.h"
#include "engine/problem_state.h"
#include "tests/support/engine_runner.h"
#include "tests/support/glpk_reference.h"
#include "tests/support/lp_problem.h"

namespace {

constexpr int kRounds = 12;  // each of the six orders of TimeRound twice
constexpr double kRelativeZTolerance = 1e-9;
constexpr std::int64_t kLowest32 = -(std::int64_t{1} << 31);
constexpr std::int64_t kHighest32 = (std::int64_t{1} << 31) - 1;

// ---------------------------------------------------------------------------------------------
// The solves that are timed.

// The floating-point loop alone, for its column of the table.
void FloatLoop() {
  float_solve();  // the one spot of the loop without its certificate; solve() before it existed
}

double SecondsOf(void (*solver)(), const LpProblem& lp) {
  LoadIntoEngine(lp);
  auto start = std::chrono::steady_clock::now();
  vvod_dop();
  solver();
  auto stop = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(problem.z_value);
  return std::chrono::duration<double>(stop - start).count();
}

struct GlpkDeleter {
  void operator()(glp_prob* glpk) const { glp_delete_prob(glpk); }
};
using GlpkProblem = std::unique_ptr<glp_prob, GlpkDeleter>;

// GLP_SF_AUTO first; the others where it fails (see the top of the file).
struct GlpkScaling {
  int flags;  // 0: not scaled
  const char* name;
};
constexpr GlpkScaling kScalings[] = {
    {GLP_SF_AUTO, "GLP_SF_AUTO"}, {GLP_SF_EQ, "GLP_SF_EQ"}, {0, "no scaling"}};

GlpkProblem LoadScaledIntoGlpk(const LpProblem& lp, const GlpkScaling& scaling) {
  GlpkProblem glpk(LoadIntoGlpk(lp));
  if (scaling.flags != 0) glp_scale_prob(glpk.get(), scaling.flags);
  return glpk;
}

// GLPK's exact path from the slack basis; glp_exact's return code, which alone decides: where
// glp_simplex gives up, glp_exact goes on from the basis it left.
int GlpkExactPath(glp_prob* glpk) {
  glp_smcp parameters = QuietSimplexParameters();
  glp_simplex(glpk, &parameters);
  return glp_exact(glpk, &parameters);
}

double GlpkSeconds(glp_prob* glpk) {
  glp_std_basis(glpk);
  auto start = std::chrono::steady_clock::now();
  int code = GlpkExactPath(glpk);
  auto stop = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(code);
  return std::chrono::duration<double>(stop - start).count();
}

// GLPK reports some failures by stopping the program (an invalid scale factor, an assertion
// in glp_exact on numbers near the ends of the double range). A child process goes first: true
// when its loading and its exact path return. Both are deterministic, so the same calls then
// return here too.
bool GlpkPathReturns(const LpProblem& lp, const GlpkScaling& scaling) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    // GLPK's error messages go to the terminal whatever glp_term_out says.
    const int null_device = open("/dev/null", O_WRONLY);
    dup2(null_device, STDOUT_FILENO);
    dup2(null_device, STDERR_FILENO);
    GlpkProblem glpk = LoadScaledIntoGlpk(lp, scaling);
    glp_std_basis(glpk.get());
    GlpkExactPath(glpk.get());
    _exit(0);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// pending when the exact path failed or ended without one of the three outcomes.
TOutcome GlpkOutcome(glp_prob* glpk, int exact_code) {
  if (exact_code != 0) return TOutcome::pending;
  switch (glp_get_status(glpk)) {
    case GLP_OPT:
      return TOutcome::optimum;
    case GLP_NOFEAS:
      return TOutcome::infeasible;
    case GLP_UNBND:
      return TOutcome::unbounded;
    default:
      return TOutcome::pending;
  }
}

// ---------------------------------------------------------------------------------------------
// The problems.

void AppendRow(LpProblem& lp, std::vector<double> coefficients, RowSense sense, double b) {
  lp.a.push_back(std::move(coefficients));
  lp.sense.push_back(sense);
  lp.b.push_back(b);
  ++lp.rows;
}

LpProblem FullWidthProblem(std::uint64_t seed) {
  Draw draw(seed);
  LpProblem lp = EmptyProblem(48, 49);
  for (auto& row : lp.a) {
    for (double& value : row)
      value = static_cast<double>(draw.NonzeroInteger(kLowest32, kHighest32));
  }
  for (double& b : lp.b)
    b = draw.Chance(1, 3) ? 0 : static_cast<double>(draw.Integer(1, kHighest32));
  for (double& c : lp.c) c = static_cast<double>(draw.Integer(kLowest32, kHighest32));
  return lp;
}

// Which row binds is decided by differences of one part in about 1e10: the rows are integer
// multiples of one row v, each with one entry moved by 1.
LpProblem NearMultipleRows(std::uint64_t seed, int rows, int vars, bool sandwich) {
  Draw draw(seed);
  std::vector<double> base(vars);
  for (double& value : base) value = static_cast<double>(draw.Integer(500'000'000, 1'500'000'000));
  const double base_b = static_cast<double>(draw.Integer(1'000'000'000, 2'000'000'000));
  LpProblem lp = EmptyProblem(rows, vars);
  for (int i = 0; i < rows; ++i) {
    const double multiple = static_cast<double>(draw.Integer(1, 9));
    for (int j = 0; j < vars; ++j) lp.a[i][j] = multiple * base[j];
    lp.a[i][draw.Integer(0, vars - 1)] += draw.Sign();
    if (sandwich && i % 2 == 1) {
      lp.sense[i] = RowSense::greater_equal;
      lp.b[i] = multiple * base_b - static_cast<double>(draw.Integer(0, 2));
    } else {
      lp.b[i] = multiple * base_b + static_cast<double>(draw.Integer(-1, 1));
    }
  }
  for (double& c : lp.c) c = static_cast<double>(draw.Integer(-9, -1));
  return lp;
}

// A number as the user types it, "d.dd e<exponent>", read as the windows read typed text.
double TypedDecimal(std::int64_t hundredths, int exponent) {
  char text[48];
  std::snprintf(text, sizeof text, "%s%lld.%02llde%d", hundredths < 0 ? "-" : "",
                static_cast<long long>(std::llabs(hundredths) / 100),
                static_cast<long long>(std::llabs(hundredths) % 100), exponent);
  return std::strtod(text, nullptr);
}

// Rows of positive decimals, each bounding every variable, at the scale 10^exponent.
LpProblem DecimalExtremes(std::uint64_t seed, const std::vector<int>& exponents) {
  LpProblem lp = RandomProblem({seed, 10, 10, RandomFamily::feasible_origin, /*dense=*/true});
  Draw draw(seed);
  for (int exponent : exponents) {
    for (int copy = 0; copy < 2; ++copy) {
      std::vector<double> row(lp.vars);
      for (double& value : row) value = TypedDecimal(draw.Integer(1, 999), exponent);
      AppendRow(lp, row, RowSense::less_equal, TypedDecimal(draw.Integer(100, 2000), exponent));
    }
  }
  return lp;
}

// x1 >= 1 and x2 <= 2e18 beside ordinary rows; x2's cost pulls it to its bound.
LpProblem LooseBound(std::uint64_t seed, bool x2_in_rows) {
  LpProblem rest = RandomProblem({seed, 8, 7, RandomFamily::hidden_feasible_point, /*dense=*/true});
  Draw draw(seed);
  LpProblem lp = EmptyProblem(rest.rows, rest.vars + 2);
  for (int i = 0; i < rest.rows; ++i) {
    // Column x1 is new; the hidden point gets x1 = 1 (and x2 = 0), so b moves by a_i1.
    lp.a[i][0] = static_cast<double>(draw.Integer(-9, 9));
    lp.a[i][1] = x2_in_rows ? static_cast<double>(draw.Integer(-9, 9)) : 0.0;
    std::copy(rest.a[i].begin(), rest.a[i].end(), lp.a[i].begin() + 2);
    lp.b[i] = rest.b[i] + lp.a[i][0];
    lp.sense[i] = rest.sense[i];
  }
  lp.c[0] = static_cast<double>(draw.Integer(1, 9));
  lp.c[1] = x2_in_rows ? static_cast<double>(draw.Integer(-9, -1)) : -1.0;
  std::copy(rest.c.begin(), rest.c.end(), lp.c.begin() + 2);
  std::vector<double> x1(lp.vars, 0.0), x2(lp.vars, 0.0);
  x1[0] = 1;
  x2[1] = 1;
  AppendRow(lp, x1, RowSense::greater_equal, 1);
  AppendRow(lp, x2, RowSense::less_equal, 2e18);
  return lp;
}

// A thin region between rows whose normals differ by one part in `spread`, boxed in by positive
// rows. Integers, so that GLPK, which reads the binary doubles, and our engine, which reads the
// shortest decimals, solve the same problem.
LpProblem NearlyParallelRows(std::uint64_t seed, double spread) {
  constexpr int kVars = 20;
  constexpr int kBoxRows = 6;
  constexpr int kParallelRows = 10;
  Draw draw(seed);
  std::vector<double> point(kVars), base(kVars);
  for (double& value : point) value = static_cast<double>(draw.Integer(0, 2));
  for (double& value : base) value = draw.Sign() * static_cast<double>(draw.Integer(1, 9));
  auto at_point = [&](const std::vector<double>& row) {
    double sum = 0;
    for (int j = 0; j < kVars; ++j) sum += row[j] * point[j];
    return sum;
  };
  LpProblem lp = EmptyProblem(0, kVars);
  for (int i = 0; i < kBoxRows; ++i) {
    std::vector<double> row(kVars);
    for (double& value : row) value = static_cast<double>(draw.Integer(1, 9));
    AppendRow(lp, row, RowSense::less_equal,
              at_point(row) + static_cast<double>(draw.Integer(0, 5)));
  }
  for (int i = 0; i < kParallelRows; ++i) {
    std::vector<double> row(kVars);
    for (int j = 0; j < kVars; ++j) {
      row[j] = base[j] * spread + static_cast<double>(draw.Integer(-9, 9));
    }
    const double slack = static_cast<double>(draw.Integer(0, 3));
    const bool upper = i % 2 == 0;
    AppendRow(lp, row, upper ? RowSense::less_equal : RowSense::greater_equal,
              at_point(row) + (upper ? slack : -slack));
  }
  for (double& c : lp.c) c = static_cast<double>(draw.Integer(-9, 9));
  return lp;
}

// ---------------------------------------------------------------------------------------------
// Sets, their checks and their measurements.

struct Samples {
  std::vector<double> certified, float_loop, glpk, glpk_float;  // seconds, one per round
};

struct BenchProblem {
  std::string label;
  LpProblem lp;
  GlpkProblem glpk;
  TOutcome glpk_outcome = TOutcome::pending;
  Samples samples;
  HeapReading ours_heap;  // of its first certified solve
  HeapReading glpk_heap;  // of its first exact path (GMP only: GLPK allocates with malloc)
};

struct BenchSet {
  std::string name;
  bool hard = false;
  std::vector<BenchProblem> problems;
};

std::string Disagreement(const EngineResult& ours, TOutcome glpk_outcome, double glpk_z) {
  if (ours.outcome != glpk_outcome) {
    return std::string("ours ") + OutcomeName(ours.outcome) + ", GLPK " + OutcomeName(glpk_outcome);
  }
  const double scale = std::max(std::fabs(ours.z), std::fabs(glpk_z));
  if (ours.outcome == TOutcome::optimum &&
      std::fabs(ours.z - glpk_z) > kRelativeZTolerance * scale) {
    char text[96];
    std::snprintf(text, sizeof text, "z: ours %.17g, GLPK %.17g", ours.z, glpk_z);
    return text;
  }
  return "";
}

// Loads the problem into GLPK with the first scaling under which its path solves it (to an
// optimum unless the set is hard); false when there is none.
bool LoadSolvedByGlpk(BenchProblem& entry, bool hard) {
  for (const GlpkScaling& scaling : kScalings) {
    if (!GlpkPathReturns(entry.lp, scaling)) continue;
    entry.glpk = LoadScaledIntoGlpk(entry.lp, scaling);
    glp_std_basis(entry.glpk.get());
    int code = 0;
    entry.glpk_heap = HeapRiseDuring([&] { code = GlpkExactPath(entry.glpk.get()); });
    entry.glpk_outcome = GlpkOutcome(entry.glpk.get(), code);
    const bool solved =
        hard ? entry.glpk_outcome != TOutcome::pending : entry.glpk_outcome == TOutcome::optimum;
    if (solved) {
      if (&scaling != &kScalings[0]) entry.label += std::string(" (GLPK: ") + scaling.name + ")";
      return true;
    }
    // A random problem that GLPK solves to another outcome is simply not one of the set's.
    if (!hard && entry.glpk_outcome != TOutcome::pending) return false;
  }
  return false;
}

// The certified solve with its heap metered.
EngineResult MeteredSolve(BenchProblem& entry) {
  LoadIntoEngine(entry.lp);
  entry.ours_heap = HeapRiseDuring([] {
    vvod_dop();
    solve();
  });
  return ReadEngineResult(entry.lp);
}

// Adds the problem when GLPK's path solves it, after comparing the two outcomes.
void AddChecked(BenchSet& set, std::string label, const LpProblem& lp) {
  if (!problem_fits(lp.rows, lp.vars)) {
    std::fprintf(stderr, "%s: %s does not fit the arrays\n", set.name.c_str(), label.c_str());
    std::exit(1);
  }
  BenchProblem entry{std::move(label), lp, nullptr, TOutcome::pending, {}, {}, {}};
  if (!LoadSolvedByGlpk(entry, set.hard)) {
    if (set.hard) {
      std::printf("%s: GLPK's path does not solve %s; left out\n", set.name.c_str(),
                  entry.label.c_str());
    }
    return;
  }
  const std::string disagreement =
      Disagreement(MeteredSolve(entry), entry.glpk_outcome, glp_get_obj_val(entry.glpk.get()));
  if (!disagreement.empty()) {
    std::printf("%s, %s: the engine disagrees with GLPK (%s)\n%s", set.name.c_str(),
                entry.label.c_str(), disagreement.c_str(), set.hard ? "" : Describe(lp).c_str());
    if (!set.hard) std::exit(1);
  }
  set.problems.push_back(std::move(entry));
}

// Problems of one random recipe, seed after seed, until `count` are kept.
BenchSet RandomSet(std::string name, int count, LpProblem (*make)(std::uint64_t)) {
  BenchSet set{std::move(name), false, {}};
  for (std::uint64_t seed = 1; static_cast<int>(set.problems.size()) < count; ++seed) {
    AddChecked(set, "seed " + std::to_string(seed), make(seed));
  }
  return set;
}

template <int kSize>
LpProblem SignedDense(std::uint64_t seed) {
  return RandomProblem({seed * 7919 + kSize, kSize, kSize, RandomFamily::feasible_origin, true});
}

LpProblem FirstPhase(std::uint64_t seed) {
  return RandomProblem({seed * 104729, 48, 48, RandomFamily::hidden_feasible_point, true});
}

BenchSet HardSet() {
  BenchSet set{"hard", true, {}};
  AddChecked(set, "near-multiple slab", NearMultipleRows(11, 12, 10, false));
  AddChecked(set, "near-multiple sandwich", NearMultipleRows(12, 40, 40, true));
  AddChecked(set, "decimals 1e-100", DecimalExtremes(21, {-100}));
  AddChecked(set, "decimals 1e-300", DecimalExtremes(22, {-300}));
  AddChecked(set, "decimals 1e300", DecimalExtremes(23, {300}));
  AddChecked(set, "decimals 1e-300, 1e300", DecimalExtremes(24, {-300, 300}));
  AddChecked(set, "loose bound", LooseBound(31, false));
  AddChecked(set, "loose bound, x2 in rows", LooseBound(32, true));
  AddChecked(set, "nearly parallel 1e-7", NearlyParallelRows(41, 1e7));
  AddChecked(set, "nearly parallel 1e-12", NearlyParallelRows(42, 1e12));
  return set;
}

std::vector<BenchSet> MakeSets() {
  // Made first, so that the heap of its first problem is that of the program's first solve:
  // the engine keeps some buffers from one solve to the next.
  BenchSet full_width = RandomSet("32-bit 48x49", 8, FullWidthProblem);
  std::vector<BenchSet> sets;
  sets.push_back(RandomSet("dense 10x10", 16, SignedDense<10>));
  sets.push_back(RandomSet("dense 30x30", 16, SignedDense<30>));
  sets.push_back(RandomSet("dense 48x48", 16, SignedDense<48>));
  sets.push_back(RandomSet("first phase 48x48", 16, FirstPhase));
  sets.push_back(std::move(full_width));
  sets.push_back(HardSet());
  return sets;
}

// One round: each problem solved by the four in turn (0 certified, 1 float loop, 2 GLPK's exact
// path, 3 GLPK float) before the next problem, in the round's order.
void TimeRound(benchmark::State& state, BenchSet& set, int round) {
  double certified_total = 0, float_total = 0, glpk_total = 0;
  for (BenchProblem& entry : set.problems) {
    for (int solver : SolverOrder(4, round)) {
      switch (solver) {
        case 0:
          entry.samples.certified.push_back(SecondsOf(solve, entry.lp));
          certified_total += entry.samples.certified.back();
          break;
        case 1:
          entry.samples.float_loop.push_back(SecondsOf(FloatLoop, entry.lp));
          float_total += entry.samples.float_loop.back();
          break;
        case 2:
          entry.samples.glpk.push_back(GlpkSeconds(entry.glpk.get()));
          glpk_total += entry.samples.glpk.back();
          break;
        default:
          entry.samples.glpk_float.push_back(GlpkSimplexSeconds(entry.glpk.get()));
          break;
      }
    }
  }
  state.SetIterationTime(certified_total);
  state.counters["float_loop_s"] += float_total;
  state.counters["glpk_s"] += glpk_total;
}

void TimeSet(benchmark::State& state, BenchSet* set) {
  int round = 0;
  for (auto _ : state) TimeRound(state, *set, round++);
  for (const char* name : {"float_loop_s", "glpk_s"}) {
    state.counters[name] =
        benchmark::Counter(state.counters[name], benchmark::Counter::kAvgIterations);
  }
}

// One line of the table: times in seconds, heap in bytes.
struct TableRow {
  std::string name;
  std::size_t count = 0;  // problems of the set, or rounds of one problem
  double certified_min = 0, certified_median = 0, float_min = 0, float_median = 0;
  double glpk_min = 0, glpk_median = 0;
  double glpk_float_median = 0;
  double worst_ratio = 0;
  std::string worst_label;
  HeapReading ours_heap;
  std::size_t glpk_gmp = 0;
};

// Over the set's problems, each by its best time of the rounds; the heap the largest.
TableRow SetRow(const BenchSet& set) {
  std::vector<double> certified, float_loop, glpk, glpk_float;
  TableRow row;
  row.name = set.name;
  row.count = set.problems.size();
  for (const BenchProblem& entry : set.problems) {
    certified.push_back(Minimum(entry.samples.certified));
    float_loop.push_back(Minimum(entry.samples.float_loop));
    glpk.push_back(Minimum(entry.samples.glpk));
    glpk_float.push_back(Minimum(entry.samples.glpk_float));
    if (double ratio = certified.back() / glpk.back(); ratio > row.worst_ratio) {
      row.worst_ratio = ratio;
      row.worst_label = entry.label;
    }
    row.ours_heap.gmp = std::max(row.ours_heap.gmp, entry.ours_heap.gmp);
    row.ours_heap.operator_new = std::max(row.ours_heap.operator_new, entry.ours_heap.operator_new);
    row.glpk_gmp = std::max(row.glpk_gmp, entry.glpk_heap.gmp);
  }
  row.certified_min = Minimum(certified);
  row.certified_median = Median(certified);
  row.float_min = Minimum(float_loop);
  row.float_median = Median(float_loop);
  row.glpk_min = Minimum(glpk);
  row.glpk_median = Median(glpk);
  row.glpk_float_median = Median(glpk_float);
  return row;
}

// Over one problem's rounds.
TableRow ProblemRow(const BenchProblem& entry) {
  const Samples& samples = entry.samples;
  TableRow row;
  row.name = "  " + entry.label;
  row.count = samples.certified.size();
  row.certified_min = Minimum(samples.certified);
  row.certified_median = Median(samples.certified);
  row.float_min = Minimum(samples.float_loop);
  row.float_median = Median(samples.float_loop);
  row.glpk_min = Minimum(samples.glpk);
  row.glpk_median = Median(samples.glpk);
  row.glpk_float_median = Median(samples.glpk_float);
  row.worst_ratio = row.certified_min / row.glpk_min;
  row.ours_heap = entry.ours_heap;
  row.glpk_gmp = entry.glpk_heap.gmp;
  return row;
}

void PrintRow(const TableRow& row) {
  std::printf(
      "%-44s %3zu | %9.1f %9.1f | %9.1f %9.1f | %9.1f %9.1f | %7.3f %7.3f %-34s | %9.1f %7.3f "
      "%6.2f | %8.1f %8.1f %8.1f\n",
      row.name.c_str(), row.count, row.certified_min * 1e6, row.certified_median * 1e6,
      row.float_min * 1e6, row.float_median * 1e6, row.glpk_min * 1e6, row.glpk_median * 1e6,
      row.certified_median / row.glpk_median, row.worst_ratio, row.worst_label.c_str(),
      row.glpk_float_median * 1e6, row.certified_median / row.glpk_float_median,
      row.certified_median / row.float_median, row.ours_heap.gmp / 1024.0,
      row.ours_heap.operator_new / 1024.0, row.glpk_gmp / 1024.0);
}

void PrintTable(const std::vector<BenchSet>& sets) {
  std::printf(
      "\nTimes in microseconds. A set's line: each problem by its best time of the rounds, the"
      "\nminimum and median of those over the set; 'worst' the largest certified / GLPK of one"
      "\nproblem's best times; 'GLPKf' glp_simplex alone, 'c/Gf' certified / GLPKf and 'c/l'"
      "\ncertified / loop of the medians. Under the hard set one line per problem: minimum and "
      "median over"
      "\nits rounds. Heap in KiB of one solve, the largest of the set: GMP's limbs and operator"
      "\nnew's bytes.\n");
  std::printf(
      "%-44s %3s | %9s %9s | %9s %9s | %9s %9s | %7s %7s %-34s | %9s %7s %6s | %8s %8s %8s\n",
      "set", "n", "cert min", "cert med", "loop min", "loop med", "GLPK min", "GLPK med", "med c/G",
      "worst", "(worst problem)", "GLPKf med", "c/Gf", "c/l", "GMP ours", "new ours", "GMP GLPK");
  for (const BenchSet& set : sets) {
    if (set.problems.empty() || set.problems.front().samples.certified.empty()) continue;
    PrintRow(SetRow(set));
    if (!set.hard) continue;
    for (const BenchProblem& entry : set.problems) PrintRow(ProblemRow(entry));
  }
}

}  // namespace

int main(int argc, char** argv) {
  InstallGmpMeter();
  glp_term_out(GLP_OFF);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!PinToCurrentCore()) std::printf("not pinned to one core: the times may wander more\n");
  // Sets are made and checked before registering, so no check is part of a timed round.
  std::vector<BenchSet> sets = MakeSets();
  for (BenchSet& set : sets) {
    benchmark::RegisterBenchmark(("Certified/" + set.name).c_str(), TimeSet, &set)
        ->Iterations(kRounds)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  PrintTable(sets);
  benchmark::Shutdown();
  sets.clear();
  glp_free_env();
  return 0;
}
