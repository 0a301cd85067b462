// The user's runtime directory (XDG_RUNTIME_DIR), where Qt keeps sockets and locks. A desktop
// session provides one; where none is set (a shell on a server, a virtual display for tests), or
// the one named is no directory of the user's own with mode 0700 (a file, another user's, one
// others may enter, a link), Qt would warn and fall back to a folder shared by every run of the
// user. The program then makes one of its own for the run instead: private to the user (mode
// 0700), in the temporary folder, named after the process ("simplex-runtime-<pid>-XXXXXX"), and
// removed at every end the program sees: a normal one, a signal that ends the event loop
// (termination.h), a call of exit() (Qt's, when the X connection breaks). One that a killed
// run left behind is removed by the next run of the user, once no process of that number runs.
#pragma once

#include <optional>
#include <string>

namespace tk {

class TRuntimeDirectory {
 public:
  // Removes the private directories of the user's earlier runs that no longer run; then makes
  // and names a private runtime directory unless XDG_RUNTIME_DIR names a usable one. Before
  // the QApplication is created.
  TRuntimeDirectory();
  // Removes the directory it created, with what it holds, and puts back the XDG_RUNTIME_DIR
  // that the environment named (unset where it was unset or empty).
  ~TRuntimeDirectory();
  TRuntimeDirectory(const TRuntimeDirectory&) = delete;
  TRuntimeDirectory& operator=(const TRuntimeDirectory&) = delete;

  // The directory created, or empty when the environment named a usable one.
  const std::string& created() const { return created_; }

 private:
  void remove();
  // Registered with atexit: exit() runs no destructor of main's.
  static void remove_at_exit();

  std::string created_;
  std::optional<std::string> named_;  // the environment's XDG_RUNTIME_DIR, when not empty
};

}  // namespace tk
