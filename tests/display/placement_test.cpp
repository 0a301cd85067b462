// Where the program's windows open on a real X display: the steps window at the main window's
// right and the picture beside or below it, each with its whole frame on the screen under a
// window manager and its client area inside the screen without one; Escape closes both; and
// the fixed-size windows offer no maximise.
#include <gtest/gtest.h>

#include <QRect>
#include <QString>
#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>

#include "tests/display/display_driver.h"
#include "tests/display/program_session.h"

namespace {

using namespace std::chrono_literals;
using display::TProgramOnDisplay;

// Points of the main window's layout, in its client area.
const QPoint kFirstConstraintCell(48, 63);
const QPoint kZMin(30, 440);
const QPoint kWhatIf(365, 340);
const QPoint kSettingsItem(30, -8);  // on the menu bar

struct Desktop {
  const char* name;
  bool window_manager;
  int width, height;
  bool room_for_both;  // the picture fits beside or below the steps window
};

void PrintTo(const Desktop& d, std::ostream* os) { *os << d.name; }

std::string text(const QRect& r) {
  return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" +
         std::to_string(r.x()) + "+" + std::to_string(r.y());
}

class Placement : public ::testing::TestWithParam<Desktop> {
 protected:
  Placement() : session_(GetParam().window_manager, GetParam().width, GetParam().height) {}

  void SetUp() override {
    const std::string failed = session_.start();
    ASSERT_EQ(failed, "");
    screen_ = QRect(QPoint(0, 0), session_.screen());
  }

  // The frame of `window` once the window manager has framed it (its title bar above the
  // client area) and it stays where it is; without one, the client area.
  QRect settled_frame(unsigned long window) const {
    QRect frame;
    display::wait_until(
        [&] {
          const std::optional<QRect> now = display::frame_geometry(window);
          const std::optional<QRect> area = display::window_geometry(window);
          if (!now || !area) return false;
          const bool framed = !session_.window_manager() || area->top() > now->top();
          const bool still = *now == frame;
          frame = *now;
          return framed && still;
        },
        5s);
    return frame;
  }

  void expect_framed_inside_the_screen(unsigned long window, const char* name) const {
    const QRect frame = settled_frame(window);
    const std::optional<QRect> area = display::window_geometry(window);
    ASSERT_TRUE(area);
    EXPECT_TRUE(screen_.contains(frame))
        << name << ": frame " << text(frame) << " on " << text(screen_);
    EXPECT_TRUE(screen_.contains(*area)) << name << ": client area " << text(*area);
    if (session_.window_manager()) {
      EXPECT_GT(area->top(), frame.top()) << name << ": no title bar above the client area";
    }
  }

  // The fixed-size windows can be moved, minimised (the main window) and closed, not maximised.
  void expect_no_maximise(unsigned long window, const char* name) const {
    if (!session_.window_manager()) return;
    std::vector<std::string> actions;
    display::wait_until(
        [&] {
          actions = display::allowed_actions(window);
          return !actions.empty();
        },
        5s);
    EXPECT_NE(std::find(actions.begin(), actions.end(), "_NET_WM_ACTION_CLOSE"), actions.end())
        << name;
    for (const char* maximise : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"}) {
      EXPECT_EQ(std::find(actions.begin(), actions.end(), maximise), actions.end())
          << name << " offers " << maximise;
    }
  }

  // Opens the results' context menu on "z_min = …" and chooses its `item`-th entry.
  bool choose_from_results_menu(int item) const {
    if (!session_.click(kZMin, 3)) return false;
    std::this_thread::sleep_for(300ms);  // the menu is up and has the keyboard
    std::string downs;
    for (int k = 0; k < item; ++k) downs += "Down ";
    return TProgramOnDisplay::keys(downs + "Return");
  }

  bool closes_on_escape(unsigned long window) const {
    if (!TProgramOnDisplay::keys("Escape")) return false;
    return display::wait_until([&] { return !display::window_viewable(window); }, 5s);
  }

  TProgramOnDisplay session_;
  QRect screen_;
};

TEST_P(Placement, StepsAndPictureOpenBesideTheMainWindowWithTheirFramesOnTheScreen) {
  const unsigned long main = session_.main_window();
  expect_no_maximise(main, "the main window");

  // The settings, 2 by 2, with the keyboard: each spin button's Down arrow, then Enter.
  ASSERT_TRUE(session_.click(kSettingsItem));
  const std::optional<unsigned long> settings = session_.window(QStringLiteral("Настройки"), 10s);
  ASSERT_TRUE(settings) << "the settings did not open";
  expect_no_maximise(*settings, "the settings");
  ASSERT_TRUE(TProgramOnDisplay::keys("Down Tab Down Return"));
  ASSERT_TRUE(display::wait_until([&] { return !display::window_viewable(*settings); }, 5s));

  // The two-variable example; Enter on the entry button, then on "Решить", which has the focus.
  ASSERT_TRUE(session_.click(kFirstConstraintCell));
  ASSERT_TRUE(TProgramOnDisplay::type("1\t2\t<=\t8\t3\t1\t<=\t9\t-2\t-3\t"));
  ASSERT_TRUE(TProgramOnDisplay::keys("Return Return"));

  ASSERT_TRUE(session_.click(kWhatIf));
  const std::optional<unsigned long> what_if =
      session_.window(QStringLiteral("Что если ... ?"), 10s);
  ASSERT_TRUE(what_if) << "no what-if window: the example was not solved";
  expect_no_maximise(*what_if, "the what-if window");
  ASSERT_TRUE(closes_on_escape(*what_if));

  // The steps window, at the main window's right, moved left as far as the screen needs.
  ASSERT_TRUE(choose_from_results_menu(1));
  const std::optional<unsigned long> steps = session_.window(QStringLiteral("Ход решения"), 10s);
  ASSERT_TRUE(steps) << "the steps window did not open";
  expect_framed_inside_the_screen(*steps, "the steps window");
  const QRect main_frame = settled_frame(main);
  const QRect steps_frame = settled_frame(*steps);

  EXPECT_EQ(steps_frame.top(), main_frame.top()) << text(steps_frame);
  // openbox puts a frame asked for at x one pixel left of it (its border), except at the
  // screen's edge; the frame stays on the screen all the same.
  EXPECT_NEAR(steps_frame.left(),
              std::min(main_frame.right() + 1, screen_.right() + 1 - steps_frame.width()),
              session_.window_manager() ? 1 : 0)
      << text(steps_frame);
  EXPECT_TRUE(closes_on_escape(*steps)) << "Escape did not close the steps window";

  // Again (in a native window of its own), and the picture beside it.
  ASSERT_TRUE(choose_from_results_menu(1));
  const std::optional<unsigned long> steps_again =
      session_.window(QStringLiteral("Ход решения"), 10s);
  ASSERT_TRUE(steps_again) << "the steps window did not open again";
  const QRect reopened = settled_frame(*steps_again);
  EXPECT_EQ(reopened, steps_frame) << "the steps window opened elsewhere the second time";
  ASSERT_TRUE(choose_from_results_menu(2));
  const std::optional<unsigned long> picture = session_.window(QStringLiteral("График"), 10s);
  ASSERT_TRUE(picture) << "the picture did not open";
  expect_framed_inside_the_screen(*picture, "the picture");
  const QRect picture_frame = settled_frame(*picture);
  if (GetParam().room_for_both) {
    EXPECT_FALSE(picture_frame.intersects(reopened))
        << "the picture " << text(picture_frame) << " covers the steps window " << text(reopened);
  }
  EXPECT_TRUE(closes_on_escape(*picture)) << "Escape did not close the picture";
  EXPECT_TRUE(display::window_viewable(*steps_again));

  EXPECT_TRUE(session_.program().running()) << session_.program().how_it_ended();
}

INSTANTIATE_TEST_SUITE_P(Desktops, Placement,
                         ::testing::Values(Desktop{"WithoutWindowManager", false, 1024, 768, false},
                                           Desktop{"UnderOpenbox", true, 1024, 768, false},
                                           Desktop{"UnderOpenboxOnALargerScreen", true, 1280, 1024,
                                                   true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
