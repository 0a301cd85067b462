// The whole road of a problem on the real windows (offscreen): counts through the settings
// window, fuzzer-chosen cell texts, "Ввод дополнительных переменных " and "Решить". The program
// must answer with one of its entry messages, or with an outcome; an optimum must satisfy
// every typed row, and outcome and z must be GLPK's.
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

// The outcome shown has a certificate that holds for the problem as typed in the grids.
void check_certificate(const LpProblem& lp) {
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
  if (exact_results.certificate.outcome != problem.outcome ||
      !certificate_holds(exact, exact_results.certificate)) {
    fail("the outcome's certificate does not hold\n" + Describe(lp));
  }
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

void check_solve(int rows, int vars) {
  const LpProblem lp = typed_problem(rows, vars);
  messages.clear();
  Form1->Button1->click();
  switch (problem.outcome) {
    case TOutcome::optimum:
      if (!messages.empty()) fail("a message beside an optimum");
      if (Form1->z_min->caption().toStdString() !=
          "z_min = " + whole_number_text(exact_results.z)) {
        fail("z_min shows " + Form1->z_min->caption().toStdString());
      }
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
  check_certificate(lp);
  if (glpk_is_reference(lp)) compare_with_glpk(lp);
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
  check_solve(rows, vars);
  return 0;
}
