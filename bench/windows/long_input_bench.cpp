// What very long input costs the windows, on Qt's offscreen platform (or the one QT_QPA_PLATFORM
// names, xcb on an X display included):
//   refused value: the what-if window with 1 MiB of digits on one line in its first cell; the
//                  time from the click of "Принять" until its conversion error box is shown and
//                  painted, and the size of that box (its width and height in pixels);
//   paste:         a block of 10,000 rows of 100 cells pasted with Ctrl+V into the constraint
//                  grid of 3 constraints and 3 variables; the time of the paste, and how far the
//                  process's resident memory rose from before the first paste to after it (what
//                  the rest of the session keeps) and its peak (VmHWM) then.
// The messages go to the real box, as in the program; each iteration closes it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "toolkit/toolkit.h"
#include "windows/Form_chto_esli.h"
#include "windows/Simplex.h"
#include "windows/start_up.h"

namespace {

constexpr int kValueLength = 1 << 20;
constexpr int kPasteRows = 10'000;
constexpr int kPasteColumns = 100;

// A number of 1 MiB digits: beyond the range of a double, so refused.
QString LongValue() {
  QString value(kValueLength, u'0');
  for (int i = 0; i < kValueLength; ++i) value[i] = QChar(u'1' + i % 9);
  return value;
}

QString LargeBlock() {
  QString row;
  for (int j = 0; j < kPasteColumns; ++j) {
    if (j > 0) row += u'\t';
    row += QString::number(j % 10);
  }
  QString block;
  block.reserve((row.size() + 1) * kPasteRows);
  for (int i = 0; i < kPasteRows; ++i) block += row + u'\n';
  return block;
}

// A line of /proc/self/status ("VmRSS", "VmHWM") in megabytes.
double StatusMegabytes(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  const QByteArray prefix = QByteArray(field) + ':';
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(prefix)) {
      return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
  }
  return -1;
}

void RefusedValue(benchmark::State& state) {
  const QString value = LongValue();
  QSize box_size;
  for (auto _ : state) {
    Form2->open();
    Form2->Chto_esli->set_cell(0, 1, value);
    std::chrono::steady_clock::time_point shown;
    // Runs in the box's own event loop, once the box is shown.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      benchmark::DoNotOptimize(box->grab());  // its first painting
      shown = std::chrono::steady_clock::now();
      box_size = box->frameGeometry().size();
      box->done(0);
    });
    const auto start = std::chrono::steady_clock::now();
    Form2->Button1->click();
    state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    Form2->close();
  }
  state.counters["box_w"] = box_size.width();
  state.counters["box_h"] = box_size.height();
}

void Paste(benchmark::State& state) {
  QGuiApplication::clipboard()->setText(LargeBlock());
  Form1->show_form();
  QApplication::setActiveWindow(Form1);
  Form1->StringGrid1->setFocus();
  const double before = StatusMegabytes("VmRSS");
  double after_first = -1;
  for (auto _ : state) {
    Form1->StringGrid1->setCurrentCell(0, 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    if (after_first < 0) after_first = StatusMegabytes("VmRSS");
  }
  if (Form1->StringGrid1->cell(2, 3) != u"2") state.SkipWithError("the paste did not arrive");
  state.counters["rss_rise_MB"] = after_first - before;
  state.counters["peak_MB"] = StatusMegabytes("VmHWM");
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QApplication qt_application(argc, argv);
  tk::TApplication application;
  application.initialize(QStringLiteral("Simplex"));
  start_up(application);
  Form1->show_form();
  // The example, typed as the user would, entered and solved: the what-if window can open.
  Form1->StringGrid1->set_cell(0, 1, QStringLiteral("1"));
  Form1->StringGrid1->set_cell(1, 1, QStringLiteral("2"));
  Form1->StringGrid1->set_cell(2, 1, QStringLiteral("0"));
  Form1->StringGrid1->set_cell(3, 1, QStringLiteral("<="));
  Form1->StringGrid1->set_cell(4, 1, QStringLiteral("8"));
  Form1->StringGrid1->set_cell(0, 2, QStringLiteral("3"));
  Form1->StringGrid1->set_cell(1, 2, QStringLiteral("1"));
  Form1->StringGrid1->set_cell(2, 2, QStringLiteral("0"));
  Form1->StringGrid1->set_cell(3, 2, QStringLiteral("<="));
  Form1->StringGrid1->set_cell(4, 2, QStringLiteral("9"));
  Form1->StringGrid1->set_cell(0, 3, QStringLiteral("0"));
  Form1->StringGrid1->set_cell(1, 3, QStringLiteral("0"));
  Form1->StringGrid1->set_cell(2, 3, QStringLiteral("1"));
  Form1->StringGrid1->set_cell(3, 3, QStringLiteral("<="));
  Form1->StringGrid1->set_cell(4, 3, QStringLiteral("5"));
  Form1->StringGrid2->set_cell(0, 1, QStringLiteral("-2"));
  Form1->StringGrid2->set_cell(1, 1, QStringLiteral("-3"));
  Form1->StringGrid2->set_cell(2, 1, QStringLiteral("0"));
  Form1->Button2->click();
  Form1->Button1->click();
  if (Form1->Button_chto_esli->isHidden()) {
    std::fprintf(stderr, "the example was not solved\n");
    return 1;
  }
  benchmark::RegisterBenchmark("WhatIf/refused 1 MiB value", RefusedValue)
      ->UseManualTime()
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Grid/paste 10000x100 into 3x5", Paste)
      ->Iterations(5)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
