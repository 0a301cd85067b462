// Time of one solve, our engine against GLPK's primal simplex, on the same dense random
// problems with a feasible origin (every row "<=", b >= 0), at 10 x 10, 30 x 30 and 48 x 48,
// the largest square problem that fits the arrays. Two sets of problems:
//   signed:   coefficients +-1..9, b in 0..20 with a third of them 0 (degenerate), costs
//             -9..9: the dense problems of the engine's differential test; dozens of pivots.
//   positive: the same with every coefficient made positive: the origin's neighbourhood is
//             boxed in and a few pivots reach the optimum.
// Only problems that GLPK solves to an optimum are kept (unbounded ones end early and say
// little), and our engine's z is checked against GLPK's on each before any timing.
//
// What is timed, and why it is fair:
//   ours: vvod_dop + float_solve: building the tableau from a_matrix, b_vector, c_vector and
//         pivoting to the optimum in floating point (the certified solve is timed in
//         certified_vs_glpk_exact_bench.cpp). Loading the numbers into the state is not timed (the
//         windows do it on data entry).
//   GLPK: glp_simplex alone (messages off, presolve off, its default pricing) on a problem
//         loaded beforehand. Before every timed call, untimed, glp_std_basis puts the problem
//         back on the slack basis, so each call starts cold from the same point as ours and
//         builds its own factorisation.
// Both use manual timing around exactly those calls, and the iterations take the problems
// of a pool in turn, so neither profits from solving one problem over and over.
// Each case runs five times; after the runs a table gives both median times per case and
// their ratio.
#include <benchmark/benchmark.h>
#include <glpk.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/problem_state.h"
#include "tests/support/engine_runner.h"
#include "tests/support/glpk_reference.h"
#include "tests/support/lp_problem.h"

namespace {

constexpr int kPoolSize = 16;
constexpr int kSizes[] = {10, 30, 48};

struct BenchCase {
  std::string set;  // "signed" or "positive"
  int size;
  std::string Name() const { return set + "/" + std::to_string(size); }
};

std::vector<LpProblem> MakePool(const BenchCase& bench_case) {
  std::vector<LpProblem> pool;
  const int size = bench_case.size;
  for (std::uint64_t seed = 1; static_cast<int>(pool.size()) < kPoolSize; ++seed) {
    LpProblem lp = RandomProblem({seed * 7919 + static_cast<std::uint64_t>(size), size, size,
                                  RandomFamily::feasible_origin, /*dense=*/true});
    if (bench_case.set == "positive") {
      for (auto& row : lp.a) {
        for (double& value : row) value = std::fabs(value);
      }
    }
    ReferenceResult reference = SolveWithGlpk(lp, /*exact=*/false);
    if (reference.outcome != TOutcome::optimum) continue;
    EngineResult ours = SolveWithEngine(lp);
    if (ours.outcome != TOutcome::optimum ||
        std::fabs(ours.z - reference.z) > 1e-6 * std::max(1.0, std::fabs(reference.z))) {
      std::fprintf(stderr, "the engine disagrees with GLPK on this problem:\n%s",
                   Describe(lp).c_str());
      std::exit(1);
    }
    pool.push_back(lp);
  }
  return pool;
}

void TimeEngine(benchmark::State& state, const std::vector<LpProblem>* pool) {
  std::size_t next = 0;
  for (auto _ : state) {
    const LpProblem& lp = (*pool)[next++ % pool->size()];
    LoadIntoEngine(lp);
    auto start = std::chrono::steady_clock::now();
    vvod_dop();
    float_solve();
    auto stop = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(problem.x_values[1]);
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
}

void TimeGlpk(benchmark::State& state, const std::vector<LpProblem>* pool) {
  std::vector<glp_prob*> loaded;
  for (const LpProblem& lp : *pool) loaded.push_back(LoadIntoGlpk(lp));
  glp_smcp parameters = QuietSimplexParameters();
  std::size_t next = 0;
  for (auto _ : state) {
    glp_prob* glpk = loaded[next++ % loaded.size()];
    glp_std_basis(glpk);
    auto start = std::chrono::steady_clock::now();
    int code = glp_simplex(glpk, &parameters);
    auto stop = std::chrono::steady_clock::now();
    if (code != 0 || glp_get_status(glpk) != GLP_OPT) state.SkipWithError("GLPK did not solve");
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
  for (glp_prob* glpk : loaded) glp_delete_prob(glpk);
}

// The console output as usual, and each run's time per iteration kept for the summary.
// Runs are named "<solver>/<set>/<size>".
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // The median of the repetitions where there is one, else the single run.
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.error_occurred || !(median || run.run_type == Run::RT_Iteration)) continue;
      const std::string& name = run.run_name.function_name;
      std::size_t slash = name.find('/');
      // Per-iteration time in microseconds, whatever unit the run reports in.
      double microseconds =
          run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      times_[name.substr(slash + 1)][name.substr(0, slash)] = microseconds;
    }
  }

  void PrintSummary(const std::vector<BenchCase>& cases) {
    std::printf("\n%-14s %12s %12s %14s\n", "problems", "ours (us)", "GLPK (us)", "ours / GLPK");
    for (const BenchCase& bench_case : cases) {
      auto& times = times_[bench_case.Name()];
      if (times.count("Engine") == 0 || times.count("Glpk") == 0) continue;
      std::printf("%-8s %2d x %-2d %12.2f %12.2f %14.3f\n", bench_case.set.c_str(), bench_case.size,
                  bench_case.size, times["Engine"], times["Glpk"], times["Engine"] / times["Glpk"]);
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  glp_term_out(GLP_OFF);
  std::vector<BenchCase> cases;
  for (const char* set : {"signed", "positive"}) {
    for (int size : kSizes) cases.push_back({set, size});
  }
  // Pools are made before registering, so their checks are not part of any run.
  std::map<std::string, std::vector<LpProblem>> pools;
  for (const BenchCase& bench_case : cases) pools[bench_case.Name()] = MakePool(bench_case);
  for (const char* solver : {"Engine", "Glpk"}) {
    for (const BenchCase& bench_case : cases) {
      const std::vector<LpProblem>* pool = &pools[bench_case.Name()];
      std::string name = std::string(solver) + "/" + bench_case.Name();
      auto* run = solver == std::string("Engine")
                      ? benchmark::RegisterBenchmark(name.c_str(), TimeEngine, pool)
                      : benchmark::RegisterBenchmark(name.c_str(), TimeGlpk, pool);
      // Five repetitions, reported by their median: the machine may be busy with other work.
      run->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(5);
      run->ReportAggregatesOnly(true);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary(cases);
  benchmark::Shutdown();
  glp_free_env();
  return 0;
}
