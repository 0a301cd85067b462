#include "toolkit/runtime_directory.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace tk {

namespace {

namespace fs = std::filesystem;

constexpr char kVariable[] = "XDG_RUNTIME_DIR";
constexpr std::string_view kPrefix = "simplex-runtime-";

// The directory whose removal exit() still owes, and the process that made it: a child forked
// from this process inherits the atexit handler but must leave the directory alone.
TRuntimeDirectory* pending = nullptr;
pid_t pending_owner = 0;

// A directory itself (not a link to one), of this user, that no one else may enter: the runtime
// directory Qt accepts without a word.
bool private_directory(const char* path) {
  struct stat status {};
  return lstat(path, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == getuid() &&
         (status.st_mode & 07777) == 0700;
}

fs::path temporary_folder() {
  std::error_code error;
  const fs::path folder = fs::temp_directory_path(error);
  return error ? fs::path("/tmp") : folder;
}

// The process that made the private directory `name` ("simplex-runtime-<pid>-XXXXXX").
std::optional<pid_t> maker_of(std::string_view name) {
  if (!name.starts_with(kPrefix)) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (error != std::errc() || pid <= 0 || end == name.data() + name.size() || *end != '-') {
    return std::nullopt;
  }
  return pid;
}

// False only when no process of that number exists; a number in use again keeps the directory
// until that process ends too, so that one of a running instance is never taken.
bool runs(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

// The private directories of this user's earlier runs in `folder` whose process is gone.
void remove_left_behind(const fs::path& folder) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    const std::optional<pid_t> maker = maker_of(name);
    if (!maker || *maker == getpid() || runs(*maker)) continue;
    if (!private_directory(entry.path().c_str())) continue;
    std::error_code ignored;
    fs::remove_all(entry.path(), ignored);
  }
}

}  // namespace

TRuntimeDirectory::TRuntimeDirectory() {
  const fs::path folder = temporary_folder();
  remove_left_behind(folder);
  const char* named = std::getenv(kVariable);
  if (named && *named) named_ = named;  // an empty one names nothing
  if (named_ && private_directory(named)) return;
  std::string pattern =
      (folder / (std::string(kPrefix) + std::to_string(getpid()) + "-XXXXXX")).string();
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  // mkdtemp makes a new directory of a unique name, readable and writable by the user alone.
  if (!mkdtemp(path.data())) return;
  created_ = path.data();
  setenv(kVariable, created_.c_str(), 1);
  static const bool registered = std::atexit(remove_at_exit) == 0;
  if (registered) {
    pending = this;
    pending_owner = getpid();
  }
}

TRuntimeDirectory::~TRuntimeDirectory() { remove(); }

void TRuntimeDirectory::remove() {
  if (pending == this) pending = nullptr;
  if (created_.empty()) return;
  std::error_code ignored;
  fs::remove_all(created_, ignored);
  created_.clear();
  if (named_) {
    setenv(kVariable, named_->c_str(), 1);
  } else {
    unsetenv(kVariable);
  }
}

void TRuntimeDirectory::remove_at_exit() {
  if (pending && pending_owner == getpid()) pending->remove();
}

}  // namespace tk
