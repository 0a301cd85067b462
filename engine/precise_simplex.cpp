#include "engine/precise_simplex.h"

#include <algorithm>
#include <cmath>

#include "engine/pivoting.h"
#include "engine/precise_column.h"
#include "engine/precise_lu.h"
#include "engine/refresh.h"

namespace {

// Below this fraction of its column's largest an entry of B^-1 a is rounding left of a zero:
// extended precision leaves about 1e-19 of the products it subtracted, which a basis of
// nearly parallel columns multiplies many times.
constexpr long double kRoundingTolerance = 1e-15L;
// A level below 0 by more than this fraction of one plus its size was not left there by
// rounding but by a pivot on a small entry: the second phase has lost feasibility.
constexpr long double kLostFeasibility = 1e-6L;
// Rounds of a solve whose second phase loses feasibility (see solve_precisely).
constexpr int kMaxRounds = 4;
// A reduced cost must fall below minus this fraction of the largest cost to enter.
constexpr long double kCostTolerance = 1e-11L;
// The first phase ends feasible when each artificial variable left is at most this fraction
// of one plus its row's right-hand side.
constexpr long double kFeasibility = 1e-9L;

// Numbers of the variables below: the problem's and one artificial per row.
constexpr int kVariableLimit = 2 * MaxDim + 1;

// Variables 1..n+m are the problem's (decision variables, then slacks); n+m+k is the
// artificial variable of row k, whose column is sign[k] times the unit column k.
struct Work {
  int m = 0;
  int n = 0;
  int basis[MaxDim + 1] = {};
  long double sign[MaxDim + 1] = {};
  int swaps[MaxDim + 1] = {};           // row exchanged with k at step k of the factorisation
  long double values[MaxDim + 1] = {};  // levels of the basic variables
  long double prices[MaxDim + 1] = {};  // simplex multipliers
  long double column[MaxDim + 1] = {};  // B^-1 times the entering column
  bool degenerate = false;              // the last step left the objective where it was
  long double rounding_floor = 0.0L;    // see leaving_row
  long double shift[MaxDim + 1] = {};   // added to the right-hand sides, see leaving_row
  bool barred[kVariableLimit] = {};     // entered into a basis that could not be factored
};

enum class Phase { feasibility, optimality };
enum class Ending { optimal, unbounded, infeasible_again, failed };

bool is_artificial(const Work& w, int var) { return var > w.n + w.m; }

// The slack of an equality row, fixed at 0.
bool is_fixed(const Work& w, int var) {
  return var > w.n && var <= w.n + w.m && problem.equality_row[var - w.n];
}

long double entry(const Work& w, int i, int var) {
  if (is_artificial(w, var)) return var - w.n - w.m == i ? w.sign[i] : 0.0L;
  return scaled_starting_entry(i, var);
}

long double scaled_rhs(const Work& w, int i) {
  return problem.b_vector[i] / problem.var_scale[w.n + i];
}

long double cost(const Work& w, int var, Phase phase) {
  if (phase == Phase::feasibility) return is_artificial(w, var) ? 1.0L : 0.0L;
  if (var > w.n) return 0.0L;
  return static_cast<long double>(problem.c_vector[var]) * problem.var_scale[var] *
         problem.cost_scale;
}

// LU factors of the basis matrix.
bool factor(Work& w) {
  auto& a = problem.precise_matrix;
  for (int k = 1; k <= w.m; ++k) {
    for (int i = 1; i <= w.m; ++i) a[i][k] = entry(w, i, w.basis[k]);
  }
  return factor_precise_matrix(w.m, w.swaps);
}

// v becomes B^-1 v.
void solve(const Work& w, long double* v) { solve_with_factors(w.m, w.swaps, v); }

// v becomes B^-T v.
void solve_transposed(const Work& w, long double* v) {
  solve_transposed_with_factors(w.m, w.swaps, v);
}

// Factors the basis and computes the levels and the multipliers of `phase`.
bool price(Work& w, Phase phase) {
  if (!factor(w)) return false;
  for (int i = 1; i <= w.m; ++i) w.values[i] = scaled_rhs(w, i) + w.shift[i];
  solve(w, w.values);
  for (int k = 1; k <= w.m; ++k) w.prices[k] = cost(w, w.basis[k], phase);
  solve_transposed(w, w.prices);
  return true;
}

long double reduced_cost(const Work& w, int var, Phase phase) {
  long double d = cost(w, var, phase);
  for (int i = 1; i <= w.m; ++i) d -= w.prices[i] * entry(w, i, var);
  return d;
}

bool is_basic(const Work& w, int var) {
  for (int k = 1; k <= w.m; ++k) {
    if (w.basis[k] == var) return true;
  }
  return false;
}

// Fixed slacks never enter (nor do artificial variables, which entering_variable leaves out).
bool may_enter_precisely(const Work& w, int var) {
  return !is_fixed(w, var) && !w.barred[var] && !is_basic(w, var);
}

// The most negative reduced cost, or under Bland's rule (after a step that left the objective
// where it was) the lowest-numbered negative one; 0 when none is negative.
int entering_variable(const Work& w, Phase phase) {
  long double cost_size = 1.0L;
  for (int var = 1; var <= w.n; ++var)
    cost_size = std::max(cost_size, std::fabs(cost(w, var, phase)));
  int best = 0;
  long double best_cost = -kCostTolerance * cost_size;
  for (int var = 1; var <= w.n + w.m; ++var) {
    if (!may_enter_precisely(w, var)) continue;
    const long double d = reduced_cost(w, var, phase);
    if (d >= best_cost) continue;
    best = var;
    best_cost = d;
    if (w.degenerate) break;  // Bland: the first one found has the lowest number
  }
  return best;
}

// The quotient of row i for the entering column, or -1 when the row does not bound the step.
// An artificial variable or a fixed slack basic in the second phase stays at 0, so that any
// entry in its row bounds the step at once. Entries at or below `floor` count as zeros.
long double quotient(const Work& w, int i, Phase phase, long double floor) {
  const long double d = w.column[i];
  const int var = w.basis[i];
  if (phase == Phase::optimality && (is_artificial(w, var) || is_fixed(w, var))) {
    return std::fabs(d) > floor ? 0.0L : -1.0L;
  }
  return d > floor ? std::max(w.values[i], 0.0L) / d : -1.0L;
}

// The row whose basic variable leaves when `var` enters; 0 when none bounds it. Entries below
// the rounding floor (a fraction of the column's largest) are taken for zeros. Of the rows of
// the smallest quotient, the largest entry is the pivot (under Bland's rule, after a step that
// left the objective where it was, the lowest-numbered basic variable among them). No level
// is let below zero on purpose: one that is, however little, would pass to the entering
// variable divided by the pivot.
int leaving_row(Work& w, int var, Phase phase) {
  for (int i = 1; i <= w.m; ++i) w.column[i] = entry(w, i, var);
  solve(w, w.column);
  long double column_size = 0.0L;
  for (int i = 1; i <= w.m; ++i) column_size = std::max(column_size, std::fabs(w.column[i]));
  const long double floor = w.rounding_floor * column_size;
  int best = 0;
  long double best_quotient = 0.0L;
  for (int i = 1; i <= w.m; ++i) {
    const long double q = quotient(w, i, phase, floor);
    if (q < 0.0L) continue;
    bool better = best == 0 || q < best_quotient;
    if (!better && q == best_quotient) {
      better = w.degenerate ? w.basis[i] < w.basis[best]
                            : std::fabs(w.column[i]) > std::fabs(w.column[best]);
    }
    if (better) {
      best = i;
      best_quotient = q;
    }
  }
  w.degenerate = best != 0 && best_quotient == 0.0L;
  // A leaving level just below 0 (rounding) would pass to the entering variable divided by
  // the pivot, which may be small: the right-hand sides shift by what makes it exactly 0, a
  // change far inside the rows' tolerance.
  if (best != 0 && w.values[best] < 0.0L) {
    const long double level = w.values[best];
    for (int i = 1; i <= w.m; ++i) w.shift[i] -= level * entry(w, i, w.basis[best]);
  }
  return best;
}

// The levels of the problem's basic variables are not below 0 by more than rounding, nor
// those of equality rows' slacks above it (artificial ones are the first phase's to judge).
bool levels_hold(const Work& w) {
  for (int k = 1; k <= w.m; ++k) {
    const int var = w.basis[k];
    if (is_artificial(w, var)) continue;
    const long double level = w.values[k];
    const long double allowed = kLostFeasibility * (1.0L + std::fabs(level));
    if (level < -allowed || (is_fixed(w, var) && level > allowed)) return false;
  }
  return true;
}

// The phase's objective at the current levels.
long double objective(const Work& w, Phase phase) {
  long double value = 0.0L;
  for (int k = 1; k <= w.m; ++k) value += cost(w, w.basis[k], phase) * w.values[k];
  return value;
}

Ending iterate(Work& w, Phase phase) {
  // Far more steps than any solve of this size needs; Bland's rule rules out cycling.
  const int step_limit = 10 * (w.n + 2 * w.m) + 100;
  // In exact arithmetic every step of positive length lowers the objective. On a basis so
  // ill-conditioned that even extended precision gets reduced costs wrong, steps can go round
  // in a circle instead: after this many steps without a new lowest objective, the phase
  // ends where it is, at a basis whose levels hold.
  const int stall_limit = 2 * (w.n + w.m) + 10;
  w.degenerate = false;
  int undo_row = 0;
  int undo_var = 0;
  long double lowest = 0.0L;
  int steps_since_lowest = 0;
  for (int step = 0; step < step_limit; ++step) {
    if (!price(w, phase)) {
      // The last exchange left a basis too near singular to factor: back to the one before,
      // and another variable enters.
      if (undo_row == 0) return Ending::failed;
      w.barred[w.basis[undo_row]] = true;
      w.basis[undo_row] = undo_var;
      undo_row = 0;
      if (!price(w, phase)) return Ending::failed;
    } else {
      std::fill(w.barred, w.barred + kVariableLimit, false);
    }
    if (phase == Phase::optimality && !levels_hold(w)) return Ending::infeasible_again;
    const long double now = objective(w, phase);
    const long double margin = kCostTolerance * (1.0L + std::fabs(lowest));
    if (step == 0 || now < lowest - margin) {
      lowest = now;
      steps_since_lowest = 0;
    } else if (++steps_since_lowest > stall_limit) {
      return Ending::optimal;
    }
    const int var = entering_variable(w, phase);
    if (var == 0) return Ending::optimal;
    const int row = leaving_row(w, var, phase);
    if (row == 0) return phase == Phase::optimality ? Ending::unbounded : Ending::failed;
    undo_row = row;
    undo_var = w.basis[row];
    w.basis[row] = var;
  }
  return Ending::failed;
}

// The slack of each row, or an artificial variable where the slack cannot start: an equality
// row, or a right-hand side below 0.
void start_basis(Work& w) {
  for (int i = 1; i <= w.m; ++i) {
    w.shift[i] = 0.0L;
    const long double b = scaled_rhs(w, i);
    const bool slack_starts = !problem.equality_row[i] && b >= 0.0L;
    w.sign[i] = b < 0.0L ? -1.0L : 1.0L;
    w.basis[i] = slack_starts ? w.n + i : w.n + w.m + i;
  }
}

// Each artificial variable still basic is what its row misses by, which must be no more than
// rounding of the row's own size (rows are scaled to about 1).
bool feasible(const Work& w) {
  for (int k = 1; k <= w.m; ++k) {
    const int var = w.basis[k];
    if (!is_artificial(w, var)) continue;
    const int row = var - w.n - w.m;
    if (w.values[k] > kFeasibility * (1.0L + std::fabs(scaled_rhs(w, row)))) return false;
  }
  return true;
}

// Exchanges each artificial variable still basic (at level 0) for a variable of the problem
// with a nonzero entry in its row of B^-1 A, preferring one that may move.
bool drive_out_artificials(Work& w) {
  for (int r = 1; r <= w.m; ++r) {
    if (!is_artificial(w, w.basis[r])) continue;
    if (!factor(w)) return false;
    long double row[MaxDim + 1] = {};
    row[r] = 1.0L;
    solve_transposed(w, row);
    int best = 0;
    long double best_size = 0.0L;
    for (int var = 1; var <= w.n + w.m; ++var) {
      if (is_basic(w, var)) continue;
      long double e = 0.0L;
      for (int i = 1; i <= w.m; ++i) e += row[i] * entry(w, i, var);
      const long double size = std::fabs(e) * (is_fixed(w, var) ? 1e-6L : 1.0L);
      if (size > best_size) {
        best = var;
        best_size = size;
      }
    }
    if (best == 0) return false;
    w.basis[r] = best;
  }
  return true;
}

void record_optimum(const Work& w) {
  const int n = w.n;
  const int m = w.m;
  for (int var = 1; var <= n + m; ++var) problem.x_values[var] = 0.0;
  for (int k = 1; k <= m; ++k) {
    const int var = w.basis[k];
    problem.basis_vars[k] = var;
    problem.x_values[var] =
        static_cast<double>(std::max(w.values[k], 0.0L) * problem.var_scale[var]);
  }
  int slot = 0;
  for (int var = 1; var <= n + m; ++var) {
    if (!is_basic(w, var)) problem.free_vars[++slot] = var;
  }
  long double z = 0.0L;
  for (int j = 1; j <= n; ++j)
    z += static_cast<long double>(problem.c_vector[j]) * problem.x_values[j];
  problem.z_value = static_cast<double>(z);
  // The tableau follows the new lists where doubles can hold it (a failed rebuild keeps them),
  // so that solve unscales it row by row by the right basic variables.
  refresh_tableau(false);
}

}  // namespace

TOutcome solve_precisely() {
  Work w;
  w.m = problem.tab_rows;
  w.n = problem.tab_vars;
  for (int round = 0; round < kMaxRounds; ++round) {
    // A round whose second phase lost feasibility did so through a pivot on a small entry:
    // each round begins afresh and takes entries a thousand times larger for zeros.
    w.rounding_floor = kRoundingTolerance * std::pow(1000.0L, round);
    start_basis(w);
    if (iterate(w, Phase::feasibility) != Ending::optimal) return TOutcome::pending;
    if (!feasible(w)) return TOutcome::infeasible;
    // The second phase starts without artificial variables: one left basic at a level just
    // off 0 would pass that level, divided by a small entry, to a variable that replaces it.
    if (!drive_out_artificials(w)) return TOutcome::pending;
    switch (iterate(w, Phase::optimality)) {
      case Ending::unbounded:
        return TOutcome::unbounded;
      case Ending::failed:
        return TOutcome::pending;
      case Ending::infeasible_again:
        continue;
      case Ending::optimal:
        break;
    }
    if (!price(w, Phase::optimality) || !levels_hold(w)) continue;
    record_optimum(w);
    return TOutcome::optimum;
  }
  return TOutcome::pending;
}
