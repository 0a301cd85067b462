// One longer session through all three windows, checking at every step which of the main
// window's three buttons the user sees.
#include <functional>

#include "tests/windows/main_window_fixture.h"

namespace {

struct Buttons {
  bool data_entry;  // Button2
  bool solve;       // Button1
  bool what_if;     // Button_chto_esli
};

const Buttons kDataEntry = {true, false, false};  // after start, after settings OK
const Buttons kEntered = {false, true, false};    // after a successful data entry
const Buttons kSolved = {false, true, true};      // after a solution was found
const Buttons kWhatIf = {false, true, false};     // after a what-if constraint was accepted

using Session = MainWindowTest;

TEST_F(Session, SettingsEntrySolveWhatIfSolveSettingsEntrySolve) {
  auto expect_buttons = [](const Buttons& b) {
    EXPECT_EQ(!Form1->Button2->isHidden(), b.data_entry);
    EXPECT_EQ(!Form1->Button1->isHidden(), b.solve);
    EXPECT_EQ(!Form1->Button_chto_esli->isHidden(), b.what_if);
  };
  const struct {
    const char* step;
    std::function<void()> act;
    Buttons buttons;
    QString z_caption;  // when results are on screen
  } steps[] = {
      {"start", [] {}, kDataEntry, ""},
      {"settings 2 by 2", [this] { use_counts(2, 2); }, kDataEntry, ""},
      {"entry",
       [this] {
         type_problem({{"1", "2", "<=", "8"}, {"3", "1", "<=", "9"}}, {"-2", "-3"});
         Form1->Button2->click();
       },
       kEntered, ""},
      {"solve", [] { Form1->Button1->click(); }, kSolved, "z_min = -13"},
      {"what-if x1 <= 1",
       [] {
         Form1->Button_chto_esli->click();
         for (int col = 0; col < 3; ++col) Form2->Chto_esli->set_cell(col, 1, col == 1 ? "0" : "1");
         Form2->Button1->click();
       },
       kWhatIf, ""},
      {"solve again", [] { Form1->Button1->click(); }, kSolved, "z_min = -12"},
      // The old results stay on screen until the next entry.
      {"settings 2 by 3", [this] { use_counts(2, 3); }, kDataEntry, "z_min = -12"},
      // minimise -x1 with x1 + x2 + x3 <= 6 and x1 <= 5: z = -5; the earlier x1 <= 1 is gone.
      {"entry of another problem",
       [this] {
         type_problem({{"1", "1", "1", "<=", "6"}, {"1", "0", "0", "<=", "5"}}, {"-1", "0", "0"});
         Form1->Button2->click();
       },
       kEntered, ""},  // the old answer is not this problem's
      {"solve the other problem", [] { Form1->Button1->click(); }, kSolved, "z_min = -5"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    EXPECT_EQ(message_texts(), QStringList{});
    expect_buttons(s.buttons);
    EXPECT_EQ(Form1->z_min->isHidden(), s.z_caption.isEmpty());
    if (!s.z_caption.isEmpty()) {
      EXPECT_EQ(Form1->z_min->caption(), s.z_caption);
    }
  }
  EXPECT_EQ(Form1->StringGrid3->col_count(), 2 + 3 + 1);
  EXPECT_EQ(problem.tab_rows, 3);  // two constraints and the row reserved by the last solve
}

}  // namespace
