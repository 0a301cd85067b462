/*
 * Gathers everything the picture of a two-variable problem needs from a replayed solve into one
 * exact model, and tells that model in Russian words. graph_model reads the rows, region, walk,
 * certificate and final basis through a TSolveSteps, and graph_model_of_last_solve supplies one
 * filled from the engine's last results. The text functions read only the model, or a row or point
 * of it, so the caption, legend and description agree on their numbers. Numbers stay exact until
 * they are written out. Sentences after the region's bring their own leading space, so
 * graph_description can simply append them.
 */
#include "picture/graph_model.h"

#include <initializer_list>
#include <string_view>

#include "engine/exact_results.h"
#include "engine/problem_state.h"

namespace {

// The parts one after the other. (Built by appending: GCC 12 warns wrongly about a literal
// added to a temporary string.)
std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

// A fraction longer than this is told by its decimal: the picture and a screen reader have no
// use for hundreds of digits.
constexpr size_t kLongestFraction = 40;

// "7/2"; "≈3,333333333e+299" for a fraction too long to read.
std::string number_text(const mpq_class& value) {
  // The whole text is measured, sign and slash included: 40 characters still print as a fraction,
  // 41 go over to the decimal.
  std::string fraction = fraction_text(value);
  return fraction.size() <= kLongestFraction ? fraction : decimal_text(value);
}

// "2·x2", "-x1", "x2"; the coefficient not 0.
std::string term_text(const mpz_class& coefficient, const char* variable) {
  if (coefficient == 1) return variable;
  if (coefficient == -1) return joined({"-", variable});
  return joined({number_text(mpq_class(coefficient)), "·", variable});
}

std::string points_text(const std::vector<TPlanePoint>& points) {
  std::string text;
  for (size_t k = 0; k < points.size(); ++k) {
    if (k > 0) text += ", ";
    text += point_text(points[k]);
  }
  return text;
}

// The order of the tests matters: an empty region has no corner for front() to read, so it goes
// first. A flat region follows as a ray, a point or a segment, and only the segment reads
// corners[1].
std::string region_sentence(const TFeasibleRegion& region) {
  if (region.empty) {
    return "Допустимых решений нет: ни одна точка с x1, x2 ≥ 0 не удовлетворяет всем "
           "ограничениям.";
  }
  const std::vector<TPlanePoint>& corners = region.corners;
  if (!region_has_area(region)) {
    if (!region.bounded) {
      return joined({"Допустимая область — луч из ", point_text(corners.front()), " в направлении ",
                     point_text(region.outgoing_ray), "."});
    }
    if (corners.size() == 1) {
      return joined({"Допустимая область — одна точка ", point_text(corners[0]), "."});
    }
    return joined({"Допустимая область — отрезок от ", point_text(corners[0]), " до ",
                   point_text(corners[1]), "."});
  }
  if (region.bounded) {
    return joined({"Допустимая область — многоугольник с вершинами ", points_text(corners), "."});
  }
  // The first corner carries the incoming ray and the last one the outgoing ray. With a single
  // corner, as for the whole quadrant, both are the same point and both rays leave it.
  return joined({"Допустимая область не ограничена: вершины ", points_text(corners), "; из ",
                 point_text(corners.front()), " она уходит в бесконечность в направлении ",
                 point_text(region.incoming_ray), ", из ", point_text(corners.back()),
                 " — в направлении ", point_text(region.outgoing_ray), "."});
}

std::string outcome_sentence(const TGraphModel& model) {
  switch (model.outcome) {
    case TOutcome::optimum:
      return joined(
          {" Минимум z = ", number_text(model.z), " в точке ", point_text(model.point), "."});
    case TOutcome::unbounded:
      return joined({" Минимума нет: z убывает без предела вдоль луча из ", point_text(model.point),
                     " в направлении ", point_text(model.ray), "."});
    case TOutcome::infeasible:
    case TOutcome::pending:
      break;
  }
  return "";
}

// Zero rows have no line, so they are gathered apart and told after the others. A row reads like
// "2 (равенство): x1 = 3"; with no lines at all the heading is dropped.
std::string lines_sentence(const TGraphModel& model) {
  std::string lines, zero_rows;
  for (const TGraphRow& row : model.rows) {
    if (is_zero_row(row)) {
      zero_rows += joined({" ", zero_row_text(row), "."});
      continue;
    }
    if (!lines.empty()) lines += "; ";
    lines += std::to_string(row.row);
    if (row.what_if) lines += " (добавочное)";
    if (row.equality) lines += " (равенство)";
    lines += ": ";
    lines += line_text(row);
  }
  if (lines.empty()) return zero_rows;
  return joined({" Прямые ограничений: ", lines, ".", zero_rows});
}

std::string walk_sentence(const std::vector<TWalkPoint>& walk) {
  if (walk.empty()) return "";
  std::string text = " Ход решения: ";
  for (const TWalkPoint& w : walk) {
    // Step 0 opens the list and so takes no comma: " Ход решения: начало (0; 0), шаг 1 — (4; 0)."
    text +=
        w.step == 0 ? std::string("начало ") : joined({", шаг ", std::to_string(w.step), " — "});
    text += point_text(w.point);
    if (!w.feasible) text += " вне допустимой области";
  }
  return text + ".";
}

}  // namespace

TGraphModel graph_model(TSolveSteps& steps, const mpq_class& z, int entry_rows) {
  const TExactProblem& p = steps.exact_problem();
  const TCertificate& certificate = steps.certificate();
  TGraphModel model;
  model.outcome = certificate.outcome;
  for (int i = 0; i < p.rows; ++i) {
    // i counts from 0 and rows from 1: with entry_rows 3, i = 3 is row 4, the first what-if row.
    model.rows.push_back({i + 1, p.stored_a(i, 0), p.stored_a(i, 1), p.stored_b(i),
                          static_cast<bool>(p.equality[i]), i + 1 > entry_rows});
  }
  model.region = feasible_region(p);
  model.walk = solve_walk(steps);
  model.c1 = p.stored_c(0);
  model.c2 = p.stored_c(1);
  // Other outcomes keep the defaults, and the sentences and the caption read the point only for
  // these two. at() throws if the certificate holds fewer than two values.
  if (certificate.outcome == TOutcome::optimum || certificate.outcome == TOutcome::unbounded) {
    model.point = {certificate.x.at(0), certificate.x.at(1)};
    model.z = z;
  }
  if (certificate.outcome == TOutcome::unbounded) {
    model.ray = lowest_terms_direction(certificate.ray.at(0), certificate.ray.at(1));
  }
  // Stored in the model itself, which outlives the steps: graph_model_of_last_solve drops its own
  // on return.
  model.problem = p;
  model.basis = steps.final_basis();
  model.free_vars = steps.final_free_vars();
  // Indexed by row number, so slot 0 is a filler that stays false.
  model.greater_equal.assign(p.rows + 1, false);
  for (int r = 1; r <= p.rows; ++r) model.greater_equal[r] = steps.greater_equal(r);
  return model;
}

TGraphModel graph_model_of_last_solve() {
  TSolveSteps steps;
  steps.take_last_solve();
  return graph_model(steps, exact_results.z, problem.entry_rows);
}

bool is_zero_row(const TGraphRow& row) { return sgn(row.a1) == 0 && sgn(row.a2) == 0; }

std::string point_text(const TPlanePoint& point) {
  return joined({"(", number_text(point.x1), "; ", number_text(point.x2), ")"});
}

std::string line_text(const TGraphRow& row) {
  // The line in lowest whole numbers: the row times the least common multiple of its
  // denominators, over the greatest common divisor of what that leaves.
  mpz_class multiple;
  // For -1/2·x1 - x2 with b = -4 the multiple is 2, which leaves -1, -2 and -8; their divisor 1
  // turns to -1 below, and the text is "x1 + 2·x2 = 8". A zero row must be kept out with
  // is_zero_row: it has no term to write, and with b zero too the divisor would be 0.
  mpz_lcm(multiple.get_mpz_t(), row.a1.get_den_mpz_t(), row.a2.get_den_mpz_t());
  mpz_lcm(multiple.get_mpz_t(), multiple.get_mpz_t(), row.b.get_den_mpz_t());
  mpz_class a1 = row.a1.get_num() * (multiple / row.a1.get_den());
  mpz_class a2 = row.a2.get_num() * (multiple / row.a2.get_den());
  mpz_class b = row.b.get_num() * (multiple / row.b.get_den());
  mpz_class divisor;
  mpz_gcd(divisor.get_mpz_t(), a1.get_mpz_t(), a2.get_mpz_t());
  mpz_gcd(divisor.get_mpz_t(), divisor.get_mpz_t(), b.get_mpz_t());
  // The divisor takes the sign of the leading coefficient, which makes that coefficient positive.
  // Turning all signs is harmless for a line, though it would reverse an inequality.
  if (sgn(a1) < 0 || (sgn(a1) == 0 && sgn(a2) < 0)) divisor = -divisor;
  a1 /= divisor;
  a2 /= divisor;
  b /= divisor;
  std::string text;
  if (sgn(a1) != 0) text = term_text(a1, "x1");
  if (sgn(a2) != 0) {
    if (text.empty()) {
      text = term_text(a2, "x2");
    } else {
      // The sign becomes the operator and the term takes the absolute value, so the text reads "x1
      // - 2·x2" rather than "x1 + -2·x2".
      text += sgn(a2) < 0 ? " - " : " + ";
      text += term_text(abs(a2), "x2");
    }
  }
  return joined({text, " = ", number_text(mpq_class(b))});
}

std::string zero_row_text(const TGraphRow& row) {
  // The left side is 0 whatever x is, so the sign of b decides: 0 ≤ 5 and 0 ≤ 0 hold, 0 ≤ -2 does
  // not, and an equality holds only for b = 0.
  const int s = sgn(row.b);
  const bool holds = row.equality ? s == 0 : s >= 0;
  return joined({"строка ", std::to_string(row.row), ": 0·x1 + 0·x2 ", row.equality ? "=" : "≤",
                 " ", number_text(row.b),
                 holds ? " — выполняется всегда" : " — не выполняется никогда"});
}

std::string graph_caption(const TGraphModel& model) {
  switch (model.outcome) {
    case TOutcome::optimum:
      return joined({"z_min = ", number_text(model.z), " в точке ", point_text(model.point)});
    case TOutcome::unbounded:
      return "минимума нет: z убывает без предела вдоль луча";
    case TOutcome::infeasible:
      return "допустимых решений нет";
    case TOutcome::pending:
      break;
  }
  return "";
}

std::string graph_description(const TGraphModel& model) {
  return joined({region_sentence(model.region), outcome_sentence(model), lines_sentence(model),
                 walk_sentence(model.walk)});
}
