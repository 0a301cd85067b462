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
