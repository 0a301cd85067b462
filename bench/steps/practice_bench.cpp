// One choice in the practice window "Решаю сам" at 12 rows and 12 variables, on Qt's offscreen
// platform: from the click on a cell to the window repainted (goal: under 16 ms, one frame at
// 60 Hz), for a pivot the checker accepts and makes, and for one it refuses; and the model's
// parts alone: the check of the choice, and the check with the exact pivot.
// The problem is dense and random with its origin feasible, so that the first tableau is the
// second phase's with every column in play; the pivot is the rules' first one, the refused
// choice the same column in a row whose ratio is not the smallest. Each iteration starts from
// the first tableau, set up again untimed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableWidget>

#include "engine/problem_state.h"
#include "steps/practice.h"
#include "steps/practice_window.h"
#include "tests/support/engine_runner.h"
#include "tests/support/lp_problem.h"

namespace {

constexpr int kSize = 12;

// Enters the problem into the state as the main window does, unsolved.
void EnterProblem() {
  const LpProblem lp = RandomProblem({20240601, kSize, kSize, RandomFamily::feasible_origin,
                                      /*dense=*/true, /*nonnegative_costs=*/false});
  LoadIntoEngine(lp);
  vvod_dop();
}

struct Choices {
  TMove accepted;
  int refused_row = 0;  // the rules' column, a row that would leave a b below 0
};

Choices ChoicesOf(TPractice& practice) {
  Choices choices;
  choices.accepted = rule_move(practice.position());
  for (int r = 1; r <= practice.tableau().rows && choices.refused_row == 0; ++r) {
    const TVerdict verdict = check_pivot(practice.position(), choices.accepted.var, r);
    if (verdict.negative_row != 0) choices.refused_row = r;
  }
  return choices;
}

void Check(benchmark::State& state) {
  EnterProblem();
  TPractice practice;
  practice.start(entered_problem());
  const Choices choices = ChoicesOf(practice);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        check_pivot(practice.position(), choices.accepted.var, choices.accepted.row));
  }
}

void CheckAndPivot(benchmark::State& state) {
  EnterProblem();
  const TExactProblem exact = entered_problem();
  TPractice practice;
  practice.start(exact);
  const Choices choices = ChoicesOf(practice);
  for (auto _ : state) {
    benchmark::DoNotOptimize(practice.choose(choices.accepted.var, choices.accepted.row));
    state.PauseTiming();
    practice.start(exact);
    state.ResumeTiming();
  }
}

// From the click on the cell of (var, row) to the repainted window.
void ClickToRepaint(benchmark::State& state, bool accepted) {
  EnterProblem();
  TPracticeWindow window(nullptr, [] { return true; });
  window.open();
  QApplication::processEvents();
  const Choices choices = ChoicesOf(window.practice());
  const int row = accepted ? choices.accepted.row : choices.refused_row;
  const QPoint cell = window.grid_cell(choices.accepted.var, row);
  for (auto _ : state) {
    window.choose_cell(cell.y(), cell.x());
    window.repaint();
    state.PauseTiming();
    window.problem_changed();  // so that "Начать заново" starts a fresh attempt
    window.restart();
    window.repaint();
    state.ResumeTiming();
  }
  state.counters["cells"] = window.table()->rowCount() * window.table()->columnCount();
}

}  // namespace

BENCHMARK(Check)->Unit(benchmark::kMicrosecond);
BENCHMARK(CheckAndPivot)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ClickToRepaint, AcceptedPivot, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ClickToRepaint, RefusedChoice, false)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
