// The way to the answer of the last solve: the pivots the engine recorded, replayed in exact
// rationals from the starting tableau, one tableau per pass, so that the last one is the
// basis whose values the main window shows. Qt-free: the steps window reads it, and the tests
// drive it without widgets.
#pragma once

#include <gmpxx.h>

#include <map>
#include <optional>
#include <vector>

#include "engine/problem_state.h"
#include "engine/solve_record.h"
#include "exact/certificate.h"
#include "exact/exact_problem.h"
#include "steps/step_tableau.h"

// Up to this many rows and variables, and this many passes, every tableau is shown; beyond
// them the first and the last, which is computed from the final basis.
inline constexpr int kMaxDimensionShownWhole = 12;
inline constexpr long kMaxPassesShownWhole = 500;

// How a pass ended.
enum class TPassEnd {
  pivot,       // a pivot: entering_var in, the variable of leaving_row out
  restart,     // the exact method started again from the starting tableau
  optimum,     // no cost that may enter is negative
  unbounded,   // no row bounds entering_var, whose cost is negative
  infeasible,  // x0 stays above 0 in leaving_row, or leaving_row reads 0 = b (b not 0)
};

struct TPass {
  long number = 0;  // 1..
  TPassEnd end = TPassEnd::optimum;
  TStepKind kind = TStepKind::second_phase;  // a pivot's part of the method
  bool first_phase = false;                  // the first phase was on when the pass began
  int entering_var = 0;
  int leaving_row = 0;
  int leaving_var = 0;
  mpq_class pivot_element;
  bool lexicographic = false;  // the lexicographic rule chose the row among ties at level 0
  bool exact = false;          // the exact finish made it
  // Variables that may enter with the same cost as the entering one, in lower slots: the most
  // negative cost chose the higher slot among them.
  std::vector<int> tied_lower_slots;
  // A pivot of the floating-point loop that the method's rules, in exact arithmetic on the
  // tableau before it, would not make: the variable and the row they would choose (0: none).
  bool off_rule = false;
  int rule_entering_var = 0;
  int rule_leaving_row = 0;
  // A tableau whose basis the method holds feasible (during the first phase, or after it),
  // with a basic variable below 0 in exact arithmetic: its row, else 0.
  int negative_row = 0;
  bool ends_first_phase = false;  // x0 left the basis in this pass
  bool after_known = false;       // the tableau after the pass was replayed
  mpq_class z_after;              // z after the pass
  mpq_class x0_after;             // x0 after the pass, while the first phase is on
};

class TSolveSteps {
 public:
  // Takes a copy of what the last solve left: the problem as it read it, the certificate, the
  // recorded pivots, the final lists and which rows were typed ">=". The problem and the
  // certificate, which no data entry changes, are copied when first asked for: most solves
  // never open the steps, and the copy of a large problem costs more than its certificate.
  void take_last_solve();

  bool empty() const { return outcome_ == TOutcome::pending; }
  TOutcome outcome() const { return outcome_; }
  const TExactProblem& exact_problem() const {
    take_exact();
    return exact_;
  }
  const TCertificate& certificate() const {
    take_exact();
    return certificate_;
  }
  bool greater_equal(int row) const { return greater_equal_[row]; }
  // Row `row` is a what-if constraint, not one of the entry grid's.
  bool what_if_row(int row) const { return row > typed_rows_; }
  int rows() const { return rows_; }
  int vars() const { return vars_; }

  // Every recorded step is a pass, and the pass that found the outcome one more.
  long pass_count() const { return total_ + 1; }
  // Small enough to show every tableau, and every step recorded.
  bool shows_every_pass() const;

  // The tableau at the start of pass k (0-based), replayed; valid until the next call.
  // Nothing when an earlier pivot of the floating-point loop fell on an entry that is 0 in
  // exact arithmetic (rounding took the loop to a singular basis): the replay cannot follow
  // it until the exact method starts again from the starting tableau.
  const TStepTableau* tableau(long k);
  // Pass k as recorded, for a pass whose tableau cannot be replayed.
  TPass recorded_pass(long k) const;
  // Pass k and the tableau it starts from, a copy; the last pass's is final_tableau().
  struct TShownPass {
    TPass pass;
    TStepTableau tableau;
    bool from_final_basis = false;  // computed from the final basis, not replayed
  };
  std::optional<TShownPass> shown_pass(long k);

  // The last tableau: the replay's when every pass is shown, else (or when the replay cannot
  // follow) computed from the final basis. Nothing when neither can be had.
  const TStepTableau* final_tableau();
  bool final_tableau_from_final_basis() const { return final_from_basis_; }
  // The final tableau computed from the final basis alone, whatever the size.
  std::optional<TStepTableau> final_tableau_from_basis() const;

  // The lists the solve left in the state (x0 replaced as the engine replaces it).
  const std::vector<int>& final_basis() const { return final_basis_; }
  const std::vector<int>& final_free_vars() const { return final_free_vars_; }

 private:
  bool step_forward(TStepTableau& t, long k) const;
  std::vector<mpq_class> first_phase_weights(const TStepTableau& before, long k) const;
  TPass last_pass(const TStepTableau& t) const;
  int unbounded_column(const TStepTableau& t) const;
  int infeasible_row(const TStepTableau& t) const;
  std::vector<int> tied_lower_slots(const TStepTableau& t, int entering) const;
  // Fills the pass's comparison of the recorded pivot with the rules in exact arithmetic.
  void compare_with_rules(const TRecordedStep& step, const TStepTableau& before, TPass& pass) const;
  // The step after k that starts the exact method again, or -1.
  long next_restart(long k) const;

  // The last solve's problem and certificate from exact_results, which hold them until the
  // next solve, with the replay's starting tableau.
  void take_exact() const;

  TOutcome outcome_ = TOutcome::pending;
  int rows_ = 0;
  int vars_ = 0;
  mutable bool exact_taken_ = false;
  mutable TExactProblem exact_;
  mutable TCertificate certificate_;
  std::vector<TRecordedStep> steps_;
  long total_ = 0;
  std::vector<int> final_basis_;
  std::vector<int> final_free_vars_;
  std::vector<bool> greater_equal_;
  int typed_rows_ = 0;                // the rows of the entry grid; those below are what-if rows
  std::vector<mpq_class> x0_weight_;  // the floating-point loop's, by row from 1

  // The replay: a cursor and a checkpoint every kCheckpointEvery passes.
  static constexpr long kCheckpointEvery = 32;
  mutable std::map<long, TStepTableau> checkpoints_;
  TStepTableau cursor_;
  long cursor_pass_ = -1;
  std::optional<TStepTableau> final_;
  bool final_done_ = false;
  bool final_from_basis_ = false;
};
