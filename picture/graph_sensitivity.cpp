/*
 * Turns an optimal basis into the cone of cost vectors that keeps the optimum and the travel of
 * that optimum as each right-hand side varies. graph_ranges rebuilds the tableau of the basis
 * once, then hands that same tableau to the sensitivity analysis, the cone and the row shifts, so
 * their figures agree. Arithmetic stays in exact rationals, and the Russian captions are composed
 * beside the values they quote. A failure at any stage yields no ranges at all, not a partial
 * result.
 */
#include "picture/graph_sensitivity.h"

#include <utility>
#include <vector>

#include "exact/exact_texts.h"
#include "steps/step_tableau.h"

namespace {

// The optimal tableau of the model's certified basis: the starting tableau with the basic
// decision variables pivoted in, each into a row whose slack the basis leaves out. With two
// variables that is at most two pivots, where working the tableau out afresh would eliminate
// every row; any row with a nonzero entry will do, the basis being nonsingular.
std::optional<TStepTableau> final_tableau(const TGraphModel& model) {
  const TExactProblem& p = model.problem;
  const int m = p.rows;
  const int n = p.vars;
  // Entry 0 of the basis is unused, so m rows need m + 1 entries.
  if (static_cast<int>(model.basis.size()) != m + 1) return std::nullopt;
  std::vector<bool> basic(n + m + 1, false);
  for (int r = 1; r <= m; ++r) {
    const int v = model.basis[r];
    // Out-of-range and repeated variables are refused; what passes is m distinct variables.
    if (v < 1 || v > n + m || basic[v]) return std::nullopt;
    basic[v] = true;
  }
  TStepTableau t = starting_tableau(p);
  for (int j = 1; j <= n; ++j) {
    if (!basic[j]) continue;
    int row = 0;
    for (int r = 1; r <= m && row == 0; ++r) {
      const int v = t.basis[r];
      // Only a slack that the basis drops may leave, so a decision variable already pivoted in is
      // never evicted. With n = 2 and basis {1, 2, 4}, x1 and x2 can replace slacks 3 and 5 but
      // not 4. There is no ratio test: intermediate tableaus may be infeasible, since only the
      // last one is used.
      if (v > n && !basic[v] && sgn(t.at(r, j)) != 0) row = r;
    }
    if (row == 0 || !pivot_tableau(t, t.slot_of(j), row)) return std::nullopt;
  }
  return t;
}

TConeSide cone_side(const TExactProblem& p, int var) {
  TConeSide side;
  if (var <= p.vars) {
    side.axis = var;
    // x1 >= 0 reads as -x1 <= 0, which gives the outward normal (-1, 0).
    side.normal = var == 1 ? TPlanePoint{-1, 0} : TPlanePoint{0, -1};
    if (var == 2) side.slope = mpq_class(0);
    side.name = var == 1 ? "ось x2" : "ось x1";
  } else {
    side.row = var - p.vars;
    const mpq_class a1 = p.stored_a(side.row - 1, 0), a2 = p.stored_a(side.row - 1, 1);
    side.normal = {a1, a2};
    // For x1 + 2·x2 = b this gives −1/2. A row with a2 = 0 keeps an empty slope and is labelled
    // vertical, like the x2 axis.
    if (sgn(a2) != 0) side.slope = mpq_class(-a1 / a2);
    side.both_ways = p.equality[side.row - 1];
    side.name = "прямая " + std::to_string(side.row);
  }
  side.slope_text = side.slope ? fraction_text(*side.slope) : "вертикаль";
  return side;
}

TCostCone cost_cone(const TExactProblem& p, const TStepTableau& t, const TPlanePoint& optimum) {
  TCostCone cone;
  // Two decision variables leave exactly two non-basic ones, counted from 1 in free_vars;
  // graph_ranges ensures vars is 2.
  for (int k = 0; k < 2; ++k) cone.sides[k] = cone_side(p, t.free_vars[k + 1]);
  // Rows in their order, then the axes.
  const auto order = [](const TConeSide& side) {
    return side.row != 0 ? side.row : 1000 + side.axis;
  };
  if (order(cone.sides[1]) < order(cone.sides[0])) std::swap(cone.sides[0], cone.sides[1]);
  const TConeSide& a = cone.sides[0];
  const TConeSide& b = cone.sides[1];
  cone.caption = "конус −c: наклоны " + a.slope_text + " (" + a.name + ") и " + b.slope_text +
                 " (" + b.name + ")";
  std::string sentence = "Оптимум сохраняется, пока −c лежит в конусе между нормалями: " + a.name +
                         " и " + b.name + " встречаются в " + point_text(optimum) +
                         "; на границах конуса линия уровня z идёт вдоль них, с наклонами " +
                         a.slope_text + " и " + b.slope_text + ".";
  for (const TConeSide& side : cone.sides) {
    if (side.both_ways) {
      sentence += " У равенства (" + side.name + ") −c может пройти нормаль в обе стороны.";
    }
  }
  cone.sentence = sentence;
  return cone;
}

std::string end_text(const TRangeEnd& end, bool low) {
  if (!end.finite) return low ? "−∞" : "+∞";
  return fraction_text(end.value);
}

TRowShift row_shift(const TStepTableau& t, const TRhsRange& range, const TPlanePoint& optimum) {
  TRowShift shift;
  shift.range = range;
  const int sign = range.greater_equal ? -1 : 1;  // stored b against typed b
  const int col = t.vars + range.row;
  const auto rate = [&](int var) {
    const int r = t.row_of(var);
    // A basic variable changes by its entry in the row's slack column per unit of stored b; the
    // sign converts that to typed b. A non-basic variable stays at 0.
    return r == 0 ? mpq_class(0) : mpq_class(sign * t.at(r, col));
  };
  shift.slide = {rate(1), rate(2)};
  // The optimum moves linearly with b, as long as the basis stays.
  const auto at = [&](const TRangeEnd& end, mpq_class& b, TPlanePoint& vertex) {
    // An infinite end leaves b and vertex at their defaults, so readers must test finite first.
    if (!end.finite) return;
    b = sign * end.value;
    const mpq_class delta = end.value - range.b;
    // With optimum (2; 3) at b = 8 and slide (−1/5; 3/5), the end 3 has delta −5 and gives (3; 0),
    // and the end 18 has delta 10 and gives (0; 9).
    vertex = {optimum.x1 + delta * shift.slide.x1, optimum.x2 + delta * shift.slide.x2};
  };
  at(range.low, shift.low_b, shift.low_vertex);
  at(range.high, shift.high_b, shift.high_vertex);
  std::string where;
  // Tested before the ends, because a motionless optimum stays put even when the range is
  // infinite.
  if (sgn(shift.slide.x1) == 0 && sgn(shift.slide.x2) == 0) {
    where = "оптимум остаётся в " + point_text(optimum);
  } else {
    where = "оптимум скользит от " +
            (range.low.finite ? point_text(shift.low_vertex) : std::string("бесконечности")) +
            " до " +
            (range.high.finite ? point_text(shift.high_vertex) : std::string("бесконечности"));
  }
  shift.text = "b" + std::to_string(range.row) + " от " + end_text(range.low, true) + " до " +
               end_text(range.high, false) + ": " + where;
  return shift;
}

}  // namespace

std::optional<TGraphRanges> graph_ranges(const TGraphModel& model) {
  if (model.outcome != TOutcome::optimum || model.problem.vars != 2) return std::nullopt;
  const std::optional<TStepTableau> t = final_tableau(model);
  if (!t) return std::nullopt;
  const std::optional<TSensitivity> s = sensitivity(model.problem, *t, model.greater_equal);
  if (!s) return std::nullopt;
  TGraphRanges ranges;
  ranges.cone = cost_cone(model.problem, *t, model.point);
  ranges.shifts.reserve(s->rows.size());
  for (const TRhsRange& range : s->rows) {
    ranges.shifts.push_back(row_shift(*t, range, model.point));
  }
  return ranges;
}
