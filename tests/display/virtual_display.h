// The test's own X display: a virtual one (Xvfb) that no one else uses, so that the test never
// takes over the mouse and keyboard of a desktop, and optionally a window manager on it.
#pragma once

#include <memory>
#include <string>

#include "tests/display/display_driver.h"

namespace display {

class TVirtualDisplay {
 public:
  // Starts Xvfb on a display number it finds free itself, `width` by `height` pixels in 24-bit
  // colour.
  explicit TVirtualDisplay(int width = 1024, int height = 768);
  // Stops the window manager, if one was started, and then Xvfb.
  ~TVirtualDisplay();
  TVirtualDisplay(const TVirtualDisplay&) = delete;
  TVirtualDisplay& operator=(const TVirtualDisplay&) = delete;

  // ":N", or empty when Xvfb could not be started (see `error`).
  const std::string& name() const { return name_; }
  const std::string& error() const { return error_; }

  // Starts openbox with its packaged settings on the display and waits until it manages the
  // screen. False, with `error` set, when it does not within 20 s.
  bool start_window_manager();

  // Ends Xvfb at once (SIGKILL), as an X server that crashes ends: every program on the display
  // loses its connection.
  void kill_server();

 private:
  pid_t xvfb_ = -1;
  std::string name_;
  std::string error_;
  std::unique_ptr<TChild> window_manager_;
  std::string window_manager_config_;  // an empty folder for XDG_CONFIG_HOME
};

}  // namespace display
