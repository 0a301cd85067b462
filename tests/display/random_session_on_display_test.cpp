// A random session on the real program under openbox: a few hundred clicks and keys chosen with
// a fixed seed among what a user does (settings of random counts, typing problems, editing
// cells, entry, solve, what-if constraints, the steps window and the picture opened and closed),
// and after every step two checks: the program still runs, and a z_min it shows is the
// certified optimum of the problem last entered (with the what-if rows accepted since), as
// GLPK's exact simplex method (glp_exact) computes it from what the test typed. (Settings OK
// leaves the results of the last solve on screen until the next solve, as the main window's
// situations keep them: so the problem is the one entered when "Решить" was last pressed.)
//
// The test reads the screen, not the program: which commands and results are shown it tells by
// their pixels, z_min's exact value it takes from "Копировать все результаты" on the clipboard.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "exact/exact_texts.h"
#include "tests/display/display_driver.h"
#include "tests/display/program_session.h"
#include "tests/support/glpk_reference.h"

namespace {

using namespace std::chrono_literals;
using display::TProgramOnDisplay;

constexpr std::uint64_t kSeed = 20261225;
constexpr int kSteps = 200;

// The main window's layout, in its client area (the Parts' positions).
const QRect kDataEntry(16, 328, 201, 25);
const QRect kSolve(232, 328, 75, 25);
const QRect kWhatIf(313, 328, 105, 25);
const QRect kZMinCaption(16, 432, 51, 16);
const QRect kAnswerArea(16, 359, 505, 89);  // the results grid and the z_min line
const QPoint kSettingsItem(30, -8);
const QPoint kBackground(528, 466);  // a corner no control covers
constexpr int kVisibleRows = 6;      // of the constraint grid, below its header

QPoint constraint_cell(int col, int row) { return {49 + 64 * col, 64 + 24 * (row - 1)}; }
QPoint objective_cell(int col) { return {col == 0 ? 48 : 49 + 63 + 64 * (col - 1), 288}; }

// The test's own generator: the same steps on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  bool percent(int p) { return below(100) < p; }

 private:
  std::uint64_t state_;
};

// What the user typed, as the entry reads it.
std::optional<int> entry_number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  size_t k = 0;
  bool negative = false;
  if (text[0] == '-' || text[0] == '+') {
    negative = text[0] == '-';
    k = 1;
  }
  if (k == text.size()) return std::nullopt;
  long long value = 0;
  for (; k < text.size(); ++k) {
    if (text[k] < '0' || text[k] > '9') return std::nullopt;
    value = value * 10 + (text[k] - '0');
    if (value > 1LL << 32) return std::nullopt;
  }
  value = negative ? -value : value;
  if (value == -1111 || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<RowSense> entry_sign(const std::string& text) {
  if (text == "<=" || text == "<" || text == "=<") return RowSense::less_equal;
  if (text == ">=" || text == ">" || text == "=>") return RowSense::greater_equal;
  if (text == "=") return RowSense::equal;
  return std::nullopt;
}

class RandomSessionOnDisplay : public ::testing::Test {
 protected:
  RandomSessionOnDisplay() : session_(true, 1280, 1024), random_(kSeed) {}

  void SetUp() override {
    glp_term_out(GLP_OFF);
    const std::string failed = session_.start();
    ASSERT_EQ(failed, "");
  }

  // --- the screen --------------------------------------------------------------------------

  // The main window's client area as it is on the screen now.
  void photograph() { screen_ = display::grab_screen(QRect(session_.client(), QSize(536, 472))); }
  // Something is drawn in `area` of the client area: a pixel far from the background's colour.
  bool drawn(const QRect& area) const {
    const QColor background = screen_.pixelColor(kBackground);
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        const QColor c = screen_.pixelColor(x, y);
        if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                std::abs(c.blue() - background.blue()) >
            150) {
          return true;
        }
      }
    }
    return false;
  }

  std::vector<unsigned long> windows_titled(const QString& title) const {
    std::vector<unsigned long> ids;
    for (const auto& [id, name] : display::viewable_windows(session_.pid())) {
      if (name == title) ids.push_back(id);
    }
    return ids;
  }
  bool open(const QString& title) const { return !windows_titled(title).empty(); }

  // Closes a message box, if one is up (a second window titled "Simplex"); true if one was.
  bool close_message_box() {
    if (windows_titled(QStringLiteral("Simplex")).size() < 2) return false;
    TProgramOnDisplay::keys("Escape");
    display::wait_until([&] { return windows_titled(QStringLiteral("Simplex")).size() < 2; }, 5s);
    return true;
  }

  // --- actions -----------------------------------------------------------------------------

  std::string random_coefficient() { return std::to_string(random_.between(-5, 5)); }
  std::string random_sign() {
    static const char* const kSigns[] = {"<=", "<=", ">=", "=", "<", "=>"};
    return kSigns[random_.below(6)];
  }
  std::string random_rhs() { return std::to_string(random_.between(-3, 12)); }

  bool dialogs_open() const {
    return open(QStringLiteral("Настройки")) || open(QStringLiteral("Что если ... ?"));
  }

  std::string settings_action() {
    if (dialogs_open()) return "settings: a dialog is open";
    session_.click(kSettingsItem);
    if (!display::wait_until([&] { return open(QStringLiteral("Настройки")); }, 5s)) {
      return "settings did not open";
    }
    int rows = rows_;
    int vars = vars_;
    const int target_rows = random_.between(1, 4);
    const int target_vars = random_.between(1, 3);
    std::string keys;
    for (; rows < target_rows; ++rows) keys += "Up ";
    for (; rows > target_rows; --rows) keys += "Down ";
    keys += "Tab ";
    for (; vars < target_vars; ++vars) keys += "Up ";
    for (; vars > target_vars; --vars) keys += "Down ";
    const bool ok = random_.percent(80);
    TProgramOnDisplay::keys(keys + (ok ? "Return" : "Escape"));
    display::wait_until([&] { return !open(QStringLiteral("Настройки")); }, 5s);
    if (ok) {
      rows_ = target_rows;
      vars_ = target_vars;
      grid_rows_ = rows_;
      // The grids are emptied and the results of the last solve stay, by the settings' rule.
      edited_ = false;
      settings_since_entry_ = true;
      constraints_.clear();
      objective_.clear();
      // The results stay as they were: they answer the problem last entered.
    }
    return "settings " + std::to_string(target_rows) + " x " + std::to_string(target_vars) +
           (ok ? " OK" : " cancelled");
  }

  std::string type_problem_action() {
    if (dialogs_open()) return "type: a dialog is open";
    std::string log = "type the problem:";
    session_.click(constraint_cell(0, 1));
    // Most problems have a minimum: "<=" rows of non-negative coefficients and b, which bound
    // every variable they hold; the others take any signs.
    const bool bounded = random_.percent(65);
    std::string keys;
    for (int i = 1; i <= rows_; ++i) {
      for (int col = 0; col < vars_ + 2; ++col) {
        const std::string text = bounded ? (col < vars_    ? std::to_string(random_.between(1, 5))
                                            : col == vars_ ? std::string("<=")
                                                           : std::to_string(random_.between(0, 12)))
                                 : col < vars_  ? random_coefficient()
                                 : col == vars_ ? random_sign()
                                                : random_rhs();
        note_typed(constraints_[{col, i}], text);
        keys += text + "\t";
        log += " " + text;
      }
      log += i < rows_ ? " |" : "";
    }
    // Tab from the last row's last cell goes on into the what-if rows, if any: commit with Enter.
    keys.pop_back();
    TProgramOnDisplay::type(keys);
    TProgramOnDisplay::keys("Return");
    session_.click(objective_cell(0));
    std::string objective;
    log += " ; z:";
    for (int col = 0; col < vars_; ++col) {
      note_typed(objective_[col], random_coefficient());
      objective += objective_[col] + "\t";
      log += " " + objective_[col];
    }
    TProgramOnDisplay::type(objective);
    return log;
  }

  std::string edit_cell_action() {
    if (dialogs_open()) return "edit: a dialog is open";
    const bool in_objective = random_.percent(25);
    const int col = random_.below(in_objective ? vars_ : vars_ + 2);
    const int row = in_objective ? 1 : random_.between(1, std::min(grid_rows_, kVisibleRows));
    session_.click(in_objective ? objective_cell(col) : constraint_cell(col, row));
    std::string& cell = in_objective ? objective_[col] : constraints_[{col, row}];
    const std::string where = in_objective
                                  ? "z[" + std::to_string(col) + "]"
                                  : "(" + std::to_string(col) + "," + std::to_string(row) + ")";
    if (random_.percent(20)) {
      TProgramOnDisplay::keys("Delete");
      note_typed(cell, "");
      return "Delete on " + where;
    }
    const std::string text = in_objective || col < vars_ ? random_coefficient()
                             : col == vars_              ? random_sign()
                                                         : random_rhs();
    TProgramOnDisplay::type(text);
    TProgramOnDisplay::keys("Return");  // xdotool types "\n" as a key Qt does not take for Enter
    note_typed(cell, text);
    return "typed " + text + " into " + where;
  }

  // A cell's text typed over: an edit when it changed the text.
  void note_typed(std::string& cell, const std::string& text) {
    if (cell != text) edited_ = true;
    cell = text;
  }

  // The problem the grids hold, if the entry takes it.
  std::optional<LpProblem> typed_problem() const {
    LpProblem lp;
    lp.rows = rows_;
    lp.vars = vars_;
    lp.a.assign(rows_, std::vector<double>(vars_));
    lp.b.resize(rows_);
    lp.c.resize(vars_);
    lp.sense.resize(rows_);
    const auto text = [](const std::map<std::pair<int, int>, std::string>& cells, int col,
                         int row) {
      const auto found = cells.find({col, row});
      return found == cells.end() ? std::string() : found->second;
    };
    for (int i = 1; i <= rows_; ++i) {
      for (int j = 0; j < vars_; ++j) {
        const std::optional<int> a = entry_number(text(constraints_, j, i));
        const auto c = objective_.find(j);
        const std::optional<int> cost =
            entry_number(c == objective_.end() ? std::string() : c->second);
        if (!a || !cost) return std::nullopt;
        lp.a[i - 1][j] = *a;
        lp.c[j] = *cost;
      }
      const std::optional<int> b = entry_number(text(constraints_, vars_ + 1, i));
      if (!b) return std::nullopt;
      lp.b[i - 1] = *b;
    }
    for (int i = 1; i <= rows_; ++i) {
      const std::optional<RowSense> sense = entry_sign(text(constraints_, vars_, i));
      if (!sense) return std::nullopt;
      lp.sense[i - 1] = *sense;
    }
    return lp;
  }

  std::string data_entry_action() {
    if (dialogs_open()) return "entry: a dialog is open";
    photograph();
    const bool shown = drawn(kDataEntry);
    session_.click(kDataEntry.center());
    if (!shown) return "entry: the button is hidden";
    const std::optional<LpProblem> lp = typed_problem();
    photograph();  // the box, if one came, is up once the window is drawn again
    if (close_message_box()) {
      if (lp) faults_.push_back("the entry refused a problem it should have taken");
      return "entry refused with a message";
    }
    if (!lp) faults_.push_back("the entry took cells it should have refused");
    entered_ = lp;
    // The grid is back to the rows of the problem entered: the what-if rows are gone.
    edited_ = false;
    settings_since_entry_ = false;
    grid_rows_ = rows_;
    what_if_rows_ = 0;
    std::erase_if(constraints_, [this](const auto& cell) { return cell.first.second > rows_; });
    return "entry";
  }

  std::string solve_action() {
    if (dialogs_open()) return "solve: a dialog is open";
    photograph();
    const bool shown = drawn(kSolve);
    session_.click(kSolve.center());
    if (!shown) return "solve: the button is hidden";
    answered_ = entered_;
    photograph();
    close_message_box();
    return "Решить";
  }

  std::string what_if_action() {
    if (dialogs_open()) return "what-if: a dialog is open";
    photograph();
    if (!drawn(kWhatIf)) return "what-if: the button is hidden";
    session_.click(kWhatIf.center());
    if (!display::wait_until([&] { return open(QStringLiteral("Что если ... ?")); }, 5s)) {
      return "what-if did not open";
    }
    std::vector<double> row;
    std::string keys;
    std::string log = "what-if:";
    for (int j = 0; j <= vars_; ++j) {
      const int tenths = random_.between(-30, 60);
      row.push_back(tenths / 10.0);
      std::string text = std::to_string(tenths / 10) + "," + std::to_string(std::abs(tenths % 10));
      if (tenths < 0 && tenths > -10) text = "-" + text;
      keys += text + (j < vars_ ? "\t" : "");
      log += " " + text;
    }
    const bool accept = random_.percent(80);
    TProgramOnDisplay::type(keys);
    // Escape in the cell being edited cancels the edit only; the second one is "Отмена".
    TProgramOnDisplay::keys(accept ? "Return" : "Escape Escape");
    display::wait_until([&] { return !open(QStringLiteral("Что если ... ?")); }, 5s);
    if (accept && entered_) {
      entered_->rows += 1;
      entered_->a.emplace_back(row.begin(), row.end() - 1);
      entered_->b.push_back(row.back());
      entered_->sense.push_back(RowSense::less_equal);
      ++what_if_rows_;
      grid_rows_ = rows_ + what_if_rows_;
    }
    return log + (accept ? " accepted" : " cancelled");
  }

  std::string steps_or_picture_action() {
    if (dialogs_open()) return "steps: a dialog is open";
    photograph();
    if (!drawn(kZMinCaption)) return "steps: no results to open them from";
    const bool picture = random_.percent(40);
    session_.click(kZMinCaption.center(), 3);
    std::this_thread::sleep_for(200ms);
    TProgramOnDisplay::keys(picture ? "Down Down Return" : "Down Return");
    std::this_thread::sleep_for(300ms);
    const QString title = picture ? QStringLiteral("График") : QStringLiteral("Ход решения");
    if (random_.percent(50) && open(title)) {
      TProgramOnDisplay::keys("Escape");  // the window just opened is the active one
      display::wait_until([&] { return !open(title); }, 5s);
      return std::string(picture ? "picture" : "steps") + " opened and closed with Escape";
    }
    return std::string(picture ? "picture" : "steps") + " opened";
  }

  // One step of the user, among what the window shows now: mostly what leads on (the entry
  // of a problem typed, the solve of one entered), now and then anything else.
  std::string act() {
    if (dialogs_open()) {
      // Left open by a step that went wrong: closed as a user would.
      TProgramOnDisplay::keys("Escape Escape");
      display::wait_until([&] { return !dialogs_open(); }, 3s);
      return "Escape on a dialog left open";
    }
    photograph();
    const bool entry_shown = drawn(kDataEntry);
    const bool solve_shown = drawn(kSolve);
    const bool what_if_shown = drawn(kWhatIf);
    const bool results_shown = drawn(kZMinCaption);
    const bool typed = typed_problem().has_value();
    struct Choice {
      int weight;
      std::string (RandomSessionOnDisplay::*action)();
    };
    const Choice choices[] = {
        {4, &RandomSessionOnDisplay::settings_action},
        {typed ? 5 : 20, &RandomSessionOnDisplay::type_problem_action},
        {8, &RandomSessionOnDisplay::edit_cell_action},
        {entry_shown ? 25 : 1, &RandomSessionOnDisplay::data_entry_action},
        // Once more on a solve that has ended (the button stays) now and then.
        {solve_shown ? (answered_ == entered_ ? 3 : 45) : 1, &RandomSessionOnDisplay::solve_action},
        {what_if_shown ? 12 : 1, &RandomSessionOnDisplay::what_if_action},
        {results_shown ? 8 : 1, &RandomSessionOnDisplay::steps_or_picture_action},
    };
    int total = 0;
    for (const Choice& c : choices) total += c.weight;
    int pick = random_.below(total);
    for (const Choice& c : choices) {
      if (pick < c.weight) return (this->*c.action)();
      pick -= c.weight;
    }
    return {};
  }

  // --- the checks --------------------------------------------------------------------------

  // z_min's exact value as "Копировать все результаты" copies it, with its whole number.
  std::optional<std::pair<std::string, std::string>> copied_z_min() {
    display::clear_clipboard();
    session_.click(kZMinCaption.center(), 3);
    std::this_thread::sleep_for(200ms);
    TProgramOnDisplay::keys("Up Return");  // the menu's last item
    std::optional<QString> text;
    display::wait_until(
        [&] {
          text = display::clipboard_text(200ms);
          return text.has_value();
        },
        3s);
    if (!text) return std::nullopt;
    const QStringList rows = text->split(u'\n');
    if (rows.size() != 4 || !rows[0].endsWith(QStringLiteral("\tz_min"))) return std::nullopt;
    return std::pair{rows[1].section(u'\t', -1).toStdString(),
                     rows[3].section(u'\t', -1).toStdString()};
  }

  void check(const std::string& done) {
    if (!session_.program().running()) {
      faults_.push_back("the program ended (" + session_.program().how_it_ended() + ") after " +
                        done + "\n" + session_.program().error_output());
      return;
    }
    close_message_box();
    photograph();
    if (!drawn(kZMinCaption)) return;
    if (edited_ && !settings_since_entry_) {
      faults_.push_back("z_min is shown beside grids edited since the problem was entered, after " +
                        done);
      return;
    }
    // The answer checked last is still shown, of the same problem: nothing to copy again.
    const QImage answer = screen_.copy(kAnswerArea);
    if (answered_ == checked_problem_ && answer == checked_answer_) return;
    checked_problem_ = answered_;
    checked_answer_ = answer;
    ++answers_checked_;
    if (!answered_) {
      faults_.push_back("z_min is shown, but no problem was solved, after " + done);
      return;
    }
    const ReferenceResult reference = SolveWithGlpk(*answered_, true);
    const std::optional<std::pair<std::string, std::string>> z = copied_z_min();
    if (!z) {
      faults_.push_back("z_min is shown but its value could not be copied, after " + done);
      return;
    }
    if (reference.outcome != TOutcome::optimum) {
      faults_.push_back("z_min = " + z->first + " is shown for a problem without a minimum\n" +
                        Describe(*answered_));
      return;
    }
    const mpq_class exact(z->second == "-0" ? "0" : z->second);
    const double difference = std::abs(exact.get_d() - reference.z);
    if (difference > 1e-9 * std::max(1.0, std::abs(reference.z)) ||
        z->first != whole_number_text(exact)) {
      faults_.push_back("z_min = " + z->first + " (" + z->second + ") is shown, glp_exact's z = " +
                        NumberText(reference.z) + ", after " + done + "\n" + Describe(*answered_));
    }
  }

  TProgramOnDisplay session_;
  Random random_;
  QImage screen_;
  int rows_ = 3;
  int vars_ = 3;
  int grid_rows_ = 3;
  int what_if_rows_ = 0;
  std::map<std::pair<int, int>, std::string> constraints_;  // (col, row) -> text
  std::map<int, std::string> objective_;
  std::optional<LpProblem> entered_;   // the problem last entered, with its what-if rows
  std::optional<LpProblem> answered_;  // entered_ as it was when "Решить" was last pressed
  bool edited_ = false;                // a cell's text changed since the last entry
  bool settings_since_entry_ = false;
  std::vector<std::string> faults_;
  int answers_checked_ = 0;
  std::optional<LpProblem> checked_problem_;  // the answer last checked, and its pixels
  QImage checked_answer_;
};

TEST_F(RandomSessionOnDisplay, EveryShownMinimumIsTheCertifiedOneOfTheProblemLastEntered) {
  std::vector<std::string> log;
  for (int step = 0; step < kSteps && faults_.empty(); ++step) {
    const auto started = std::chrono::steady_clock::now();
    log.push_back(std::to_string(step) + ": " + act());
    check(log.back());
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    log.back() += " (" + std::to_string(took.count()) + " ms)";
  }
  std::string recent;
  for (size_t k = log.size() > 12 ? log.size() - 12 : 0; k < log.size(); ++k) {
    recent += log[k] + "\n";
  }
  EXPECT_TRUE(faults_.empty()) << faults_.front() << "\nthe last steps:\n" << recent;
  EXPECT_TRUE(session_.program().running()) << session_.program().how_it_ended();
  // The session reached answers to check, not only refusals.
  EXPECT_GE(answers_checked_, 20) << recent;
  std::cout << log.size() << " steps, " << answers_checked_ << " answers checked\n";
  const std::string errors = session_.program().error_output();
  EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
}

}  // namespace
