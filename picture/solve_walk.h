// The basic solutions a solve of two variables passed through, for the picture: the steps
// window's own replay of the solve's pivots (steps/solve_steps.h), read as points of the plane,
// so that the picture and the steps window always show the same way to the answer.
#pragma once

#include <vector>

#include "picture/region_geometry.h"
#include "steps/solve_steps.h"

// The basic solution at the start of pass `step` of the steps window (0: the starting slack
// basis; the last: the final basis).
struct TWalkPoint {
  int step = 0;
  TPlanePoint point;
  bool feasible = false;  // false at first-phase points outside the region
};

// (x1, x2) of the tableau of every pass of `steps` (a solve of two variables), in order: the
// first phase's points with x0 weighed as the method weighed it. A pass whose tableau cannot
// be replayed (a floating-point pivot on what is exactly 0, until the exact method starts
// again) has no point and is left out. Empty for another number of variables.
std::vector<TWalkPoint> solve_walk(TSolveSteps& steps);
