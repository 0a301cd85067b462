/*
 * Drives a program under test from outside: starts it as a child process, finds its windows with
 * xdotool or by walking the X window tree, and reads their geometry, properties, pixels and the
 * clipboard through Xlib. Only TChild keeps state, its process and the file with its stderr; the
 * other calls are tied together by the pid and window ids that the caller passes on. Each X query
 * opens a connection for its own duration, and one that fails gives an empty value or false.
 * Waiting is done by polling up to a deadline.
 */
#include "tests/display/display_driver.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QColor>
#include <QRegularExpression>
#include <QStringList>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

// Xlib last: its macros (None, Bool, Status...) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace display {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kPollStep{50};

// `argv` as the NULL-terminated array that exec wants; the strings must outlive it.
std::vector<char*> c_argv(const std::vector<std::string>& argv) {
  std::vector<char*> out;
  // `arg` has to be a reference: the pointers lead into the strings of `argv`, and a copy would be
  // gone after each turn. The cast only fits the parameter type of posix_spawn.
  for (const std::string& arg : argv) out.push_back(const_cast<char*>(arg.c_str()));
  out.push_back(nullptr);
  return out;
}

// A window that went away between finding it and asking about it is an answer (no geometry,
// no property), not the end of the test process, which is what Xlib's own handler makes it.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// One connection to the display named by DISPLAY, closed at the end of the scope.
class TDisplay {
 public:
  // The error handler belongs to the whole process, not to this connection, and it stays in place
  // after the destructor. display_ is null when no display can be opened, so users test get()
  // first.
  TDisplay() : display_(XOpenDisplay(nullptr)) { XSetErrorHandler(ignore_x_error); }
  ~TDisplay() {
    if (display_) XCloseDisplay(display_);
  }
  // A copy would close the same connection twice.
  TDisplay(const TDisplay&) = delete;
  TDisplay& operator=(const TDisplay&) = delete;
  Display* get() const { return display_; }

 private:
  Display* display_;
};

// The number of trailing zero bits of a colour mask, and the channel it selects in `pixel`.
int channel(unsigned long pixel, unsigned long mask) {
  // A mask without bits would keep the search for the lowest bit from ending.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1UL) == 0) ++shift;
  // The channel is scaled to 0..255. For mask 0xf800 and pixel 0x8000 the shift is 11, the largest
  // value 31 and the channel 16, which gives 16 * 255 / 31 = 131.
  const unsigned long max = mask >> shift;
  return static_cast<int>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

// Runs the command to its end and collects its stdout; stderr is left where this process has it.
// When the command cannot be started, or a signal ends it, the status keeps its default from
// TCommandResult.
TCommandResult run_command(const std::vector<std::string>& argv) {
  TCommandResult result;
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries these out in the order they were added: the pipe becomes stdout first, and
  // only then are both original descriptors closed.
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
  std::vector<char*> args = c_argv(argv);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's writing end has to go before reading starts, or read() would never report the end
  // of the output.
  close(pipe_fds[1]);
  if (spawned == 0) {
    char buffer[4096];
    ssize_t n;
    // The output is drained before waitpid, because a child that fills the pipe blocks until
    // someone reads, and waiting for it first would never end.
    while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0) {
      result.out.append(buffer, static_cast<size_t>(n));
    }
  }
  close(pipe_fds[0]);
  if (spawned != 0) return result;
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

// True only for exit code 0; a missing xdotool therefore counts as a failure like any other.
bool xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_command(argv).status == 0;
}

// Starts the program with its stderr going to a temporary file, which error_output() reads, and
// with stdin and stdout on /dev/null. The constructor does not report a failed start; running()
// and how_it_ended() tell.
TChild::TChild(const std::vector<std::string>& argv,
               const std::vector<std::string>& extra_environment) {
  char path_template[] = "/tmp/simplex-display-test-stderr-XXXXXX";
  const int fd = mkstemp(path_template);
  if (fd < 0) return;
  // Only the name is needed, since the child opens the file for itself.
  close(fd);
  stderr_path_ = path_template;

  // This process's environment, with the variables named in `extra_environment` replaced, or
  // left out where it gives a name alone.
  std::vector<std::string> environment;
  for (char** var = environ; *var; ++var) {
    const std::string entry = *var;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    // Names are compared up to the "=". An entry "DISPLAY=:0" is dropped both for the extra
    // "DISPLAY=:5" and for a bare "DISPLAY"; the loop below then adds only the first. An extra
    // "NAME=" sets an empty value and does not remove the variable.
    for (const std::string& extra : extra_environment) {
      if (extra.substr(0, extra.find('=')) == name) replaced = true;
    }
    if (!replaced) environment.push_back(entry);
  }
  for (const std::string& extra : extra_environment) {
    if (extra.find('=') != std::string::npos) environment.push_back(extra);
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // mkstemp has already made the file, so there is no O_CREAT and the mode of 0 is not used.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderr_path_.c_str(),
                                   O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args = c_argv(argv);
  std::vector<char*> envp = c_argv(environment);
  // posix_spawnp returns an error number and does not promise a usable pid after a failure. The -1
  // keeps running() and the destructor from waiting for or signalling anything.
  if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) {
    pid_ = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
}

// Asks with SIGTERM first and uses SIGKILL after five seconds. It does nothing when the child
// never started or has already ended.
void TChild::stop() {
  if (running()) {
    kill(pid_, SIGTERM);
    // wait_for_exit also gives no value when a signal ended the child, as an unhandled SIGTERM
    // does, so running() has to tell that case from a child that is still alive.
    if (!wait_for_exit(std::chrono::seconds(5)) && running()) {
      kill(pid_, SIGKILL);
      // This wait may block, since SIGKILL cannot be caught or ignored.
      waitpid(pid_, &wait_status_, 0);
      reaped_ = true;
    }
  }
}

// A child still alive is killed at once, without the grace that stop() gives, and is waited for so
// that no zombie stays behind. The stderr file goes too, so error_output() has to be read before.
TChild::~TChild() {
  if (running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &wait_status_, 0);
  }
  if (!stderr_path_.empty()) unlink(stderr_path_.c_str());
}

// Besides answering, this collects the exit status, and a child can be collected only once. After
// that reaped_ keeps the pid from being waited for or signalled again, as the system may give it
// to another process.
bool TChild::running() {
  if (pid_ <= 0 || reaped_) return false;
  if (waitpid(pid_, &wait_status_, WNOHANG) == pid_) reaped_ = true;
  return !reaped_;
}

// No value means that the child was still running at the deadline, that it was ended by a signal,
// or that it never started; how_it_ended() tells these apart. The state is checked once even with
// a timeout of 0.
std::optional<int> TChild::wait_for_exit(std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (running() && Clock::now() < deadline) std::this_thread::sleep_for(kPollStep);
  if (!reaped_ || !WIFEXITED(wait_status_)) return std::nullopt;
  return WEXITSTATUS(wait_status_);
}

// Reports what running() last saw and does not look at the process itself, so running() or
// wait_for_exit() should come first.
std::string TChild::how_it_ended() const {
  if (pid_ <= 0) return "it could not be started";
  if (!reaped_) return "it is still running";
  if (WIFEXITED(wait_status_)) return "exit code " + std::to_string(WEXITSTATUS(wait_status_));
  if (WIFSIGNALED(wait_status_)) return std::string("signal ") + strsignal(WTERMSIG(wait_status_));
  return "unknown";
}

// Reads the whole file at each call, so for a child that is still running it gives what has been
// written so far.
std::string TChild::error_output() const {
  std::ifstream file(stderr_path_);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::optional<unsigned long> find_window(pid_t pid, const QString& title,
                                         std::chrono::milliseconds timeout) {
  // xdotool takes the name as a regular expression. Escaping and the two anchors make it match the
  // whole title literally, so a longer title that merely contains this one does not count.
  const std::string name = "^" + QRegularExpression::escape(title).toStdString() + "$";
  const Clock::time_point deadline = Clock::now() + timeout;
  // Searches at least once, even when the timeout is 0.
  do {
    // --all demands that the pid and the name both match; without it either would do.
    const TCommandResult found = run_command({"xdotool", "search", "--all", "--onlyvisible",
                                              "--pid", std::to_string(pid), "--name", name});
    std::istringstream ids(found.out);
    unsigned long id = 0;
    // The ids come one to a line, and the first is taken when several windows match.
    if (found.status == 0 && ids >> id) return id;
    std::this_thread::sleep_for(kPollStep);
  } while (Clock::now() < deadline);
  return std::nullopt;
}

// Gives the client area in screen coordinates, without the frame.
std::optional<QRect> window_geometry(unsigned long window) {
  TDisplay display;
  if (!display.get()) return std::nullopt;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display.get(), window, &attributes)) return std::nullopt;
  int x = 0;
  int y = 0;
  Window child;
  // The x and y among the attributes are relative to the parent window, which under a window
  // manager is usually its frame, so the window's own corner is translated to the root window.
  if (!XTranslateCoordinates(display.get(), window, attributes.root, 0, 0, &x, &y, &child)) {
    return std::nullopt;
  }
  return QRect(x, y, attributes.width, attributes.height);
}

namespace {

// The value of a property of `window` holding 32-bit items (windows, atoms, cardinals).
std::vector<unsigned long> long_property(Display* display, Window window, const char* name) {
  std::vector<unsigned long> values;
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  // The length counts units of 32 bits, so at most 1024 items are read.
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False,
                         AnyPropertyType, &type, &format, &items, &remaining, &data) == Success &&
      data && format == 32) {
    // For format 32 Xlib fills an array of longs, 8 bytes each on 64-bit systems. Reading it as
    // 32-bit integers there would take the upper halves for items.
    const auto* longs = reinterpret_cast<const unsigned long*>(data);  // Xlib's 32-bit items
    values.assign(longs, longs + items);
  }
  if (data) XFree(data);
  return values;
}

}  // namespace

namespace {

// The UTF-8 text of a property of `window`, empty when it has none.
QString text_property(Display* display, Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  QString text;
  // The 1024 units of 32 bits are 4096 bytes here, where a longer text is cut. With format 8,
  // `items` counts bytes.
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False,
                         AnyPropertyType, &type, &format, &items, &remaining, &data) == Success &&
      data && format == 8) {
    text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(items));
  }
  if (data) XFree(data);
  return text;
}

// Walks the tree depth first, parents before children. An unmapped window ends its branch, since
// nothing below it can be viewable, and so does a window that vanished during the walk.
void collect_windows(Display* display, Window window, pid_t pid,
                     std::vector<std::pair<unsigned long, QString>>& found) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
    return;
  }
  const std::vector<unsigned long> owner = long_property(display, window, "_NET_WM_PID");
  if (!owner.empty() && static_cast<pid_t>(owner.front()) == pid) {
    found.emplace_back(window, text_property(display, window, "_NET_WM_NAME"));
    // The walk stops at a match, so windows nested in one that was found are not listed
    // separately.
    return;
  }
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
  for (unsigned int k = 0; k < count; ++k) collect_windows(display, children[k], pid, found);
  if (children) XFree(children);
}

}  // namespace

// The result is empty both without a display and when the process has no viewable window.
std::vector<std::pair<unsigned long, QString>> viewable_windows(pid_t pid) {
  TDisplay display;
  std::vector<std::pair<unsigned long, QString>> found;
  if (display.get()) collect_windows(display.get(), DefaultRootWindow(display.get()), pid, found);
  return found;
}

bool window_viewable(unsigned long window) {
  TDisplay display;
  XWindowAttributes attributes;
  // The order matters: map_state is filled in only when the query before it succeeded. A mapped
  // window inside an unmapped one is not viewable.
  return display.get() && XGetWindowAttributes(display.get(), window, &attributes) &&
         attributes.map_state == IsViewable;
}

// Climbs from parent to parent up to the window directly below the root. With a window manager
// that wraps its clients that is the frame; without one it is the window itself, and the result
// equals window_geometry().
std::optional<QRect> frame_geometry(unsigned long window) {
  TDisplay display;
  if (!display.get()) return std::nullopt;
  Window frame = window;
  for (;;) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Also fails when `window` is the root itself: its parent is 0, which is no window, so the
    // next turn ends here.
    if (!XQueryTree(display.get(), frame, &root, &parent, &children, &count)) return std::nullopt;
    if (children) XFree(children);
    if (parent == root) break;
    frame = parent;
  }
  return window_geometry(frame);
}

std::optional<unsigned long> transient_for(unsigned long window) {
  TDisplay display;
  if (!display.get()) return std::nullopt;
  Window owner = None;
  // A hint that is absent and one that names None both mean that there is no owner.
  if (!XGetTransientForHint(display.get(), window, &owner) || owner == None) return std::nullopt;
  return owner;
}

namespace {

// The names of the atoms that a property of `window` lists.
std::vector<std::string> atom_names(unsigned long window, const char* property) {
  TDisplay display;
  std::vector<std::string> names;
  if (!display.get()) return names;
  for (unsigned long atom : long_property(display.get(), window, property)) {
    // An atom that the server does not know gives null and is left out; the others keep their
    // order.
    if (char* name = XGetAtomName(display.get(), atom)) {
      names.emplace_back(name);
      XFree(name);
    }
  }
  return names;
}

}  // namespace

std::vector<std::string> window_types(unsigned long window) {
  return atom_names(window, "_NET_WM_WINDOW_TYPE");
}

std::vector<std::string> allowed_actions(unsigned long window) {
  return atom_names(window, "_NET_WM_ALLOWED_ACTIONS");
}

// A window manager following the EWMH standard sets this property on the root window, and its
// presence is what counts here.
bool window_manager_running() {
  TDisplay display;
  return display.get() &&
         !long_property(display.get(), DefaultRootWindow(display.get()), "_NET_SUPPORTING_WM_CHECK")
              .empty();
}

// The standard lists client windows from bottom to top, so the last one is the topmost. These are
// the programs' own windows, not the frames around them.
std::vector<unsigned long> stacking_order() {
  TDisplay display;
  if (!display.get()) return {};
  return long_property(display.get(), DefaultRootWindow(display.get()),
                       "_NET_CLIENT_LIST_STACKING");
}

std::optional<unsigned long> active_window() {
  TDisplay display;
  if (!display.get()) return std::nullopt;
  const std::vector<unsigned long> active =
      long_property(display.get(), DefaultRootWindow(display.get()), "_NET_ACTIVE_WINDOW");
  // The property may be there and hold None while no window is active; this is treated like a
  // missing one.
  if (active.empty() || active.front() == None) return std::nullopt;
  return active.front();
}

namespace {

// Sends a 32-bit client message of `type` about `window` with two data words, the first the
// atom `first_atom` names when one is given: to the window itself, or to the root window,
// where a window manager listens for such requests.
bool send_client_message(unsigned long window, const char* type, const char* first_atom, long first,
                         long second, bool to_window_manager) {
  TDisplay display;
  if (!display.get()) return false;
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display.get(), type, False);
  event.xclient.format = 32;
  // `first` is ignored when an atom name is given.
  event.xclient.data.l[0] =
      first_atom ? static_cast<long>(XInternAtom(display.get(), first_atom, False)) : first;
  event.xclient.data.l[1] = second;
  // A window manager is reached through the root window because it selects the substructure events
  // there. An empty mask sends the event to the client that created the window.
  const Status sent = to_window_manager
                          ? XSendEvent(display.get(), DefaultRootWindow(display.get()), False,
                                       SubstructureRedirectMask | SubstructureNotifyMask, &event)
                          : XSendEvent(display.get(), window, False, NoEventMask, &event);
  XSync(display.get(), False);
  // Nonzero means only that the event was put in wire form. Whether anyone received it or acted on
  // it shows only in what happens to the window.
  return sent != 0;
}

}  // namespace

bool close_through_window_manager(unsigned long window) {
  // The request comes from a pager or taskbar (source 2): the user.
  return send_client_message(window, "_NET_CLOSE_WINDOW", nullptr, CurrentTime, 2, true);
}

// The area has to lie inside the screen, because XGetImage fails otherwise and the result is then
// a null image. Whatever covers a window at that moment is in the picture too.
QImage grab_screen(const QRect& area) {
  TDisplay display;
  if (!display.get()) return QImage();
  const Window root = DefaultRootWindow(display.get());
  XImage* shot =
      XGetImage(display.get(), root, area.x(), area.y(), static_cast<unsigned>(area.width()),
                static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
  if (!shot) return QImage();
  QImage image(area.size(), QImage::Format_RGB32);
  if (shot->bits_per_pixel == 32 && shot->red_mask == 0xff0000 && shot->green_mask == 0xff00 &&
      shot->blue_mask == 0xff && shot->byte_order == LSBFirst) {
    // The screen's own layout is the image's: row by row, without a call per pixel.
    for (int y = 0; y < area.height(); ++y) {
      auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
      // Rows are addressed by bytes_per_line, since the X image may pad them. The fourth byte is
      // not a colour, so it is set to 0xff, as Format_RGB32 expects.
      const auto* from = reinterpret_cast<const quint32*>(shot->data + y * shot->bytes_per_line);
      for (int x = 0; x < area.width(); ++x) line[x] = 0xff000000U | from[x];
    }
    XDestroyImage(shot);
    return image;
  }
  // Any other layout, such as 16 bits per pixel, goes pixel by pixel through the masks.
  for (int y = 0; y < area.height(); ++y) {
    for (int x = 0; x < area.width(); ++x) {
      const unsigned long pixel = XGetPixel(shot, x, y);
      image.setPixel(x, y,
                     qRgb(channel(pixel, shot->red_mask), channel(pixel, shot->green_mask),
                          channel(pixel, shot->blue_mask)));
    }
  }
  // This frees the pixel data along with the structure, so nothing may read `shot` afterwards.
  XDestroyImage(shot);
  return image;
}

// Sends the message straight to the window, so it works without a window manager, unlike
// close_through_window_manager(). The second word is the time stamp that the protocol asks for.
bool request_close(unsigned long window) {
  return send_client_message(window, "WM_PROTOCOLS", "WM_DELETE_WINDOW", 0, CurrentTime, false);
}

// Asks the clipboard's owner to write its text into a property of our own window, waits for the
// notification and reads the property. No value means no answer in time, a refusal or data of
// another format; an empty text is a value.
std::optional<QString> clipboard_text(std::chrono::milliseconds timeout) {
  TDisplay display;
  if (!display.get()) return std::nullopt;
  Display* d = display.get();
  // An unmapped window of our own to receive the text in one of its properties.
  const Window receiver = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  const Atom property = XInternAtom(d, "SIMPLEX_TEST_CLIPBOARD", False);
  XConvertSelection(d, clipboard, utf8, property, receiver, CurrentTime);
  XFlush(d);

  std::optional<QString> text;
  const Clock::time_point deadline = Clock::now() + timeout;
  XEvent event;
  bool answered = false;
  while (!answered && Clock::now() < deadline) {
    // No event mask has to be selected for this: a SelectionNotify is sent directly to the window
    // that asked.
    if (XCheckTypedWindowEvent(d, receiver, SelectionNotify, &event)) {
      answered = true;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // The property is None when the clipboard has no owner or the owner cannot give UTF-8 text.
  if (answered && event.xselection.property != None) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // The length of 1 << 20 units of 32 bits allows for 4 MiB, and True deletes the property once
    // it has been read in full.
    if (XGetWindowProperty(d, receiver, property, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                           &items, &remaining, &data) == Success &&
        data && format == 8) {
      text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(items));
    }
    if (data) XFree(data);
  }
  XDestroyWindow(d, receiver);
  return text;
}

void clear_clipboard() {
  TDisplay display;
  if (!display.get()) return;
  // With None as the owner the clipboard belongs to nobody, and later requests are answered
  // without a property. The XSync makes sure that the server has done it before the caller goes
  // on.
  XSetSelectionOwner(display.get(), XInternAtom(display.get(), "CLIPBOARD", False), None,
                     CurrentTime);
  XSync(display.get(), False);
}

int differing_pixels(const QImage& a, const QImage& b, const QRect& area, int tolerance) {
  int count = 0;
  // bottom() and right() are the last row and column inside the area, hence the "<=".
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QPoint p(x, y);
      // A point outside either image counts as differing, so images of unequal size do not pass
      // for equal over the area.
      if (!a.valid(p) || !b.valid(p)) {
        ++count;
        continue;
      }
      const QRgb pa = a.pixel(p);
      const QRgb pb = b.pixel(p);
      // One channel is enough to make a pixel differ, and alpha is not compared. With a tolerance
      // of 8, values 200 and 208 still match while 200 and 209 do not.
      if (std::abs(qRed(pa) - qRed(pb)) > tolerance ||
          std::abs(qGreen(pa) - qGreen(pb)) > tolerance ||
          std::abs(qBlue(pa) - qBlue(pb)) > tolerance) {
        ++count;
      }
    }
  }
  return count;
}

}  // namespace display
