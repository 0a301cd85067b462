// Time to fill and to open the steps window "Ход решения" after a solve, on Qt's offscreen
// platform:
//   fill: what the window's model does when a solve ends and the window is open: the copy of
//         the solve (TSolveSteps::take_last_solve), the first pass's tableau, the last one
//         (replayed, or computed from the final basis beyond 12 rows and variables or 500
//         passes) and the summary;
//   fill with ranges: the same and the sensitivity analysis below the summary, its ranges of
//         every b and c and the texts of its two tables;
//   ranges: the sensitivity analysis alone, from the final tableau the fill has made;
//   open: the window taking the solve and showing itself with the tableaux in view built and
//         the ranges shown, events processed.
// The problems are the 12-variable Klee-Minty cube (4,095 pivots: the first and the last
// tableau are shown), the 8-variable one (255 pivots, every tableau shown, the first few
// built) and dense random problems of the largest size that fits (48 x 49 and 49 x 48).
// Each is solved once, untimed; every iteration then fills or opens afresh. The ranges are
// worked out only when the window shows them: a solve click with the window closed does none
// of this.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/problem_state.h"
#include "steps/sensitivity.h"
#include "steps/sensitivity_text.h"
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

// The ranges and the texts of their tables, as the window shows them.
void ShowRanges(TSolveSteps& steps) {
  const std::optional<TSensitivity> ranges = sensitivity_of(steps);
  benchmark::DoNotOptimize(rhs_table(steps.exact_problem(), *ranges));
  benchmark::DoNotOptimize(cost_table(*ranges));
}

void FillWithRanges(benchmark::State& state, const LpProblem& lp) {
  SolveWithEngine(lp);
  TSolveSteps steps;
  for (auto _ : state) {
    steps.take_last_solve();
    benchmark::DoNotOptimize(steps.shown_pass(0));
    benchmark::DoNotOptimize(steps.shown_pass(steps.pass_count() - 1));
    benchmark::DoNotOptimize(summary_lines(steps));
    ShowRanges(steps);
  }
}

void Ranges(benchmark::State& state, const LpProblem& lp) {
  SolveWithEngine(lp);
  TSolveSteps steps;
  steps.take_last_solve();
  benchmark::DoNotOptimize(steps.final_tableau());
  for (auto _ : state) ShowRanges(steps);
  state.counters["rows"] = steps.rows();
  state.counters["vars"] = steps.vars();
}

void Open(benchmark::State& state, const LpProblem& lp) {
  SolveWithEngine(lp);
  QWidget main_window;
  QAction no_picture(&main_window);  // the picture is not what this measures
  no_picture.setEnabled(false);
  TStepsWindow window(&main_window, &no_picture, [](const QWidget*) {});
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
    benchmark::RegisterBenchmark((std::string("StepsFillWithRanges/") + p.name).c_str(),
                                 FillWithRanges, p.lp)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("StepsRanges/") + p.name).c_str(), Ranges, p.lp)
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
