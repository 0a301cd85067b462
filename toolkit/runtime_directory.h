// The user's runtime directory (XDG_RUNTIME_DIR), where Qt keeps sockets and locks. A desktop
// session provides one; where none is set (a shell on a server, a virtual display for tests)
// Qt would warn and fall back to a folder shared by every run of the user. The program then
// makes one of its own for the run instead: private to the user (mode 0700), in the temporary
// folder, removed at the end.
#pragma once

#include <string>

namespace tk {

class TRuntimeDirectory {
 public:
  // Creates and names a private runtime directory when XDG_RUNTIME_DIR is unset or empty;
  // otherwise leaves it as it is. Before the QApplication is created.
  TRuntimeDirectory();
  // Removes the directory it created, with what it holds, and unsets the variable again.
  ~TRuntimeDirectory();
  TRuntimeDirectory(const TRuntimeDirectory&) = delete;
  TRuntimeDirectory& operator=(const TRuntimeDirectory&) = delete;

  // The directory created, or empty when the environment named one.
  const std::string& created() const { return created_; }

 private:
  std::string created_;
};

}  // namespace tk
