// The whole road of a problem on the real windows (offscreen): counts through the settings
// window, fuzzer-chosen cell texts, "Ввод дополнительных переменных " and "Решить", now and then
// a what-if row of fuzzer-chosen decimals and "Решить" again. The program must answer with one
// of its entry messages, or with an outcome whose certificate holds for the problem as typed;
// outcome and z must be GLPK's on small integers; the results grid must show the certified
// point of this problem; and the picture's walk must be the steps window's replay.
#include <fuzzer/FuzzedDataProvider.h>

#include <QApplication>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/exact_loading.h"
#include "engine/exact_results.h"
#include "engine/problem_state.h"
#include "exact/certificate.h"
#include "picture/graph_window.h"
#include "steps/steps_window.h"
#include "tests/support/glpk_reference.h"
#include "tests/support/lp_problem.h"
#include "toolkit/toolkit.h"
#include "windows/Form_chto_esli.h"
#include "windows/Option_the_programm.h"
#include "windows/Simplex.h"
#include "windows/entry_cells.h"
#include "windows/start_up.h"

namespace {

std::vector<tk::TMessage> messages;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  for (const tk::TMessage& m : messages)
    std::fprintf(stderr, "message: %s\n", m.text.toUtf8().constData());
  std::abort();
}

QString consume_number_text(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0:
      return QString::number(in.ConsumeIntegral<int32_t>());
    case 1:
      return QStringLiteral("+") + QString::number(in.ConsumeIntegralInRange(0, 99));
    case 2:
      return QStringLiteral("  ") + QString::number(in.ConsumeIntegralInRange(-99, 99));
    default:
      return QString::number(in.ConsumeIntegralInRange(-9, 9));
  }
}

QString consume_sign_text(FuzzedDataProvider& in) {
  static const char* const kSigns[] = {"<=", "<", "=<", ">=", ">", "=>", "="};
  return QString::fromUtf8(kSigns[in.ConsumeIntegralInRange(0, 6)]);
}

// Any text at all, or one of the near misses a user may type.
QString consume_bad_text(FuzzedDataProvider& in) {
  static const char* const kNearMisses[] = {"",    " ",  "<>",  "==",   " <=", "≤",     "2.5",
                                            "1,5", "7 ", "$1F", "0x1F", "1e3", "-1111", "−5"};
  const int pick = in.ConsumeIntegralInRange(0, 16);
  if (pick < 14) return QString::fromUtf8(kNearMisses[pick]);
  return QString::fromUtf8(in.ConsumeRandomLengthString(6));
}

// The entry messages that the data-entry button may give, as patterns of whole texts.
bool is_entry_message(const QString& text) {
  static const QRegularExpression kPatterns(
      QStringLiteral("^(Проверьте ячейку для [0-9]+ переменной [0-9]+ ограничения"
                     "|Проверьте ячейку функции для [0-9]+ переменной"
                     "|Проверьте ячейку для b переменной [0-9]+ ограничения"
                     "|Проверьте ячейку в столбце \"Знак\" [0-9]+ ограничения)$"));
  return kPatterns.match(text).hasMatch();
}

bool is_capacity_message(const QString& text) {
  return text.startsWith(QStringLiteral("Задача слишком велика: "));
}

// Moves a spin button: by its arrows near the target, as a user would, and straight there
// from afar, since a hundred clicks a run would cost most of the fuzzer's time.
void move_spin(tk::TUpDown* spin, int target) {
  if (std::abs(spin->position() - target) > 3) spin->set_position(target + 1);
  while (spin->position() < target) spin->up_arrow()->click();
  while (spin->position() > target) spin->down_arrow()->click();
}

RowSense sense_of(TRelation relation) {
  switch (relation) {
    case TRelation::greater_equal:
      return RowSense::greater_equal;
    case TRelation::equal:
      return RowSense::equal;
    case TRelation::less_equal:
      break;
  }
  return RowSense::less_equal;
}

// The problem as typed, read back from the grids the way the data entry reads it.
LpProblem typed_problem(int rows, int vars) {
  LpProblem lp;
  lp.rows = rows;
  lp.vars = vars;
  lp.a.assign(rows, std::vector<double>(vars));
  lp.b.resize(rows);
  lp.c.resize(vars);
  lp.sense.resize(rows);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < vars; ++j) lp.a[i][j] = *tk::parse_int(Form1->StringGrid1->cell(j, i + 1));
    lp.b[i] = *tk::parse_int(Form1->StringGrid1->cell(vars + 1, i + 1));
    lp.sense[i] = sense_of(*relation_of(Form1->StringGrid1->cell(vars, i + 1)));
  }
  for (int j = 0; j < vars; ++j) lp.c[j] = *tk::parse_int(Form1->StringGrid2->cell(j, 1));
  return lp;
}

// The problem as typed in the grids (and the what-if window), in exact rationals: ">=" rows
// negated, as the engine stores them.
TExactProblem exact_of(const LpProblem& lp) {
  static TProblemState typed;
  typed = TProblemState{};
  typed.tab_rows = lp.rows;
  typed.tab_vars = lp.vars;
  for (int i = 0; i < lp.rows; ++i) {
    const double sign = lp.sense[i] == RowSense::greater_equal ? -1.0 : 1.0;
    for (int j = 0; j < lp.vars; ++j) typed.a_matrix[i + 1][j + 1] = sign * lp.a[i][j];
    typed.b_vector[i + 1] = sign * lp.b[i];
    typed.equality_row[i + 1] = lp.sense[i] == RowSense::equal;
  }
  for (int j = 0; j < lp.vars; ++j) typed.c_vector[j + 1] = lp.c[j];
  TExactProblem exact;
  load_exact_problem(exact, typed);
  return exact;
}

// The outcome shown has a certificate that holds for the problem as typed.
void check_certificate(const LpProblem& lp, const TExactProblem& exact) {
  if (exact_results.certificate.outcome != problem.outcome ||
      !certificate_holds(exact, exact_results.certificate)) {
    fail("the outcome's certificate does not hold\n" + Describe(lp));
  }
}

// The certified point of the problem as typed: x from the certificate, each slack what its
// stored row leaves over (variable v at index v - 1).
std::vector<mpq_class> certified_values(const TExactProblem& exact) {
  const TRationalVector& x = exact_results.certificate.x;
  std::vector<mpq_class> values;
  for (int j = 0; j < exact.vars; ++j) values.push_back(x.at(j));
  for (int i = 0; i < exact.rows; ++i) {
    mpq_class left_over = exact.stored_b(i);
    for (int j = 0; j < exact.vars; ++j) left_over -= exact.stored_a(i, j) * values[j];
    values.push_back(left_over);
  }
  return values;
}

// After an optimum the results grid shows every variable of this problem once, each with its
// certified value as a whole number, and z_min is c.x there.
void check_results_grid(const LpProblem& lp, const TExactProblem& exact) {
  const std::vector<mpq_class> values = certified_values(exact);
  mpq_class z = 0;
  for (int j = 0; j < exact.vars; ++j) z += exact.stored_c(j) * values[j];
  if (Form1->z_min->caption().toStdString() != "z_min = " + whole_number_text(z)) {
    fail("z_min shows " + Form1->z_min->caption().toStdString() + ", c.x is " +
         whole_number_text(z) + "\n" + Describe(lp));
  }
  const tk::TStringGrid& grid = *Form1->StringGrid3;
  const int count = static_cast<int>(values.size());
  if (grid.col_count() != count + 1) fail("the results grid has another problem's columns");
  std::vector<bool> seen(count + 1, false);
  for (int col = 1; col <= count; ++col) {
    const int var = grid.cell(col, 0).toInt();
    if (var < 1 || var > count || seen[var]) fail("results grid header " + std::to_string(var));
    seen[var] = true;
    const std::string shown = grid.cell(col, 1).toStdString();
    if (shown != whole_number_text(values[var - 1])) {
      fail("the results grid shows x" + std::to_string(var) + " = " + shown + ", certified " +
           values[var - 1].get_str() + "\n" + Describe(lp));
    }
  }
}

// x >= 0 and every row of the problem as typed holds at (x1, x2), in exact arithmetic.
bool feasible_at(const TExactProblem& exact, const mpq_class& x1, const mpq_class& x2) {
  if (sgn(x1) < 0 || sgn(x2) < 0) return false;
  for (int i = 0; i < exact.rows; ++i) {
    const int s = sgn(exact.stored_a(i, 0) * x1 + exact.stored_a(i, 1) * x2 - exact.stored_b(i));
    if (s > 0 || (exact.equality[i] && s != 0)) return false;
  }
  return true;
}

// The picture's walk is the steps window's replay: one point for every pass whose tableau the
// steps window shows, at that tableau's (x1, x2), hollow exactly where a typed row fails there.
void check_walk(const LpProblem& lp, const TExactProblem& exact) {
  if (lp.vars != 2) return;
  const TGraphPicture* picture = graph_window(Form1)->picture();
  if (picture == nullptr) fail("no picture of a solve of two variables");
  TSolveSteps& steps = Form1->steps_window()->steps();
  size_t next = 0;
  for (long k = 0; k < steps.pass_count(); ++k) {
    const auto shown = steps.shown_pass(k);
    if (!shown) continue;
    const std::string pass = "pass " + std::to_string(k + 1) + ": ";
    if (next == picture->walk.size()) fail(pass + "not in the walk\n" + Describe(lp));
    const TPictureStep& step = picture->walk[next++];
    const mpq_class x1 = shown->tableau.value(1), x2 = shown->tableau.value(2);
    if (step.step != k || step.point != QPointF(nearest_double(x1), nearest_double(x2))) {
      fail(pass + "the walk's step " + std::to_string(step.step) + " is elsewhere\n" +
           Describe(lp));
    }
    if (step.feasible != feasible_at(exact, x1, x2)) {
      fail(pass + "the walk's point is marked " + (step.feasible ? "feasible" : "outside") + "\n" +
           Describe(lp));
    }
  }
  if (next != picture->walk.size())
    fail("the walk has steps the steps window does not\n" + Describe(lp));
}

// Small integers are GLPK's home ground: its exact simplex is the reference there.
bool glpk_is_reference(const LpProblem& lp) {
  auto small = [](double v) { return std::fabs(v) <= 1000.0; };
  for (int i = 0; i < lp.rows; ++i) {
    if (!small(lp.b[i])) return false;
    for (double v : lp.a[i]) {
      if (!small(v)) return false;
    }
  }
  for (double v : lp.c) {
    if (!small(v)) return false;
  }
  return true;
}

void compare_with_glpk(const LpProblem& lp) {
  const ReferenceResult reference = SolveWithGlpk(lp, true);
  if (reference.outcome == TOutcome::pending) return;  // GLPK gave no answer
  if (reference.outcome != problem.outcome) {
    fail("outcome " + std::to_string(static_cast<int>(problem.outcome)) + ", GLPK's " +
         std::to_string(static_cast<int>(reference.outcome)) + "\n" + Describe(lp));
  }
  if (reference.outcome == TOutcome::optimum &&
      std::fabs(reference.z - problem.z_value) > 1e-6 * (1.0 + std::fabs(reference.z))) {
    fail("z " + NumberText(problem.z_value) + ", GLPK's " + NumberText(reference.z) + "\n" +
         Describe(lp));
  }
}

// Presses "Решить" on the problem `lp` and checks everything the windows show of its answer.
void check_solve(const LpProblem& lp) {
  messages.clear();
  Form1->Button1->click();
  const TExactProblem exact = exact_of(lp);
  switch (problem.outcome) {
    case TOutcome::optimum:
      if (!messages.empty()) fail("a message beside an optimum");
      if (Form1->z_min->caption().toStdString() !=
          "z_min = " + whole_number_text(exact_results.z)) {
        fail("z_min shows " + Form1->z_min->caption().toStdString());
      }
      check_results_grid(lp, exact);
      break;
    case TOutcome::infeasible:
    case TOutcome::unbounded: {
      const char* expected = problem.outcome == TOutcome::infeasible
                                 ? "Система ограничений несовместна: допустимых решений нет"
                                 : "Целевая функция не ограничена снизу: минимума нет";
      if (messages.size() != 1 || messages[0].text != QString::fromUtf8(expected)) {
        fail("wrong message for the outcome");
      }
      break;
    }
    case TOutcome::pending:
      fail("the solve ended without an outcome");
  }
  check_certificate(lp, exact);
  check_walk(lp, exact);
  if (glpk_is_reference(lp)) compare_with_glpk(lp);
}

// A what-if cell: mostly a small integer, else a decimal of any size, with a comma or a point.
QString consume_decimal_text(FuzzedDataProvider& in) {
  static const char* const kDecimals[] = {"0,1",  "1e-12", "1e9",   "-1234567890123500000",
                                          "2,5",  "-0,75", "1e300", "-5,00000000000001e16",
                                          "1e-9", "7e15"};
  switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
      return QString::fromUtf8(kDecimals[in.ConsumeIntegralInRange(0, 9)]);
    case 1:
      return QString::number(in.ConsumeIntegralInRange(-99999, 99999)) +
             (in.ConsumeBool() ? "e" : ",5e") + QString::number(in.ConsumeIntegralInRange(-30, 30));
    default:
      return QString::number(in.ConsumeIntegralInRange(-9, 9));
  }
}

// After a solve that shows "Что если ... ?": a row typed and accepted, then solved with the
// rows before it, as the user may do; the row as the window stored it joins `lp`.
void check_what_if(FuzzedDataProvider& in, LpProblem& lp) {
  if (Form1->Button_chto_esli->isHidden() || !in.ConsumeBool()) return;
  Form1->Button_chto_esli->click();
  for (int col = 0; col <= lp.vars; ++col)
    Form2->Chto_esli->set_cell(col, 1, consume_decimal_text(in));
  messages.clear();
  const int row = problem.tab_rows;  // the reserved row takes the constraint
  Form2->Button1->click();
  if (!messages.empty()) {  // no room for one more row
    Form2->Button2->click();
    return;
  }
  lp.a.emplace_back(problem.a_matrix[row] + 1, problem.a_matrix[row] + 1 + lp.vars);
  lp.b.push_back(problem.b_vector[row]);
  lp.sense.push_back(RowSense::less_equal);
  lp.rows += 1;
  check_solve(lp);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The offscreen platform warns of every raise(); the fuzzer's log needs none of it.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  static QApplication qt_application(*argc, *argv);
  static tk::TApplication application;
  application.initialize(QStringLiteral("Simplex"));
  start_up(application);
  tk::set_message_sink([](const tk::TMessage& message) { messages.push_back(message); });
  // Open, so that it keeps the picture of every solve of two variables.
  open_graph_window(Form1, nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const bool large = in.ConsumeIntegralInRange(0, 15) == 0;
  const int rows = in.ConsumeIntegralInRange(1, large ? 100 : 6);
  const int vars = in.ConsumeIntegralInRange(1, large ? 100 : 6);

  messages.clear();
  Form1->Option->trigger();
  move_spin(FormOption->UpDown1, rows);
  move_spin(FormOption->UpDown2, vars);
  FormOption->Ok->click();
  if (!problem_fits(rows, vars)) {
    if (messages.size() != 1 || !is_capacity_message(messages[0].text)) fail("no capacity refusal");
    FormOption->Cancel->click();
    return 0;
  }
  if (!messages.empty() || problem.entry_rows != rows || problem.entry_vars != vars) {
    fail("the settings did not take the counts");
  }

  for (int i = 1; i <= rows; ++i) {
    for (int j = 0; j < vars; ++j) Form1->StringGrid1->set_cell(j, i, consume_number_text(in));
    Form1->StringGrid1->set_cell(vars, i, consume_sign_text(in));
    Form1->StringGrid1->set_cell(vars + 1, i, consume_number_text(in));
  }
  for (int j = 0; j < vars; ++j) Form1->StringGrid2->set_cell(j, 1, consume_number_text(in));
  // Now and then some cells hold what the check must refuse, anywhere in either grid.
  const int bad_cells = in.ConsumeIntegralInRange(0, 7) == 0 ? in.ConsumeIntegralInRange(1, 3) : 0;
  for (int k = 0; k < bad_cells; ++k) {
    const bool objective = in.ConsumeIntegralInRange(0, rows) == 0;
    tk::TStringGrid* grid = objective ? Form1->StringGrid2 : Form1->StringGrid1;
    const int col = in.ConsumeIntegralInRange(0, objective ? vars - 1 : vars + 1);
    const int row = objective ? 1 : in.ConsumeIntegralInRange(1, rows);
    grid->set_cell(col, row, consume_bad_text(in));
  }

  Form1->Button2->click();
  if (!messages.empty()) {
    if (messages.size() != 1 || !is_entry_message(messages[0].text)) fail("an unknown message");
    if (Form1->Button2->isHidden() || !Form1->Button1->isHidden()) fail("buttons moved");
    return 0;
  }
  if (!Form1->Button2->isHidden() || Form1->Button1->isHidden()) fail("entry left the buttons");
  LpProblem lp = typed_problem(rows, vars);
  check_solve(lp);
  check_what_if(in, lp);
  return 0;
}
