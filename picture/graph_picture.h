// The picture of a solved problem of two variables, painted with QPainter on any device: the
// quadrant x1, x2 >= 0, the rows' lines with the side each allows, the feasible region, the
// basic solutions of the solve joined by numbered arrows, and the optimum or the ray. The exact
// model (graph_model.h) is converted to doubles once per solve, here, only to be drawn.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

#include "engine/problem_state.h"
#include "picture/graph_model.h"

// The colours of the picture, each its own hue so that none is told by shade alone.
namespace graph_colour {
inline const QColor outside_quadrant{232, 232, 232};
inline const QColor quadrant{255, 255, 255};
inline const QColor region_fill{60, 120, 220, 80};  // translucent over the quadrant
inline const QColor region_edge{40, 90, 200};       // a region without an area
inline const QColor row_line{70, 70, 70};
inline const QColor what_if_line{230, 120, 0};
inline const QColor axis{0, 0, 0};
inline const QColor walk{0, 150, 70};
inline const QColor corner{20, 50, 140};
inline const QColor optimum{210, 30, 30};
inline const QColor ray{150, 40, 170};
inline const QColor caption{150, 0, 0};
inline const QColor cone{230, 60, 60, 45};  // translucent, about the optimum
inline const QColor cone_edge{190, 40, 40};
inline const QColor shift{0, 130, 150};
}  // namespace graph_colour

struct TPictureLine {
  int row = 0;
  double a1 = 0, a2 = 0, b = 0;  // a1·x1 + a2·x2 = b, scaled so that max(|a1|, |a2|) = 1
  bool equality = false;
  bool what_if = false;
};

// A row's line moved to the ends of its b range, and the optimum sliding along between them.
struct TPictureShift {
  int row = 0;
  bool low = false, high = false;  // the ends that are finite
  TPictureLine low_line, high_line;
  QPointF low_vertex, high_vertex;
  QPointF slide;  // unit direction of the optimum as b grows; 0 where it does not move
  QString low_label, high_label;  // "b1 = 3"
  QString text;  // "b1 от 3 до 18: оптимум скользит от (3; 0) до (0; 9)"
};

struct TPictureStep {
  int step = 0;
  QPointF point;
  bool feasible = false;
};

// The model in doubles, with its texts.
struct TGraphPicture {
  TOutcome outcome = TOutcome::pending;
  std::vector<TPictureLine> lines;  // rows with a line
  QStringList legend;               // rows without one
  bool region_empty = true;
  bool region_bounded = true;
  bool region_has_area = false;
  std::vector<QPointF> corners;
  QPointF incoming_ray, outgoing_ray;  // unit directions
  std::vector<TPictureStep> walk;
  double c1 = 0, c2 = 0;
  QPointF point;  // the optimum, or where the ray of an unbounded outcome starts
  QPointF ray;    // unit direction
  QString point_label;
  QString caption;
  // An optimum's ranges: the cone in which -c may turn (the outward normals of the two
  // constraints that meet there, unit, and whether -c may pass each both ways), the slope
  // written at each side and in the caption; the rows' shifts, and the row whose shift is
  // drawn (0: none).
  bool has_cone = false;
  QPointF cone_normals[2];
  bool cone_both_ways[2] = {false, false};
  QString cone_labels[2];
  QString cone_caption;
  QString cone_sentence;  // the cone in words, for a screen reader
  std::vector<TPictureShift> shifts;
  int shifted_row = 0;
};

TGraphPicture graph_picture(const TGraphModel& model);

// Where the plane lies in a picture of `size` pixels: the plane's point at the centre and the
// pixels per unit along each axis.
struct TGraphView {
  QSizeF size;
  double center_x1 = 0, center_x2 = 0;
  double scale_x1 = 1, scale_x2 = 1;

  QPointF to_pixel(double x1, double x2) const;
  QPointF to_pixel(QPointF x) const { return to_pixel(x.x(), x.y()); }
  // The plane's point (x1, x2) at a pixel.
  QPointF to_plane(QPointF pixel) const;
  // Scales by `factor` about the pixel `about`, which stays over the same point of the plane.
  void zoom(double factor, QPointF about);
  // Moves the picture by `pixels`.
  void pan(QPointF pixels);
};

// The first view: the corners, the origin and the walk (an infeasible problem's lines where
// they meet the axes instead of corners; an unbounded region's rays for a stretch; the optimum
// at both ends of a shifted row's range), with a margin. Both axes keep one scale unless the
// content is more than four times as wide as high or the other way round.
TGraphView fitted_view(const TGraphPicture& picture, QSizeF size);

// Paints the picture over the whole of view.size, antialiased.
void paint_graph(QPainter& painter, const TGraphPicture& picture, const TGraphView& view);

// The row whose line passes nearest the pixel, within `within` pixels, or 0.
int row_near(const TGraphPicture& picture, const TGraphView& view, QPointF pixel, double within);
