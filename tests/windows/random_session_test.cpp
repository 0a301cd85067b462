// Random sessions on the real windows: a few thousand of a user's actions, drawn from fixed
// seeds — typing into the entry grids, the settings window with its arrows, OK and Отмена, data
// entry, solving, the what-if window with its cells, Принять and Отмена — and after every step
// a check of everything the user can see against a model of the session kept by the test:
// which buttons and windows are shown, the counts of the problem and the sizes of the grids,
// the exact message boxes, and every outcome and optimum against GLPK's exact simplex on the
// problem entered, with the what-if rows accepted since.
//
// Only what the user can reach is done: a hidden button is never clicked, and the cells typed
// lie inside the grids. A failure names the seed and the step and lists every action before
// it, so that the session can be followed by hand.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/glpk_reference.h"
#include "tests/support/lp_problem.h"
#include "tests/windows/main_window_fixture.h"

namespace {

// ---------------------------------------------------------------------------------------------
// What the program may say.

constexpr int kMaxRowsPlusVars = 97;  // the largest sum of constraints and variables it solves

QString entry_message(const std::string& text) { return QString::fromStdString(text); }

QString coefficient_message(int var, int row) {
  return entry_message("Проверьте ячейку для " + std::to_string(var) + " переменной " +
                       std::to_string(row) + " ограничения");
}
QString objective_message(int var) {
  return entry_message("Проверьте ячейку функции для " + std::to_string(var) + " переменной");
}
QString rhs_message(int row) {
  return entry_message("Проверьте ячейку для b переменной " + std::to_string(row) + " ограничения");
}
QString sign_message(int row) {
  return entry_message("Проверьте ячейку в столбце \"Знак\" " + std::to_string(row) +
                       " ограничения");
}
QString too_large_message(int sum) {
  return entry_message(
      "Задача слишком велика: ограничений и переменных вместе должно быть не больше " +
      std::to_string(kMaxRowsPlusVars) + ", а задано " + std::to_string(sum));
}
QString no_room_message(int sum) {
  return entry_message(
      "Добавочное ограничение не помещается: ограничений и переменных вместе должно быть не "
      "больше " +
      std::to_string(kMaxRowsPlusVars) + ", а с ним было бы " + std::to_string(sum));
}
const QString kInfeasibleMessage =
    QStringLiteral("Система ограничений несовместна: допустимых решений нет");
const QString kUnboundedMessage =
    QStringLiteral("Целевая функция не ограничена снизу: минимума нет");
QString conversion_message(const QString& text) {
  return "'" + text + "' is not a valid floating point value";
}

const QString kRowsCaption = QStringLiteral("Количество уравнений ");
const QString kVarsCaption = QStringLiteral("Количество переменных ");

// ---------------------------------------------------------------------------------------------
// What the user types, each text with what the program makes of it.

// A text of the entry grids: its number as a coefficient or right-hand side, its relation as
// a sign cell (none where the data entry refuses it).
struct EntryText {
  QString text;
  std::optional<int> number;
  std::optional<RowSense> sense;
};

// A text of the what-if grid and its number (none where the conversion refuses it).
struct WhatIfText {
  QString text;
  std::optional<double> number;
};

EntryText number_text(int value) { return {QString::number(value), value, std::nullopt}; }

const EntryText kOddNumbers[] = {
    {"+7", 7, {}},        {"  7", 7, {}},    {"007", 7, {}}, {"-0", 0, {}},
    {"-1111", -1111, {}}, {" -12", -12, {}}, {"+0", 0, {}},
};
const char* const kRefusedNumbers[] = {"",     " ",   "2.5", "1,5",  "7 ",         "$1F",
                                       "0x1F", "1e3", "−5",  "x1",   "2147483648", "- 7",
                                       "+",    "٧",   "7-",  "1 000"};
const EntryText kSigns[] = {
    {"<=", {}, RowSense::less_equal},   {"<", {}, RowSense::less_equal},
    {"=<", {}, RowSense::less_equal},   {">=", {}, RowSense::greater_equal},
    {">", {}, RowSense::greater_equal}, {"=>", {}, RowSense::greater_equal},
    {"=", {}, RowSense::equal},
};
const char* const kRefusedSigns[] = {"", "<>", "==", " <=", "<= ", "≤", "=>=", "!=", " "};

const WhatIfText kOddWhatIfNumbers[] = {
    {" 2 ", 2.0}, {"+3", 3.0}, {"5.", 5.0}, {",5", 0.5}, {"1e1", 10.0}, {"-0", 0.0}, {"2E-1", 0.2},
};
const char* const kRefusedWhatIfTexts[] = {"",    " ",   "abc",  "1,2,3", "1e",    "--1",
                                           "1 2", "inf", "nan",  "0x10",  "1e999", "−5",
                                           ".",   ",",   "1.5.", "2,5x"};

class Random {
 public:
  explicit Random(std::uint64_t seed) : bits_(seed) {}
  // 0..n-1; mt19937_64 is the same everywhere, the standard distributions are not.
  int below(int n) { return static_cast<int>(bits_() % static_cast<std::uint64_t>(n)); }
  int between(int low, int high) {
    const std::uint64_t span = static_cast<std::uint64_t>(std::int64_t{high} - low) + 1;
    return static_cast<int>(low + static_cast<std::int64_t>(bits_() % span));
  }
  bool percent(int p) { return below(100) < p; }
  template <class T, std::size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(static_cast<int>(N))];
  }

 private:
  std::mt19937_64 bits_;
};

EntryText refused(const char* text) { return {QString::fromUtf8(text), {}, {}}; }

// A coefficient: mostly a digit, sometimes larger or written oddly.
// With `mostly_positive`, most are 0 or more, which bounds most problems of <= rows; with
// `wide`, a few take any 32-bit value.
EntryText random_coefficient(Random& r, bool mostly_positive, bool wide) {
  if (r.percent(6)) return r.pick(kOddNumbers);
  if (r.percent(25)) return number_text(0);
  int value = r.between(-9, 9);
  if (r.percent(8)) value = r.between(-100, 100);
  if (r.percent(2)) value = r.between(-1000, 1000);
  if (wide && r.percent(3))
    value = r.between(-std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
  if (mostly_positive && r.percent(85)) value = std::abs(value);
  return number_text(value);
}

EntryText random_rhs(Random& r, bool nonnegative) {
  if (r.percent(4)) return r.pick(kOddNumbers);
  if (r.percent(20)) return number_text(0);
  return number_text(nonnegative ? r.between(0, 20) : r.between(-20, 20));
}

EntryText random_sign(Random& r, bool less_equal_only) {
  if (less_equal_only) return r.percent(80) ? kSigns[0] : kSigns[r.below(3)];
  const int pick = r.below(10);
  if (pick < 4) return kSigns[0];  // <=
  if (pick < 7) return kSigns[3];  // >=
  if (pick < 8) return kSigns[6];  // =
  return r.pick(kSigns);
}

// Any text a user might put in a cell where it does not belong, or one the check refuses.
EntryText random_misfit(Random& r, bool wide) {
  switch (r.below(3)) {
    case 0:
      return refused(r.pick(kRefusedNumbers));
    case 1:
      return refused(r.pick(kRefusedSigns));
    default:
      return r.percent(50) ? r.pick(kSigns) : random_coefficient(r, false, wide);
  }
}

WhatIfText random_what_if_number(Random& r) {
  if (r.percent(8)) return r.pick(kOddWhatIfNumbers);
  const int whole = r.between(-3, 9);
  if (r.percent(50)) return {QString::number(whole), static_cast<double>(whole)};
  static const char* const kFractions[] = {"5", "25", "75", "1", "125", "3"};
  const std::string digits = r.pick(kFractions);
  const bool negative = whole < 0 || (whole == 0 && r.percent(20));
  const std::string magnitude = std::to_string(std::abs(whole));
  const std::string point_text = (negative ? "-" : "") + magnitude + "." + digits;
  double value = 0;
  std::from_chars(point_text.data(), point_text.data() + point_text.size(), value);
  const char separator = r.percent(50) ? ',' : '.';
  return {QString::fromStdString((negative ? "-" : "") + magnitude + separator + digits), value};
}

// GLPK's answer: glp_simplex, then glp_exact from its basis to confirm it in rational
// arithmetic. On a rare problem (a large infeasible one, say) glp_exact wanders for tens of
// thousands of steps; after kExactSteps of them glp_simplex's answer stands.
ReferenceResult solve_with_glpk(const LpProblem& lp) {
  constexpr int kExactSteps = 1000;
  glp_prob* glpk = LoadIntoGlpk(lp);
  glp_scale_prob(glpk, GLP_SF_AUTO);
  glp_smcp parameters = QuietSimplexParameters();
  ReferenceResult result;
  result.return_code = glp_simplex(glpk, &parameters);
  result.status = glp_get_status(glpk);
  result.z = glp_get_obj_val(glpk);
  if (result.return_code == 0) {
    parameters.it_lim = kExactSteps;
    result.exact = glp_exact(glpk, &parameters) == 0;
    if (result.exact) {
      result.status = glp_get_status(glpk);
      result.z = glp_get_obj_val(glpk);
    }
    if (result.status == GLP_OPT) result.outcome = TOutcome::optimum;
    if (result.status == GLP_NOFEAS) result.outcome = TOutcome::infeasible;
    if (result.status == GLP_UNBND) result.outcome = TOutcome::unbounded;
  }
  glp_delete_prob(glpk);
  return result;
}

// A number as the window shows it: rounded, an exact half to the even neighbour (the default
// rounding of nearbyint), without "-0".
QString whole_number(double z) { return QString::number(std::nearbyint(z) + 0.0, 'f', 0); }

std::string quoted(const QString& text) { return "\"" + text.toStdString() + "\""; }

// ---------------------------------------------------------------------------------------------
// The session as the test expects it to be.

// Where the user is, which decides the buttons of the main window.
enum class Situation {
  data_entry,  // after start, after settings OK: Button2
  entered,     // after a successful data entry: Button1
  solved,      // after an optimum: Button1 and Button_chto_esli
  accepted,    // after a what-if constraint was accepted: Button1
  unbounded,   // after an unbounded outcome: Button1 and Button_chto_esli, to add a bound
  infeasible,  // after an infeasible outcome: Button1
};

struct Model {
  int rows = 3;  // entry counts
  int vars = 3;
  int tab_rows = 3;       // the problem's rows, the reserved what-if row included
  int grid_rows = 3 + 1;  // StringGrid1's rows, header included
  Situation situation = Situation::data_entry;

  bool settings_open = false;
  int spin_rows = 0;
  int spin_vars = 0;

  bool what_if_open = false;
  std::vector<WhatIfText> what_if_cells;  // columns 0..vars of row 1

  std::map<std::pair<int, int>, EntryText> constraint_cells;  // (col, row) as typed
  std::map<int, EntryText> objective_cells;                   // col of row 1

  LpProblem entered;  // since the last data entry, with the what-if rows accepted since

  bool problem_typed = false;  // every cell typed since the settings were confirmed

  bool results_shown = false;  // Reshenie, z_min, StringGrid3
  QString z_caption;
  int results_cols = 0;

  EntryText constraint_cell(int col, int row) const {
    auto it = constraint_cells.find({col, row});
    return it == constraint_cells.end() ? EntryText{} : it->second;
  }
  EntryText objective_cell(int col) const {
    auto it = objective_cells.find(col);
    return it == objective_cells.end() ? EntryText{} : it->second;
  }
};

// How often each situation was reached, over one session.
struct Coverage {
  int entry_refused = 0;
  int optimum = 0;
  int unbounded = 0;
  int infeasible = 0;
  int what_if_accepted = 0;
  int conversion_refused = 0;
  int settings_refused = 0;
  int no_room = 0;
};

struct SessionCase {
  std::uint64_t seed;
  int steps;
  bool wide = false;  // coefficients now and then anywhere in the 32-bit range
};

void PrintTo(const SessionCase& c, std::ostream* os) {
  *os << "seed " << c.seed << (c.wide ? ", wide-range coefficients" : "");
}

class RandomSession : public MainWindowTest, public ::testing::WithParamInterface<SessionCase> {
 protected:
  RandomSession() : random_(GetParam().seed) { glp_term_out(GLP_OFF); }

  // One action of the user, chosen among those the windows offer now; returns what was done.
  std::string act();
  // Everything the user can see against the model; empty when all agrees.
  std::vector<std::string> check() const;

  std::string type_problem_action();
  std::string type_cells_action();
  std::string open_settings_action();
  std::string spin_action();
  std::string settings_ok_action();
  std::string settings_cancel_action();
  std::string settings_close_action();
  std::string data_entry_action();
  std::string solve_action();
  std::string open_what_if_action();
  std::string type_what_if_action();
  std::string accept_what_if_action();
  std::string cancel_what_if_action();

  void type_constraint_cell(int col, int row, const EntryText& text);
  void type_objective_cell(int col, const EntryText& text);
  void click_spin(tk::TUpDown* spin, int* position, bool up);
  std::optional<QString> entry_refusal() const;
  LpProblem typed_problem() const;
  void compare_with_glpk(const ReferenceResult& reference);

  Random random_;
  Model model_;
  Coverage coverage_;
  std::vector<tk::TMessage> expected_messages_;
  std::vector<std::string> faults_;  // found while acting (the solve's answer)
};

// ---------------------------------------------------------------------------------------------
// Actions.

std::string RandomSession::act() {
  struct Choice {
    int weight;
    std::string (RandomSession::*action)();
  };
  std::vector<Choice> choices;
  const Situation s = model_.situation;
  const bool settings_open = !FormOption->isHidden();
  const bool what_if_open = !Form2->isHidden();
  const int fill_weight = s != Situation::data_entry ? 2 : model_.problem_typed ? 4 : 30;
  choices.push_back({fill_weight, &RandomSession::type_problem_action});
  choices.push_back({6, &RandomSession::type_cells_action});
  choices.push_back({settings_open ? 1 : 5, &RandomSession::open_settings_action});
  if (settings_open) {
    choices.push_back({25, &RandomSession::spin_action});
    choices.push_back({12, &RandomSession::settings_ok_action});
    choices.push_back({5, &RandomSession::settings_cancel_action});
    choices.push_back({1, &RandomSession::settings_close_action});
  }
  if (!Form1->Button2->isHidden()) choices.push_back({20, &RandomSession::data_entry_action});
  if (!Form1->Button1->isHidden()) {
    const bool ready = s == Situation::entered || s == Situation::accepted;
    choices.push_back({ready ? 30 : 3, &RandomSession::solve_action});
  }
  if (!Form1->Button_chto_esli->isHidden()) {
    choices.push_back({what_if_open ? 2 : 20, &RandomSession::open_what_if_action});
  }
  if (what_if_open) {
    choices.push_back({25, &RandomSession::type_what_if_action});
    bool typed = true;  // every cell holds a number
    for (const WhatIfText& cell : model_.what_if_cells) typed = typed && cell.number;
    choices.push_back({typed ? 30 : 4, &RandomSession::accept_what_if_action});
    choices.push_back({4, &RandomSession::cancel_what_if_action});
  }
  int total = 0;
  for (const Choice& c : choices) total += c.weight;
  int pick = random_.below(total);
  for (const Choice& c : choices) {
    if (pick < c.weight) return (this->*c.action)();
    pick -= c.weight;
  }
  return {};
}

void RandomSession::type_constraint_cell(int col, int row, const EntryText& text) {
  Form1->StringGrid1->set_cell(col, row, text.text);
  model_.constraint_cells[{col, row}] = text;
}

void RandomSession::type_objective_cell(int col, const EntryText& text) {
  Form1->StringGrid2->set_cell(col, 1, text.text);
  model_.objective_cells[col] = text;
}

// Types every cell of the problem: mostly a problem the data entry takes, now and then with
// one cell it refuses.
std::string RandomSession::type_problem_action() {
  const int rows = model_.rows;
  const int vars = model_.vars;
  // Half the problems have the origin feasible (<= rows, b >= 0), so that most solve.
  const bool origin_feasible = random_.percent(50);
  std::ostringstream log;
  model_.problem_typed = true;
  log << "type the problem:";
  for (int i = 1; i <= rows; ++i) {
    log << (i == 1 ? " " : " | ");
    for (int col = 0; col < vars; ++col) {
      type_constraint_cell(col, i, random_coefficient(random_, origin_feasible, GetParam().wide));
    }
    type_constraint_cell(vars, i, random_sign(random_, origin_feasible));
    type_constraint_cell(vars + 1, i, random_rhs(random_, origin_feasible));
    for (int col = 0; col <= vars + 1; ++col) {
      log << (col ? " " : "") << quoted(model_.constraint_cell(col, i).text);
    }
  }
  log << " ; z:";
  for (int col = 0; col < vars; ++col) {
    type_objective_cell(col, random_coefficient(random_, false, GetParam().wide));
    log << " " << quoted(model_.objective_cell(col).text);
  }
  if (random_.percent(25)) {
    const EntryText misfit = random_misfit(random_, GetParam().wide);
    if (random_.below(rows + 1) == 0) {
      const int col = random_.below(vars);
      type_objective_cell(col, misfit);
      log << " ; then z[" << col << "] = " << quoted(misfit.text);
    } else {
      const int col = random_.below(vars + 2);
      const int row = random_.between(1, rows);
      type_constraint_cell(col, row, misfit);
      log << " ; then (" << col << "," << row << ") = " << quoted(misfit.text);
    }
  }
  return log.str();
}

// Types one to three cells anywhere in the entry grids, the rows of what-if constraints too.
std::string RandomSession::type_cells_action() {
  std::ostringstream log;
  log << "type cells:";
  const int count = random_.between(1, 3);
  for (int k = 0; k < count; ++k) {
    const EntryText text = random_misfit(random_, GetParam().wide);
    if (random_.percent(25)) {
      const int col = random_.below(model_.vars);
      type_objective_cell(col, text);
      log << " z[" << col << "] = " << quoted(text.text);
    } else {
      const int col = random_.below(model_.vars + 2);
      const int row = random_.between(1, Form1->StringGrid1->row_count() - 1);
      type_constraint_cell(col, row, text);
      log << " (" << col << "," << row << ") = " << quoted(text.text);
    }
  }
  return log.str();
}

std::string RandomSession::open_settings_action() {
  Form1->Option->trigger();
  model_.settings_open = true;
  model_.spin_rows = model_.rows;
  model_.spin_vars = model_.vars;
  return "menu Настройки";
}

void RandomSession::click_spin(tk::TUpDown* spin, int* position, bool up) {
  (up ? spin->up_arrow() : spin->down_arrow())->click();
  *position = up ? std::min(*position + 1, 100) : std::max(*position - 1, 0);
  if (*position <= 0) *position = 1;
}

// A few arrow clicks, or the arrows held until a target: mostly a small count, sometimes one
// that puts the sum of the counts near what the program can hold or beyond it.
std::string RandomSession::spin_action() {
  const bool rows = random_.percent(50);
  tk::TUpDown* spin = rows ? FormOption->UpDown1 : FormOption->UpDown2;
  int* position = rows ? &model_.spin_rows : &model_.spin_vars;
  const int other = rows ? model_.spin_vars : model_.spin_rows;
  std::ostringstream log;
  log << "settings: " << (rows ? "constraints" : "variables") << " arrow ";
  if (random_.percent(50)) {
    const bool up = random_.percent(50);
    const int clicks = random_.between(1, 4);
    for (int k = 0; k < clicks; ++k) click_spin(spin, position, up);
    log << (up ? "up" : "down") << " x" << clicks;
  } else {
    int target = random_.between(1, 6);
    if (random_.percent(12)) target = random_.between(7, 20);
    if (random_.percent(10)) target = kMaxRowsPlusVars - other + random_.between(-2, 2);
    if (random_.percent(10)) target = random_.between(60, 110);
    target = std::clamp(target, 0, 110);
    int clicks = 0;
    for (; *position < std::min(target, 100); ++clicks) click_spin(spin, position, true);
    for (; *position > std::max(target, 1); ++clicks) click_spin(spin, position, false);
    if (target <= 1 || target >= 100) {  // at an end the arrow stops; pressed once more in vain
      click_spin(spin, position, target >= 100);
      ++clicks;
    }
    log << "held towards " << target << " (" << clicks << " clicks)";
  }
  log << " -> " << *position;
  return log.str();
}

std::string RandomSession::settings_ok_action() {
  const int rows = model_.spin_rows;
  const int vars = model_.spin_vars;
  FormOption->Ok->click();
  if (rows + vars > kMaxRowsPlusVars) {
    expected_messages_.push_back({tk::TMessageKind::plain, too_large_message(rows + vars)});
    ++coverage_.settings_refused;
  } else {
    model_.rows = model_.tab_rows = rows;
    model_.vars = vars;
    model_.grid_rows = rows + 1;
    model_.situation = Situation::data_entry;
    model_.constraint_cells.clear();
    model_.problem_typed = false;
    model_.objective_cells.clear();
    model_.entered = {};
    model_.settings_open = false;
    model_.what_if_open = false;
  }
  return "settings OK with " + std::to_string(rows) + " x " + std::to_string(vars);
}

std::string RandomSession::settings_cancel_action() {
  FormOption->Cancel->click();
  model_.settings_open = false;
  return "settings Отмена";
}

std::string RandomSession::settings_close_action() {
  FormOption->close();  // the close box of the window's frame
  model_.settings_open = false;
  return "settings closed by its frame";
}

// The first cell the data entry refuses, as its message, in the order it checks them: each
// row's coefficients, each followed by the objective cell of the same variable, then the row's
// right-hand side; after all numbers the sign cells.
std::optional<QString> RandomSession::entry_refusal() const {
  const int rows = model_.rows;
  const int vars = model_.vars;
  for (int i = 1; i <= rows; ++i) {
    for (int j = 1; j <= vars; ++j) {
      if (!model_.constraint_cell(j - 1, i).number) return coefficient_message(j, i);
      if (!model_.objective_cell(j - 1).number) return objective_message(j);
    }
    if (!model_.constraint_cell(vars + 1, i).number) return rhs_message(i);
  }
  for (int i = 1; i <= rows; ++i) {
    if (!model_.constraint_cell(vars, i).sense) return sign_message(i);
  }
  return std::nullopt;
}

LpProblem RandomSession::typed_problem() const {
  LpProblem lp;
  lp.rows = model_.rows;
  lp.vars = model_.vars;
  lp.a.assign(lp.rows, std::vector<double>(lp.vars));
  lp.b.resize(lp.rows);
  lp.c.resize(lp.vars);
  lp.sense.resize(lp.rows);
  for (int i = 0; i < lp.rows; ++i) {
    for (int j = 0; j < lp.vars; ++j) lp.a[i][j] = *model_.constraint_cell(j, i + 1).number;
    lp.sense[i] = *model_.constraint_cell(lp.vars, i + 1).sense;
    lp.b[i] = *model_.constraint_cell(lp.vars + 1, i + 1).number;
  }
  for (int j = 0; j < lp.vars; ++j) lp.c[j] = *model_.objective_cell(j).number;
  return lp;
}

std::string RandomSession::data_entry_action() {
  const std::optional<QString> refusal = entry_refusal();
  Form1->Button2->click();
  if (refusal) {
    expected_messages_.push_back({tk::TMessageKind::plain, *refusal});
    ++coverage_.entry_refused;
  } else {
    model_.entered = typed_problem();
    model_.situation = Situation::entered;
    model_.results_shown = false;  // an answer still shown was of another problem
  }
  return "Ввод дополнительных переменных";
}

std::string RandomSession::solve_action() {
  const Situation s = model_.situation;
  if (s != Situation::entered && s != Situation::accepted) {
    // The solve has ended: the button does nothing more.
    Form1->Button1->click();
    return "Решить (once more)";
  }
  const ReferenceResult reference = solve_with_glpk(model_.entered);
  Form1->Button1->click();
  switch (reference.outcome) {
    case TOutcome::optimum:
      model_.situation = Situation::solved;
      model_.results_shown = true;
      // The caption rounds the program's own z, which must be GLPK's within the tolerance
      // below. GLPK's z is no better for rounding: even after glp_exact it is a sum in floating
      // point (7.4999999999999991 for an optimum of 7.5, which shows as 8).
      model_.z_caption = "z_min = " + whole_number(problem.z_value);
      model_.results_cols = model_.tab_rows + model_.vars + 1;
      model_.tab_rows += 1;  // the row reserved for a what-if constraint
      ++coverage_.optimum;
      break;
    case TOutcome::unbounded:
      expected_messages_.push_back({tk::TMessageKind::plain, kUnboundedMessage});
      model_.situation = Situation::unbounded;
      model_.results_shown = false;
      model_.tab_rows += 1;
      ++coverage_.unbounded;
      break;
    case TOutcome::infeasible:
      expected_messages_.push_back({tk::TMessageKind::plain, kInfeasibleMessage});
      model_.situation = Situation::infeasible;
      model_.results_shown = false;
      ++coverage_.infeasible;
      break;
    case TOutcome::pending:
      faults_.push_back("GLPK gave no answer (return code " +
                        std::to_string(reference.return_code) + ", status " +
                        std::to_string(reference.status) + ")");
      break;
  }
  compare_with_glpk(reference);
  static const char* const kOutcomes[] = {"no answer", "optimum", "infeasible", "unbounded"};
  std::string log = std::string("Решить: GLPK's ") + kOutcomes[static_cast<int>(reference.outcome)];
  if (reference.outcome == TOutcome::optimum) log += " z = " + NumberText(reference.z);
  return log + ", the program's z = " + NumberText(problem.z_value);
}

void RandomSession::compare_with_glpk(const ReferenceResult& reference) {
  const LpProblem& lp = model_.entered;
  if (problem.outcome != reference.outcome) {
    faults_.push_back("outcome " + std::to_string(static_cast<int>(problem.outcome)) + ", GLPK's " +
                      std::to_string(static_cast<int>(reference.outcome)) +
                      " (1 optimum, 2 infeasible, 3 unbounded" +
                      (reference.exact ? "; confirmed by glp_exact" : "; glp_simplex alone") +
                      ")\n" + Describe(lp));
    return;
  }
  if (reference.outcome != TOutcome::optimum) return;
  if (!(std::fabs(problem.z_value - reference.z) <=
        1e-6 * std::fmax(1.0, std::fabs(reference.z)))) {
    faults_.push_back("z " + NumberText(problem.z_value) + ", GLPK's " + NumberText(reference.z) +
                      (reference.exact ? " (confirmed by glp_exact)" : " (glp_simplex alone)") +
                      "\n" + Describe(lp));
  }
  std::vector<double> x(problem.x_values + 1, problem.x_values + 1 + lp.vars);
  double size = 1.0;
  for (double v : x) size = std::fmax(size, std::fabs(v));
  const std::string violated = ViolatedConstraints(lp, x, 1e-7 * size, 1e-9 * size, 1e-9);
  if (!violated.empty()) faults_.push_back("the optimum breaks rows:\n" + violated + Describe(lp));

  // The results grid: every variable of the solved tableau once, the decision variables with
  // their values as whole numbers.
  const tk::TStringGrid& grid = *Form1->StringGrid3;
  const int variables = grid.col_count() - 1;  // R + n, checked after the step
  std::vector<bool> seen(variables + 1);
  for (int col = 1; col <= variables; ++col) {
    const QString header = grid.cell(col, 0);
    const int var = header.toInt();
    if (var < 1 || var > variables || seen[var] || QString::number(var) != header) {
      faults_.push_back("results grid header " + quoted(header) + " in column " +
                        std::to_string(col));
      return;
    }
    seen[var] = true;
    if (var <= lp.vars) {
      const QString value = QString::number(std::nearbyint(x[var - 1]) + 0.0, 'f', 0);
      if (grid.cell(col, 1) != value) {
        faults_.push_back("results grid shows x" + std::to_string(var) + " as " +
                          quoted(grid.cell(col, 1)) + ", its value is " + NumberText(x[var - 1]));
      }
    }
  }
}

std::string RandomSession::open_what_if_action() {
  Form1->Button_chto_esli->click();
  model_.what_if_open = true;
  model_.what_if_cells.assign(model_.vars + 1, WhatIfText{});
  return "Что если ... ?";
}

std::string RandomSession::type_what_if_action() {
  std::ostringstream log;
  log << "what-if cells:";
  const int cols = model_.vars + 1;
  const bool all = random_.percent(75);
  const int count = all ? cols : random_.between(1, 2);
  for (int k = 0; k < count; ++k) {
    const int col = all ? k : random_.below(cols);
    WhatIfText text = random_what_if_number(random_);
    if (col == cols - 1 && random_.percent(70)) {  // most right-hand sides keep x = 0 feasible
      text = {QString::number(random_.between(0, 12)), 0};
      text.number = text.text.toDouble();
    }
    if (random_.percent(all ? 3 : 20)) {
      const char* junk = random_.pick(kRefusedWhatIfTexts);
      text = {QString::fromUtf8(junk), std::nullopt};
    }
    Form2->Chto_esli->set_cell(col, 1, text.text);
    model_.what_if_cells[col] = text;
    log << " [" << col << "] = " << quoted(text.text);
  }
  return log.str();
}

std::string RandomSession::accept_what_if_action() {
  const int m = model_.tab_rows;
  const int vars = model_.vars;
  Form2->Button1->click();
  if (m + vars > kMaxRowsPlusVars) {
    expected_messages_.push_back({tk::TMessageKind::plain, no_room_message(m + vars)});
    ++coverage_.no_room;
    return "Принять";
  }
  // The constraint grid gets a row for every what-if constraint before the cells are read.
  model_.grid_rows = m + 1;
  for (const WhatIfText& cell : model_.what_if_cells) {
    if (!cell.number) {
      expected_messages_.push_back({tk::TMessageKind::error, conversion_message(cell.text)});
      ++coverage_.conversion_refused;
      return "Принять";
    }
  }
  LpProblem& lp = model_.entered;
  std::vector<double> row;
  for (int j = 0; j < vars; ++j) row.push_back(*model_.what_if_cells[j].number);
  lp.a.push_back(row);
  lp.b.push_back(*model_.what_if_cells[vars].number);
  lp.sense.push_back(RowSense::less_equal);
  lp.rows += 1;
  model_.situation = Situation::accepted;
  model_.results_shown = false;
  model_.what_if_open = false;
  ++coverage_.what_if_accepted;
  return "Принять";
}

std::string RandomSession::cancel_what_if_action() {
  Form2->Button2->click();
  model_.what_if_open = false;
  return "what-if Отмена";
}

// ---------------------------------------------------------------------------------------------
// The check after every step.

std::vector<std::string> RandomSession::check() const {
  std::vector<std::string> faults = faults_;
  auto expect_shown = [&faults](const QWidget* widget, bool wanted, const std::string& name) {
    if (widget->isHidden() == wanted) {
      faults.push_back(name + (wanted ? " hidden, expected visible" : " visible, expected hidden"));
    }
  };
  auto expect_eq = [&faults](const auto& actual, const auto& wanted, const std::string& what) {
    if (actual != wanted) {
      std::ostringstream out;
      out << what << ": " << actual << ", expected " << wanted;
      faults.push_back(out.str());
    }
  };
  auto expect_text = [&faults](const QString& actual, const QString& wanted,
                               const std::string& what) {
    if (actual != wanted)
      faults.push_back(what + ": " + quoted(actual) + ", expected " + quoted(wanted));
  };

  // Messages, exactly those expected.
  std::vector<std::string> shown_messages, wanted_messages;
  for (const tk::TMessage& m : messages) {
    shown_messages.push_back((m.kind == tk::TMessageKind::error ? "error " : "") + quoted(m.text));
  }
  for (const tk::TMessage& m : expected_messages_) {
    wanted_messages.push_back((m.kind == tk::TMessageKind::error ? "error " : "") + quoted(m.text));
  }
  if (shown_messages != wanted_messages) {
    std::string text = "messages shown:";
    for (const std::string& m : shown_messages) text += " " + m;
    text += "; expected:";
    for (const std::string& m : wanted_messages) text += " " + m;
    faults.push_back(text);
  }

  // The buttons of the main window.
  const Situation s = model_.situation;
  const bool data_entry = s == Situation::data_entry;
  const bool what_if = s == Situation::solved || s == Situation::unbounded;
  expect_shown(Form1->Button2, data_entry, "Button2");
  expect_shown(Form1->Button1, !data_entry, "Button1");
  expect_shown(Form1->Button_chto_esli, what_if, "Button_chto_esli");

  // The results.
  expect_shown(Form1->Reshenie, model_.results_shown, "Reshenie");
  expect_shown(Form1->z_min, model_.results_shown, "z_min");
  expect_shown(Form1->StringGrid3, model_.results_shown, "StringGrid3");
  if (model_.results_shown) {
    expect_text(Form1->z_min->caption(), model_.z_caption, "z_min");
    expect_eq(Form1->StringGrid3->col_count(), model_.results_cols, "StringGrid3 columns");
  }

  // The windows.
  expect_shown(Form2, model_.what_if_open, "what-if window");
  expect_shown(FormOption, model_.settings_open, "settings window");

  // The counts of the problem and the sizes of the grids.
  const int rows = model_.rows;
  const int vars = model_.vars;
  expect_eq(problem.entry_rows, rows, "entry_rows");
  expect_eq(problem.entry_vars, vars, "entry_vars");
  expect_eq(problem.tab_rows, model_.tab_rows, "tab_rows");
  expect_eq(problem.tab_vars, vars, "tab_vars");
  expect_eq(Form1->StringGrid1->row_count(), model_.grid_rows, "StringGrid1 rows");
  expect_eq(Form1->StringGrid1->col_count(), vars + 2, "StringGrid1 columns");
  expect_eq(Form1->StringGrid2->row_count(), 2, "StringGrid2 rows");
  expect_eq(Form1->StringGrid2->col_count(), vars, "StringGrid2 columns");
  if (faults.empty()) {  // the grids have the sizes expected: their texts
    for (int j = 1; j <= vars; ++j) {
      const QString header = "x" + QString::number(j);
      expect_text(Form1->StringGrid1->cell(j - 1, 0), header, "StringGrid1 header");
      expect_text(Form1->StringGrid2->cell(j - 1, 0), header, "StringGrid2 header");
    }
    expect_text(Form1->StringGrid1->cell(vars, 0), "Знак", "StringGrid1 header");
    expect_text(Form1->StringGrid1->cell(vars + 1, 0), "b", "StringGrid1 header");
    for (int i = 1; i <= rows; ++i) {
      for (int col = 0; col <= vars + 1; ++col) {
        expect_text(Form1->StringGrid1->cell(col, i), model_.constraint_cell(col, i).text,
                    "StringGrid1 cell (" + std::to_string(col) + "," + std::to_string(i) + ")");
      }
    }
    for (int col = 0; col < vars; ++col) {
      expect_text(Form1->StringGrid2->cell(col, 1), model_.objective_cell(col).text,
                  "StringGrid2 cell " + std::to_string(col));
    }
  }
  if (model_.what_if_open) {
    const tk::TStringGrid& grid = *Form2->Chto_esli;
    expect_eq(grid.col_count(), vars + 1, "what-if columns");
    if (grid.col_count() == vars + 1) {
      for (int j = 1; j <= vars; ++j) {
        expect_text(grid.cell(j - 1, 0), "x" + QString::number(j), "what-if header");
      }
      expect_text(grid.cell(vars, 0), "b", "what-if header");
      for (int col = 0; col <= vars; ++col) {
        expect_text(grid.cell(col, 1), model_.what_if_cells[col].text, "what-if cell");
      }
    }
  }
  if (model_.settings_open) {
    expect_eq(FormOption->UpDown1->position(), model_.spin_rows, "UpDown1");
    expect_eq(FormOption->UpDown2->position(), model_.spin_vars, "UpDown2");
    expect_text(FormOption->Label1->caption(), kRowsCaption + QString::number(model_.spin_rows),
                "Label1");
    expect_text(FormOption->Label2->caption(), kVarsCaption + QString::number(model_.spin_vars),
                "Label2");
  }
  return faults;
}

TEST_P(RandomSession, EveryStepShowsWhatTheUserExpects) {
  const SessionCase& session = GetParam();
  std::vector<std::string> log;
  for (int step = 1; step <= session.steps; ++step) {
    messages.clear();
    expected_messages_.clear();
    faults_.clear();
    log.push_back(std::to_string(step) + ": " + act());
    const std::vector<std::string> faults = check();
    if (!faults.empty()) {
      std::ostringstream report;
      report << "seed " << session.seed << ", step " << step << ":\n";
      for (const std::string& f : faults) report << "  " << f << "\n";
      report << "actions since start:\n";
      for (const std::string& line : log) report << "  " << line << "\n";
      ADD_FAILURE() << report.str();
      return;
    }
  }
  // The session went everywhere a session can go.
  const Coverage& c = coverage_;
  std::printf(
      "seed %llu: %d entry refusals, %d optima, %d unbounded, %d infeasible, %d what-if "
      "accepted, %d what-if refused, %d settings refused, %d without room\n",
      static_cast<unsigned long long>(session.seed), c.entry_refused, c.optimum, c.unbounded,
      c.infeasible, c.what_if_accepted, c.conversion_refused, c.settings_refused, c.no_room);
  EXPECT_GT(c.entry_refused, 0);
  EXPECT_GT(c.optimum, 0);
  EXPECT_GT(c.unbounded, 0);
  EXPECT_GT(c.infeasible, 0);
  EXPECT_GT(c.what_if_accepted, 0);
  EXPECT_GT(c.conversion_refused, 0);
  EXPECT_GT(c.settings_refused, 0);
}

std::string SeedName(const ::testing::TestParamInfo<SessionCase>& info) {
  return "Seed" + std::to_string(info.param.seed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSession,
                         ::testing::Values(SessionCase{1, 1000}, SessionCase{2, 1000},
                                           SessionCase{3, 1000}, SessionCase{977, 1000},
                                           SessionCase{20240607, 1000}),
                         SeedName);

// Sessions whose problems mix coefficients of up to 2^31 with small ones. Seed 113 once gave a
// 17 x 75 problem (step 286) a z far from its optimum, -931.28; seed 112 (step 426) a 5 x 5
// problem that glp_exact proves infeasible, by a margin of 3.8e-9 against coefficients of
// 1.9e9, an optimum.
INSTANTIATE_TEST_SUITE_P(WideRangeSeeds, RandomSession,
                         ::testing::Values(SessionCase{112, 1000, true},
                                           SessionCase{113, 1000, true}),
                         SeedName);

}  // namespace
