// The practice "Решаю сам": one attempt at solving a problem by hand, pivot by pivot, on the
// exact tableau of the steps (step_tableau.h). It keeps the path of tableaux the accepted
// pivots lead through (any number of them can be undone), every choice with its verdict
// (practice_checks.h), and at the end compares the answer with the method's own path and with
// the certified answer of the main solve. Qt-free: the window "Решаю сам" shows it, the tests
// drive it without widgets.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exact/exact_problem.h"
#include "steps/practice_checks.h"
#include "steps/solve_steps.h"
#include "steps/step_tableau.h"

// One line of the attempt's record.
struct TPracticeEntry {
  enum class TKind { choice, claim, hint, undo, restart };
  TKind kind = TKind::choice;
  std::string what;  // the choice ("x1, строка 2"), the claim ("«оптимум»") or the line
  TVerdict verdict;  // of a choice or a claim
  // An accepted pivot: the tableau it led to, and that tableau's number on the path.
  std::optional<TStepTableau> tableau_after;
  int table_after = 0;
};

class TPractice {
 public:
  TPractice();
  ~TPractice();

  // A new attempt on `p`, from its starting tableau (the first phase laid out when it begins
  // there). The record starts empty.
  void start(const TExactProblem& p);
  bool started() const { return !path_.empty(); }
  const TExactProblem& problem() const { return problem_; }

  const TStepTableau& tableau() const { return path_.back().tableau; }
  // 1 for the starting tableau, one more for every pivot on the path.
  int table_number() const { return static_cast<int>(path_.size()); }
  long pivots() const { return static_cast<long>(path_.size()) - 1; }
  TPracticeStage stage() const;
  TPracticePosition position() const;
  // A claim was found right: the attempt has ended (undo reopens it).
  bool ended() const { return end_.has_value(); }
  std::optional<TClaim> end() const { return end_; }

  // The student's choice of the pivot element in column `var`, tableau row `row` (as
  // check_pivot takes them): checked, and made when accepted. Recorded either way.
  TVerdict choose(int var, int row);
  // The student states an end; right, it ends the attempt.
  TVerdict claim(TClaim claim, int var = 0);
  // The method's move here, recorded as asked for.
  TMove hint();
  std::string hint_text(const TMove& move) const;
  // Takes back the end stated, or else the last pivot. False at the starting tableau.
  bool undo();
  // Back to the starting tableau; the record keeps what went before.
  void restart();

  const std::vector<TPracticeEntry>& record() const { return record_; }
  // "Выбор: x1, строка 2 — допустимо; …", "Подсказка: …"
  std::string entry_line(const TPracticeEntry& entry) const;

  // "Таблица 2 · вторая фаза · z = −12", "Таблица 3 · первая фаза · z = 4, x0 = 5"
  std::string heading() const;
  std::string heading_of(const TStepTableau& t, int number) const;

  // The method's own path from the starting tableau: its rules' move at every step, the
  // lexicographic rule among ties at level 0. Its pivots and its end.
  struct TRulePath {
    long pivots = 0;
    TClaim end = TClaim::optimum;
    bool finished = false;  // false only past a guard that the rules never reach
  };
  const TRulePath& rule_path();

  // The main window's last solve, when it solved this problem: its steps, certificate and
  // answer. Taken again on each call; false when there is none.
  bool take_main_solve();
  bool has_main_solve() const { return main_ != nullptr; }

  // The closing lines once the attempt has ended: the answer, the two paths, and the main
  // solve's certified answer with its certificate.
  std::vector<std::string> summary_lines();
  // Every tableau, choice and verdict of the attempt, and the summary once it has ended:
  // tab-separated tableaux, ASCII minus signs.
  std::string plain_text();

 private:
  struct TState {
    TStepTableau tableau;
    bool by_rule = true;  // the pivot that led here was the rules' own
  };
  TState pivoted(const TState& from, int var, int row) const;
  TPracticePosition position_of(const TState& state) const;
  std::string choice_text(int var, int row) const;

  TExactProblem problem_;
  std::vector<TState> path_;
  std::optional<TClaim> end_;
  std::vector<TPracticeEntry> record_;
  std::optional<TRulePath> rule_path_;
  std::unique_ptr<TSolveSteps> main_;
};

// The problem last entered, as the state holds it: when a solve of it has ended, the problem
// as that solve read it (without the row the solve reserved for a what-if constraint), else
// the rows and variables of the tableau.
TExactProblem entered_problem();

// The same numbers, row for row.
bool same_problem(const TExactProblem& a, const TExactProblem& b);
