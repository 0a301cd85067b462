/*
 * Turns the exact model into doubles and strings, fits a plane-to-pixel view around them, and
 * paints the result in layers. graph_picture runs first and does the rounding; fitted_view then
 * chooses centre and scales from the picture's content and the room its caption takes. paint_graph
 * and row_near have to be given the same picture and view for a pointed-at line to be the one
 * drawn there. The picture's shifted_row links the steps: it selects the row whose b range is both
 * fitted into the view and painted. Points that are not finite are left out along the way.
 */
#include "picture/graph_picture.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "engine/exact_results.h"
#include "picture/graph_sensitivity.h"
#include "toolkit/forms.h"

namespace {

QString text_of(const std::string& text) { return QString::fromStdString(text); }

QPointF plane_point(const TPlanePoint& p) { return {nearest_double(p.x1), nearest_double(p.x2)}; }

// The direction with length 1.
QPointF unit(QPointF d) {
  const double length = std::hypot(d.x(), d.y());
  // A zero or infinite length gives the zero vector instead of a division that would spread NaN.
  // Callers can still multiply it by a distance, and paint_shift recognises it with isNull as no
  // slide at all.
  return length > 0 && std::isfinite(length) ? d / length : QPointF();
}

bool finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// Needs a row with at least one coefficient other than 0, since the larger one becomes the
// divisor. 300·x1 + 400·x2 ≤ 1200 becomes 0.75, 1 and 3; the divisor is positive, so the allowed
// side stays where it was.
TPictureLine picture_line(const TGraphRow& row) {
  TPictureLine line{row.row,
                    nearest_double(row.a1),
                    nearest_double(row.a2),
                    nearest_double(row.b),
                    row.equality,
                    row.what_if};
  // Scaled to coefficients near 1, so that no product below overflows.
  const double size = std::max(std::fabs(line.a1), std::fabs(line.a2));
  line.a1 /= size;
  line.a2 /= size;
  line.b /= size;
  return line;
}

QString b_label(int row, const mpq_class& typed) {
  return text_of("b" + std::to_string(row) + " = " + fraction_text(typed));
}

// Only b changes, so both shifted lines are parallel to the row's own. The low and high flags
// guard the line, vertex and label of their end: when a flag is false those keep their defaults
// and are not to be drawn.
TPictureShift picture_shift(const TGraphModel& model, const TRowShift& shift) {
  TPictureShift picture;
  const TRhsRange& range = shift.range;
  picture.row = range.row;
  // A copy, so that changing b leaves the model alone. Rows count from 1, so row 4 is at index 3.
  TGraphRow row = model.rows[range.row - 1];
  picture.low = range.low.finite;
  picture.high = range.high.finite;
  if (picture.low) {
    row.b = shift.low_b;
    picture.low_line = picture_line(row);
    picture.low_vertex = plane_point(shift.low_vertex);
    picture.low_label = b_label(range.row, range.low.value);
  }
  if (picture.high) {
    row.b = shift.high_b;
    picture.high_line = picture_line(row);
    picture.high_vertex = plane_point(shift.high_vertex);
    picture.high_label = b_label(range.row, range.high.value);
  }
  picture.slide = unit(plane_point(shift.slide));
  picture.text = text_of(shift.text);
  return picture;
}

// The cone and the shifts of an optimum.
void add_ranges(const TGraphModel& model, TGraphPicture& picture) {
  const std::optional<TGraphRanges> ranges = graph_ranges(model);
  // Without ranges has_cone stays as it was and no shift is added, so paint_cone and paint_shift
  // find nothing to draw.
  if (!ranges) return;
  picture.has_cone = true;
  for (int k = 0; k < 2; ++k) {
    const TConeSide& side = ranges->cone.sides[k];
    picture.cone_normals[k] = unit(plane_point(side.normal));
    picture.cone_both_ways[k] = side.both_ways;
    picture.cone_labels[k] = text_of("наклон " + side.slope_text);
  }
  picture.cone_caption = text_of(ranges->cone.caption);
  picture.cone_sentence = text_of(ranges->cone.sentence);
  for (const TRowShift& shift : ranges->shifts) {
    // A zero row has no line to move, and picture_line would divide by its zero coefficients.
    if (!is_zero_row(model.rows[shift.range.row - 1])) {
      picture.shifts.push_back(picture_shift(model, shift));
    }
  }
}

}  // namespace

TGraphPicture graph_picture(const TGraphModel& model) {
  TGraphPicture picture;
  picture.outcome = model.outcome;
  for (const TGraphRow& row : model.rows) {
    // Zero rows go to the legend, so an index into lines need not match a row number. That is why
    // each picture line carries its own row.
    if (is_zero_row(row)) {
      picture.legend << text_of(zero_row_text(row));
    } else {
      picture.lines.push_back(picture_line(row));
    }
  }
  const TFeasibleRegion& region = model.region;
  picture.region_empty = region.empty;
  picture.region_bounded = region.bounded;
  picture.region_has_area = region_has_area(region);
  for (const TPlanePoint& corner : region.corners) picture.corners.push_back(plane_point(corner));
  // Rays arrive with a length that means nothing; at length 1 a multiple of them is a distance.
  // (3; 4) becomes (0.6, 0.8).
  picture.incoming_ray = unit(plane_point(region.incoming_ray));
  picture.outgoing_ray = unit(plane_point(region.outgoing_ray));
  for (const TWalkPoint& w : model.walk) {
    picture.walk.push_back({w.step, plane_point(w.point), w.feasible});
  }
  picture.c1 = nearest_double(model.c1);
  picture.c2 = nearest_double(model.c2);
  picture.point = plane_point(model.point);
  picture.ray = unit(plane_point(model.ray));
  if (model.outcome == TOutcome::optimum) picture.point_label = text_of(point_text(model.point));
  picture.caption = text_of(graph_caption(model));
  if (model.outcome == TOutcome::optimum) add_ranges(model, picture);
  return picture;
}

// --- the view ----------------------------------------------------------------------------------

QPointF TGraphView::to_pixel(double x1, double x2) const {
  // Pixel y runs downward, hence the minus. With size 400 by 300, centre (5, 4) and both scales
  // 20, the point (8, 6) lands at (200 + 60, 150 - 40) = (260, 110).
  return {size.width() / 2 + (x1 - center_x1) * scale_x1,
          size.height() / 2 - (x2 - center_x2) * scale_x2};
}

// The inverse of to_pixel; both scales must be other than 0.
QPointF TGraphView::to_plane(QPointF pixel) const {
  return {center_x1 + (pixel.x() - size.width() / 2) / scale_x1,
          center_x2 - (pixel.y() - size.height() / 2) / scale_x2};
}

// The plane point under `about` is read before the scales change, and the centre is then moved
// until it lies there again. With centre 0, scale 10 and width 200, pixel 150 shows 5; factor 2
// would make it show 2.5, so the centre goes to 2.5 and the pixel shows 5 once more.
void TGraphView::zoom(double factor, QPointF about) {
  const QPointF fixed = to_plane(about);
  scale_x1 *= factor;
  scale_x2 *= factor;
  const QPointF moved = to_plane(about);
  center_x1 += fixed.x() - moved.x();
  center_x2 += fixed.y() - moved.y();
}

// The content follows the movement: 30 pixels to the right at scale 10 lower the centre's x1 by 3.
// The x2 sign is the opposite one because pixel y runs downward.
void TGraphView::pan(QPointF pixels) {
  center_x1 -= pixels.x() / scale_x1;
  center_x2 += pixels.y() / scale_x2;
}

namespace {

// Room at the edges for the axes' numbers and the labels, and for each line of the caption.
constexpr double kPadding = 28.0;
constexpr double kCaptionLine = 16.0;

// Prepending the cone's caption first and the main one second puts the main one on top, then the
// cone's, then the zero rows. fitted_view counts these same lines to reserve the room that
// paint_caption fills.
QStringList caption_lines(const TGraphPicture& picture) {
  QStringList lines = picture.legend;
  if (!picture.cone_caption.isEmpty()) lines.prepend(picture.cone_caption);
  if (!picture.caption.isEmpty()) lines.prepend(picture.caption);
  return lines;
}
constexpr double kMargin = 0.1;       // of the content's extent, on every side
constexpr double kAspectLimit = 4.0;  // beyond this ratio of the two scales each axis has its own

// Points of the lines on the axes at x >= 0: what an infeasible problem's view shows.
void add_axis_crossings(const TGraphPicture& picture, std::vector<QPointF>& points) {
  for (const TPictureLine& line : picture.lines) {
    // A crossing is b divided by the coefficient: x1 + 2·x2 = 8 gives (8, 0) and (0, 4). A zero
    // coefficient means the line is parallel to that axis and has no such crossing.
    if (line.a1 != 0 && line.b / line.a1 >= 0) points.push_back({line.b / line.a1, 0});
    if (line.a2 != 0 && line.b / line.a2 >= 0) points.push_back({0, line.b / line.a2});
  }
}

// The origin is put in every time and is finite, so the list is never empty after the filter and
// fitted_view can start from points[0].
std::vector<QPointF> content_points(const TGraphPicture& picture) {
  std::vector<QPointF> points = picture.corners;
  points.push_back({0, 0});
  for (const TPictureStep& step : picture.walk) points.push_back(step.point);
  if (picture.outcome == TOutcome::optimum || picture.outcome == TOutcome::unbounded) {
    points.push_back(picture.point);
  }
  if (picture.region_empty) add_axis_crossings(picture, points);
  // A row shown shifted: the optimum at both ends of its range.
  for (const TPictureShift& shift : picture.shifts) {
    // Only the chosen row counts, so shifted_row has to be set before the view is fitted if the
    // ends of the range are to be in sight.
    if (shift.row != picture.shifted_row) continue;
    if (shift.low) points.push_back(shift.low_vertex);
    if (shift.high) points.push_back(shift.high_vertex);
  }
  std::erase_if(points, [](QPointF p) { return !finite(p); });
  // Past this return the corners must not be empty, since the first and the last are read below.
  if (picture.region_bounded) return points;
  // A stretch of each ray, as long as what is already there.
  double extent = 1;
  // Taken before the stretches are added, so that one does not lengthen the next. With corners (0,
  // 0) and (6, 2) the extent is 6, and a ray (0.6, 0.8) from (6, 2) adds (9.6, 6.8). The floor of
  // 1 gives a region whose only corner is the origin a visible stretch as well.
  for (QPointF p : points) extent = std::max({extent, std::fabs(p.x()), std::fabs(p.y())});
  auto stretch = [&](QPointF from, QPointF direction) {
    if (finite(from)) points.push_back(from + direction * extent);
  };
  stretch(picture.corners.front(), picture.incoming_ray);
  stretch(picture.corners.back(), picture.outgoing_ray);
  if (picture.outcome == TOutcome::unbounded) stretch(picture.point, picture.ray);
  return points;
}

}  // namespace

TGraphView fitted_view(const TGraphPicture& picture, QSizeF size) {
  const std::vector<QPointF> points = content_points(picture);
  double low_x = points[0].x(), high_x = low_x, low_y = points[0].y(), high_y = low_y;
  for (QPointF p : points) {
    low_x = std::min(low_x, p.x());
    high_x = std::max(high_x, p.x());
    low_y = std::min(low_y, p.y());
    high_y = std::max(high_y, p.y());
  }
  double span_x = high_x - low_x, span_y = high_y - low_y;
  // A flat content takes the other axis's span; a single point a span of 1.
  if (span_x <= 0 && span_y <= 0) span_x = span_y = 1;
  if (span_x <= 0) span_x = span_y;
  if (span_y <= 0) span_y = span_x;
  TGraphView view;
  view.size = size;
  const double caption = kCaptionLine * static_cast<double>(caption_lines(picture).size());
  // The floor of 1 pixel keeps the scales positive in a window smaller than its padding and
  // caption; to_plane and tick_step divide by them.
  const double width = std::max(size.width() - 2 * kPadding, 1.0);
  const double height = std::max(size.height() - 2 * kPadding - caption, 1.0);
  // The margin counts on both sides: a width of 744 for a span of 6 gives 744 / 7.2, about 103
  // pixels to the unit.
  view.scale_x1 = width / (span_x * (1 + 2 * kMargin));
  view.scale_x2 = height / (span_y * (1 + 2 * kMargin));
  const double ratio = view.scale_x1 / view.scale_x2;
  // Scales 100 and 40 have the ratio 2.5, so both become 40 and angles look true; the smaller one
  // is taken because the larger would push content out. Scales 100 and 10 stay apart, as a common
  // one would squeeze the content into a thin strip.
  if (ratio <= kAspectLimit && ratio >= 1 / kAspectLimit) {
    view.scale_x1 = view.scale_x2 = std::min(view.scale_x1, view.scale_x2);
  }
  // The content's middle at the middle of the room below the caption.
  view.center_x1 = (low_x + high_x) / 2;
  // Raising the centre lowers the content on the screen: a caption of 32 pixels at scale 40 adds
  // 0.4 units, which is 16 pixels. This has to follow the choice of a common scale, since it
  // divides by the final one.
  view.center_x2 = (low_y + high_y) / 2 + caption / 2 / view.scale_x2;
  return view;
}

namespace {

// --- drawing helpers -----------------------------------------------------------------------

QRectF picture_rect(const TGraphView& view) { return {QPointF(0, 0), view.size}; }

// A direction of the plane as the picture shows it.
QPointF pixel_direction(const TGraphView& view, QPointF d) {
  // Scaled before it is normalised, so with unequal scales the angle changes as the drawn plane
  // does: (1, 1) at scales 100 and 25 becomes about (0.97, -0.24). The result is 1 pixel long, so
  // callers multiply it by pixels.
  return unit({d.x() * view.scale_x1, -d.y() * view.scale_x2});
}

// The part of the line through `at` along `direction` inside `rect` (Liang-Barsky).
std::optional<QLineF> clip_line(QPointF at, QPointF direction, const QRectF& rect) {
  // low and high bound the parameter t of at + direction·t, and each axis narrows them. From (50,
  // 50) along (1, 0) in a rectangle 100 by 80, x gives t from -50 to 50 and y sets no bound, so
  // the segment runs from (0, 50) to (100, 50).
  double low = -1e300, high = 1e300;
  const double starts[2] = {at.x(), at.y()};
  const double steps[2] = {direction.x(), direction.y()};
  const double lows[2] = {rect.left(), rect.top()};
  const double highs[2] = {rect.right(), rect.bottom()};
  for (int k = 0; k < 2; ++k) {
    if (steps[k] == 0) {
      // Parallel to these two sides, the line either stays between them for every t or never gets
      // there; dividing by the zero step is avoided both ways.
      if (starts[k] < lows[k] || starts[k] > highs[k]) return std::nullopt;
      continue;
    }
    double t1 = (lows[k] - starts[k]) / steps[k], t2 = (highs[k] - starts[k]) / steps[k];
    // A negative step meets the far side first, so the two are put in order: t1 enters and t2
    // leaves.
    if (t1 > t2) std::swap(t1, t2);
    low = std::max(low, t1);
    high = std::min(high, t2);
  }
  // The line misses the rectangle or only touches a corner.
  if (!(low < high)) return std::nullopt;
  return QLineF(at + direction * low, at + direction * high);
}

// Sutherland-Hodgman against the rectangle, so that the painter never meets coordinates far
// beyond the picture.
QPolygonF clip_polygon(QPolygonF polygon, const QRectF& rect) {
  // Cuts the polygon at one side and writes the result back, so the four calls below work on each
  // other's output. An empty polygon passes through, as the loop does not run and the modulo is
  // not reached.
  auto clip_side = [&polygon](auto inside, auto cross) {
    QPolygonF kept;
    for (qsizetype k = 0; k < polygon.size(); ++k) {
      // The last point pairs with the first, which treats the points as a closed ring. A crossing
      // is added just where one end is inside and the other is not, so the divisor in at_x and
      // at_y cannot be 0.
      const QPointF p = polygon[k], q = polygon[(k + 1) % polygon.size()];
      if (inside(p)) kept << p;
      if (inside(p) != inside(q)) kept << cross(p, q);
    }
    polygon = kept;
  };
  auto at_x = [](double x) {
    // From x = -10 to x = 30 the side x = 0 is met at 10 / 40, a quarter of the way.
    return [x](QPointF p, QPointF q) { return p + (q - p) * ((x - p.x()) / (q.x() - p.x())); };
  };
  auto at_y = [](double y) {
    return [y](QPointF p, QPointF q) { return p + (q - p) * ((y - p.y()) / (q.y() - p.y())); };
  };
  clip_side([&](QPointF p) { return p.x() >= rect.left(); }, at_x(rect.left()));
  clip_side([&](QPointF p) { return p.x() <= rect.right(); }, at_x(rect.right()));
  clip_side([&](QPointF p) { return p.y() >= rect.top(); }, at_y(rect.top()));
  clip_side([&](QPointF p) { return p.y() <= rect.bottom(); }, at_y(rect.bottom()));
  return polygon;
}

void draw_arrow(QPainter& painter, QPointF from, QPointF to, const QColor& colour, double width) {
  painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(from, to);
  // The head's tip sits exactly on `to`, 9 pixels long and about 8 wide at its base. The function
  // leaves no pen and a filled brush behind, so whoever draws next sets its own.
  const QPointF back = unit(from - to) * 9.0;
  const QPointF side(-back.y() * 0.45, back.x() * 0.45);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPolygon(QPolygonF{to, to + back + side, to + back - side});
}

// Text centred at `centre` on a pale box, so that it stays readable over the lines.
void draw_label(QPainter& painter, QPointF centre, const QString& text, const QColor& colour) {
  const QFontMetricsF metrics(painter.font());
  QRectF box = metrics.boundingRect(text).adjusted(-2, 0, 2, 0);
  box.moveCenter(centre);
  painter.setPen(Qt::NoPen);
  // Alpha 200 of 255 lets what lies beneath show through faintly.
  painter.setBrush(QColor(255, 255, 255, 200));
  painter.drawRect(box);
  painter.setPen(colour);
  painter.drawText(box, Qt::AlignCenter, text);
}

void draw_dot(QPainter& painter, QPointF at, double radius, const QColor& fill,
              const QColor& ring = Qt::transparent, double ring_width = 0) {
  // Width 0 needs its own case: Qt draws a pen of width 0 as a hairline, not as nothing.
  painter.setPen(ring_width > 0 ? QPen(ring, ring_width) : QPen(Qt::NoPen));
  painter.setBrush(fill);
  painter.drawEllipse(at, radius, radius);
}

// --- the parts of the picture, in the order they are painted ---------------------------------

void paint_quadrant(QPainter& painter, const TGraphView& view) {
  // Each pixel filled once: the quadrant, then the strips left of and below it.
  const QRectF whole = picture_rect(view);
  const QPointF origin = view.to_pixel(0, 0);
  // Clamping handles an origin out of sight: when it lies left of the picture, left is 0 and the
  // left strip has no width. With a picture of 400 by 300 and the origin at (40, 260), the
  // quadrant is 360 by 260, the left strip 40 wide and the lower strip 40 high.
  const double left = std::clamp(origin.x(), whole.left(), whole.right());
  const double bottom = std::clamp(origin.y(), whole.top(), whole.bottom());
  painter.fillRect(QRectF(QPointF(left, whole.top()), QPointF(whole.right(), bottom)),
                   graph_colour::quadrant);
  painter.fillRect(QRectF(whole.topLeft(), QPointF(left, whole.bottom())),
                   graph_colour::outside_quadrant);
  painter.fillRect(QRectF(QPointF(left, bottom), whole.bottomRight()),
                   graph_colour::outside_quadrant);
}

QPolygonF region_polygon(const TGraphPicture& picture, const TGraphView& view) {
  QPolygonF polygon;
  for (QPointF corner : picture.corners) polygon << view.to_pixel(corner);
  if (!picture.region_bounded) {
    // Out to well beyond the picture along both rays: the region is open there.
    const double far = 4 * (view.size.width() + view.size.height());
    // The corners are taken in order, so the incoming ray belongs before the first and the
    // outgoing one after the last. A single corner is still at the back after the prepend, so both
    // rays start from it and the polygon has three points.
    polygon.prepend(polygon.front() + pixel_direction(view, picture.incoming_ray) * far);
    polygon << polygon.back() + pixel_direction(view, picture.outgoing_ray) * far;
  }
  return polygon;
}

void paint_region_fill(QPainter& painter, const TGraphPicture& picture, const TGraphView& view) {
  if (!picture.region_has_area) return;
  const QPolygonF polygon = region_polygon(picture, view);
  // One corner that is not finite drops the whole fill, since leaving out just that corner would
  // show a wrong shape.
  if (!std::all_of(polygon.begin(), polygon.end(), finite)) return;
  painter.setPen(Qt::NoPen);
  painter.setBrush(graph_colour::region_fill);
  // Every edge of the region lies under an antialiased line or axis, which smooths it; the fill
  // itself is blended fastest without.
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The 8 pixels to spare put the edges made by the clipping outside the picture.
  painter.drawPolygon(clip_polygon(polygon, picture_rect(view).adjusted(-8, -8, 8, 8)));
  // Back on for the lines and marks painted after the fill.
  painter.setRenderHint(QPainter::Antialiasing, true);
}

// A segment, a half-line or a single point: drawn as a thick stroke over the lines.
void paint_flat_region(QPainter& painter, const TGraphPicture& picture, const TGraphView& view) {
  if (picture.region_empty || picture.region_has_area) return;
  const QPolygonF polygon = region_polygon(picture, view);
  if (!std::all_of(polygon.begin(), polygon.end(), finite)) return;
  const QPolygonF inside = clip_polygon(polygon, picture_rect(view).adjusted(-8, -8, 8, 8));
  // The unclipped polygon is asked, so the test does not depend on whether the point is in view.
  if (polygon.size() == 1) {
    draw_dot(painter, polygon.front(), 8, graph_colour::region_edge);  // around the optimum's mark
    return;
  }
  painter.setPen(QPen(graph_colour::region_edge, 7, Qt::SolidLine, Qt::RoundCap));
  // Clipping treats a segment as a ring of two points and may return a cut end twice; joining
  // neighbours then only draws over the same stroke. Fewer than two points draw nothing.
  for (qsizetype k = 0; k + 1 < inside.size(); ++k) painter.drawLine(inside[k], inside[k + 1]);
}

// The part of the row's line inside the picture.
std::optional<QLineF> line_in_view(const TPictureLine& line, const TGraphView& view) {
  // The foot is the line's point nearest the origin, a·b / |a|². Its divisor is not 0 for vertical
  // and horizontal lines either. For 0.5·x1 + x2 = 4 the norm is 1.25 and the foot (1.6, 3.2); the
  // line runs along (-1, 0.5), at a right angle to its coefficients.
  const double norm = line.a1 * line.a1 + line.a2 * line.a2;
  const QPointF foot(line.a1 * line.b / norm, line.a2 * line.b / norm);
  const QPointF at = view.to_pixel(foot);
  const QPointF along = pixel_direction(view, {-line.a2, line.a1});
  if (!finite(at)) return std::nullopt;
  return clip_line(at, along, picture_rect(view));
}

// Where a label of the line goes: `inside` pixels into the picture from its left end (its
// lower one if upright), `aside` pixels off the line.
QPointF label_place(const QLineF& segment, QPointF aside, double inside = 14) {
  QPointF end = segment.p1(), other = segment.p2();
  // The larger pixel y is the lower end. Half a pixel of tolerance lets a nearly upright segment
  // count as upright, so a tiny lean does not send the label to the other end.
  if (other.x() < end.x() - 0.5 || (std::fabs(other.x() - end.x()) <= 0.5 && other.y() > end.y())) {
    std::swap(end, other);
  }
  return end + unit(other - end) * inside + aside;
}

void paint_row_line(QPainter& painter, const TPictureLine& line, const TGraphView& view) {
  const std::optional<QLineF> segment = line_in_view(line, view);
  if (!segment) return;
  const QColor colour = line.what_if ? graph_colour::what_if_line : graph_colour::row_line;
  painter.setPen(QPen(colour, line.equality ? 3.5 : 2.0));
  painter.drawLine(*segment);
  // The allowed side: short hatching toward a1·x1 + a2·x2 < b.
  const QPointF allowed = pixel_direction(view, {-line.a1, -line.a2});
  // An equality allows neither side, so it gets a thicker line and no hatching. Rows are stored as
  // "≤" with ">=" negated, so one direction, against the coefficients, serves both kinds.
  if (!line.equality) {
    painter.setPen(QPen(colour, 1.0));
    const QPointF step = unit(segment->p2() - segment->p1());
    QVarLengthArray<QLineF, 256> ticks;
    // Ticks start 6 pixels in and come every 12: a segment of 100 pixels gets 8, the last at 90.
    // They are collected and drawn in one call.
    for (double d = 6; d < segment->length(); d += 12) {
      const QPointF on = segment->p1() + step * d;
      ticks.append(QLineF(on, on + allowed * 6));
    }
    painter.drawLines(ticks.data(), static_cast<int>(ticks.size()));
  }
  // The row's number where the line enters the picture.
  draw_label(painter, label_place(*segment, -allowed * 10), QString::number(line.row), colour);
}

double tick_step(double scale) {
  // Scale 40 gives raw 1.6 and power 1, so the step is 2 and numbers stand 80 pixels apart. Scale
  // 0.5 gives raw 128 and power 100, so the step is 200 and the distance 100 pixels. The scale
  // must be positive for the logarithm.
  const double raw = 64 / scale;  // at least this many units between two numbers
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double nice : {1.0, 2.0, 5.0, 10.0}) {
    if (nice * power >= raw) return nice * power;
  }
  return 10 * power;
}

// The multiples of `step` from `low` to `high`; a few dozen at most, as the step keeps them
// 64 pixels apart.
std::vector<double> tick_values(double low, double high, double step) {
  std::vector<double> values;
  // The first multiple not below `low`: for -3.1 and step 2 that is -1, so the values are -2, 0, 2
  // and so on. Each value is multiplied out rather than summed up, so zero comes out exactly and
  // paint_axes can test for it.
  const double first = std::ceil(low / step);
  for (int k = 0; k < 64; ++k) {
    const double value = (first + k) * step;
    if (value > high) break;
    values.push_back(value);
  }
  return values;
}

// Ten significant digits hide the tail of binary rounding, so 0.1 times 3 reads "0,3"; the decimal
// point becomes a comma.
QString tick_text(double value) { return QString::number(value, 'g', 10).replace(u'.', u','); }

void paint_axes(QPainter& painter, const TGraphView& view) {
  const QRectF whole = picture_rect(view);
  const QPointF origin = view.to_pixel(0, 0);
  // An axis out of sight leaves its numbers at the picture's edge.
  const double axis_y = std::clamp(origin.y(), 0.0, whole.bottom() - 16);
  const double axis_x = std::clamp(origin.x(), 30.0, whole.right());
  painter.setPen(QPen(graph_colour::axis, 1.2));
  if (origin.y() >= 0 && origin.y() <= whole.bottom()) {
    draw_arrow(painter, {0, origin.y()}, {whole.right() - 2, origin.y()}, graph_colour::axis, 1.2);
    draw_label(painter, {whole.right() - 12, origin.y() - 12}, QStringLiteral("x1"),
               graph_colour::axis);
  }
  if (origin.x() >= 0 && origin.x() <= whole.right()) {
    draw_arrow(painter, {origin.x(), whole.bottom()}, {origin.x(), 2}, graph_colour::axis, 1.2);
    draw_label(painter, {origin.x() + 14, 12}, QStringLiteral("x2"), graph_colour::axis);
  }
  // The bottom left pixel has the least of both coordinates and the top right one the greatest.
  const QPointF low = view.to_plane({0, whole.bottom()}), high = view.to_plane({whole.right(), 0});
  const double step_x = tick_step(view.scale_x1), step_y = tick_step(view.scale_x2);
  // Set anew because the arrows and labels above change the pen. Inside the loops draw_label
  // leaves a pen of the same colour and width, so the ticks do not change.
  painter.setPen(QPen(graph_colour::axis, 1.0));
  for (const double value : tick_values(low.x(), high.x(), step_x)) {
    const double x = view.to_pixel(value, 0).x();
    // Leaves the end of the axis to its arrowhead and name; the x2 loop stops short of the top in
    // the same way.
    if (x > whole.right() - 24) break;
    painter.drawLine(QPointF(x, axis_y - 3), QPointF(x, axis_y + 3));
    // Zero is skipped in both loops and written once at the end, below and left of the place where
    // the axes meet.
    if (value != 0) draw_label(painter, {x, axis_y + 10}, tick_text(value), graph_colour::axis);
  }
  for (const double value : tick_values(low.y(), high.y(), step_y)) {
    const double y = view.to_pixel(0, value).y();
    if (y < 24) break;
    painter.drawLine(QPointF(axis_x - 3, y), QPointF(axis_x + 3, y));
    if (value != 0) {
      const QString text = tick_text(value);
      const double half = QFontMetricsF(painter.font()).horizontalAdvance(text) / 2;
      // draw_label centres its text, so half its width is taken off to end it 6 pixels left of the
      // axis: for a text 30 wide and an axis at 100 the centre is 79. The other bound keeps a long
      // number from running off the left edge.
      draw_label(painter, {std::max(axis_x - 6 - half, half + 1), y}, text, graph_colour::axis);
    }
  }
  draw_label(painter, {axis_x - 8, axis_y + 10}, QStringLiteral("0"), graph_colour::axis);
}

void paint_objective(QPainter& painter, const TGraphPicture& picture, const TGraphView& view) {
  // With both objective coefficients 0 every feasible point is optimal, and there is neither a
  // level line nor a direction to show.
  if (picture.outcome != TOutcome::optimum || (picture.c1 == 0 && picture.c2 == 0)) return;
  const QPointF at = view.to_pixel(picture.point);
  if (!finite(at)) return;
  // The level line c·x = z through the optimum, and the way z falls: -c.
  if (const auto level =
          clip_line(at, pixel_direction(view, {-picture.c2, picture.c1}), picture_rect(view))) {
    painter.setPen(QPen(graph_colour::optimum, 1.5, Qt::DashLine));
    painter.drawLine(*level);
  }
  const QPointF falls = pixel_direction(view, {-picture.c1, -picture.c2});
  // Starts 8 pixels out to stay clear of the optimum's dot. With unequal scales the arrow need not
  // look perpendicular to the level line, as both directions are stretched with the plane.
  draw_arrow(painter, at + falls * 8, at + falls * 46, graph_colour::optimum, 2.0);
  draw_label(painter, at + falls * 58, QStringLiteral("−c"), graph_colour::optimum);
}

// The cone at the optimum between the outward normals of the two constraints that meet there:
// -c may turn inside it and the optimum stays. A side that -c may pass both ways (an equality)
// bounds it by its normal and the opposite one.
void paint_cone(QPainter& painter, const TGraphPicture& picture, const TGraphView& view) {
  if (!picture.has_cone) return;
  const QPointF at = view.to_pixel(picture.point);
  if (!finite(at)) return;
  constexpr double kRadius = 64;
  const QPointF normals[2] = {pixel_direction(view, picture.cone_normals[0]),
                              pixel_direction(view, picture.cone_normals[1])};
  // Angles as QPainterPath takes them: degrees counter-clockwise, the pixels' y running down.
  const auto angle = [](QPointF d) { return std::atan2(-d.y(), d.x()) * 180 / std::numbers::pi; };
  // Starts from the side that may be passed both ways if there is just one, so that the half turn
  // below is measured from its normal. Otherwise side 0 will do.
  int first = picture.cone_both_ways[0] || !picture.cone_both_ways[1] ? 0 : 1;
  const double start = angle(normals[first]);
  // Wraps the difference to between -180 and 180, the short way round: from 170 to -170 the plain
  // difference is -340 and the sweep 20.
  const double between = std::remainder(angle(normals[1 - first]) - start, 360.0);
  double sweep = between;
  // Two such sides leave -c free to turn all the way round. With one, the cone is the half plane
  // on which the other normal lies: other normals at 60 and -60 degrees from the start give sweeps
  // of 180 and -180.
  if (picture.cone_both_ways[0] && picture.cone_both_ways[1]) {
    sweep = 360;
  } else if (picture.cone_both_ways[first]) {
    sweep = between >= 0 ? 180 : -180;
  }
  QPainterPath sector(at);
  // The path starts at the optimum, so the arc is joined to it by one radius and closed by the
  // other, which makes a sector.
  sector.arcTo(QRectF(at - QPointF(kRadius, kRadius), QSizeF(2 * kRadius, 2 * kRadius)), start,
               sweep);
  sector.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(graph_colour::cone);
  painter.drawPath(sector);
  painter.setPen(QPen(graph_colour::cone_edge, 1.2));
  for (int k = 0; k < 2; ++k) {
    painter.drawLine(at, at + normals[k] * kRadius);
    if (picture.cone_both_ways[k]) painter.drawLine(at, at - normals[k] * kRadius);
  }
  const QFontMetricsF metrics(painter.font());
  for (int k = 0; k < 2; ++k) {
    const double half = metrics.horizontalAdvance(picture.cone_labels[k]) / 2;
    // The push sideways grows with how level the normal is: beside the cone the text clears the
    // arc by its half width, and straight above or below it stays centred.
    const QPointF beyond = normals[k] * (kRadius + 10) + QPointF(normals[k].x() * half, 0);
    draw_label(painter, at + beyond, picture.cone_labels[k], graph_colour::cone_edge);
  }
}

// The chosen row at both ends of its b range, dashed, and the way the optimum slides between.
void paint_shift(QPainter& painter, const TGraphPicture& picture, const TGraphView& view) {
  const auto shift =
      std::find_if(picture.shifts.begin(), picture.shifts.end(),
                   [&](const TPictureShift& s) { return s.row == picture.shifted_row; });
  // No shift matches when no row is chosen, when ranges are missing, or when the chosen row is a
  // zero row, for which none is kept.
  if (shift == picture.shifts.end()) return;
  const auto dashed = [&](const TPictureLine& line, const QString& label) {
    const std::optional<QLineF> segment = line_in_view(line, view);
    if (!segment) return;
    painter.setPen(QPen(graph_colour::shift, 2.0, Qt::DashLine));
    painter.drawLine(*segment);
    // Set 48 pixels in from the segment's end, where the row's number takes 14, so the two labels
    // do not land on each other when the lines lie close.
    const QPointF aside = pixel_direction(view, {line.a1, line.a2}) * 12;
    draw_label(painter, label_place(*segment, aside, 48), label, graph_colour::shift);
  };
  if (shift->low) dashed(shift->low_line, shift->low_label);
  if (shift->high) dashed(shift->high_line, shift->high_label);
  // A zero slide means there is no direction to draw, so the dashed lines stand alone.
  if (shift->slide.isNull()) return;
  // An end that is not finite: the optimum slides on out of the picture.
  const double far = 4 * (view.size.width() + view.size.height());
  const QPointF at = view.to_pixel(picture.point);
  const QPointF along = pixel_direction(view, shift->slide);
  // The slide points from the low end to the high one, so an open low end is placed backward from
  // the optimum and an open high end forward.
  const QPointF from = shift->low ? view.to_pixel(shift->low_vertex) : at - along * far;
  const QPointF to = shift->high ? view.to_pixel(shift->high_vertex) : at + along * far;
  if (!finite(from) || !finite(to)) return;
  if (const auto path = clip_line(from, to - from, picture_rect(view))) {
    painter.setPen(QPen(graph_colour::shift, 3.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QLineF(path->pointAt(0), path->pointAt(1)));
  }
  // An open end has only a default vertex, so the flag decides whether its ring is drawn.
  for (const auto& [finite_end, vertex] :
       {std::pair{shift->low, shift->low_vertex}, std::pair{shift->high, shift->high_vertex}}) {
    if (finite_end)
      draw_dot(painter, view.to_pixel(vertex), 4.5, graph_colour::quadrant, graph_colour::shift,
               2.0);
  }
}

void paint_unbounded_ray(QPainter& painter, const TGraphPicture& picture, const TGraphView& view) {
  if (picture.outcome != TOutcome::unbounded) return;
  const QPointF at = view.to_pixel(picture.point);
  if (!finite(at)) return;
  const QPointF along = pixel_direction(view, picture.ray);
  // The arrow shows a direction, not a distance, so its length follows the window and not the
  // zoom: 210 pixels in a view of 800 by 600.
  const double length = 0.35 * std::min(view.size.width(), view.size.height());
  draw_arrow(painter, at, at + along * length, graph_colour::ray, 2.5);
  draw_label(painter, at + along * (length + 16), QStringLiteral("z → −∞"), graph_colour::ray);
}

void paint_walk(QPainter& painter, const TGraphPicture& picture, const TGraphView& view) {
  const std::vector<TPictureStep>& walk = picture.walk;
  // Steps that stay at their point are numbered beside it.
  std::vector<std::pair<QPointF, QString>> stays;
  // Begins at 1 because an arrow needs the point before it; the start gets only its dot.
  for (size_t k = 1; k < walk.size(); ++k) {
    const QPointF from = view.to_pixel(walk[k - 1].point), to = view.to_pixel(walk[k].point);
    if (!finite(from) || !finite(to)) continue;
    const QString number = QString::number(walk[k].step);
    // Measured in pixels, so apart from a pivot that keeps its point, a move too short to see at
    // this zoom counts as a stay. Steps 2 and 3 resting at one corner are gathered as "2, 3"
    // instead of being written over each other.
    if (QLineF(from, to).length() < 1) {
      if (!stays.empty() && QLineF(stays.back().first, to).length() < 1) {
        stays.back().second += ", " + number;
      } else {
        stays.push_back({to, number});
      }
      continue;
    }
    const QPointF along = unit(to - from);
    // Shortened by 6 pixels at both ends so that the head is not hidden under the dots of radius 5
    // painted later.
    draw_arrow(painter, from + along * 6, to - along * 6, graph_colour::walk, 2.0);
    // The offset turns with the direction, so a move there and one back along the same edge have
    // their numbers on opposite sides.
    const QPointF middle = (from + to) / 2 + QPointF(-along.y(), along.x()) * 11;
    draw_label(painter, middle, number, graph_colour::walk);
  }
  for (const auto& [at, numbers] : stays) {
    draw_label(painter, at + QPointF(14, 14), numbers, graph_colour::walk);
  }
  // First-phase points outside the region hollow.
  for (const TPictureStep& step : walk) {
    const QPointF at = view.to_pixel(step.point);
    if (!finite(at)) continue;
    if (step.feasible) {
      draw_dot(painter, at, 5, graph_colour::walk);
    } else {
      draw_dot(painter, at, 5, graph_colour::quadrant, graph_colour::walk, 2.0);
    }
  }
}

void paint_corners(QPainter& painter, const TGraphPicture& picture, const TGraphView& view) {
  for (QPointF corner : picture.corners) {
    const QPointF at = view.to_pixel(corner);
    // Smaller than the walk's dots and painted after them, so a visited corner shows both marks.
    if (finite(at)) draw_dot(painter, at, 3, graph_colour::corner);
  }
}

void paint_optimum(QPainter& painter, const TGraphPicture& picture, const TGraphView& view) {
  if (picture.outcome != TOutcome::optimum) return;
  const QPointF at = view.to_pixel(picture.point);
  if (!finite(at)) return;
  draw_dot(painter, at, 5.5, graph_colour::optimum, graph_colour::quadrant, 1.0);
  const double half = QFontMetricsF(painter.font()).horizontalAdvance(picture.point_label) / 2;
  // Half the text's width is added because draw_label centres it; the label then begins 10 pixels
  // to the right of the point and clear of the dot.
  draw_label(painter, at + QPointF(10 + half, -12), picture.point_label, graph_colour::optimum);
}

// The caption and the legend at the top right, where the axes leave most room.
void paint_caption(QPainter& painter, const TGraphPicture& picture, const TGraphView& view) {
  // Measures with the painter's current font, which paint_graph has made bold by now; draw_label
  // uses the same one. Each line is set from its own width, so all of them end 6 pixels from the
  // right edge.
  const QFontMetricsF metrics(painter.font());
  double top = 4;
  for (const QString& line : caption_lines(picture)) {
    const QSizeF size = metrics.size(0, line);
    draw_label(painter, QPointF(view.size.width() - 6 - size.width() / 2, top + size.height() / 2),
               line, line == picture.caption ? graph_colour::caption : graph_colour::axis);
    top += size.height() + 2;
  }
}

}  // namespace

void paint_graph(QPainter& painter, const TGraphPicture& picture, const TGraphView& view) {
  // Paired with restore at the end: the helpers change pen, brush, font and hints freely, and the
  // caller's painter comes back as it was.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setClipRect(picture_rect(view));
  QFont font = tk::ui_font(11);
  painter.setFont(font);
  // From back to front: the quadrant covers the whole picture and must come first, the fills
  // follow, then lines and axes. Dots come after arrows so that they cover the joins, and the
  // optimum's mark goes over the walk and the corners that share its point.
  paint_quadrant(painter, view);
  paint_region_fill(painter, picture, view);
  paint_cone(painter, picture, view);
  for (const TPictureLine& line : picture.lines) paint_row_line(painter, line, view);
  paint_axes(painter, view);
  paint_flat_region(painter, picture, view);
  paint_shift(painter, picture, view);
  paint_objective(painter, picture, view);
  paint_unbounded_ray(painter, picture, view);
  paint_walk(painter, picture, view);
  paint_corners(painter, picture, view);
  paint_optimum(painter, picture, view);
  // Set after the other labels, which are measured and drawn in the plain font.
  font.setBold(true);
  painter.setFont(font);
  paint_caption(painter, picture, view);
  painter.restore();
}

int row_near(const TGraphPicture& picture, const TGraphView& view, QPointF pixel, double within) {
  // Rows count from 1, so 0 says that no line is within reach.
  int nearest = 0;
  double best = within;
  for (const TPictureLine& line : picture.lines) {
    const std::optional<QLineF> segment = line_in_view(line, view);
    // A line out of view cannot be picked, and a segment without length would make the divisor
    // below 0.
    if (!segment || segment->length() <= 0) continue;
    // The distance from the pixel to the line through the segment.
    const QPointF d = segment->p2() - segment->p1();
    const QPointF r = pixel - segment->p1();
    // The cross product over the length: for a segment from (0, 50) to (100, 50) and the pixel
    // (30, 53) it is 300 / 100 = 3 pixels.
    const double distance = std::fabs(d.x() * r.y() - d.y() * r.x()) / segment->length();
    // Equal distances pass too, so a line exactly `within` away still counts, and of two lines
    // equally near the later one wins, which is also the one painted on top.
    if (distance <= best) {
      best = distance;
      nearest = line.row;
    }
  }
  return nearest;
}
