// What the sensitivity analysis adds to the steps window at the largest size (48 rows and 49
// variables), on Qt's offscreen platform. The goal: the ranges add at most half to the
// window's fill. They are worked out only when the window shows a solve: a solve click with the
// window closed does none of this (the window takes the solve and rebuilds when it is shown).
//
// The problems: dense (no zero coefficient), feasible by construction around a hidden point,
// costs 0..9, from fixed seeds, kept when they end at an optimum; 8 problems.
//
// What is timed, problem by problem, the three in turn, the order changing every round, twelve
// rounds, in one process pinned to one core; each solve once beforehand, untimed:
//   fill:   what the window's model does for a solve it shows: the copy of the solve
//           (TSolveSteps::take_last_solve), the first pass's tableau, the last one (from the
//           final basis at this size) and the summary;
//   ranges: the same and the ranges of every b and c with the texts of their two tables;
//   panel:  the same and the panel that shows them ("Анализ чувствительности": its two grids
//           and the what-if check) filled, as the window fills it.
// The table gives the minimum and median over the problems of each problem's best time, and
// the ratios of the medians to the fill's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "bench/alternating_rounds.h"
#include "engine/problem_state.h"
#include "steps/sensitivity.h"
#include "steps/sensitivity_panel.h"
#include "steps/sensitivity_text.h"
#include "steps/solve_steps.h"
#include "steps/steps_text.h"
#include "tests/support/engine_runner.h"
#include "tests/support/lp_problem.h"

namespace {

constexpr int kRows = 48;
constexpr int kVars = 49;
constexpr int kProblems = 8;
constexpr int kRounds = 12;
constexpr int kWays = 3;  // fill, ranges, panel

struct RangesProblem {
  LpProblem lp;
  std::vector<double> seconds[kWays];  // one per round
};

std::vector<RangesProblem> MakeProblems() {
  std::vector<RangesProblem> problems;
  for (std::uint64_t seed = 1; static_cast<int>(problems.size()) < kProblems; ++seed) {
    LpProblem lp = RandomProblem({seed * 104729 + kRows, kRows, kVars,
                                  RandomFamily::hidden_feasible_point, /*dense=*/true,
                                  /*nonnegative_costs=*/true});
    if (SolveWithEngine(lp).outcome == TOutcome::optimum) problems.push_back({std::move(lp), {}});
  }
  return problems;
}

template <typename Work>
double SecondsOf(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  const auto stop = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(stop - start).count();
}

void Fill(TSolveSteps& steps) {
  steps.take_last_solve();
  benchmark::DoNotOptimize(steps.shown_pass(0));
  benchmark::DoNotOptimize(steps.shown_pass(steps.pass_count() - 1));
  benchmark::DoNotOptimize(summary_lines(steps));
}

double Seconds(int way, const LpProblem& lp, TSolveSteps& steps, TSensitivityPanel& panel) {
  SolveWithEngine(lp);
  return SecondsOf([&] {
    Fill(steps);
    if (way == 1) {
      const std::optional<TSensitivity> ranges = sensitivity_of(steps);
      benchmark::DoNotOptimize(rhs_table(steps.exact_problem(), *ranges));
      benchmark::DoNotOptimize(cost_table(*ranges));
    }
    if (way == 2) panel.show_ranges(steps);
  });
}

void TimeRounds(benchmark::State& state, std::vector<RangesProblem>* problems) {
  TSolveSteps steps;
  QWidget parent;
  TSensitivityPanel panel(&parent);
  int round = 0;
  for (auto _ : state) {
    double fill_total = 0;
    for (RangesProblem& entry : *problems) {
      for (int way : SolverOrder(kWays, round)) {
        entry.seconds[way].push_back(Seconds(way, entry.lp, steps, panel));
        if (way == 0) fill_total += entry.seconds[way].back();
      }
    }
    state.SetIterationTime(fill_total);
    ++round;
  }
  if (!panel.has_ranges()) {
    std::fprintf(stderr, "the panel showed no ranges\n");
    std::exit(1);
  }
}

void PrintTable(const std::vector<RangesProblem>& problems) {
  std::vector<double> best[kWays];
  for (const RangesProblem& entry : problems) {
    for (int way = 0; way < kWays; ++way) best[way].push_back(Minimum(entry.seconds[way]));
  }
  std::printf(
      "\nTimes in milliseconds: each problem by its best time of the rounds, the minimum and"
      "\nmedian of those over the problems; 'ratio' of the medians to the fill's.\n");
  std::printf("%-34s %3s | %8s %8s | %6s\n", "48x49", "n", "min", "median", "ratio");
  const char* names[kWays] = {"fill", "fill + ranges", "fill + ranges in the panel"};
  for (int way = 0; way < kWays; ++way) {
    std::printf("%-34s %3zu | %8.2f %8.2f | %6.3f\n", names[way], problems.size(),
                Minimum(best[way]) * 1e3, Median(best[way]) * 1e3,
                Median(best[way]) / Median(best[0]));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!PinToCurrentCore()) std::printf("not pinned to one core: the times may wander more\n");
  std::vector<RangesProblem> problems = MakeProblems();
  QApplication application(argc, argv);
  benchmark::RegisterBenchmark("Steps/fill and ranges 48x49", TimeRounds, &problems)
      ->Iterations(kRounds)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  PrintTable(problems);
  benchmark::Shutdown();
  return 0;
}
