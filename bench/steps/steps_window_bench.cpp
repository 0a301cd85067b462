// Time to fill and to open the steps window "Ход решения" after a solve, on Qt's offscreen
// platform:
//   fill: what the window's model does when a solve ends and the window is open: the copy of
//         the solve (TSolveSteps::take_last_solve), the first pass's tableau, the last one
//         (replayed, or computed from the final basis beyond 12 rows and variables or 500
//         passes) and the summary;
//   open: the window taking the solve and showing itself with the tableaux in view built,
//         events processed.
// The problems are the 12-variable Klee-Minty cube (4,095 pivots: the first and the last
// tableau are shown), the 8-variable one (255 pivots, every tableau shown, the first few
// built) and dense random problems of the largest size that fits (48 x 49 and 49 x 48).
// Each is solved once, untimed; every iteration then fills or opens afresh.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/problem_state.h"
#include "steps/solve_steps.h"
#include "steps/steps_text.h"
#include "steps/steps_window.h"
#include "tests/support/engine_runner.h"
#include "tests/support/lp_problem.h"

namespace {

// A dense problem of the largest size, feasible by construction, that ends at an optimum.
LpProblem LargestProblem(int rows, int vars) {
  for (std::uint64_t seed = 1;; ++seed) {
    const LpProblem lp = RandomProblem({seed * 104729 + static_cast<std::uint64_t>(rows), rows,
                                        vars, RandomFamily::hidden_feasible_point, /*dense=*/true,
                                        /*nonnegative_costs=*/true});
    SolveWithEngine(lp);
    if (problem.outcome == TOutcome::optimum) return lp;
  }
}

struct BenchProblem {
  const char* name;
  LpProblem lp;
};

const std::vector<BenchProblem>& Problems() {
  static const std::vector<BenchProblem> problems = {{"KleeMinty12", KleeMintyCube(12)},
                                                     {"KleeMinty8", KleeMintyCube(8)},
                                                     {"Largest48x49", LargestProblem(48, 49)},
                                                     {"Largest49x48", LargestProblem(49, 48)}};
  return problems;
}

void Fill(benchmark::State& state, const LpProblem& lp) {
  SolveWithEngine(lp);
  TSolveSteps steps;
  for (auto _ : state) {
    steps.take_last_solve();
    benchmark::DoNotOptimize(steps.shown_pass(0));
    benchmark::DoNotOptimize(steps.shown_pass(steps.pass_count() - 1));
    benchmark::DoNotOptimize(summary_lines(steps));
  }
  state.counters["passes"] = static_cast<double>(steps.pass_count());
}

void Open(benchmark::State& state, const LpProblem& lp) {
  SolveWithEngine(lp);
  QWidget main_window;
  QAction picture_item(nullptr);
  TStepsWindow window(&main_window, &picture_item, [](const QWidget*) {});
  for (auto _ : state) {
    window.take_last_solve();
    window.open();
    QApplication::processEvents();
    state.PauseTiming();
    window.hide();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["blocks"] = window.block_count();
}

void RegisterAll() {
  for (const BenchProblem& p : Problems()) {
    benchmark::RegisterBenchmark((std::string("StepsFill/") + p.name).c_str(), Fill, p.lp)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("StepsOpen/") + p.name).c_str(), Open, p.lp)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
