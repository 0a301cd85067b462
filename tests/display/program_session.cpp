#include "tests/display/program_session.h"

#include <stdlib.h>

#include <thread>

namespace display {

using namespace std::chrono_literals;

namespace {

constexpr int kClientHeight = 472;  // of the main window, below its menu bar

}  // namespace

TProgramOnDisplay::TProgramOnDisplay(bool window_manager, int width, int height)
    : window_manager_(window_manager), width_(width), height_(height) {}

TProgramOnDisplay::~TProgramOnDisplay() {
  program_.reset();
  display_.reset();
}

std::string TProgramOnDisplay::start() {
  display_ = std::make_unique<TVirtualDisplay>(width_, height_);
  if (display_->name().empty()) return display_->error();
  setenv("DISPLAY", display_->name().c_str(), 1);
  if (window_manager_ && !display_->start_window_manager()) return display_->error();
  // LeakSanitizer told about the X and Qt libraries' own leftovers, and no runtime directory,
  // which a desktop session would give.
  program_ = std::make_unique<TChild>(
      std::vector<std::string>{SIMPLEX_APP},
      std::vector<std::string>{"DISPLAY=" + display_->name(), "QT_QPA_PLATFORM=xcb",
                               "LSAN_OPTIONS=suppressions=" SIMPLEX_LSAN_SUPPRESSIONS
                               ":print_suppressions=0",
                               "XDG_RUNTIME_DIR"});
  if (program_->pid() <= 0) return "cannot start " SIMPLEX_APP;
  // Framed at 0,0 once the window manager has reparented it. (The window first found may be
  // one that Qt replaces as it sets the window up: then it is looked for again.)
  std::optional<QRect> area;
  const bool framed = wait_until(
      [&] {
        const std::optional<unsigned long> found = window(QStringLiteral("Simplex"), 1s);
        if (!found) return false;
        main_window_ = *found;
        area = window_geometry(main_window_);
        const std::optional<QRect> frame = frame_geometry(main_window_);
        return area && frame && frame->topLeft() == QPoint(0, 0) &&
               (!window_manager_ || *area != *frame);
      },
      20s);
  if (!framed || !area) {
    return "no window \"Simplex\" framed at 0,0 within 20 s (" + program_->how_it_ended() + ")\n" +
           program_->error_output();
  }
  client_ = area->topLeft() + QPoint(0, area->height() - kClientHeight);
  return {};
}

bool TProgramOnDisplay::click(const QPoint& at, int button) const {
  return click_on_screen(client_ + at, button);
}

bool TProgramOnDisplay::click_on_screen(const QPoint& at, int button) {
  const std::string x = std::to_string(at.x());
  const std::string y = std::to_string(at.y());
  // xdotool's --sync waits for the pointer to move, so for ever (30 s) where it is already:
  // then a step aside first, which the program also sees as the pointer coming back.
  const TCommandResult pointer = run_command({"xdotool", "getmouselocation"});
  if (pointer.out.rfind("x:" + x + " y:" + y + " ", 0) == 0 &&
      !xdotool({"mousemove", "--sync", std::to_string(at.x() + 1), y})) {
    return false;
  }
  return xdotool({"mousemove", "--sync", x, y, "click", std::to_string(button)});
}

bool TProgramOnDisplay::keys(const std::string& names) {
  std::vector<std::string> args{"key", "--delay", "30"};
  size_t from = 0;
  while (from < names.size()) {
    const size_t space = names.find(' ', from);
    const size_t end = space == std::string::npos ? names.size() : space;
    if (end > from) args.push_back(names.substr(from, end - from));
    from = end + 1;
  }
  return xdotool(args);
}

bool TProgramOnDisplay::type(const std::string& text) {
  return xdotool({"type", "--delay", "20", "--", text});
}

std::optional<unsigned long> TProgramOnDisplay::window(const QString& title,
                                                       std::chrono::milliseconds timeout) const {
  return find_window(program_->pid(), title, timeout);
}

bool wait_until(const std::function<bool()>& holds, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!holds()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

}  // namespace display
