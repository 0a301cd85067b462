// The practice window "Решаю сам" of the real program on a real X display, bare and under a
// window manager (openbox): after the two-variable example is typed and solved, the item
// "Решаю сам…" of the results grid's context menu opens it as a dialog of the main window, beside
// it with its whole frame (title bar included) on the screen; the keyboard reaches its tableau, and
// Escape closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPoint>
#include <QRect>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/display/display_driver.h"
#include "tests/display/virtual_display.h"
#include "toolkit/toolkit.h"
#include "windows/Simplex.h"

namespace {

using namespace std::chrono_literals;

// The virtual display's screen.
const QRect kScreen(0, 0, 1024, 768);

bool wait_until(const std::function<bool()>& holds, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!holds()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

class PracticeOnDisplay : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    display_ = std::make_unique<display::TVirtualDisplay>();
    ASSERT_FALSE(display_->name().empty()) << display_->error();
    setenv("DISPLAY", display_->name().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (GetParam()) {
      ASSERT_TRUE(display_->start_window_manager()) << display_->error();
    }
    static int argc = 1;
    static char arg0[] = "display_tests";
    static char* argv[] = {arg0, nullptr};
    runtime_directory_ = std::make_unique<tk::TRuntimeDirectory>();
    qt_ = std::make_unique<QApplication>(argc, argv);
  }

  void TearDown() override {
    qt_.reset();
    runtime_directory_.reset();
    display_.reset();
  }

  std::unique_ptr<display::TVirtualDisplay> display_;
  std::unique_ptr<tk::TRuntimeDirectory> runtime_directory_;
  std::unique_ptr<QApplication> qt_;
};

TEST_P(PracticeOnDisplay, OpensBesideTheMainWindowWithItsWholeFrameOnTheScreen) {
  // Where the controls lie, from the main window class built here.
  QPoint constraints_first, objective_first, first_value, data_entry, solve, client_origin;
  QPoint practice_item;  // from the menu's top left corner
  {
    TForm1 reference;
    reference.grab();  // laid out as when shown, its menu bar above the client area
    const auto first_cell = [&reference](tk::TStringGrid* grid, int col) {
      const QRect cell = grid->visualRect(grid->model()->index(0, col));
      return grid->viewport()->mapTo(reference.client(), cell.center());
    };
    constraints_first = first_cell(reference.StringGrid1, 0);
    objective_first = first_cell(reference.StringGrid2, 0);
    first_value = first_cell(reference.StringGrid3, 1);
    data_entry = reference.Button2->geometry().center();
    solve = reference.Button1->geometry().center();
    client_origin = reference.client()->mapTo(&reference, QPoint(0, 0));
    QMenu* menu = reference.results_menu();
    emit menu->aboutToShow();  // fills it, as opening it does
    menu->ensurePolished();
    menu->adjustSize();
    const QList<QAction*> items = menu->actions();
    const auto item = std::find_if(items.begin(), items.end(),
                                   [](QAction* a) { return a->text() == "Решаю сам…"; });
    ASSERT_NE(item, items.end());
    practice_item = menu->actionGeometry(*item).center();
  }

  display::TChild simplex({SIMPLEX_APP}, {"DISPLAY=" + display_->name(), "QT_QPA_PLATFORM=xcb",
                                          "LSAN_OPTIONS=suppressions=" SIMPLEX_LSAN_SUPPRESSIONS
                                          ":print_suppressions=0",
                                          "XDG_RUNTIME_DIR"});
  const std::optional<unsigned long> window =
      display::find_window(simplex.pid(), QStringLiteral("Simplex"), 20s);
  ASSERT_TRUE(window) << simplex.how_it_ended() << "\n" << simplex.error_output();
  ASSERT_TRUE(wait_until(
      [&] { return display::frame_geometry(*window).value_or(QRect()).topLeft() == QPoint(); },
      5s));
  const std::optional<QRect> area = display::window_geometry(*window);
  ASSERT_TRUE(area);
  const QPoint client = area->topLeft() + client_origin;
  const auto at = [&client](const QPoint& p, const char* button) {
    return display::xdotool({"mousemove", "--sync", std::to_string(client.x() + p.x()),
                             std::to_string(client.y() + p.y()), "click", button});
  };
  ASSERT_TRUE(at(constraints_first, "1"));
  ASSERT_TRUE(display::xdotool(
      {"type", "--delay", "30", "--", "1\t2\t0\t<=\t8\t3\t1\t0\t<=\t9\t0\t0\t1\t<=\t5\t"}));
  ASSERT_TRUE(at(objective_first, "1"));
  ASSERT_TRUE(display::xdotool({"type", "--delay", "30", "--", "-2\t-3\t0\t"}));
  ASSERT_TRUE(at(data_entry, "1"));
  ASSERT_TRUE(at(solve, "1"));

  // The results grid's context menu, opened at the pointer, and its item "Решаю сам…".
  ASSERT_TRUE(at(first_value, "3"));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(at(first_value + practice_item, "1"));
  const std::optional<unsigned long> practice =
      display::find_window(simplex.pid(), QStringLiteral("Решаю сам"), 10s);
  if (!practice) display::grab_screen(kScreen).save("practice_display_failure.png");
  ASSERT_TRUE(practice) << "the practice window did not open (practice_display_failure.png)\n"
                        << simplex.error_output();
  EXPECT_EQ(display::transient_for(*practice), window);
  const std::vector<std::string> types = display::window_types(*practice);
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types.front(), "_NET_WM_WINDOW_TYPE_DIALOG");

  // Beside the main window as far as the screen allows, the whole frame on the screen, its
  // title bar above the tableau where a window manager draws one.
  const auto placed = [&] {
    const std::optional<QRect> frame = display::frame_geometry(*practice);
    const std::optional<QRect> main_frame = display::frame_geometry(*window);
    const std::optional<QRect> own = display::window_geometry(*practice);
    if (!frame || !main_frame || !own || !kScreen.contains(*frame)) return false;
    if (GetParam() && own->top() <= frame->top()) return false;
    // The window manager may draw its border of a pixel outside the position it was given.
    const int beside = std::min(main_frame->right() + 1, kScreen.right() + 1 - frame->width());
    return std::abs(frame->left() - beside) <= 1 && frame->top() == main_frame->top();
  };
  EXPECT_TRUE(wait_until(placed, 5s))
      << "frame at " << display::frame_geometry(*practice).value_or(QRect()).x() << ","
      << display::frame_geometry(*practice).value_or(QRect()).y() << ", "
      << display::frame_geometry(*practice).value_or(QRect()).width() << " x "
      << display::frame_geometry(*practice).value_or(QRect()).height();
  if (GetParam()) {
    EXPECT_TRUE(wait_until([&] { return display::active_window() == practice; }, 5s));
  }

  // The keyboard reaches the tableau: Enter chooses the cell under the cursor (x1 in row 1,
  // which the ratio test refuses), and the verdict appears below the tableau.
  const std::optional<QRect> own = display::window_geometry(*practice);
  ASSERT_TRUE(own);
  const QImage before = display::grab_screen(*own);
  ASSERT_TRUE(display::xdotool({"key", "Return"}));
  const QRect whole(QPoint(0, 0), own->size());
  EXPECT_TRUE(wait_until(
      [&] {
        return display::differing_pixels(before, display::grab_screen(*own), whole, 24) > 200;
      },
      5s))
      << "nothing changed in the window after Enter";
  EXPECT_TRUE(display::window_viewable(*practice));
  // Escape closes it.
  ASSERT_TRUE(display::xdotool({"key", "Escape"}));
  EXPECT_TRUE(wait_until([&] { return !display::window_viewable(*practice); }, 5s))
      << "Escape did not close the practice window";

  ASSERT_TRUE(GetParam() ? display::close_through_window_manager(*window)
                         : display::request_close(*window));
  const std::optional<int> exit_code = simplex.wait_for_exit(20s);
  ASSERT_TRUE(exit_code) << simplex.how_it_ended() << "\n" << simplex.error_output();
  EXPECT_EQ(*exit_code, 0) << simplex.error_output();
  const std::string errors = simplex.error_output();
  EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(Desktops, PracticeOnDisplay, ::testing::Values(false, true),
                         [](const auto& info) {
                           return std::string(info.param ? "UnderOpenbox" : "Bare");
                         });

}  // namespace
