// Time of one solve click in the main window against the engine's solve alone, on the largest
// problems the window takes (48 rows and 49 variables: m + n = 97), on Qt's offscreen platform.
// The click runs the same certified solve, plus what the window does on the engine's
// notifications: the refresh after every pass, the solution found, the results grid.
//
// The problems: every row "<=", A integers +-1..9 (no zeros), b integers 0..20 with about a
// third 0, c integers -9..9, from fixed seeds, kept when they have an optimum (so that the
// results grid is filled); 8 problems.
//
// What is timed, problem by problem, the two in turn, the order changing every round, twelve
// rounds, in one process pinned to one core:
//   window: Button1's click ("Решить") after the problem was typed into the entry grids and
//           entered with Button2 (the settings window's OK first, as a user starting afresh
//           would, so that the what-if row of the last solve is gone). Only the click is timed.
//   engine: solve() with no listener registered, on the same problem loaded into the state and
//           built by vvod_dop beforehand, untimed, as data entry does.
// The table gives the minimum and median over the problems of each problem's best time, and
// the ratio of the medians (window / engine).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/alternating_rounds.h"
#include "engine/problem_state.h"
#include "tests/support/engine_runner.h"
#include "tests/support/lp_problem.h"
#include "toolkit/toolkit.h"
#include "windows/Option_the_programm.h"
#include "windows/Simplex.h"
#include "windows/start_up.h"

namespace {

constexpr int kRows = 48;
constexpr int kVars = 49;
constexpr int kProblems = 8;
constexpr int kRounds = 12;

struct WindowProblem {
  LpProblem lp;
  std::vector<double> window, engine;  // seconds, one per round
};

std::vector<WindowProblem> MakeProblems() {
  std::vector<WindowProblem> problems;
  for (std::uint64_t seed = 1; static_cast<int>(problems.size()) < kProblems; ++seed) {
    LpProblem lp = RandomProblem({seed * 7919 + kRows * 100 + kVars, kRows, kVars,
                                  RandomFamily::feasible_origin, /*dense=*/true});
    if (SolveWithEngine(lp).outcome == TOutcome::optimum)
      problems.push_back({std::move(lp), {}, {}});
  }
  return problems;
}

QString IntegerText(double value) { return QString::number(static_cast<long long>(value)); }

// The settings window's OK with the counts unchanged, the problem typed, data entry.
void EnterInWindow(const LpProblem& lp) {
  FormOption->open();
  FormOption->Ok->click();
  for (int i = 0; i < lp.rows; ++i) {
    for (int j = 0; j < lp.vars; ++j)
      Form1->StringGrid1->set_cell(j, i + 1, IntegerText(lp.a[i][j]));
    Form1->StringGrid1->set_cell(lp.vars, i + 1, QStringLiteral("<="));
    Form1->StringGrid1->set_cell(lp.vars + 1, i + 1, IntegerText(lp.b[i]));
  }
  for (int j = 0; j < lp.vars; ++j) Form1->StringGrid2->set_cell(j, 1, IntegerText(lp.c[j]));
  Form1->Button2->click();
}

template <typename Work>
double SecondsOf(Work&& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  auto stop = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(stop - start).count();
}

double WindowSeconds(const LpProblem& lp) {
  EnterInWindow(lp);
  const double seconds = SecondsOf([] { Form1->Button1->click(); });
  if (problem.outcome != TOutcome::optimum || Form1->StringGrid3->isHidden()) {
    std::fprintf(stderr, "the window did not show an optimum\n%s", Describe(lp).c_str());
    std::exit(1);
  }
  return seconds;
}

double EngineSeconds(const LpProblem& lp) {
  TEngineListener* window = engine_listener();
  set_engine_listener(nullptr);
  LoadIntoEngine(lp);
  vvod_dop();
  const double seconds = SecondsOf([] { solve(); });
  benchmark::DoNotOptimize(problem.z_value);
  set_engine_listener(window);
  return seconds;
}

void TimeRounds(benchmark::State& state, std::vector<WindowProblem>* problems) {
  int round = 0;
  for (auto _ : state) {
    double window_total = 0, engine_total = 0;
    for (WindowProblem& entry : *problems) {
      for (int solver : SolverOrder(2, round)) {
        if (solver == 0) {
          entry.window.push_back(WindowSeconds(entry.lp));
          window_total += entry.window.back();
        } else {
          entry.engine.push_back(EngineSeconds(entry.lp));
          engine_total += entry.engine.back();
        }
      }
    }
    state.SetIterationTime(window_total);
    state.counters["engine_s"] += engine_total;
    ++round;
  }
  state.counters["engine_s"] =
      benchmark::Counter(state.counters["engine_s"], benchmark::Counter::kAvgIterations);
}

void PrintTable(const std::vector<WindowProblem>& problems) {
  std::vector<double> window, engine;
  for (const WindowProblem& entry : problems) {
    window.push_back(Minimum(entry.window));
    engine.push_back(Minimum(entry.engine));
  }
  std::printf(
      "\nTimes in microseconds: each problem by its best time of the rounds, the minimum and"
      "\nmedian of those over the problems; 'ratio' window / engine of the medians.\n");
  std::printf("%-22s %3s | %9s %9s | %9s %9s | %7s\n", "problems", "n", "click min", "click med",
              "solve min", "solve med", "ratio");
  std::printf("%-22s %3zu | %9.1f %9.1f | %9.1f %9.1f | %7.3f\n", "solve click 48x49",
              problems.size(), Minimum(window) * 1e6, Median(window) * 1e6, Minimum(engine) * 1e6,
              Median(engine) * 1e6, Median(window) / Median(engine));
}

void IgnoreMessages(const tk::TMessage&) {}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!PinToCurrentCore()) std::printf("not pinned to one core: the times may wander more\n");
  // Checked before any window exists, so that the check reaches none.
  std::vector<WindowProblem> problems = MakeProblems();
  QApplication qt_application(argc, argv);
  tk::set_message_sink(IgnoreMessages);
  tk::TApplication application;
  application.initialize(QStringLiteral("Simplex"));
  start_up(application);
  FormOption->open();
  while (FormOption->UpDown1->position() < kRows) FormOption->UpDown1->up_arrow()->click();
  while (FormOption->UpDown2->position() < kVars) FormOption->UpDown2->up_arrow()->click();
  FormOption->Ok->click();
  benchmark::RegisterBenchmark("Window/solve click 48x49", TimeRounds, &problems)
      ->Iterations(kRounds)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  PrintTable(problems);
  benchmark::Shutdown();
  return 0;
}
