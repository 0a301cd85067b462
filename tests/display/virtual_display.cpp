/*
 * Runs a private X server as a child process for as long as a display object lives. The
 * constructor starts Xvfb and waits for the display number it reports through a pipe, which
 * becomes a name such as ":99"; on failure the name stays unset and the error text says why. A
 * window manager can then be started on that display, with a settings folder of its own. The
 * destructor takes these down in reverse order.
 */
#include "tests/display/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

extern char** environ;

namespace display {

namespace {

using Clock = std::chrono::steady_clock;

// Reads what Xvfb writes to `fd` once it accepts clients: its display number and a newline.
std::string read_display_number(int fd, std::chrono::milliseconds timeout) {
  // The digits count only once the newline arrives: "9", "9", newline gives "99", while a timeout
  // or an end of file after "99" gives an empty string.
  std::string number;
  const Clock::time_point deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    pollfd ready{fd, POLLIN, 0};
    // Waiting in slices of 100 ms brings the loop back to check the deadline even when nothing is
    // written.
    if (poll(&ready, 1, 100) <= 0) continue;
    char c = 0;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return number;
    number += c;
  }
  return std::string();
}

}  // namespace

TVirtualDisplay::TVirtualDisplay(int width, int height) {
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) {
    error_ = "no pipe for Xvfb";
    return;
  }
  // -displayfd: Xvfb chooses an unused display number and writes it to fd 3.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 3);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const char* argv[] = {"Xvfb",         "-displayfd", "3",   "-screen",  "0",
                        screen.c_str(), "-nolisten",  "tcp", "-noreset", nullptr};
  const int spawned =
      posix_spawnp(&xvfb_, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its copy of the write end, or the read would never see end of file if
  // Xvfb exits early.
  close(pipe_fds[1]);
  if (spawned != 0) {
    // After a failed spawn the pid is unspecified, and -1 keeps the destructor from signalling it.
    xvfb_ = -1;
    error_ = "Xvfb is not installed (scripts/install-deps.sh installs it)";
  } else {
    const std::string number = read_display_number(pipe_fds[0], std::chrono::seconds(20));
    if (number.empty()) {
      error_ = "Xvfb did not start within 20 s";
    } else {
      name_ = ":" + number;
    }
  }
  close(pipe_fds[0]);
}

TVirtualDisplay::~TVirtualDisplay() {
  // The window manager goes first, while its display still exists, and only then its settings
  // folder.
  if (window_manager_) window_manager_->stop();
  window_manager_.reset();
  if (!window_manager_config_.empty()) std::filesystem::remove_all(window_manager_config_);
  if (xvfb_ > 0) {
    kill(xvfb_, SIGTERM);
    int status = 0;
    waitpid(xvfb_, &status, 0);
  }
}

void TVirtualDisplay::kill_server() {
  if (xvfb_ <= 0) return;
  kill(xvfb_, SIGKILL);
  int status = 0;
  waitpid(xvfb_, &status, 0);
  // The process is already reaped, so its pid may be reused; -1 stops the destructor from
  // signalling it again.
  xvfb_ = -1;
}

bool TVirtualDisplay::start_window_manager() {
  char config_template[] = "/tmp/simplex-display-test-openbox-XXXXXX";
  if (!mkdtemp(config_template)) {
    error_ = "no folder for openbox's settings";
    return false;
  }
  // Stored before the launch, so the destructor removes the folder even if openbox fails to start.
  window_manager_config_ = config_template;
  // The packaged settings (/etc/xdg/openbox), whatever the user has made of their own.
  window_manager_ = std::make_unique<TChild>(
      std::vector<std::string>{"openbox", "--sm-disable"},
      std::vector<std::string>{"DISPLAY=" + name_, "XDG_CONFIG_HOME=" + window_manager_config_});
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
  while (Clock::now() < deadline) {
    // If openbox has already ended, there is no point in waiting out the 20 s.
    if (!window_manager_->running()) break;
    if (window_manager_running()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  error_ = "openbox did not manage the display within 20 s (" + window_manager_->how_it_ended() +
           ", scripts/install-deps.sh installs it): " + window_manager_->error_output();
  return false;
}

}  // namespace display
