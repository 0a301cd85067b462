// The exact geometry of a problem of two variables: the feasible region as the intersection of
// the half-planes of its rows and of x1, x2 >= 0, and its corners. Rationals throughout and no
// windows toolkit; the picture converts to doubles only to draw.
#pragma once

#include <gmpxx.h>

#include <vector>

#include "exact/exact_problem.h"

struct TPlanePoint {
  mpq_class x1, x2;
  bool operator==(const TPlanePoint&) const = default;
};

// The feasible region: the convex hull of `corners` plus the cone of the two boundary rays when
// it is unbounded. Inside x1, x2 >= 0 every region that is not empty has a corner.
struct TFeasibleRegion {
  bool empty = true;
  bool bounded = true;
  // Bounded: counter-clockwise from the corner of least x1 (least x2 among those); a segment
  // has its two ends, a single point one corner. Unbounded: counter-clockwise from the corner
  // where the boundary comes in from infinity to the corner where it leaves.
  std::vector<TPlanePoint> corners;
  // Unbounded: the direction from corners.front() back along the incoming ray, and from
  // corners.back() along the outgoing one; each in lowest whole numbers. The same direction
  // twice when the region is a half-line.
  TPlanePoint incoming_ray;
  TPlanePoint outgoing_ray;
};

// The region of `p` (p.vars == 2): a bounding square beyond every possible corner, clipped
// exactly by x1 >= 0, x2 >= 0 and each row in turn (an equality row as two half-planes).
TFeasibleRegion feasible_region(const TExactProblem& p);

// True when the region encloses an area: not empty, a point, a segment or a half-line.
bool region_has_area(const TFeasibleRegion& region);

// The direction (dx, dy) in lowest whole numbers, the same way round: (2/3, 1) gives (2; 3).
TPlanePoint lowest_terms_direction(const mpq_class& dx, const mpq_class& dy);

// True when x >= 0 satisfies every row of `p` exactly.
bool satisfies_rows(const TExactProblem& p, const TPlanePoint& x);
