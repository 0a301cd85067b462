#include "picture/region_geometry.h"

#include <algorithm>
#include <utility>

namespace {

// --- the region: a convex polygon clipped by half-planes --------------------------------------

// The half-plane a1·x1 + a2·x2 <= b, in whole numbers.
struct HalfPlane {
  mpz_class a1, a2, b;
};

// A vertex in homogeneous whole numbers (x / w, y / w), w > 0 and the three in lowest terms,
// with the line of the polygon's edge that leaves it. Each new vertex is where an edge's line
// meets the cutting line, so its numbers stay products of two rows' numbers: no growth from one
// cut to the next.
struct Vertex {
  mpz_class x, y, w;
  int out_edge = 0;
  bool same_point(const Vertex& other) const {
    return x == other.x && y == other.y && w == other.w;
  }
};

// Below 0 inside the half-plane, 0 on its line, above 0 outside.
int side(const HalfPlane& h, const Vertex& v) { return sgn(h.a1 * v.x + h.a2 * v.y - h.b * v.w); }

// Where the lines of e and f meet (they are not parallel: an edge crosses f strictly).
Vertex crossing(const HalfPlane& e, const HalfPlane& f, int out_edge) {
  Vertex v{e.b * f.a2 - e.a2 * f.b, e.a1 * f.b - e.b * f.a1, e.a1 * f.a2 - e.a2 * f.a1, out_edge};
  if (sgn(v.w) < 0) {
    v.x = -v.x;
    v.y = -v.y;
    v.w = -v.w;
  }
  mpz_class divisor;
  mpz_gcd(divisor.get_mpz_t(), v.x.get_mpz_t(), v.y.get_mpz_t());
  mpz_gcd(divisor.get_mpz_t(), divisor.get_mpz_t(), v.w.get_mpz_t());
  if (divisor > 1) {
    mpz_divexact(v.x.get_mpz_t(), v.x.get_mpz_t(), divisor.get_mpz_t());
    mpz_divexact(v.y.get_mpz_t(), v.y.get_mpz_t(), divisor.get_mpz_t());
    mpz_divexact(v.w.get_mpz_t(), v.w.get_mpz_t(), divisor.get_mpz_t());
  }
  return v;
}

// Sutherland-Hodgman for one half-plane, on a convex polygon that may be flat or a single
// point: vertices inside or on the line stay, and each edge that crosses the line strictly
// gets a vertex where it crosses. A vertex found twice (both edges of a flat polygon cross at
// the same point) is kept once, with the edge that leaves the later copy.
void clip(std::vector<Vertex>& polygon, const std::vector<HalfPlane>& lines, int cut) {
  const HalfPlane& h = lines[cut];
  const size_t count = polygon.size();
  std::vector<int> sides(count);
  bool any_outside = false;
  for (size_t k = 0; k < count; ++k) {
    sides[k] = side(h, polygon[k]);
    any_outside = any_outside || sides[k] > 0;
  }
  if (!any_outside) return;
  std::vector<Vertex> kept;
  auto keep = [&kept](Vertex v) {
    if (!kept.empty() && kept.back().same_point(v)) kept.pop_back();
    kept.push_back(std::move(v));
  };
  for (size_t k = 0; k < count; ++k) {
    const Vertex& p = polygon[k];
    const int sp = sides[k];
    const int sq = sides[(k + 1) % count];
    if (sp <= 0) {
      Vertex v = p;
      if (sp == 0 && sq > 0) v.out_edge = cut;  // from here the boundary runs along the cut
      keep(std::move(v));
    }
    if (sp < 0 && sq > 0) keep(crossing(lines[p.out_edge], h, cut));
    if (sp > 0 && sq < 0) keep(crossing(lines[p.out_edge], h, p.out_edge));
  }
  // The last copy's edge to the first is of no length; the first one's edge leads on.
  if (kept.size() > 1 && kept.front().same_point(kept.back())) kept.pop_back();
  polygon = std::move(kept);
}

// A side of the bounding square beyond every corner the rows can have. A corner solves two
// of the integral rows (or an axis): by Cramer's rule each coordinate is at most
// 2·max|a|·max|b| over a determinant of at least 1.
mpz_class bounding_side(const TExactProblem& p) {
  mpz_class largest_a = 1, largest_b = 0;
  for (int i = 0; i < p.rows; ++i) {
    for (int j = 0; j < 2; ++j) largest_a = std::max(largest_a, mpz_class(abs(p.at(i, j))));
    largest_b = std::max(largest_b, mpz_class(abs(p.b[i])));
  }
  return 2 * largest_a * largest_b + 1;
}

TPlanePoint point_of(const Vertex& v) {
  TPlanePoint point{mpq_class(v.x, v.w), mpq_class(v.y, v.w)};
  point.x1.canonicalize();
  point.x2.canonicalize();
  return point;
}

// The sign of the turn a -> b -> c: positive counter-clockwise, 0 when the three are collinear.
int turn(const TPlanePoint& a, const TPlanePoint& b, const TPlanePoint& c) {
  return sgn((b.x1 - a.x1) * (c.x2 - a.x2) - (b.x2 - a.x2) * (c.x1 - a.x1));
}

bool before(const TPlanePoint& a, const TPlanePoint& b) {
  return a.x1 < b.x1 || (a.x1 == b.x1 && a.x2 < b.x2);
}

// The direction from `from` to `to` in lowest whole numbers.
TPlanePoint direction(const TPlanePoint& from, const TPlanePoint& to) {
  return lowest_terms_direction(to.x1 - from.x1, to.x2 - from.x2);
}

struct Boundary {
  std::vector<TPlanePoint> points;
  std::vector<bool> on_square;  // the point lies on the bounding square, not on a corner
};

// The region of a flat polygon: a point, a segment, or a half-line from its one real end.
TFeasibleRegion flat_region(const Boundary& boundary) {
  size_t low = 0, high = 0;
  for (size_t k = 1; k < boundary.points.size(); ++k) {
    if (before(boundary.points[k], boundary.points[low])) low = k;
    if (before(boundary.points[high], boundary.points[k])) high = k;
  }
  TFeasibleRegion region;
  region.empty = false;
  const bool low_far = boundary.on_square[low], high_far = boundary.on_square[high];
  if (low_far != high_far) {
    const size_t end = low_far ? high : low;
    const size_t far = low_far ? low : high;
    region.bounded = false;
    region.corners = {boundary.points[end]};
    region.incoming_ray = region.outgoing_ray =
        direction(boundary.points[end], boundary.points[far]);
    return region;
  }
  region.corners.push_back(boundary.points[low]);
  if (high != low) region.corners.push_back(boundary.points[high]);
  return region;
}

// The region of a polygon with an area: its corners, and the rays where it meets the square.
TFeasibleRegion polygon_region(Boundary boundary) {
  // Points in the middle of a straight edge are not corners.
  Boundary corners;
  const size_t count = boundary.points.size();
  for (size_t k = 0; k < count; ++k) {
    const TPlanePoint& previous = boundary.points[(k + count - 1) % count];
    const TPlanePoint& next = boundary.points[(k + 1) % count];
    if (turn(previous, boundary.points[k], next) == 0) continue;
    corners.points.push_back(boundary.points[k]);
    corners.on_square.push_back(boundary.on_square[k]);
  }
  TFeasibleRegion region;
  region.empty = false;
  const size_t size = corners.points.size();
  const auto far = std::find(corners.on_square.begin(), corners.on_square.end(), true);
  if (far == corners.on_square.end()) {
    const auto first = std::min_element(corners.points.begin(), corners.points.end(), before) -
                       corners.points.begin();
    std::rotate(corners.points.begin(), corners.points.begin() + first, corners.points.end());
    region.corners = std::move(corners.points);
    return region;
  }
  // The real corners run on from the first one after a point on the square.
  size_t start = static_cast<size_t>(far - corners.on_square.begin());
  while (corners.on_square[start % size]) ++start;
  region.bounded = false;
  size_t k = start;
  while (!corners.on_square[k % size]) region.corners.push_back(corners.points[k++ % size]);
  region.incoming_ray =
      direction(region.corners.front(), corners.points[(start + size - 1) % size]);
  region.outgoing_ray = direction(region.corners.back(), corners.points[k % size]);
  return region;
}

}  // namespace

TFeasibleRegion feasible_region(const TExactProblem& p) {
  if (p.vars != 2) return {};
  const mpz_class side_length = bounding_side(p);
  // Lines 0..3: x2 >= 0, x1 <= side, x2 <= side, x1 >= 0; the square's corners counter-
  // clockwise from the origin, each with the line of its outgoing edge.
  std::vector<HalfPlane> lines = {{0, -1, 0}, {1, 0, side_length}, {0, 1, side_length}, {-1, 0, 0}};
  std::vector<Vertex> polygon = {{0, 0, 1, 0},
                                 {side_length, 0, 1, 1},
                                 {side_length, side_length, 1, 2},
                                 {0, side_length, 1, 3}};
  for (int i = 0; i < p.rows && !polygon.empty(); ++i) {
    lines.push_back({p.at(i, 0), p.at(i, 1), p.b[i]});
    clip(polygon, lines, static_cast<int>(lines.size()) - 1);
    if (p.equality[i] && !polygon.empty()) {
      lines.push_back({-p.at(i, 0), -p.at(i, 1), -p.b[i]});
      clip(polygon, lines, static_cast<int>(lines.size()) - 1);
    }
  }
  if (polygon.empty()) return {};
  Boundary boundary;
  for (const Vertex& v : polygon) {
    boundary.points.push_back(point_of(v));
    boundary.on_square.push_back(v.x == side_length * v.w || v.y == side_length * v.w);
  }
  const size_t count = boundary.points.size();
  bool flat = true;
  for (size_t k = 0; k < count && flat; ++k) {
    flat = turn(boundary.points[(k + count - 1) % count], boundary.points[k],
                boundary.points[(k + 1) % count]) == 0;
  }
  return flat ? flat_region(boundary) : polygon_region(std::move(boundary));
}

TPlanePoint lowest_terms_direction(const mpq_class& dx, const mpq_class& dy) {
  mpz_class multiple;
  mpz_lcm(multiple.get_mpz_t(), dx.get_den_mpz_t(), dy.get_den_mpz_t());
  mpz_class nx = dx.get_num() * (multiple / dx.get_den());
  mpz_class ny = dy.get_num() * (multiple / dy.get_den());
  mpz_class divisor;
  mpz_gcd(divisor.get_mpz_t(), nx.get_mpz_t(), ny.get_mpz_t());
  if (divisor > 1) {
    nx /= divisor;
    ny /= divisor;
  }
  return {mpq_class(nx), mpq_class(ny)};
}

bool region_has_area(const TFeasibleRegion& region) {
  if (region.empty) return false;
  if (region.bounded) return region.corners.size() >= 3;
  return region.corners.size() >= 2 || region.incoming_ray != region.outgoing_ray;
}

bool satisfies_rows(const TExactProblem& p, const TPlanePoint& x) {
  if (sgn(x.x1) < 0 || sgn(x.x2) < 0) return false;
  // Over the common denominator, in whole numbers: a1·n1·d2 + a2·n2·d1 against b·d1·d2.
  const mpz_class first = x.x1.get_num() * x.x2.get_den();
  const mpz_class second = x.x2.get_num() * x.x1.get_den();
  const mpz_class denominator = x.x1.get_den() * x.x2.get_den();
  mpz_class excess;
  for (int i = 0; i < p.rows; ++i) {
    excess = p.at(i, 0) * first;
    mpz_addmul(excess.get_mpz_t(), p.at(i, 1).get_mpz_t(), second.get_mpz_t());
    mpz_submul(excess.get_mpz_t(), p.b[i].get_mpz_t(), denominator.get_mpz_t());
    const int s = sgn(excess);
    if (s > 0 || (p.equality[i] && s != 0)) return false;
  }
  return true;
}

namespace {

// --- the walk: the bases of the recorded steps -------------------------------------------------

// The bases of the solve, variable numbers as the engine's (1, 2 the decision variables, 2 + i
// the slack of row i, x0 = 2 + m + 2), with x0's column in the integral rows while it is in play.
class BasisReplay {
 public:
  explicit BasisReplay(const TExactProblem& p)
      : p_(p), m_(p.rows), x0_(m_ + 4), basis_(m_ + 1), x0_column_(m_) {
    restart();
  }

  // False when the step does not fit the replayed basis (then nothing after it can be shown).
  bool apply(const TRecordedStep& step) {
    switch (step.kind) {
      case TStepKind::exact_restart:
        restart();
        return true;
      case TStepKind::auxiliary_in:
        return enter_x0(step);
      case TStepKind::second_phase:
      case TStepKind::loop_basis_in:
        // The first phase ended without a step of its own: x0 had already left the basis.
        drop_x0();
        break;
      case TStepKind::equality_slack_out:
      case TStepKind::first_phase:
      case TStepKind::auxiliary_out:
        break;
    }
    if (!exchange(step.entering_var, step.leaving_row)) return false;
    if (step.kind == TStepKind::auxiliary_out) drop_x0();
    return true;
  }

  // The basic solution: non-basic variables at 0, the rows of non-basic slacks tight.
  std::optional<TPlanePoint> point() const {
    // Unknowns 0, 1: x1, x2; 2: x0 while in play. Each non-basic one is 0.
    const int unknowns_in_play = x0_in_play_ ? 3 : 2;
    std::vector<bool> known_zero(3, false);
    std::vector<int> tight_rows;
    for (int s = 1; s <= unknowns_in_play; ++s) {
      const int v = slots_[s];
      if (v == 1 || v == 2) known_zero[v - 1] = true;
      if (v == x0_) known_zero[2] = true;
      if (v > 2 && v <= 2 + m_) tight_rows.push_back(v - 3);
    }
    std::vector<int> basic;
    for (int u = 0; u < unknowns_in_play; ++u) {
      if (!known_zero[u]) basic.push_back(u);
    }
    if (basic.size() != tight_rows.size()) return std::nullopt;
    std::vector<mpq_class> value(3, 0);
    if (!solve_tight_rows(tight_rows, basic, value)) return std::nullopt;
    return TPlanePoint{value[0], value[1]};
  }

 private:
  void restart() {
    for (int r = 1; r <= m_; ++r) basis_[r] = 2 + r;
    slots_ = {0, 1, 2, 0};
    x0_in_play_ = false;
  }

  // Row i's entry in the column of `unknown` (0, 1: x1, x2; 2: x0).
  mpq_class entry(int i, int unknown) const {
    return unknown < 2 ? mpq_class(p_.at(i, unknown)) : x0_column_[i];
  }

  // Gaussian elimination on the tight rows in the basic unknowns; false when singular.
  bool solve_tight_rows(const std::vector<int>& rows, const std::vector<int>& basic,
                        std::vector<mpq_class>& value) const {
    const size_t k = basic.size();
    std::vector<std::vector<mpq_class>> system(k, std::vector<mpq_class>(k + 1));
    for (size_t e = 0; e < k; ++e) {
      for (size_t u = 0; u < k; ++u) system[e][u] = entry(rows[e], basic[u]);
      system[e][k] = p_.b[rows[e]];
    }
    for (size_t col = 0; col < k; ++col) {
      size_t pivot = col;
      while (pivot < k && sgn(system[pivot][col]) == 0) ++pivot;
      if (pivot == k) return false;
      std::swap(system[pivot], system[col]);
      for (size_t e = 0; e < k; ++e) {
        if (e == col || sgn(system[e][col]) == 0) continue;
        const mpq_class factor = system[e][col] / system[col][col];
        for (size_t u = col; u <= k; ++u) system[e][u] -= factor * system[col][u];
      }
    }
    for (size_t u = 0; u < k; ++u) value[basic[u]] = system[u][k] / system[u][u];
    return true;
  }

  bool exchange(int entering, int row) {
    if (row < 1 || row > m_) return false;
    const int slots = x0_in_play_ ? 3 : 2;
    for (int s = 1; s <= slots; ++s) {
      if (slots_[s] != entering) continue;
      std::swap(slots_[s], basis_[row]);
      return true;
    }
    return false;
  }

  // x0's column: minus the columns of the basic variables of the rows whose value is below 0,
  // so that it reads -1 there in the tableau of the basis. The floating-point loop sets -1 in
  // its tableau of the stored rows, whose slacks are the integral rows' times the row factor.
  bool enter_x0(const TRecordedStep& step) {
    const std::optional<TPlanePoint> x = point();
    if (!x) return false;
    for (mpq_class& entry : x0_column_) entry = 0;
    for (int r = 1; r <= m_; ++r) {
      const int v = basis_[r];
      if (v == 1 || v == 2) {
        // Below 0 only after an equality row's pivot.
        if (sgn(v == 1 ? x->x1 : x->x2) >= 0) continue;
        for (int i = 0; i < m_; ++i) x0_column_[i] -= p_.at(i, v - 1);
        continue;
      }
      const int k = v - 3;
      if (sgn(p_.b[k] - p_.at(k, 0) * x->x1 - p_.at(k, 1) * x->x2) >= 0) continue;
      x0_column_[k] -= step.exact ? mpq_class(1) : p_.row_factor[k];
    }
    slots_[3] = x0_;
    x0_in_play_ = true;
    return exchange(x0_, step.leaving_row);
  }

  // x0 leaves the slots, and its value (0 by then) the basic solutions.
  void drop_x0() {
    if (!x0_in_play_) return;
    for (int s = 1; s <= 2; ++s) {
      if (slots_[s] == x0_) slots_[s] = slots_[3];
    }
    x0_in_play_ = false;
  }

  const TExactProblem& p_;
  const int m_;
  const int x0_;
  std::vector<int> basis_;  // basis_[r]: the basic variable of row r (1..m)
  std::vector<int> slots_;  // slots_[1..2], and slots_[3] while x0 is in play: non-basic ones
  std::vector<mpq_class> x0_column_;
  bool x0_in_play_ = false;
};

}  // namespace

std::vector<TWalkPoint> solve_walk(const TExactProblem& p, const TSolveRecord& record) {
  std::vector<TWalkPoint> walk;
  if (p.vars != 2) return walk;
  BasisReplay replay(p);
  auto add_point = [&](int step) {
    if (const std::optional<TPlanePoint> x = replay.point()) {
      walk.push_back({step, *x, satisfies_rows(p, *x)});
    }
  };
  add_point(0);
  for (int k = 0; k < record.count; ++k) {
    if (!replay.apply(record.steps[k])) break;
    add_point(k + 1);
  }
  return walk;
}
