// The real program's runtime directory: where XDG_RUNTIME_DIR names nothing Qt can use (a file,
// a directory others may enter or write, one of another user's, a link, nothing at all) the
// program starts without a word on its standard error, in a private directory of its own in
// the temporary folder, which is gone once it ends; and a directory that an earlier run left
// behind when it was killed goes at the next start, while one of a running program stays.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "tests/display/display_driver.h"
#include "tests/display/virtual_display.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A display of its own, and two fresh folders: the temporary folder the program is given
// (TMPDIR) and one for the runtime directories the environment names.
class RuntimeDirectoryOnDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(screen_.name().empty()) << screen_.error();
    setenv("DISPLAY", screen_.name().c_str(), 1);
    temporary_ = fresh_folder("simplex-tmpdir-XXXXXX");
    named_ = fresh_folder("simplex-named-XXXXXX");
    ASSERT_FALSE(temporary_.empty());
    ASSERT_FALSE(named_.empty());
  }
  void TearDown() override {
    std::error_code ignored;
    if (!temporary_.empty()) fs::remove_all(temporary_, ignored);
    if (!named_.empty()) fs::remove_all(named_, ignored);
  }

  static fs::path fresh_folder(const char* name) {
    std::string pattern = (fs::path(::testing::TempDir()) / name).string();
    return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
  }

  // The program with `runtime` as XDG_RUNTIME_DIR (unset when empty), its window shown.
  std::unique_ptr<display::TChild> start(const std::string& runtime) {
    auto simplex = std::make_unique<display::TChild>(
        std::vector<std::string>{SIMPLEX_APP},
        std::vector<std::string>{
            "DISPLAY=" + screen_.name(), "QT_QPA_PLATFORM=xcb", "TMPDIR=" + temporary_.string(),
            "LSAN_OPTIONS=suppressions=" SIMPLEX_LSAN_SUPPRESSIONS ":print_suppressions=0",
            runtime.empty() ? std::string("XDG_RUNTIME_DIR") : "XDG_RUNTIME_DIR=" + runtime});
    const bool shown =
        display::find_window(simplex->pid(), QStringLiteral("Simplex"), 20s).has_value();
    EXPECT_TRUE(shown) << simplex->how_it_ended() << "\n" << simplex->error_output();
    return shown ? std::move(simplex) : nullptr;
  }

  // The private runtime directory of the program of process `pid` in the temporary folder.
  std::optional<fs::path> private_directory_of(pid_t pid) const {
    const std::string prefix = "simplex-runtime-" + std::to_string(pid) + "-";
    for (const fs::directory_entry& entry : fs::directory_iterator(temporary_)) {
      if (entry.path().filename().string().rfind(prefix, 0) == 0) return entry.path();
    }
    return std::nullopt;
  }

  // Ends the program as a session's end does and expects a clean end.
  static void stop(display::TChild& simplex) {
    kill(simplex.pid(), SIGTERM);
    const std::optional<int> exit_code = simplex.wait_for_exit(20s);
    ASSERT_TRUE(exit_code) << simplex.how_it_ended() << "\n" << simplex.error_output();
    EXPECT_EQ(*exit_code, 0) << simplex.error_output();
  }

  display::TVirtualDisplay screen_;
  fs::path temporary_;
  fs::path named_;
};

unsigned mode_of(const fs::path& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

TEST_F(RuntimeDirectoryOnDisplay, OneQtCannotUseIsReplacedByAPrivateOneWithoutAWarning) {
  std::ofstream(named_ / "file") << "not a directory";
  const struct {
    const char* name;
    unsigned mode;
  } directories[] = {{"read-only", 0555}, {"open to all", 0777}, {"group", 0770}};
  for (const auto& d : directories) {
    fs::create_directory(named_ / d.name);
    chmod((named_ / d.name).c_str(), d.mode);
  }
  fs::create_directory(named_ / "private");
  chmod((named_ / "private").c_str(), 0700);
  fs::create_directory_symlink(named_ / "private", named_ / "link");
  std::vector<std::string> runtimes = {"",
                                       (named_ / "file").string(),
                                       (named_ / "read-only").string(),
                                       (named_ / "open to all").string(),
                                       (named_ / "group").string(),
                                       (named_ / "link").string(),
                                       (named_ / "missing").string(),
                                       "/tmp"};
  if (getuid() == 0) {
    // Only root can give a directory away: one of another user's.
    fs::create_directory(named_ / "another's");
    chmod((named_ / "another's").c_str(), 0700);
    ASSERT_EQ(chown((named_ / "another's").c_str(), 65534, 65534), 0);
    runtimes.push_back((named_ / "another's").string());
  }

  for (const std::string& runtime : runtimes) {
    SCOPED_TRACE(runtime.empty() ? std::string("unset") : runtime);
    const unsigned mode_before = runtime.empty() ? 0 : mode_of(runtime);
    const std::unique_ptr<display::TChild> simplex = start(runtime);
    ASSERT_TRUE(simplex);
    const std::optional<fs::path> own = private_directory_of(simplex->pid());
    EXPECT_TRUE(own) << "no private runtime directory of the process in " << temporary_;
    if (own) {
      EXPECT_EQ(mode_of(*own) & 07777, 0700u);
    }
    ASSERT_NO_FATAL_FAILURE(stop(*simplex));
    const std::string errors = simplex->error_output();
    EXPECT_EQ(errors.find("QStandardPaths"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime directory"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("XDG_RUNTIME_DIR"), std::string::npos) << errors;
    EXPECT_TRUE(fs::is_empty(temporary_)) << "the runtime directory was left behind";
    if (!runtime.empty()) {
      EXPECT_EQ(mode_of(runtime), mode_before) << "the named one was changed";
    }
  }
  EXPECT_FALSE(fs::exists(named_ / "missing"));
}

TEST_F(RuntimeDirectoryOnDisplay, AUsableOneIsUsedAsItIs) {
  const fs::path usable = named_ / "usable";
  fs::create_directory(usable);
  chmod(usable.c_str(), 0700);
  const std::unique_ptr<display::TChild> simplex = start(usable.string());
  ASSERT_TRUE(simplex);
  EXPECT_TRUE(fs::is_empty(temporary_)) << "a private one beside the usable one";
  ASSERT_NO_FATAL_FAILURE(stop(*simplex));
  EXPECT_TRUE(fs::is_directory(usable));
  EXPECT_EQ(simplex->error_output().find("QStandardPaths"), std::string::npos)
      << simplex->error_output();
}

// A killed run leaves its directory behind; the next run removes it, and leaves alone that of
// a program still running.
TEST_F(RuntimeDirectoryOnDisplay, OneLeftByAKilledRunGoesAtTheNextStartButNotOneOfARunningOne) {
  const std::unique_ptr<display::TChild> killed = start("");
  ASSERT_TRUE(killed);
  const std::optional<fs::path> left = private_directory_of(killed->pid());
  ASSERT_TRUE(left);
  std::ofstream(*left / "socket") << "left by Qt";
  kill(killed->pid(), SIGKILL);
  ASSERT_FALSE(killed->wait_for_exit(20s)) << "not killed: " << killed->how_it_ended();
  ASSERT_TRUE(fs::exists(*left / "socket"));

  const std::unique_ptr<display::TChild> first = start("");
  ASSERT_TRUE(first);
  EXPECT_FALSE(fs::exists(*left)) << "the killed run's directory is still there";
  const std::optional<fs::path> of_first = private_directory_of(first->pid());
  ASSERT_TRUE(of_first);

  const std::unique_ptr<display::TChild> second = start("");
  ASSERT_TRUE(second);
  EXPECT_TRUE(fs::is_directory(*of_first)) << "the running program's directory was taken";
  const std::optional<fs::path> of_second = private_directory_of(second->pid());
  ASSERT_TRUE(of_second);
  ASSERT_NO_FATAL_FAILURE(stop(*second));
  EXPECT_FALSE(fs::exists(*of_second));
  EXPECT_TRUE(fs::is_directory(*of_first));
  ASSERT_NO_FATAL_FAILURE(stop(*first));
  EXPECT_TRUE(fs::is_empty(temporary_));
}

}  // namespace
