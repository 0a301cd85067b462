// The program's own runtime directory, made where the environment names no usable one, and
// removed at every end the program sees or by a later run.
#include "toolkit/runtime_directory.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr char kVariable[] = "XDG_RUNTIME_DIR";

// Sets or unsets XDG_RUNTIME_DIR for one test, and puts the variable back afterwards.
class RuntimeDirectory : public ::testing::Test {
 protected:
  RuntimeDirectory() {
    if (const char* value = std::getenv(kVariable)) saved_ = value;
  }
  ~RuntimeDirectory() override {
    if (saved_) {
      setenv(kVariable, saved_->c_str(), 1);
    } else {
      unsetenv(kVariable);
    }
  }
  static std::optional<std::string> variable() {
    const char* value = std::getenv(kVariable);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(RuntimeDirectory, WithoutOneInTheEnvironmentMakesAPrivateOneForTheRun) {
  for (const char* unset_or_empty : {static_cast<const char*>(nullptr), ""}) {
    if (unset_or_empty) {
      setenv(kVariable, unset_or_empty, 1);
    } else {
      unsetenv(kVariable);
    }
    std::string path;
    {
      const tk::TRuntimeDirectory directory;
      path = directory.created();
      ASSERT_FALSE(path.empty());
      EXPECT_EQ(variable(), path);
      struct stat status {};
      ASSERT_EQ(stat(path.c_str(), &status), 0);
      EXPECT_TRUE(S_ISDIR(status.st_mode));
      EXPECT_EQ(status.st_mode & 0777, 0700u) << "readable by others";
      EXPECT_EQ(status.st_uid, getuid());
      std::ofstream(path + "/socket") << "left by Qt";
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "left behind: " << path;
    EXPECT_EQ(variable(), std::nullopt);
  }
}

// A fresh directory of this user's with mode 0700, removed at the end of the scope.
class TFolder {
 public:
  TFolder() {
    std::string pattern = (fs::path(::testing::TempDir()) / "simplex-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  TFolder(const TFolder&) = delete;
  TFolder& operator=(const TFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

unsigned mode_of(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

TEST_F(RuntimeDirectory, LeavesTheOneTheEnvironmentNames) {
  const TFolder named;
  ASSERT_FALSE(named.path().empty());
  setenv(kVariable, named.path().c_str(), 1);
  {
    const tk::TRuntimeDirectory directory;
    EXPECT_EQ(directory.created(), "");
    EXPECT_EQ(variable(), named.path());
  }
  EXPECT_EQ(variable(), named.path());
  EXPECT_TRUE(fs::exists(named.path()));
}

// What Qt would warn about is treated as no runtime directory at all; the named one is left
// as it is, and the variable is put back at the end.
TEST_F(RuntimeDirectory, OneThatIsNotAPrivateDirectoryOfTheUsersIsTreatedAsUnset) {
  const TFolder scratch;
  ASSERT_FALSE(scratch.path().empty());
  const fs::path root = scratch.path();
  std::ofstream(root / "file") << "not a directory";
  const struct {
    const char* name;
    unsigned mode;  // 0: a file or a link made below
  } directories[] = {
      {"read-only", 0555}, {"open to all", 0777}, {"group", 0750}, {"sticky", 01700}};
  for (const auto& d : directories) {
    fs::create_directory(root / d.name);
    chmod((root / d.name).c_str(), d.mode);
  }
  fs::create_directory(root / "private");
  chmod((root / "private").c_str(), 0700);
  fs::create_directory_symlink(root / "private", root / "link");
  std::vector<std::string> named = {(root / "file").string(),        (root / "read-only").string(),
                                    (root / "open to all").string(), (root / "group").string(),
                                    (root / "sticky").string(),      (root / "link").string(),
                                    (root / "missing").string(),     "/tmp"};
  if (getuid() == 0) {
    // Only root can give a directory away: one of another user's.
    fs::create_directory(root / "another's");
    chmod((root / "another's").c_str(), 0700);
    ASSERT_EQ(chown((root / "another's").c_str(), 65534, 65534), 0);
    named.push_back((root / "another's").string());
  }
  for (const std::string& path : named) {
    SCOPED_TRACE(path);
    setenv(kVariable, path.c_str(), 1);
    const unsigned mode_before = mode_of(path);
    {
      const tk::TRuntimeDirectory directory;
      ASSERT_FALSE(directory.created().empty());
      EXPECT_NE(directory.created(), path);
      EXPECT_EQ(variable(), directory.created());
      EXPECT_EQ(mode_of(directory.created()) & 07777, 0700u);
    }
    EXPECT_EQ(variable(), path);
    EXPECT_EQ(mode_of(path), mode_before);
  }
}

// A private directory is named after the process that made it; at start one of a process that
// no longer runs goes, with what it holds, and every other entry of the folder stays.
TEST_F(RuntimeDirectory, RemovesThoseOfEarlierRunsThatNoLongerRun) {
  const TFolder temporary;
  ASSERT_FALSE(temporary.path().empty());
  const std::optional<std::string> saved_tmpdir =
      std::getenv("TMPDIR") ? std::optional<std::string>(std::getenv("TMPDIR")) : std::nullopt;
  setenv("TMPDIR", temporary.path().c_str(), 1);
  unsetenv(kVariable);

  // A process that has ended, reaped: its number is free.
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  // One that runs until the test ends it.
  const pid_t running = fork();
  if (running == 0) {
    pause();
    _exit(0);
  }
  ASSERT_GT(running, 0);

  const fs::path root = temporary.path();
  const auto make = [&root](const std::string& name, unsigned mode) {
    fs::create_directory(root / name);
    chmod((root / name).c_str(), mode);
    std::ofstream(root / name / "socket") << "left by Qt";
  };
  const std::string of_ended = "simplex-runtime-" + std::to_string(ended) + "-AbC123";
  const std::string of_running = "simplex-runtime-" + std::to_string(running) + "-dEf456";
  const std::string not_private = "simplex-runtime-" + std::to_string(ended) + "-gHi789";
  const std::string nameless = "simplex-runtime-Jkl012";
  const std::string file = "simplex-runtime-" + std::to_string(ended) + "-mNo345";
  make(of_ended, 0700);
  make(of_running, 0700);
  make(not_private, 0755);
  make(nameless, 0700);
  std::ofstream(root / file) << "a file";
  {
    const tk::TRuntimeDirectory directory;
    EXPECT_FALSE(fs::exists(root / of_ended));
    EXPECT_TRUE(fs::exists(root / of_running / "socket"));
    EXPECT_TRUE(fs::exists(root / not_private / "socket"));
    EXPECT_TRUE(fs::exists(root / nameless / "socket"));
    EXPECT_TRUE(fs::exists(root / file));
    EXPECT_EQ(fs::path(directory.created()).parent_path(), root);
    EXPECT_EQ(fs::path(directory.created())
                  .filename()
                  .string()
                  .rfind("simplex-runtime-" + std::to_string(getpid()) + "-", 0),
              0u)
        << directory.created();
  }
  kill(running, SIGKILL);
  waitpid(running, nullptr, 0);
  if (saved_tmpdir) {
    setenv("TMPDIR", saved_tmpdir->c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

// exit(), which Qt calls when the connection to the X server breaks, runs no destructor of
// main's: the directory goes all the same.
TEST_F(RuntimeDirectory, GoesAtExit) {
  const TFolder temporary;
  ASSERT_FALSE(temporary.path().empty());
  EXPECT_EXIT(
      {
        setenv("TMPDIR", temporary.path().c_str(), 1);
        unsetenv(kVariable);
        const tk::TRuntimeDirectory directory;
        std::ofstream(directory.created() + "/socket") << "left by Qt";
        std::exit(fs::is_empty(temporary.path()) ? 2 : 1);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_TRUE(fs::is_empty(temporary.path()));
}

}  // namespace
