// The real program on a virtual display of its own, driven as a user drives it: clicks at
// points of the main window's client area (the positions of its layout), keys to whatever
// window has the keyboard, and the windows it opens found by their titles.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "tests/display/display_driver.h"
#include "tests/display/virtual_display.h"

namespace display {

class TProgramOnDisplay {
 public:
  // A display of `width` by `height` pixels, openbox on it when `window_manager`; nothing is
  // started yet.
  TProgramOnDisplay(bool window_manager, int width, int height);
  ~TProgramOnDisplay();

  // Starts the display (and openbox) and the program, and waits for its main window. Empty
  // when all went well, else what failed.
  std::string start();

  bool window_manager() const { return window_manager_; }
  QSize screen() const { return {width_, height_}; }
  TChild& program() { return *program_; }
  pid_t pid() const { return program_->pid(); }
  unsigned long main_window() const { return main_window_; }
  // The main window's client area below its menu bar, on the screen.
  QPoint client() const { return client_; }

  // A click of `button` (1 left, 3 right) at `at` in the main window's client area (a negative
  // y lies on the menu bar), or anywhere on the screen.
  bool click(const QPoint& at, int button = 1) const;
  static bool click_on_screen(const QPoint& at, int button = 1);
  // Keys by their X names ("Return", "shift+F10"), one after the other.
  static bool keys(const std::string& names);
  // Text typed key by key ("\t" is Tab).
  static bool type(const std::string& text);

  // The program's visible window of this title, once it is mapped.
  std::optional<unsigned long> window(const QString& title,
                                      std::chrono::milliseconds timeout) const;

 private:
  bool window_manager_;
  int width_;
  int height_;
  std::unique_ptr<TVirtualDisplay> display_;
  std::unique_ptr<TChild> program_;
  unsigned long main_window_ = 0;
  QPoint client_;
};

// Waits up to `timeout` for `holds` to hold.
bool wait_until(const std::function<bool()>& holds, std::chrono::milliseconds timeout);

}  // namespace display
