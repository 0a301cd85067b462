// The real windows of the program, started as the program starts them, with every message
// box written down instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <vector>

#include "engine/problem_state.h"
#include "toolkit/toolkit.h"
#include "ui/Form_chto_esli.h"
#include "ui/Option_the_programm.h"
#include "ui/Simplex.h"
#include "ui/start_up.h"

class MainWindowTest : public ::testing::Test {
 protected:
  // A zeroed problem state, as at program start, then the start-up sequence.
  MainWindowTest();
  ~MainWindowTest() override;

  // Sizes the entry grids for `rows` constraints and `vars` variables and returns to data
  // entry, as confirming the settings does.
  void use_counts(int rows, int vars);

  // Types one constraint row per entry of `rows` (coefficients, sign, b) and the objective.
  void type_problem(const std::vector<QStringList>& rows, const QStringList& objective);

  // What the main window shows: which components are visible, the captions, and every cell
  // and tooltip of the results grid.
  QStringList window_snapshot() const;

  // The texts of the messages shown so far.
  QStringList message_texts() const;

  std::vector<tk::TMessage> messages;
  tk::TApplication application;

 private:
  tk::TMessageSink previous_sink_;
};

// Every cell of `grid`, one text per row with the row's cells joined by "|".
QStringList grid_texts(const tk::TStringGrid& grid);
