#include "toolkit/runtime_directory.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace tk {

namespace {

constexpr char kVariable[] = "XDG_RUNTIME_DIR";

}  // namespace

TRuntimeDirectory::TRuntimeDirectory() {
  const char* named = std::getenv(kVariable);
  if (named && *named) return;
  std::error_code error;
  const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
  std::string pattern =
      ((error ? std::filesystem::path("/tmp") : temporary) / "simplex-runtime-XXXXXX").string();
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  // mkdtemp makes a new directory of a unique name, readable and writable by the user alone.
  if (!mkdtemp(path.data())) return;
  created_ = path.data();
  setenv(kVariable, created_.c_str(), 1);
}

TRuntimeDirectory::~TRuntimeDirectory() {
  if (created_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(created_, ignored);
  unsetenv(kVariable);
}

}  // namespace tk
