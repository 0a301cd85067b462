// The exact geometry of a problem of two variables: the feasible region as the intersection of
// the half-planes of its rows and of x1, x2 >= 0, its corners, and the basic solutions the solve
// passed through. Rationals throughout and no windows toolkit; the picture converts to doubles
// only to draw.
#pragma once

#include <gmpxx.h>

#include <optional>
#include <vector>

#include "engine/solve_record.h"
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

// One basic solution of the solve: after recorded step `step` (0: the starting slack basis).
struct TWalkPoint {
  int step = 0;
  TPlanePoint point;
  bool feasible = false;  // false at first-phase points outside the region
};

// The basic solution (x1, x2) after every step of `record`, replayed on the bases of `p`: a
// step exchanges its entering variable with the basic variable of its row, and a basic solution
// is the point where the non-basic variables are 0. The first phase's x0 enters with the column
// the method gives it: -1 in the tableau rows whose value is negative, as the unscaled tableau
// of the floating-point loop has it, or the integral rows' own for the exact finish. Steps whose
// basis is singular in exact arithmetic (a floating-point pivot on what is exactly 0) have no
// point and are left out.
std::vector<TWalkPoint> solve_walk(const TExactProblem& p, const TSolveRecord& record);
