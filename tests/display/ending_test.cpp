// The program asked to end by a signal (a session ending, kill, Ctrl+C, a closed terminal)
// ends as if its main window were closed: exit code 0, and its runtime directory gone.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <QString>
#include <chrono>
#include <filesystem>
#include <string>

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

TEST_P(Ending, OnASignalLikeClosingTheMainWindow) {
  display::TVirtualDisplay screen;
  ASSERT_FALSE(screen.name().empty()) << screen.error();
  setenv("DISPLAY", screen.name().c_str(), 1);
  std::string temporary = (fs::path(::testing::TempDir()) / "simplex-ending-XXXXXX").string();
  ASSERT_NE(mkdtemp(temporary.data()), nullptr);

  display::TChild simplex(
      {SIMPLEX_APP},
      {"DISPLAY=" + screen.name(), "QT_QPA_PLATFORM=xcb", "TMPDIR=" + temporary,
       "LSAN_OPTIONS=suppressions=" SIMPLEX_LSAN_SUPPRESSIONS ":print_suppressions=0",
       "XDG_RUNTIME_DIR"});
  // Once its window is shown, the program waits in its event loop.
  ASSERT_TRUE(display::find_window(simplex.pid(), QStringLiteral("Simplex"), 20s))
      << simplex.how_it_ended() << "\n"
      << simplex.error_output();
  ASSERT_FALSE(fs::is_empty(temporary)) << "no runtime directory of the program's own";

  kill(simplex.pid(), GetParam().signal);
  const std::optional<int> exit_code = simplex.wait_for_exit(20s);
  ASSERT_TRUE(exit_code) << simplex.how_it_ended() << "\n" << simplex.error_output();
  EXPECT_EQ(*exit_code, 0) << simplex.error_output();
  EXPECT_TRUE(fs::is_empty(temporary)) << "the runtime directory was left behind";
  fs::remove_all(temporary);
}

INSTANTIATE_TEST_SUITE_P(Signals, Ending,
                         ::testing::Values(SignalCase{"SIGTERM", SIGTERM},
                                           SignalCase{"SIGINT", SIGINT},
                                           SignalCase{"SIGHUP", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
