// The program asked to end by a signal (a session ending, kill, Ctrl+C, a closed terminal)
// ends as if its main window were closed: exit code 0, and its runtime directory gone. One
// whose X server goes away ends with Qt's exit code 1, its runtime directory gone too.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <QString>
#include <chrono>
#include <filesystem>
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

struct SignalCase {
  const char* name;
  int signal;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class Ending : public ::testing::TestWithParam<SignalCase> {};

// A display of its own, and a temporary folder for the program's runtime directory.
class TEnding {
 public:
  TEnding() {
    std::string pattern = (fs::path(::testing::TempDir()) / "simplex-ending-XXXXXX").string();
    if (mkdtemp(pattern.data())) temporary = pattern;
    if (!screen.name().empty()) setenv("DISPLAY", screen.name().c_str(), 1);
  }
  ~TEnding() {
    std::error_code ignored;
    if (!temporary.empty()) fs::remove_all(temporary, ignored);
  }
  TEnding(const TEnding&) = delete;
  TEnding& operator=(const TEnding&) = delete;

  // The program with no runtime directory from the environment, its window shown: it waits in
  // its event loop.
  void start() {
    ASSERT_FALSE(screen.name().empty()) << screen.error();
    ASSERT_FALSE(temporary.empty());
    simplex = std::make_unique<display::TChild>(
        std::vector<std::string>{SIMPLEX_APP},
        std::vector<std::string>{
            "DISPLAY=" + screen.name(), "QT_QPA_PLATFORM=xcb", "TMPDIR=" + temporary,
            "LSAN_OPTIONS=suppressions=" SIMPLEX_LSAN_SUPPRESSIONS ":print_suppressions=0",
            "XDG_RUNTIME_DIR"});
    ASSERT_TRUE(display::find_window(simplex->pid(), QStringLiteral("Simplex"), 20s))
        << simplex->how_it_ended() << "\n"
        << simplex->error_output();
    ASSERT_FALSE(fs::is_empty(temporary)) << "no runtime directory of the program's own";
  }

  display::TVirtualDisplay screen;
  std::string temporary;
  std::unique_ptr<display::TChild> simplex;
};

TEST_P(Ending, OnASignalLikeClosingTheMainWindow) {
  TEnding ending;
  ASSERT_NO_FATAL_FAILURE(ending.start());
  display::TChild& simplex = *ending.simplex;
  const std::string& temporary = ending.temporary;

  kill(simplex.pid(), GetParam().signal);
  const std::optional<int> exit_code = simplex.wait_for_exit(20s);
  ASSERT_TRUE(exit_code) << simplex.how_it_ended() << "\n" << simplex.error_output();
  EXPECT_EQ(*exit_code, 0) << simplex.error_output();
  EXPECT_TRUE(fs::is_empty(temporary)) << "the runtime directory was left behind";
}

INSTANTIATE_TEST_SUITE_P(Signals, Ending,
                         ::testing::Values(SignalCase{"SIGTERM", SIGTERM},
                                           SignalCase{"SIGINT", SIGINT},
                                           SignalCase{"SIGHUP", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LostDisplay, EndsWithQtsExitCodeAndLeavesNoRuntimeDirectory) {
  TEnding ending;
  ASSERT_NO_FATAL_FAILURE(ending.start());
  ending.screen.kill_server();
  const std::optional<int> exit_code = ending.simplex->wait_for_exit(20s);
  ASSERT_TRUE(exit_code) << ending.simplex->how_it_ended() << "\n"
                         << ending.simplex->error_output();
  EXPECT_EQ(*exit_code, 1) << ending.simplex->error_output();
  EXPECT_TRUE(fs::is_empty(ending.temporary)) << "the runtime directory was left behind";
}

}  // namespace
