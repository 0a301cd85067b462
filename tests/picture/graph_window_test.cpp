// The picture of a two-variable problem ("График") on the real windows: problems typed and
// solved in the main window, the picture opened from the results' context menu (or as the
// steps window opens it, where the results are hidden), rendered at a fixed size and read back
// pixel by pixel at known points of the plane; at an optimum, the cone of -c and a row shifted
// to the ends of its b range.
#include "picture/graph_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <numbers>
#include <optional>

#include "steps/steps_window.h"
#include "tests/windows/main_window_fixture.h"

namespace {

const QString kMenuItem = "График…";
const QString kOnlyTwoVariables =
    "График строится только для задачи с двумя переменными, после её решения";
const QString kChanged = "задача изменена — нажмите «Решить»";
constexpr QSize kPictureSize(400, 400);

// The translucent fill as it shows over the white quadrant.
QColor over_quadrant(const QColor& translucent) {
  const double a = translucent.alphaF();
  auto mix = [a](int c) { return static_cast<int>(std::lround(a * c + (1 - a) * 255)); };
  return QColor(mix(translucent.red()), mix(translucent.green()), mix(translucent.blue()));
}

int distance(const QColor& a, const QColor& b) {
  return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                   std::abs(a.blue() - b.blue())});
}

struct Point {
  double x1, x2;
};

// An item of a context menu as it was shown.
struct MenuItem {
  QString text;
  bool enabled = false;
  QString tooltip;
  bool operator==(const MenuItem&) const = default;
};

void PrintTo(const MenuItem& item, std::ostream* out) {
  *out << item.text.toStdString() << (item.enabled ? "" : " (disabled: ")
       << (item.enabled ? "" : item.tooltip.toStdString() + ")");
}

class GraphWindowTest : public MainWindowTest {
 protected:
  ~GraphWindowTest() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  // A right click (or the Menu key) on `target`, as the window system sends it: the items of
  // the menu that opens, the one named `choose` chosen, if any; then the menu closes.
  std::vector<MenuItem> use_context_menu(QWidget* target, QContextMenuEvent::Reason reason,
                                         const QString& choose = QString()) {
    std::vector<MenuItem> items;
    // A menu may run its own event loop until it closes: it is read from there.
    QTimer::singleShot(0, [&items, &choose] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      QAction* chosen = nullptr;
      for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        items.push_back({action->text(), action->isEnabled(),
                         action->isEnabled() ? QString() : action->toolTip()});
        if (action->text() == choose && !choose.isEmpty()) chosen = action;
      }
      menu->close();
      if (chosen) chosen->trigger();
    });
    const QPoint at(5, 5);
    QContextMenuEvent event(reason, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    QCoreApplication::processEvents();  // for a menu without a loop of its own
    return items;
  }

  QWidget* results_grid() const { return Form1->StringGrid3->viewport(); }

  // The picture's item among the menu's items, or none.
  static std::optional<MenuItem> graph_item(const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
      if (item.text == kMenuItem) return item;
    }
    return std::nullopt;
  }

  // Opens the picture from the results grid's context menu.
  TGraphWindow* open_from_menu() {
    use_context_menu(results_grid(), QContextMenuEvent::Mouse, kMenuItem);
    return graph_window(Form1);
  }

  struct Rendered {
    QImage image;
    TGraphView view;
    QColor at(Point p) const {
      const QPointF pixel = view.to_pixel(p.x1, p.x2);
      return image.pixelColor(static_cast<int>(pixel.x()), static_cast<int>(pixel.y()));
    }
    // The colour among the 3 by 3 pixels around the point nearest to `colour`.
    int distance_near(Point p, const QColor& colour) const {
      const QPointF pixel = view.to_pixel(p.x1, p.x2);
      int best = 255;
      for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
          const QColor c =
              image.pixelColor(static_cast<int>(pixel.x()) + dx, static_cast<int>(pixel.y()) + dy);
          best = std::min(best, distance(c, colour));
        }
      }
      return best;
    }
  };

  Rendered render(const TGraphWindow& window) {
    return {window.image(kPictureSize), fitted_view(*window.picture(), kPictureSize)};
  }
};

// --- the picture of each kind of problem, one table --------------------------------------------

struct PictureCase {
  const char* name;
  std::vector<QStringList> rows = {};
  QStringList objective = {};
  QStringList what_if = {};  // accepted after the first solve, then solved again; empty for none
  QString caption = {};
  std::vector<QString> described = {};  // parts of the accessible description
  std::vector<Point> inside = {};       // filled with the region's colour
  std::vector<Point> outside = {};      // not
  std::vector<Point> corners = {};      // marked as corners
  std::optional<Point> optimum = {};
  std::vector<Point> walk = {};       // the basic solutions in order (repeats left out)
  std::vector<Point> hollow = {};     // first-phase points outside the region
  std::vector<Point> flat = {};       // on a region without an area (a segment)
  std::vector<Point> flat_ring = {};  // a region that is a single point, around its mark
  std::vector<Point> what_if_line = {};
  std::vector<Point> row_line = {};
  std::optional<Point> ray_from = {};  // unbounded: where the ray of falling z starts
  std::optional<Point> ray_along = {};
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

const QStringList kExampleObjective = {"-2", "-3"};
const std::vector<QStringList> kExampleRows = {{"1", "2", "<=", "8"}, {"3", "1", "<=", "9"}};

std::vector<QStringList> example_with(const QStringList& row) {
  std::vector<QStringList> rows = kExampleRows;
  rows.push_back(row);
  return rows;
}

class Pictures : public GraphWindowTest, public testing::WithParamInterface<PictureCase> {};

TEST_P(Pictures, ShowTheRegionTheLinesTheWalkAndTheOutcome) {
  const PictureCase& c = GetParam();
  enter_and_solve(c.rows, c.objective);
  if (!c.what_if.isEmpty()) {
    accept_what_if(c.what_if);
    Form1->Button1->click();
  }
  // The results are hidden after an outcome without a minimum: the steps window opens it then.
  TGraphWindow* window = nullptr;
  if (Form1->StringGrid3->isHidden()) {
    open_graph_window(Form1);
    window = graph_window(Form1);
  } else {
    window = open_from_menu();
  }
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->picture(), nullptr);
  EXPECT_EQ(window->picture()->caption, c.caption);
  const QString description = window->canvas->accessibleDescription();
  for (const QString& part : c.described)
    EXPECT_TRUE(description.contains(part)) << description.toStdString();

  const Rendered picture = render(*window);
  const QColor fill = over_quadrant(graph_colour::region_fill);
  for (Point p : c.inside) EXPECT_LE(distance(picture.at(p), fill), 8) << p.x1 << "; " << p.x2;
  for (Point p : c.outside) EXPECT_GT(distance(picture.at(p), fill), 8) << p.x1 << "; " << p.x2;
  for (Point p : c.corners) {
    EXPECT_LE(distance(picture.at(p), graph_colour::corner), 20) << p.x1 << "; " << p.x2;
  }
  if (c.optimum) {
    EXPECT_LE(distance(picture.at(*c.optimum), graph_colour::optimum), 20);
  }
  // Each move of the walk is an arrow: its middle is in the walk's colour.
  for (size_t k = 1; k < c.walk.size(); ++k) {
    const Point middle{(c.walk[k - 1].x1 + c.walk[k].x1) / 2,
                       (c.walk[k - 1].x2 + c.walk[k].x2) / 2};
    EXPECT_LE(picture.distance_near(middle, graph_colour::walk), 30) << "move " << k;
  }
  for (Point p : c.hollow) {
    EXPECT_GT(distance(picture.at(p), graph_colour::walk), 60) << "the centre";
    const Point ring{p.x1 + 5 / picture.view.scale_x1, p.x2};
    EXPECT_LE(picture.distance_near(ring, graph_colour::walk), 30) << "the ring";
  }
  for (Point p : c.flat) EXPECT_LE(picture.distance_near(p, graph_colour::region_edge), 20);
  for (Point p : c.flat_ring) {
    const Point ring{p.x1 - 7 / picture.view.scale_x1, p.x2};
    EXPECT_LE(picture.distance_near(ring, graph_colour::region_edge), 20);
  }
  for (Point p : c.what_if_line) {
    EXPECT_LE(picture.distance_near(p, graph_colour::what_if_line), 30);
  }
  for (Point p : c.row_line) EXPECT_LE(picture.distance_near(p, graph_colour::row_line), 30);
  if (c.ray_from) {
    // Along the ray, well away from its start: the arrow of z falling without end.
    const QPointF start = picture.view.to_pixel(c.ray_from->x1, c.ray_from->x2);
    const QPointF along(c.ray_along->x1 * picture.view.scale_x1,
                        -c.ray_along->x2 * picture.view.scale_x2);
    const QPointF pixel = start + along / std::hypot(along.x(), along.y()) * 60;
    const QPointF plane = picture.view.to_plane(pixel);
    EXPECT_LE(picture.distance_near({plane.x(), plane.y()}, graph_colour::ray), 30);
    // The region runs on to the picture's edge: near the far corner of the view, on the
    // diagonal the ray follows, it is still filled.
    const QPointF far = picture.view.to_plane({kPictureSize.width() - 14.0, 14.0});
    const double t = std::min(far.x(), far.y());
    EXPECT_LE(distance(picture.at({t, t}), fill), 8);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Pictures,
    testing::Values(
        PictureCase{.name = "TwoVariableExample",
                    .rows = kExampleRows,
                    .objective = kExampleObjective,
                    .caption = "z_min = -13 в точке (2; 3)",
                    .described = {"многоугольник с вершинами (0; 0), (3; 0), (2; 3), (0; 4).",
                                  "Минимум z = -13 в точке (2; 3).",
                                  "начало (0; 0), шаг 1 — (0; 4), шаг 2 — (2; 3)."},
                    .inside = {{1, 1}},
                    .outside = {{3, 3}, {0.5, 4.2}},
                    .corners = {{0, 0}, {3, 0}, {0, 4}},
                    .optimum = Point{2, 3},
                    .walk = {{0, 0}, {0, 4}, {2, 3}}},
        PictureCase{
            .name = "WhatIfRow",
            .rows = kExampleRows,
            .objective = kExampleObjective,
            .what_if = {"1", "0", "1"},
            .caption = "z_min = -25/2 в точке (1; 7/2)",
            .described = {"вершинами (0; 0), (1; 0), (1; 7/2), (0; 4).", "3 (добавочное): x1 = 1"},
            .inside = {{0.5, 1}},
            .outside = {{2, 1}},
            .corners = {{0, 0}, {1, 0}, {0, 4}},
            .optimum = Point{1, 3.5},
            .walk = {{0, 0}, {0, 4}, {1, 3.5}},
            .what_if_line = {{1, 1.5}}},
        PictureCase{.name = "FirstPhaseFromOutsideTheRegion",
                    .rows = {{"1", "1", ">=", "2"}, {"1", "0", "<=", "3"}, {"0", "1", "<=", "3"}},
                    .objective = {"1", "1"},
                    .caption = "z_min = 2 в точке (0; 2)",
                    .described = {"начало (0; 0) вне допустимой области, шаг 1 — (0; 0) вне "
                                  "допустимой области, шаг 2 — (0; 2)."},
                    .inside = {{2, 2}},
                    .outside = {{0.5, 0.5}},
                    .corners = {{2, 0}, {3, 3}},
                    .optimum = Point{0, 2},
                    .walk = {{0, 0}, {0, 2}},
                    .hollow = {{0, 0}}},
        PictureCase{
            .name = "Unbounded",
            .rows = {{"1", "-1", "<=", "2"}, {"-1", "1", "<=", "2"}},
            .objective = {"-1", "-1"},
            .caption = "минимума нет: z убывает без предела вдоль луча",
            .described = {"Допустимая область не ограничена: вершины (0; 2), (0; 0), (2; 0)",
                          "вдоль луча из (0; 2) в направлении (1; 1)."},
            .inside = {{4, 4}, {1, 1}},
            .outside = {{4, 0.5}},
            .corners = {{0, 0}, {2, 0}},
            .walk = {{0, 0}, {0, 2}},
            .ray_from = Point{0, 2},
            .ray_along = Point{1, 1}},
        PictureCase{.name = "Infeasible",
                    .rows = {{"1", "1", "<=", "1"}, {"1", "1", ">=", "3"}},
                    .objective = {"1", "1"},
                    .caption = "допустимых решений нет",
                    .described = {"Допустимых решений нет"},
                    .outside = {{0.5, 0.2}, {2, 0.5}, {1, 1.5}, {0.2, 0.2}},
                    .row_line = {{0.25, 0.75}, {1.75, 1.25}}},
        PictureCase{.name = "EqualityRowMakesASegment",
                    .rows = {{"1", "1", "=", "4"}, {"1", "0", "<=", "3"}},
                    .objective = {"1", "2"},
                    .caption = "z_min = 5 в точке (3; 1)",
                    .described = {"отрезок от (0; 4) до (3; 1)", "1 (равенство): x1 + x2 = 4"},
                    .outside = {{1, 1}, {2, 2.5}},
                    .optimum = Point{3, 1},
                    .flat = {{1.5, 2.5}, {0.5, 3.5}}},
        PictureCase{.name = "TwoEqualityRowsMakeAPoint",
                    .rows = {{"1", "0", "=", "2"}, {"0", "1", "=", "3"}},
                    .objective = {"1", "1"},
                    .caption = "z_min = 5 в точке (2; 3)",
                    .described = {"Допустимая область — одна точка (2; 3)."},
                    .outside = {{1, 1}, {2, 2.5}},
                    .optimum = Point{2, 3},
                    .flat_ring = {{2, 3}}},
        PictureCase{.name = "ThreeLinesThroughTheOptimum",
                    .rows = example_with({"1", "1", "<=", "5"}),
                    .objective = kExampleObjective,
                    .caption = "z_min = -13 в точке (2; 3)",
                    .described = {"вершинами (0; 0), (3; 0), (2; 3), (0; 4)."},
                    .inside = {{1, 1}},
                    .outside = {{3, 3}, {2.6, 2.6}},
                    .corners = {{0, 0}, {3, 0}, {0, 4}},
                    .optimum = Point{2, 3}},
        PictureCase{.name = "ParallelRows",
                    .rows = {{"1", "1", "<=", "4"}, {"1", "1", "<=", "2"}, {"1", "1", ">=", "1"}},
                    .objective = {"-1", "-2"},
                    .caption = "z_min = -4 в точке (0; 2)",
                    .described = {"вершинами (0; 1), (1; 0), (2; 0), (0; 2)."},
                    .inside = {{0.7, 0.7}},
                    .outside = {{0.3, 0.3}, {1.5, 1.5}},
                    .corners = {{1, 0}, {2, 0}, {0, 1}},
                    .optimum = Point{0, 2}},
        PictureCase{.name = "RowWithoutLine",
                    .rows = example_with({"0", "0", "<=", "5"}),
                    .objective = kExampleObjective,
                    .caption = "z_min = -13 в точке (2; 3)",
                    .described = {"вершинами (0; 0), (3; 0), (2; 3), (0; 4).",
                                  "строка 3: 0·x1 + 0·x2 ≤ 5 — выполняется всегда."},
                    .inside = {{1, 1}},
                    .outside = {{3, 3}},
                    .optimum = Point{2, 3}},
        PictureCase{.name = "WhatIfRowThatCutsNothing",
                    .rows = kExampleRows,
                    .objective = kExampleObjective,
                    .what_if = {"1", "1", "100"},
                    .caption = "z_min = -13 в точке (2; 3)",
                    .described = {"вершинами (0; 0), (3; 0), (2; 3), (0; 4).",
                                  "3 (добавочное): x1 + x2 = 100"},
                    .inside = {{1, 1}},
                    .outside = {{3, 3}},
                    .optimum = Point{2, 3}}),
    [](const testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

TEST_F(GraphWindowTest, DescribesTheExampleInWords) {
  enter_and_solve(kExampleRows, kExampleObjective);
  TGraphWindow* window = open_from_menu();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->canvas->accessibleDescription(),
            "Допустимая область — многоугольник с вершинами (0; 0), (3; 0), (2; 3), (0; 4). "
            "Минимум z = -13 в точке (2; 3). Прямые ограничений: 1: x1 + 2·x2 = 8; 2: 3·x1 + "
            "x2 = 9. Ход решения: начало (0; 0), шаг 1 — (0; 4), шаг 2 — (2; 3). Оптимум "
            "сохраняется, пока −c лежит в конусе между нормалями: прямая 1 и прямая 2 "
            "встречаются в (2; 3); на границах конуса линия уровня z идёт вдоль них, с наклонами "
            "-1/2 и -3.");
}

// --- how it opens ----------------------------------------------------------------------------

TEST_F(GraphWindowTest, MenuItemIsDisabledBeforeTheFirstSolve) {
  QMenu menu;
  add_graph_menu_item(&menu, Form1);
  ASSERT_EQ(menu.actions().size(), 1);
  EXPECT_EQ(menu.actions()[0]->text(), kMenuItem);
  EXPECT_FALSE(menu.actions()[0]->isEnabled());
  EXPECT_EQ(menu.actions()[0]->toolTip(), kOnlyTwoVariables);
}

TEST_F(GraphWindowTest, MenuItemIsDisabledForThreeVariables) {
  enter_and_solve({{"1", "1", "1", "<=", "4"}}, {"-1", "-1", "-1"});
  const MenuItem disabled{kMenuItem, false, kOnlyTwoVariables};
  EXPECT_EQ(graph_item(use_context_menu(results_grid(), QContextMenuEvent::Mouse)), disabled);
  EXPECT_EQ(graph_item(use_context_menu(results_grid(), QContextMenuEvent::Keyboard)), disabled);
  EXPECT_EQ(graph_item(use_context_menu(Form1->z_min, QContextMenuEvent::Mouse)), disabled);
}

TEST_F(GraphWindowTest, OpensAsADialogOfTheMainWindowAtItsRight) {
  enter_and_solve(kExampleRows, kExampleObjective);
  // Second in the results' menu, on the grid as on z_min: after the steps, before the cells'
  // commands and the copy of every result.
  for (QWidget* target :
       {static_cast<QWidget*>(results_grid()), static_cast<QWidget*>(Form1->z_min)}) {
    const std::vector<MenuItem> items = use_context_menu(target, QContextMenuEvent::Mouse);
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0].text, "Ход решения…");
    EXPECT_EQ(items[1], (MenuItem{kMenuItem, true, {}}));
    EXPECT_EQ(items.back().text, "Копировать все результаты");
  }
  TGraphWindow* window = open_from_menu();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "График");
  EXPECT_EQ(window->windowType(), Qt::Dialog);
  EXPECT_EQ(window->parentWidget(), Form1);  // Qt names it in WM_TRANSIENT_FOR
  EXPECT_FALSE(window->isModal());
  EXPECT_EQ(window->size(), QSize(480, 480));
  // At the main window's right, as far as the screen allows.
  const QRect room = Form1->screen()->availableGeometry();
  EXPECT_TRUE(room.contains(window->frameGeometry()));
  EXPECT_TRUE(window->x() > Form1->frameGeometry().right() ||
              window->frameGeometry().right() == room.right());
}

// --- stays current ---------------------------------------------------------------------------

TEST_F(GraphWindowTest, SaysTheProblemChangedUntilTheNextSolve) {
  enter_and_solve(kExampleRows, kExampleObjective);
  TGraphWindow* window = open_from_menu();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->notice->isHidden());
  accept_what_if({"1", "0", "1"});
  EXPECT_FALSE(window->notice->isHidden());
  EXPECT_EQ(window->notice->text(), kChanged);
  EXPECT_EQ(window->picture()->caption, "z_min = -13 в точке (2; 3)");  // still the last solve
  Form1->Button1->click();
  EXPECT_TRUE(window->notice->isHidden());
  EXPECT_EQ(window->picture()->caption, "z_min = -25/2 в точке (1; 7/2)");

  use_counts(2, 2);  // settings OK
  EXPECT_EQ(window->notice->text(), kChanged);
  EXPECT_FALSE(window->notice->isHidden());
  window->set_notice(QString());
  type_problem({{"1", "0", "<=", "2"}, {"0", "1", "<=", "2"}}, {"-1", "-1"});
  Form1->Button2->click();  // data entry
  EXPECT_EQ(window->notice->text(), kChanged);
  Form1->Button1->click();
  EXPECT_TRUE(window->notice->isHidden());
  EXPECT_EQ(window->picture()->caption, "z_min = -4 в точке (2; 2)");

  // A solve of three variables has no picture: the window says so.
  enter_and_solve({{"1", "1", "1", "<=", "4"}}, {"-1", "-1", "-1"});
  EXPECT_EQ(window->picture(), nullptr);
  EXPECT_EQ(window->notice->text(), "Решённая задача не с двумя переменными: график не строится");
}

// A closed window is brought up to date when it opens again: the solves in between worked
// out no picture of their own.
TEST_F(GraphWindowTest, ShowsTheLastSolveWhenItOpensAgain) {
  enter_and_solve(kExampleRows, kExampleObjective);
  TGraphWindow* window = open_from_menu();
  ASSERT_NE(window, nullptr);
  window->close();
  enter_and_solve({{"1", "0", "<=", "2"}, {"0", "1", "<=", "2"}}, {"-1", "-1"});
  EXPECT_EQ(window->picture()->caption, "z_min = -13 в точке (2; 3)");  // closed: not worked out
  ASSERT_EQ(open_from_menu(), window);
  EXPECT_EQ(window->picture()->caption, "z_min = -4 в точке (2; 2)");
  EXPECT_TRUE(window->notice->isHidden());

  window->close();
  accept_what_if({"1", "0", "1"});
  ASSERT_EQ(open_from_menu(), window);
  EXPECT_EQ(window->notice->text(), kChanged);
  EXPECT_EQ(window->picture()->caption, "z_min = -4 в точке (2; 2)");
}

// --- moving about the picture ------------------------------------------------------------------

TEST_F(GraphWindowTest, ZoomsPansAndFitsAgain) {
  enter_and_solve(kExampleRows, kExampleObjective);
  TGraphWindow* window = open_from_menu();
  ASSERT_NE(window, nullptr);
  TGraphCanvas* canvas = window->canvas;
  const TGraphView first = canvas->view();

  // The wheel zooms about the pointer: the plane's point under it stays there.
  const QPointF pointer(100, 120);
  const QPointF under = first.to_plane(pointer);
  QWheelEvent wheel(pointer, canvas->mapToGlobal(pointer), {}, {0, 240}, Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(canvas, &wheel);
  EXPECT_GT(canvas->view().scale_x1, first.scale_x1 * 1.2);
  const QPointF still = canvas->view().to_plane(pointer);
  EXPECT_NEAR(still.x(), under.x(), 1e-9);
  EXPECT_NEAR(still.y(), under.y(), 1e-9);

  // A drag moves the plane with the pointer.
  const QPointF grabbed = canvas->view().to_plane({200, 200});
  QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, {200, 200});
  QTest::mouseMove(canvas, {230, 180});
  QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, {230, 180});
  const QPointF dropped = canvas->view().to_plane({230, 180});
  EXPECT_NEAR(dropped.x(), grabbed.x(), 1e-9);
  EXPECT_NEAR(dropped.y(), grabbed.y(), 1e-9);

  // The keys: 0 fits, + and - zoom about the centre, an arrow moves the view that way.
  QTest::keyClick(canvas, Qt::Key_0);
  EXPECT_EQ(canvas->view().scale_x1, first.scale_x1);
  EXPECT_EQ(canvas->view().center_x1, first.center_x1);
  QTest::keyClick(canvas, Qt::Key_Plus);
  EXPECT_DOUBLE_EQ(canvas->view().scale_x1, first.scale_x1 * 1.25);
  QTest::keyClick(canvas, Qt::Key_Minus);
  EXPECT_DOUBLE_EQ(canvas->view().scale_x1, first.scale_x1);
  QTest::keyClick(canvas, Qt::Key_Right);
  EXPECT_GT(canvas->view().center_x1, first.center_x1);
  QTest::keyClick(canvas, Qt::Key_Up);
  EXPECT_GT(canvas->view().center_x2, first.center_x2);
  window->fit_button->click();
  EXPECT_EQ(canvas->view().center_x1, first.center_x1);
  EXPECT_EQ(canvas->view().center_x2, first.center_x2);

  // The status line: the plane's coordinates under the pointer, to a pixel's worth.
  const QPoint optimum = canvas->view().to_pixel(2, 3).toPoint();
  QTest::mouseMove(canvas, optimum);
  const QStringList parts = window->status->text().split(' ', Qt::SkipEmptyParts);
  ASSERT_EQ(parts.size(), 6) << window->status->text().toStdString();
  EXPECT_EQ(parts[0], "x1");
  EXPECT_EQ(parts[3], "x2");
  const double pixel = 1 / canvas->view().scale_x1;
  EXPECT_NEAR(QString(parts[2]).replace(',', '.').toDouble(), 2, 2 * pixel);
  EXPECT_NEAR(QString(parts[5]).replace(',', '.').toDouble(), 3, 2 * pixel);
}

TEST_F(GraphWindowTest, CopiesThePictureAsAnImage) {
  enter_and_solve(kExampleRows, kExampleObjective);
  TGraphWindow* window = open_from_menu();
  ASSERT_NE(window, nullptr);
  QApplication::clipboard()->clear();
  window->copy_button->click();
  const QImage copied = QApplication::clipboard()->image();
  ASSERT_FALSE(copied.isNull());
  EXPECT_EQ(copied.size(), window->canvas->size() * window->canvas->devicePixelRatio());
}

}  // namespace

namespace {

// The steps window's button "График…" follows the menu item and opens the same picture.
TEST_F(GraphWindowTest, TheStepsWindowsButtonOpensThePicture) {
  enter_and_solve({{"1", "1", "1", "<=", "4"}}, {"-1", "-1", "-1"});
  Form1->open_steps();
  QPushButton* button = Form1->steps_window()->graph_button();
  EXPECT_EQ(button->text(), kMenuItem);
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->toolTip(), kOnlyTwoVariables);
  enter_and_solve(kExampleRows, kExampleObjective);
  ASSERT_TRUE(button->isEnabled());
  button->click();
  TGraphWindow* window = graph_window(Form1);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->picture()->caption, "z_min = -13 в точке (2; 3)");
}

}  // namespace

namespace {

// --- the ranges at the optimum ------------------------------------------------------------------

class GraphRangesTest : public GraphWindowTest {
 protected:
  // Points of the line a1 x1 + a2 x2 = b (a2 not 0) every `step` along x1 from `from`.
  static std::vector<Point> along(double a1, double a2, double b, double from, double step,
                                  int count) {
    std::vector<Point> points;
    for (int k = 0; k < count; ++k) {
      const double x1 = from + k * step;
      points.push_back({x1, (b - a1 * x1) / a2});
    }
    return points;
  }
  // The colour nearest `colour` around any of the points: a dashed line passes through some.
  static int nearest(const Rendered& picture, const std::vector<Point>& points,
                     const QColor& colour) {
    int best = 255;
    for (Point p : points) best = std::min(best, picture.distance_near(p, colour));
    return best;
  }
  static QStringList choices(const TGraphWindow& window) {
    QStringList texts;
    for (int k = 0; k < window.shift_choice->count(); ++k)
      texts << window.shift_choice->itemText(k);
    return texts;
  }
};

TEST_F(GraphRangesTest, TheConeOfMinusCLiesBetweenTheNormalsOfTheTwoRowsAtTheOptimum) {
  enter_and_solve(kExampleRows, kExampleObjective);
  TGraphWindow* window = open_from_menu();
  ASSERT_NE(window, nullptr);
  const TGraphPicture& picture = *window->picture();
  ASSERT_TRUE(picture.has_cone);
  EXPECT_EQ(picture.cone_caption, "конус −c: наклоны -1/2 (прямая 1) и -3 (прямая 2)");
  EXPECT_EQ(picture.cone_labels[0], "наклон -1/2");
  EXPECT_EQ(picture.cone_labels[1], "наклон -3");
  // Inside the cone, between the normals (1; 2) and (3; 1) of rows 1 and 2 (at 63 and 18
  // degrees), clear of the labels: the cone's colour; straight up from the optimum, outside it,
  // the white quadrant.
  const Rendered rendered = render(*window);
  const QPointF at = rendered.view.to_pixel(2, 3);
  const auto pixel_at = [&](double angle_degrees, double radius) {
    const double a = angle_degrees * std::numbers::pi / 180;
    const QPointF p = at + QPointF(std::cos(a), -std::sin(a)) * radius;
    return rendered.image.pixelColor(p.toPoint());
  };
  EXPECT_LE(distance(pixel_at(25, 58), over_quadrant(graph_colour::cone)), 10);
  EXPECT_LE(distance(pixel_at(100, 40), graph_colour::quadrant), 10);
  EXPECT_GT(distance(pixel_at(100, 40), over_quadrant(graph_colour::cone)), 10);
}

TEST_F(GraphRangesTest, AChosenRowIsDrawnAtBothEndsOfItsRangeWithTheOptimumSlidingAlong) {
  enter_and_solve(kExampleRows, kExampleObjective);
  TGraphWindow* window = open_from_menu();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->shift_choice->isEnabled());
  EXPECT_EQ(choices(*window),
            QStringList({"нет", "строка 1: x1 + 2·x2 = 8", "строка 2: 3·x1 + x2 = 9"}));
  EXPECT_FALSE(window->shift_text->isVisibleTo(window));
  window->shift_choice->setCurrentIndex(1);
  EXPECT_EQ(window->picture()->shifted_row, 1);
  EXPECT_TRUE(window->shift_text->isVisibleTo(window));
  EXPECT_EQ(window->shift_text->text(), "b1 от 3 до 18: оптимум скользит от (3; 0) до (0; 9)");
  const Rendered rendered = render(*window);
  // Both ends in view, dashed: x1 + 2 x2 = 3 and x1 + 2 x2 = 18.
  EXPECT_LE(nearest(rendered, along(1, 2, 3, 1, 0.05, 8), graph_colour::shift), 30);
  EXPECT_LE(nearest(rendered, along(1, 2, 18, 2, 0.05, 8), graph_colour::shift), 30);
  // The optimum's way along 3 x1 + x2 = 9 from (3; 0) to (0; 9), the ends marked hollow.
  EXPECT_LE(rendered.distance_near({1.5, 4.5}, graph_colour::shift), 30);
  EXPECT_LE(distance(rendered.at({0, 9}), graph_colour::quadrant), 30);
  // Not on the other row's range.
  EXPECT_GT(nearest(rendered, along(3, 1, 24, 7, 0.05, 8), graph_colour::shift), 30);

  // A click on row 2's line shows its range instead; "нет" none.
  TGraphCanvas* canvas = window->canvas;
  QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->view().to_pixel(2.5, 1.5).toPoint());
  EXPECT_EQ(window->shift_choice->currentIndex(), 2);
  EXPECT_EQ(window->shift_text->text(), "b2 от 4 до 24: оптимум скользит от (0; 4) до (8; 0)");
  // A click away from every line changes nothing.
  QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->view().to_pixel(0.5, 0.5).toPoint());
  EXPECT_EQ(window->picture()->shifted_row, 2);
  window->shift_choice->setCurrentIndex(0);
  EXPECT_EQ(window->picture()->shifted_row, 0);
  EXPECT_FALSE(window->shift_text->isVisibleTo(window));
  // The next solve starts again with none.
  window->shift_choice->setCurrentIndex(1);
  accept_what_if({"1", "0", "1"});
  Form1->Button1->click();
  EXPECT_EQ(window->picture()->shifted_row, 0);
  EXPECT_EQ(choices(*window).size(), 4);
}

TEST_F(GraphRangesTest, NoConeAndNoRangesWithoutAMinimum) {
  enter_and_solve({{"1", "-1", "<=", "2"}, {"-1", "1", "<=", "2"}}, {"-1", "-1"});
  open_graph_window(Form1);
  TGraphWindow* window = graph_window(Form1);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->picture(), nullptr);
  EXPECT_FALSE(window->picture()->has_cone);
  EXPECT_TRUE(window->picture()->cone_caption.isEmpty());
  EXPECT_FALSE(window->shift_choice->isEnabled());
}

// Escape closes the picture and then the steps window it was opened beside, each while it is
// the active window and wherever its focus is (the picture's canvas takes keys of its own).
TEST_F(GraphWindowTest, EscapeClosesThePictureAndTheStepsWindow) {
  enter_and_solve(kExampleRows, kExampleObjective);
  Form1->open_steps();
  TStepsWindow* steps = Form1->steps_window();
  steps->graph_button()->click();
  TGraphWindow* window = graph_window(Form1);
  ASSERT_NE(window, nullptr);
  QApplication::setActiveWindow(window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  window->canvas->setFocus();
  QTest::keyClick(window->canvas, Qt::Key_Escape);
  EXPECT_TRUE(window->isHidden());
  EXPECT_FALSE(steps->isHidden());
  QApplication::setActiveWindow(steps);
  ASSERT_TRUE(QTest::qWaitForWindowActive(steps));
  QTest::keyClick(steps, Qt::Key_Escape);
  EXPECT_TRUE(steps->isHidden());
}

}  // namespace
