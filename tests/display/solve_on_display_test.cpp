// The real program on a real X display: the test starts the `simplex` binary, types the
// two-variable example into its grids with key events, presses "Ввод дополнительных
// переменных " and "Решить" with the mouse, checks what the window then shows, opens the
// what-if window and cancels it with Escape, and closes the main window as its close button
// does, expecting the program to end with exit code 0 and nothing on its standard error from
// the sanitizers or Qt's look for a runtime directory.
//
// It runs twice: on a bare X display, where each window's client area sits at 0,0, and under a
// window manager (openbox), where each window's frame sits at 0,0 with its title bar on the
// screen, the what-if window is a dialog transient for the main window and stays above it when
// the main window is clicked, and the close button's request goes through the window manager.
//
// What the window shows is checked twice:
//  - its pixels: the bottom of the window (buttons, "Решение найдено: ", the results grid and
//    "z_min = -13") is compared with the same main window class rendered inside this test with
//    the expected texts set by hand, on the same display with the same fonts. A wrong minimum
//    differs in the digits of the z_min label: the test makes sure that the rendering of
//    "z_min = -12" is told apart from the expected one before it relies on the comparison;
//  - the texts of the results grid's values, copied out of the running program one cell at a
//    time with Ctrl+C and read from the X clipboard.
//
// The display is a virtual one (Xvfb) that the test starts for itself, and openbox on it for the
// second run, so that the test needs no display and never takes over the mouse and keyboard of
// a developer's desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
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
using display::TChild;

constexpr int kClientWidth = 536;
constexpr int kClientHeight = 472;

// Parts of the client area, in its coordinates. The z_min label's row, full width, so that
// a longer or shorter caption is caught too.
const QRect kAnswerArea(0, 424, kClientWidth, 48);
// "Решение найдено: ", the results grid and z_min.
const QRect kResultsArea(0, 356, kClientWidth, 116);
// The row of buttons left and right of "Решить", which keeps the keyboard focus after its
// click and so is drawn with a focus frame the reference cannot have.
const QRect kButtonsLeftOfSolve(0, 322, 230, 34);
const QRect kButtonsRightOfSolve(309, 322, kClientWidth - 309, 34);

// A pixel differs when a colour channel differs by more than this; an area matches when at
// most kAllowedPixels of its pixels differ.
constexpr int kChannelTolerance = 24;
constexpr int kAllowedPixels = 4;

// The results of the example in the 3 by 3 grids: column 0 empty, then the basic variables
// x2, x1 and the slack of the third row (6), then the non-basic slacks 5 and 4 and x3, all 0.
// The pivots: x2 enters in place of slack 4 (ratio 8/2 against 9/1), then x1 in place of
// slack 5 (ratio 2 against 8).
constexpr int kResultColumns = 7;
constexpr const char* kResultHeaders[kResultColumns] = {"", "2", "1", "6", "5", "4", "3"};
constexpr const char* kResultValues[kResultColumns] = {"", "3", "2", "5", "0", "0", "0"};

QImage rendering(tk::TForm& form) {
  return form.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The main window as the two-variable example leaves it, with `z` as the minimum.
QImage solved_rendering(TForm1& form, const QString& z) {
  form.Button2->hide();
  form.Button1->show();
  form.Button_chto_esli->show();
  form.Reshenie->show();
  form.z_min->set_caption(QStringLiteral("z_min = ") + z);
  form.z_min->show();
  tk::TStringGrid& results = *form.StringGrid3;
  results.set_col_count(kResultColumns);
  for (int col = 0; col < kResultColumns; ++col) {
    results.set_cell(col, 0, QString::fromLatin1(kResultHeaders[col]));
    results.set_cell(col, 1, QString::fromLatin1(kResultValues[col]));
  }
  results.show();
  return rendering(form);
}

std::vector<QRect> shifted(const std::vector<QRect>& areas, const QPoint& by) {
  std::vector<QRect> out;
  for (const QRect& area : areas) out.push_back(area.translated(by));
  return out;
}

int differing_pixels(const QImage& a, const QImage& b, const std::vector<QRect>& areas) {
  int count = 0;
  for (const QRect& area : areas) {
    count += display::differing_pixels(a, b, area, kChannelTolerance);
  }
  return count;
}

// The test's working folder holds the pictures of a failure.
std::string save_picture(const QImage& image, const char* name) {
  const std::string path = std::string("display_test_") + name + ".png";
  image.save(QString::fromStdString(path));
  return path;
}

enum class WindowManager { none, openbox };

void PrintTo(WindowManager manager, std::ostream* os) {
  *os << (manager == WindowManager::openbox ? "openbox" : "no window manager");
}

class RealDisplayTest : public ::testing::TestWithParam<WindowManager> {
 protected:
  void SetUp() override {
    display_ = std::make_unique<display::TVirtualDisplay>();
    ASSERT_FALSE(display_->name().empty()) << display_->error();
    display_name_ = display_->name();
    setenv("DISPLAY", display_name_.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (GetParam() == WindowManager::openbox) {
      ASSERT_TRUE(display_->start_window_manager()) << display_->error();
    }
    ASSERT_EQ(display::run_command({"xdotool", "getdisplaygeometry"}).status, 0)
        << "xdotool cannot reach display " << display_name_
        << " (scripts/install-deps.sh installs xdotool)";

    static int argc = 1;
    static char arg0[] = "display_tests";
    static char* argv[] = {arg0, nullptr};
    runtime_directory_ = std::make_unique<tk::TRuntimeDirectory>();  // as the program has
    qt_ = std::make_unique<QApplication>(argc, argv);
    tk::register_tahoma();  // the font the program registers at start: the same glyphs here
  }

  void TearDown() override {
    reference_.reset();
    qt_.reset();
    runtime_directory_.reset();
    display_.reset();
  }

  bool window_manager() const { return GetParam() == WindowManager::openbox; }

  // The screen's picture of `window_area` once every one of `areas` (in window coordinates)
  // matches `expected`, or the last picture taken when `timeout` passes first.
  static QImage wait_for_picture(const QRect& window_area, const QImage& expected,
                                 const std::vector<QRect>& areas,
                                 std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    QImage shot;
    do {
      shot = display::grab_screen(window_area);
      if (differing_pixels(shot, expected, areas) <= kAllowedPixels) break;
      std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return shot;
  }

  std::unique_ptr<display::TVirtualDisplay> display_;
  std::string display_name_;
  std::unique_ptr<tk::TRuntimeDirectory> runtime_directory_;
  std::unique_ptr<QApplication> qt_;
  std::unique_ptr<TForm1> reference_;
};

// Waits up to `timeout` for `holds` to hold.
bool wait_until(const std::function<bool()>& holds, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!holds()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

TEST_P(RealDisplayTest, TypesTheExampleSolvesItAndClosesTheWindow) {
  // The references: the main window as it starts and as the solved example leaves it.
  reference_ = std::make_unique<TForm1>();
  TForm1& reference = *reference_;
  const QImage at_start = rendering(reference);
  const QImage solved = solved_rendering(reference, QStringLiteral("-13"));
  const QImage wrong = solved_rendering(reference, QStringLiteral("-12"));
  const QPoint client_origin = reference.client()->mapTo(&reference, QPoint(0, 0));
  ASSERT_GT(differing_pixels(solved, wrong, {kAnswerArea.translated(client_origin)}),
            4 * kAllowedPixels)
      << "the renderings of z_min = -13 and z_min = -12 are too alike to tell a wrong answer";

  // Where the first cell of a grid's first row below the header lies, in client coordinates.
  const auto first_cell = [&reference](tk::TStringGrid* grid, int col) {
    const QRect cell = grid->visualRect(grid->model()->index(0, col));
    return grid->viewport()->mapTo(reference.client(), cell.center());
  };
  const QPoint constraints_first = first_cell(reference.StringGrid1, 0);
  const QPoint objective_first = first_cell(reference.StringGrid2, 0);
  const QPoint first_value = first_cell(reference.StringGrid3, 1);
  const QPoint data_entry = reference.Button2->geometry().center();
  const QPoint solve = reference.Button1->geometry().center();

  const QPoint what_if = reference.Button_chto_esli->geometry().center();

  // The program, with LeakSanitizer told about the X and Qt libraries' own leftovers, and no
  // runtime directory, which a desktop session would give.
  TChild simplex({SIMPLEX_APP},
                 {"DISPLAY=" + display_name_, "QT_QPA_PLATFORM=xcb",
                  "LSAN_OPTIONS=suppressions=" SIMPLEX_LSAN_SUPPRESSIONS ":print_suppressions=0",
                  "XDG_RUNTIME_DIR"});
  ASSERT_GT(simplex.pid(), 0) << "cannot start " << SIMPLEX_APP;
  const std::optional<unsigned long> window =
      display::find_window(simplex.pid(), QStringLiteral("Simplex"), 20s);
  ASSERT_TRUE(window) << "no window \"Simplex\" of the program within 20 s ("
                      << simplex.how_it_ended() << ")\n"
                      << simplex.error_output();

  // The window's real place on the screen, and its client area below the menu bar.
  const std::optional<QRect> window_area = display::window_geometry(*window);
  ASSERT_TRUE(window_area);
  ASSERT_EQ(window_area->size(), at_start.size())
      << "the window is not laid out like the main window class";
  // The window's position is its frame's: at 0,0, with the title bar, where a window manager
  // draws one, above the client area and on the screen.
  const auto frame_placed_at_origin = [this](unsigned long placed) {
    const std::optional<QRect> frame = display::frame_geometry(placed);
    const std::optional<QRect> area = display::window_geometry(placed);
    if (!frame || !area || frame->topLeft() != QPoint(0, 0)) return false;
    return window_manager() ? area->top() > frame->top() : *area == *frame;
  };
  EXPECT_TRUE(wait_until([&] { return frame_placed_at_origin(*window); }, 5s))
      << "frame at " << display::frame_geometry(*window).value_or(QRect()).x() << ","
      << display::frame_geometry(*window).value_or(QRect()).y() << ", client area at "
      << window_area->x() << "," << window_area->y();
  const QPoint client = window_area->topLeft() + client_origin;
  // The program handles the events in the order they are sent, so that a click lands on what
  // the keys and clicks before it have left on the screen.
  const auto click = [&client](const QPoint& at) {
    const QPoint p = client + at;
    return display::xdotool(
        {"mousemove", "--sync", std::to_string(p.x()), std::to_string(p.y()), "click", "1"});
  };
  const auto type = [](const std::string& keys) {
    return display::xdotool({"type", "--delay", "30", "--", keys});
  };
  // Off the window, so that no control is drawn as hovered.
  const auto move_pointer_away = [&window_area]() {
    const QPoint away = window_area->bottomRight() + QPoint(40, 40);
    return display::xdotool(
        {"mousemove", "--sync", std::to_string(away.x()), std::to_string(away.y())});
  };
  ASSERT_TRUE(move_pointer_away());

  // At start: the data-entry button alone, no results.
  const std::vector<QRect> bottom =
      shifted({kButtonsLeftOfSolve, kButtonsRightOfSolve, kResultsArea}, client_origin);
  const QImage first_picture = wait_for_picture(*window_area, at_start, bottom, 10s);
  EXPECT_LE(differing_pixels(first_picture, at_start, bottom), kAllowedPixels)
      << "the window at start is not drawn as expected: "
      << save_picture(first_picture, "at_start_actual") << " against "
      << save_picture(at_start, "at_start_expected");

  // The example: minimise -2 x1 - 3 x2 subject to x1 + 2 x2 <= 8 and 3 x1 + x2 <= 9, with the
  // third variable bounded by x3 <= 5 and absent from the objective.
  ASSERT_TRUE(click(constraints_first));
  ASSERT_TRUE(type("1\t2\t0\t<=\t8\t3\t1\t0\t<=\t9\t0\t0\t1\t<=\t5\t"));
  ASSERT_TRUE(click(objective_first));
  ASSERT_TRUE(type("-2\t-3\t0\t"));
  ASSERT_TRUE(click(data_entry));  // "Ввод дополнительных переменных "
  ASSERT_TRUE(click(solve));       // "Решить"
  ASSERT_TRUE(move_pointer_away());

  const std::vector<QRect> answer = shifted({kAnswerArea}, client_origin);
  const QImage picture = wait_for_picture(*window_area, solved, bottom, 10s);
  const int answer_differs = differing_pixels(picture, solved, answer);
  EXPECT_LE(answer_differs, kAllowedPixels)
      << "z_min = -13 is not shown: " << save_picture(picture, "solved_actual") << " against "
      << save_picture(solved, "solved_expected") << "; " << answer_differs << " pixels differ, "
      << differing_pixels(picture, wrong, answer) << " from z_min = -12";
  EXPECT_GT(differing_pixels(picture, wrong, answer), kAllowedPixels);
  std::cout << "z_min row: " << answer_differs << " pixels differ from z_min = -13, "
            << differing_pixels(picture, wrong, answer) << " from z_min = -12\n";
  EXPECT_LE(differing_pixels(picture, solved, bottom), kAllowedPixels)
      << "the buttons, \"Решение найдено: \" or the results grid are not as expected: "
      << save_picture(picture, "solved_actual") << " against "
      << save_picture(solved, "solved_expected");

  // The values row of the results grid, through the clipboard: a click on column 1, then
  // Ctrl+C and the Right key, column after column (the grid scrolls to the last ones).
  ASSERT_TRUE(click(first_value));
  for (int col = 1; col < kResultColumns; ++col) {
    display::clear_clipboard();
    ASSERT_TRUE(display::xdotool({"key", "ctrl+c"}));
    std::optional<QString> text;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!text && std::chrono::steady_clock::now() < deadline) {
      text = display::clipboard_text(500ms);
    }
    ASSERT_TRUE(text) << "nothing was copied from column " << col << " of the results grid";
    EXPECT_EQ(text->toStdString(), kResultValues[col]) << "column " << col;
    ASSERT_TRUE(display::xdotool({"key", "Right"}));
  }
  display::clear_clipboard();

  // The what-if window: a dialog of the main window, framed at 0,0 like it.
  ASSERT_TRUE(click(what_if));
  const std::optional<unsigned long> dialog =
      display::find_window(simplex.pid(), QStringLiteral("Что если ... ?"), 10s);
  ASSERT_TRUE(dialog) << "the what-if window did not open";
  EXPECT_EQ(display::transient_for(*dialog), window);
  const std::vector<std::string> types = display::window_types(*dialog);
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types.front(), "_NET_WM_WINDOW_TYPE_DIALOG");
  EXPECT_TRUE(wait_until([&] { return frame_placed_at_origin(*dialog); }, 5s));
  if (window_manager()) {
    // A click on the main window, below the dialog, makes it active; the dialog stays above.
    const QPoint below_dialog(kClientWidth / 2, kClientHeight - 8);
    ASSERT_TRUE(click(below_dialog));
    EXPECT_TRUE(wait_until([&] { return display::active_window() == window; }, 5s));
    const std::vector<unsigned long> stack = display::stacking_order();
    const auto main_at = std::find(stack.begin(), stack.end(), *window);
    const auto dialog_at = std::find(stack.begin(), stack.end(), *dialog);
    ASSERT_NE(main_at, stack.end());
    ASSERT_NE(dialog_at, stack.end());
    EXPECT_GT(dialog_at, main_at) << "the what-if window fell behind the main window";
    // Back to the dialog, by its title bar.
    const std::optional<QRect> dialog_frame = display::frame_geometry(*dialog);
    ASSERT_TRUE(dialog_frame);
    ASSERT_TRUE(display::xdotool({"mousemove", "--sync", std::to_string(dialog_frame->center().x()),
                                  std::to_string(dialog_frame->top() + 6), "click", "1"}));
    EXPECT_TRUE(wait_until([&] { return display::active_window() == dialog; }, 5s));
  }
  // Escape is the dialog's "Отмена".
  ASSERT_TRUE(display::xdotool({"key", "Escape"}));
  EXPECT_TRUE(wait_until([&] { return !display::window_viewable(*dialog); }, 5s))
      << "Escape did not close the what-if window";

  // Closing the main window, by the message its close button sends, ends the program normally.
  ASSERT_TRUE(window_manager() ? display::close_through_window_manager(*window)
                               : display::request_close(*window));
  const std::optional<int> exit_code = simplex.wait_for_exit(20s);
  ASSERT_TRUE(exit_code) << "the program did not end after its window was closed ("
                         << simplex.how_it_ended() << ")\n"
                         << simplex.error_output();
  EXPECT_EQ(*exit_code, 0) << simplex.error_output();
  const std::string errors = simplex.error_output();
  EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("XDG_RUNTIME_DIR"), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(Desktops, RealDisplayTest,
                         ::testing::Values(WindowManager::none, WindowManager::openbox),
                         [](const auto& info) {
                           return std::string(info.param == WindowManager::openbox
                                                  ? "UnderOpenbox"
                                                  : "WithoutWindowManager");
                         });

}  // namespace
