// What the picture of a solved problem of two variables shows: its rows as lines, the feasible
// region, the basic solutions the solve passed through and the outcome, all exact, taken from
// the last solve's exact results and the steps window's replay of its pivots; and the same told
// in words, for the caption and for a screen reader. No windows toolkit here.
#pragma once

#include <gmpxx.h>

#include <string>
#include <vector>

#include "exact/certificate.h"
#include "exact/exact_problem.h"
#include "picture/region_geometry.h"
#include "picture/solve_walk.h"
#include "steps/solve_steps.h"

// Row `row` as stored: a1·x1 + a2·x2 <= b (">=" rows negated), or = b.
struct TGraphRow {
  int row = 0;  // 1..m
  mpq_class a1, a2, b;
  bool equality = false;
  bool what_if = false;  // added in the what-if window
};

struct TGraphModel {
  TOutcome outcome = TOutcome::pending;
  std::vector<TGraphRow> rows;
  TFeasibleRegion region;
  std::vector<TWalkPoint> walk;
  mpq_class c1, c2;  // the objective
  // Optimum: the certified point and z there. Unbounded: the certified point where the ray
  // starts, and the ray (in lowest whole numbers) along which z falls without end.
  TPlanePoint point;
  mpq_class z;
  TPlanePoint ray;
  // What the picture's ranges are worked out from when it is shown (graph_sensitivity.h): the
  // problem as the solve read it, the final basis (basis[r], r = 1..m; free_vars[j], j = 1..2)
  // and the rows typed ">=" (greater_equal[i], i = 1..m).
  TExactProblem problem;
  std::vector<int> basis;
  std::vector<int> free_vars;
  std::vector<bool> greater_equal;
};

// The picture of the solve that `steps` replays (two variables), z at its certified point;
// rows after the first `entry_rows` are what-if rows.
TGraphModel graph_model(TSolveSteps& steps, const mpq_class& z, int entry_rows);

// The same for the engine's last solve.
TGraphModel graph_model_of_last_solve();

// True when the row has no line: 0·x1 + 0·x2 against its b.
bool is_zero_row(const TGraphRow& row);

// "(1; 7/2)": exact fractions, as the picture labels a point (a fraction of more than 40
// characters by its decimal, "≈3,333333333e+299").
std::string point_text(const TPlanePoint& point);

// The row's line in lowest whole numbers, its first coefficient positive: "x1 + 2·x2 = 8".
std::string line_text(const TGraphRow& row);

// A row without a line, for the legend: "строка 3: 0·x1 + 0·x2 ≤ 5 — выполняется всегда".
std::string zero_row_text(const TGraphRow& row);

// The picture's caption: "z_min = -13 в точке (2; 3)", "допустимых решений нет", ...
std::string graph_caption(const TGraphModel& model);

// The whole picture in words: the region and its corners, the outcome, the lines, the walk.
std::string graph_description(const TGraphModel& model);
