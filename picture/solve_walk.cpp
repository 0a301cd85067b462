#include "picture/solve_walk.h"

std::vector<TWalkPoint> solve_walk(TSolveSteps& steps) {
  std::vector<TWalkPoint> walk;
  if (steps.empty() || steps.vars() != 2) return walk;
  const TExactProblem& p = steps.exact_problem();
  const long last = steps.pass_count() - 1;
  for (long k = 0; k <= last; ++k) {
    // The last pass's tableau as the steps window shows it: replayed, or worked out from the
    // final basis where the replay is too long to show.
    const TStepTableau* t = k == last ? steps.final_tableau() : steps.tableau(k);
    if (t == nullptr) continue;
    const TPlanePoint x{t->value(1), t->value(2)};
    walk.push_back({static_cast<int>(k), x, satisfies_rows(p, x)});
  }
  return walk;
}
