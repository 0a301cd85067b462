#include "picture/graph_sensitivity.h"

#include <utility>

#include "exact/exact_texts.h"
#include "steps/step_tableau.h"

namespace {

// The optimal tableau of the model's certified basis, worked out afresh from the problem.
std::optional<TStepTableau> final_tableau(const TGraphModel& model) {
  const TExactProblem& p = model.problem;
  if (static_cast<int>(model.basis.size()) != p.rows + 1 ||
      static_cast<int>(model.free_vars.size()) != p.vars + 1) {
    return std::nullopt;
  }
  TStepTableau lists;
  lists.rows = p.rows;
  lists.vars = p.vars;
  lists.basis = model.basis;
  lists.free_vars = model.free_vars;
  lists.free_vars.push_back(0);  // the first phase's slot, unused
  return tableau_of_basis(p, lists);
}

TConeSide cone_side(const TExactProblem& p, int var) {
  TConeSide side;
  if (var <= p.vars) {
    side.axis = var;
    side.normal = var == 1 ? TPlanePoint{-1, 0} : TPlanePoint{0, -1};
    if (var == 2) side.slope = mpq_class(0);
    side.name = var == 1 ? "ось x2" : "ось x1";
  } else {
    side.row = var - p.vars;
    const mpq_class a1 = p.stored_a(side.row - 1, 0), a2 = p.stored_a(side.row - 1, 1);
    side.normal = {a1, a2};
    if (sgn(a2) != 0) side.slope = mpq_class(-a1 / a2);
    side.both_ways = p.equality[side.row - 1];
    side.name = "прямая " + std::to_string(side.row);
  }
  side.slope_text = side.slope ? fraction_text(*side.slope) : "вертикаль";
  return side;
}

TCostCone cost_cone(const TExactProblem& p, const TStepTableau& t, const TPlanePoint& optimum) {
  TCostCone cone;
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

TRowShift row_shift(const TStepTableau& t, const TSensitivity& s, const TRhsRange& range,
                    const TPlanePoint& optimum) {
  TRowShift shift;
  shift.range = range;
  const int sign = range.greater_equal ? -1 : 1;  // stored b against typed b
  const auto at = [&](const TRangeEnd& end, mpq_class& b, TPlanePoint& vertex) {
    if (!end.finite) return;
    b = sign * end.value;
    const TWhatIf moved = what_if_rhs(t, s, range.row, end.value);
    vertex = {moved.values[1], moved.values[2]};
  };
  at(range.low, shift.low_b, shift.low_vertex);
  at(range.high, shift.high_b, shift.high_vertex);
  const int col = t.vars + range.row;
  const auto rate = [&](int var) {
    const int r = t.row_of(var);
    return r == 0 ? mpq_class(0) : mpq_class(sign * t.at(r, col));
  };
  shift.slide = {rate(1), rate(2)};
  std::string where;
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
  for (const TRhsRange& range : s->rows) {
    ranges.shifts.push_back(row_shift(*t, *s, range, model.point));
  }
  return ranges;
}
