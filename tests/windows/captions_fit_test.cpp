// Every caption of the three windows measured against its control, in Tahoma and in the
// fallback used where Tahoma is missing: a button's caption within the button, a label's up to
// the next control on its right (or the window's edge), a header within its column.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <string>

#include "engine/problem_state.h"
#include "toolkit/toolkit.h"
#include "windows/Form_chto_esli.h"
#include "windows/Option_the_programm.h"
#include "windows/Simplex.h"
#include "windows/start_up.h"

namespace {

// How far a caption reaches beyond the room it has, in pixels (0 or less: it fits).
int button_overflow(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  const QRect room =
      button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  return button.fontMetrics().horizontalAdvance(button.text()) - room.width();
}

// A label's room ends at the nearest control to its right beside it, or at the window's edge.
int label_overflow(const QLabel& label) {
  const QWidget* area = label.parentWidget();
  const QRect at(label.x(), label.y(), area->width() - label.x(), label.height());
  int room = at.width();
  for (const QObject* child : area->children()) {
    const auto* other = qobject_cast<const QWidget*>(child);
    if (!other || other == &label || other->x() <= label.x()) continue;
    const QRect beside = other->geometry();
    if (beside.top() < at.bottom() && beside.bottom() > at.top()) {
      room = std::min(room, beside.left() - label.x());
    }
  }
  return label.fontMetrics().horizontalAdvance(label.text()) - room;
}

int header_overflow(const tk::TStringGrid& grid, int col) {
  const QHeaderView& header = *grid.horizontalHeader();
  const int margins = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
  return header.fontMetrics().horizontalAdvance(grid.cell(col, 0)) + margins - grid.col_width(col);
}

void expect_captions_fit(const tk::TForm& form) {
  for (const QPushButton* button : form.client()->findChildren<QPushButton*>()) {
    EXPECT_LE(button_overflow(*button), 0) << "button \"" << button->text().toStdString() << '"';
  }
  for (const QLabel* label : form.client()->findChildren<QLabel*>()) {
    EXPECT_LE(label_overflow(*label), 0) << "label \"" << label->text().toStdString() << '"';
  }
  for (const tk::TStringGrid* grid : form.client()->findChildren<tk::TStringGrid*>()) {
    for (int col = 0; col < grid->col_count(); ++col) {
      EXPECT_LE(header_overflow(*grid, col), 0)
          << "header \"" << grid->cell(col, 0).toStdString() << '"';
    }
  }
}

class CaptionsFit : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) {
      tahoma_ = tk::register_tahoma();
      ASSERT_NE(tahoma_, -1) << "no Tahoma (scripts/install-deps.sh installs fonts-wine)";
    } else if (QFontDatabase::hasFamily("Tahoma")) {
      GTEST_SKIP() << "Tahoma is installed for the whole system: no fallback to measure";
    }
    static const TProblemState fresh;
    problem = fresh;
  }
  void TearDown() override {
    if (tahoma_ != -1) QFontDatabase::removeApplicationFont(tahoma_);
  }

  int tahoma_ = -1;
};

TEST_P(CaptionsFit, InTheControlsTheyWereSizedFor) {
  tk::TApplication application;
  application.initialize("Simplex");
  start_up(application);
  EXPECT_EQ(QFontInfo(Form1->font()).family() == "Tahoma", GetParam());

  // The widest texts: the largest counts in the settings and their headers in the grids, the
  // results' labels shown.
  Form1->show_situation(TSituation::solution_found);
  Form1->z_min->set_caption("z_min = -1000000");
  problem.entry_rows = problem.tab_rows = 100;
  problem.entry_vars = problem.tab_vars = 100;
  FormOption->open();
  Form1->StringGrid1->set_col_count(102);
  Form1->StringGrid2->set_col_count(100);
  Form1->write_entry_headers(100);
  Form2->open();
  for (const tk::TForm* form : {static_cast<tk::TForm*>(Form1), static_cast<tk::TForm*>(Form2),
                                static_cast<tk::TForm*>(FormOption)}) {
    SCOPED_TRACE(form->windowTitle().toStdString());
    expect_captions_fit(*form);
  }
}

INSTANTIATE_TEST_SUITE_P(Fonts, CaptionsFit, ::testing::Values(true, false), [](const auto& info) {
  return std::string(info.param ? "Tahoma" : "WithoutTahoma");
});

}  // namespace
