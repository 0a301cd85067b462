// Driving a real program on a real X display from a test: starting it, finding its window,
// sending it key and mouse events with xdotool, photographing the screen, reading the
// clipboard and asking the window to close as a window manager would.
#pragma once

#include <sys/types.h>

#include <QImage>
#include <QRect>
#include <QString>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace display {

// The output and exit status of a command run to its end.
struct TCommandResult {
  int status = -1;  // the exit code, or -1 when it did not exit normally
  std::string out;
};

// Runs `argv` (the program looked up on PATH) with the environment of this process and
// collects its standard output.
TCommandResult run_command(const std::vector<std::string>& argv);

// Runs xdotool with `args`; false when it failed.
bool xdotool(const std::vector<std::string>& args);

// A program started by the test, its standard error written to a file and its standard output
// dropped. The destructor kills it if it is still running.
class TChild {
 public:
  // Runs `argv` (the program looked up on PATH) with this process's environment, in which each
  // "NAME=value" of `extra_environment` sets a variable and each "NAME" alone unsets one.
  TChild(const std::vector<std::string>& argv, const std::vector<std::string>& extra_environment);
  ~TChild();
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;

  pid_t pid() const { return pid_; }
  bool running();
  // Waits up to `timeout` for the program to end; its exit code, or nothing when it is still
  // running or ended by a signal (see `how_it_ended`).
  std::optional<int> wait_for_exit(std::chrono::milliseconds timeout);
  std::string how_it_ended() const;
  // Asks the program to end (SIGTERM), and kills it when it has not within 5 s.
  void stop();
  // What the program wrote to its standard error so far.
  std::string error_output() const;

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int wait_status_ = 0;
  std::string stderr_path_;
};

// The top-level window of process `pid` with this exact title, once it is mapped; nothing
// when none appears within `timeout`.
std::optional<unsigned long> find_window(pid_t pid, const QString& title,
                                         std::chrono::milliseconds timeout);

// The viewable windows of process `pid` (_NET_WM_PID) with their titles (_NET_WM_NAME), as one
// walk of the window tree finds them now: quicker than a search by xdotool for each title.
std::vector<std::pair<unsigned long, QString>> viewable_windows(pid_t pid);

// The window's area on the screen (its own area, without any frame a window manager adds).
std::optional<QRect> window_geometry(unsigned long window);

// True while the window is mapped and all its ancestors too.
bool window_viewable(unsigned long window);

// The area on the screen of the window's frame: the window manager's window that holds it,
// title bar included; the window's own area where no window manager runs.
std::optional<QRect> frame_geometry(unsigned long window);

// The window that `window` is transient for (WM_TRANSIENT_FOR), if any.
std::optional<unsigned long> transient_for(unsigned long window);

// The names of the window's types (_NET_WM_WINDOW_TYPE), the preferred first.
std::vector<std::string> window_types(unsigned long window);

// The names of what the window manager lets the user do with the window
// (_NET_WM_ALLOWED_ACTIONS: "_NET_WM_ACTION_MAXIMIZE_HORZ" and so on).
std::vector<std::string> allowed_actions(unsigned long window);

// True while a window manager runs on the display (_NET_SUPPORTING_WM_CHECK on the root).
bool window_manager_running();

// The windows the window manager manages, from the bottom of the stack to the top
// (_NET_CLIENT_LIST_STACKING), and the one it made active (_NET_ACTIVE_WINDOW).
std::vector<unsigned long> stacking_order();
std::optional<unsigned long> active_window();

// Asks the window manager to close `window`, as its close button does (_NET_CLOSE_WINDOW); the
// window manager sends the window the WM_DELETE_WINDOW message of request_close.
bool close_through_window_manager(unsigned long window);

// The pixels of `area` of the screen, as a 32-bit RGB image.
QImage grab_screen(const QRect& area);

// Asks `window` to close the way a window manager does when its close button is pressed: a
// WM_DELETE_WINDOW message of the WM_PROTOCOLS kind. False when the message could not be sent.
bool request_close(unsigned long window);

// The text of the CLIPBOARD selection, or nothing when no program offers one as UTF-8 text
// within `timeout`.
std::optional<QString> clipboard_text(std::chrono::milliseconds timeout);

// Leaves the CLIPBOARD selection without an owner, so that no text is offered until a program
// copies one.
void clear_clipboard();

// How many pixels of `area` differ between `a` and `b` by more than `tolerance` in some
// colour channel. Areas outside either image count as differing.
int differing_pixels(const QImage& a, const QImage& b, const QRect& area, int tolerance);

}  // namespace display
