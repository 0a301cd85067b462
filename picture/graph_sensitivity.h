// The ranges of an optimum of two variables as the picture draws them, exact, from the
// sensitivity analysis of the certified basis (steps/sensitivity.h):
//   the cone of the cost vector: the two constraints that meet at the optimum (the basis's two
//   non-basic variables: a row's slack for its line, x1 or x2 for its axis) and their outward
//   normals, between which -c may turn while the optimum stays, since -c is their sum
//   weighted by the reduced costs; at each side the level line of z lies along that
//   constraint's line, whose slope is the limit;
//   the shift of each row: its line at both ends of its b range and the optimum there, which
//   slides along the other line that meets it.
// No windows toolkit here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "picture/graph_model.h"
#include "steps/sensitivity.h"

// One side of the cone: a constraint that holds with equality at the optimum.
struct TConeSide {
  int row = 0;   // its row (1..m), or 0 for an axis
  int axis = 0;  // 1: x1 = 0 (the x2 axis), 2: x2 = 0 (the x1 axis); 0 for a row
  // The outward normal: (a1, a2) of a row as stored, (-1, 0) or (0, -1) of an axis.
  TPlanePoint normal;
  // An equality row's multiplier has either sign: -c may pass its normal both ways, so that the
  // cone is bounded by the normal and its opposite.
  bool both_ways = false;
  // The slope of its line (dx2/dx1) and how the picture writes it: "−1/2", "вертикаль".
  std::optional<mpq_class> slope;
  std::string slope_text;
  std::string name;  // "прямая 1", "ось x2"
};

struct TCostCone {
  TConeSide sides[2];
  // "конус −c: наклоны −1/2 (прямая 1) и −3 (прямая 2)", for the picture's caption.
  std::string caption;
  // The same in a sentence, for a screen reader.
  std::string sentence;
};

// Row `row`'s line moved to each end of its b range, and the optimum there.
struct TRowShift {
  TRhsRange range;  // b as typed
  // The ends as the picture's line holds b (the row as stored), where finite.
  mpq_class low_b, high_b;
  TPlanePoint low_vertex, high_vertex;
  // The way the optimum moves per unit of b as typed (0; 0 where the row is not tight).
  TPlanePoint slide;
  // "b1 от 3 до 18: оптимум от (3; 0) до (0; 9)".
  std::string text;
};

struct TGraphRanges {
  TCostCone cone;
  std::vector<TRowShift> shifts;  // by row, from row 1
};

// The ranges of the model's optimum; nothing for any other outcome, or when its basis has no
// optimal tableau.
std::optional<TGraphRanges> graph_ranges(const TGraphModel& model);
