// The program as it starts: the main window's layout, the entry grids' headers, the counts,
// the other two windows, and which window's closing ends the program.
#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <initializer_list>

#include "picture/graph_window.h"
#include "steps/steps_window.h"
#include "tests/windows/main_window_fixture.h"

namespace {

using StartUp = MainWindowTest;

// These are the values the fixture leaves before any entry. Each string is one grid row with its
// cells joined by bars, so "||||" stands for five empty cells.
TEST_F(StartUp, ShowsTheHeadersOverEmptyRowsAndOnlyTheDataEntryButton) {
  EXPECT_EQ(grid_texts(*Form1->StringGrid1),
            (QStringList{"x1|x2|x3|Знак|b", "||||", "||||", "||||"}));
  EXPECT_EQ(grid_texts(*Form1->StringGrid2), (QStringList{"x1|x2|x3", "||"}));
  // The counts must agree with the grids: three constraint rows plus the header make four grid
  // rows, and three variables plus the sign and b make five columns.
  EXPECT_EQ(problem.entry_rows, 3);
  EXPECT_EQ(problem.entry_vars, 3);
  EXPECT_EQ(problem.tab_rows, 3);
  EXPECT_EQ(problem.tab_vars, 3);
  EXPECT_FALSE(problem.solution_found);
  EXPECT_FALSE(problem.solve_done);
  // Only the first six entries of the snapshot are compared; they tell which result labels, result
  // grid and buttons are showing.
  EXPECT_EQ(window_snapshot().mid(0, 6),
            (QStringList{"Reshenie hidden", "z_min hidden", "StringGrid3 hidden", "Button1 hidden",
                         "Button2 visible", "Button_chto_esli hidden"}));
}

// One expected row per component. The position is relative to the form's client area, and the
// caption is compared only for labels and buttons, so the grids leave it empty.
struct Placement {
  const char* name;
  const QWidget* widget;
  QRect geometry;
  QString caption;
  int font_pixels;
};

TEST_F(StartUp, PlacesEveryComponentOfTheMainWindow) {
  EXPECT_EQ(Form1->windowTitle(), "Simplex");
  EXPECT_EQ(Form1->client()->size(), QSize(536, 472));
  EXPECT_EQ(Form1->pos(), QPoint(0, 0));
  const Placement placements[] = {
      {"Label1", Form1->Label1, {16, 8, 163, 13}, "Введите элементы ограничений", 11},
      {"Label2", Form1->Label2, {16, 232, 142, 13}, "Введите элементы функции", 11},
      {"Label3", Form1->Label3, {439, 272, 63, 13}, "= z   -->  min", 11},
      {"Reshenie", Form1->Reshenie, {16, 392, 114, 16}, "Решение найдено: ", 13},
      {"z_min", Form1->z_min, {16, 432, 51, 16}, "z_min = ", 13},
      {"StringGrid1", Form1->StringGrid1, {16, 27, 505, 190}, "", 11},
      {"StringGrid2", Form1->StringGrid2, {16, 251, 417, 62}, "", 11},
      {"Button1", Form1->Button1, {232, 328, 75, 25}, "Решить", 11},
      {"StringGrid3", Form1->StringGrid3, {136, 359, 385, 62}, "", 11},
      {"Button_chto_esli", Form1->Button_chto_esli, {313, 328, 105, 25}, "Что если ... ?", 11},
      {"Button2", Form1->Button2, {16, 328, 201, 25}, "Ввод дополнительных переменных ", 11},
  };
  for (const Placement& p : placements) {
    // All components share the expectations below, so the trace is what names the failing one.
    SCOPED_TRACE(p.name);
    EXPECT_EQ(p.widget->parentWidget(), Form1->client());
    EXPECT_EQ(p.widget->pos(), p.geometry.topLeft());
    EXPECT_EQ(p.widget->height(), p.geometry.height());
    // A label widens only where the font needs more room than its design width.
    EXPECT_GE(p.widget->width(), p.geometry.width());
    if (auto label = qobject_cast<const QLabel*>(p.widget)) {
      EXPECT_EQ(label->text(), p.caption);
    } else {
      // Anything but a label must match its design width exactly; together with the lower bound
      // above, only labels may be wider.
      EXPECT_EQ(p.widget->width(), p.geometry.width());
    }
    // A separate test, not a branch of the one above: a button has already had its width checked
    // there and gets its caption checked here.
    if (auto button = qobject_cast<const QPushButton*>(p.widget)) {
      EXPECT_EQ(button->text(), p.caption);
    }
    // Qt reports -1 here for a font sized in points, so this also requires the size to be set in
    // pixels.
    EXPECT_EQ(p.widget->font().pixelSize(), p.font_pixels);
  }
  EXPECT_EQ(Form1->StringGrid1->col_count(), 5);
  EXPECT_EQ(Form1->StringGrid1->row_count(), 4);
  for (const tk::TStringGrid* grid : {Form1->StringGrid2, Form1->StringGrid3}) {
    EXPECT_EQ(grid->col_count(), 3);
    EXPECT_EQ(grid->row_count(), 2);
    EXPECT_EQ(grid->col_width(0), 63);
    EXPECT_EQ(grid->col_width(1), 64);
    EXPECT_EQ(grid->col_width(2), 64);
  }
  EXPECT_EQ(Form1->menuBar(), Form1->MainMenu1);
  EXPECT_EQ(Form1->MainMenu1->actions(), QList<QAction*>{Form1->Option});
  EXPECT_EQ(Form1->Option->caption(), "Настройки");
  // With no submenu attached, choosing the entry triggers the action itself.
  EXPECT_EQ(Form1->Option->menu(), nullptr);
}

TEST_F(StartUp, CreatesTheWhatIfAndSettingsWindowsHiddenAndOpensThemOnRequest) {
  EXPECT_EQ(Form2->windowTitle(), "Что если ... ?");
  EXPECT_EQ(Form2->client()->size(), QSize(466, 129));
  EXPECT_EQ(FormOption->windowTitle(), "Настройки");
  EXPECT_EQ(FormOption->client()->size(), QSize(250, 128));
  EXPECT_TRUE(Form2->isHidden());
  EXPECT_TRUE(FormOption->isHidden());
  // Form1 is created first, so it is the main window.
  EXPECT_EQ(application.main_form(), Form1);

  Form1->Option->trigger();
  EXPECT_FALSE(FormOption->isHidden());
  // The button starts hidden, so the test shows it directly instead of solving a problem first.
  Form1->Button_chto_esli->show();
  Form1->Button_chto_esli->click();
  EXPECT_FALSE(Form2->isHidden());
}

TEST_F(StartUp, TheOtherWindowsAreNonModalDialogsOfTheMainWindow) {
  // The main window has to be shown before the dialogs: windowHandle() is null until a native
  // window exists, and the transient parent is compared with it below.
  Form1->show_form();
  // The element type is spelled out because the two forms are different classes, from which a bare
  // braced list could not deduce a common pointer type.
  for (tk::TForm* dialog : std::initializer_list<tk::TForm*>{Form2, FormOption}) {
    SCOPED_TRACE(dialog->windowTitle().toStdString());
    dialog->show_form();
    EXPECT_EQ(dialog->windowType(), Qt::Dialog);
    EXPECT_EQ(dialog->windowHandle()->transientParent(), Form1->windowHandle());
    EXPECT_EQ(dialog->windowModality(), Qt::NonModal);
    EXPECT_FALSE(dialog->windowFlags() &
                 (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(dialog->frameGeometry().topLeft(), QPoint(0, 0));
  }
  EXPECT_EQ(Form1->windowType(), Qt::Window);
  EXPECT_FALSE(Form1->windowFlags() & Qt::WindowMaximizeButtonHint);  // its size is fixed
  EXPECT_EQ(Form1->frameGeometry().topLeft(), QPoint(0, 0));
}

TEST_F(StartUp, ClosingTheOtherWindowsKeepsTheProgramRunningAndClosingTheMainOneEndsIt) {
  bool ran_after_closing_the_others = false;
  // Queued before run(), which blocks, so the callback fires once the loop has started and the
  // main form has been shown.
  QTimer::singleShot(0, [&] {
    Form2->show_form();
    FormOption->show_form();
    Form2->close();
    FormOption->close();
    // Runs only while the event loop still runs.
    QTimer::singleShot(0, [&] {
      ran_after_closing_the_others = true;
      // This close has to end the loop; otherwise run() would not return and the test would hang
      // rather than fail.
      Form1->close();
    });
  });
  application.run();
  EXPECT_TRUE(ran_after_closing_the_others);
  EXPECT_TRUE(Form1->isHidden());
  EXPECT_TRUE(Form2->isHidden());
  EXPECT_TRUE(FormOption->isHidden());
}

}  // namespace

namespace {

// The program's icon, simplex.svg rendered: its colours where the picture has them.
TEST_F(StartUp, EveryWindowShowsTheProgramsIcon) {
  const QImage shipped(QStringLiteral(SIMPLEX_PACKAGING_DIR "/simplex.png"));
  // An image that failed to load is 0 x 0, so the test stops here before reading pixels.
  ASSERT_EQ(shipped.size(), QSize(128, 128));
  EXPECT_EQ(shipped.pixelColor(0, 0).alpha(), 0) << "a rounded corner is transparent";
  EXPECT_EQ(shipped.pixelColor(64, 116).name(), "#2f5d8c") << "the background";
  EXPECT_EQ(shipped.pixelColor(80, 80).name(), "#9fd8a8") << "the feasible region";
  EXPECT_EQ(shipped.pixelColor(54, 34).name(), "#e4523b") << "the optimal vertex";

  // Solved first so that the steps, graph and what-if windows have a result to open on.
  enter_and_solve({{"1", "2", "<=", "8"}, {"3", "1", "<=", "9"}}, {"-2", "-3"});
  Form1->open_steps();
  open_graph_window(Form1);
  Form1->Button_chto_esli->click();
  Form1->Option->trigger();
  for (QWidget* window : QApplication::topLevelWidgets()) {
    // Hidden top-level widgets are skipped, but the main window is checked whether or not it is
    // shown.
    if (!window->isVisible() && window != Form1) continue;
    const QImage icon = window->windowIcon().pixmap(QSize(128, 128)).toImage();
    // A missing icon or one available only in a smaller size ends the test here, which keeps the
    // pixel loop within both images.
    ASSERT_EQ(icon.size(), shipped.size()) << window->windowTitle().toStdString();
    int differing = 0;  // beyond the rounding of premultiplied edge pixels
    for (int y = 0; y < icon.height(); ++y) {
      for (int x = 0; x < icon.width(); ++x) {
        const QColor a = icon.pixelColor(x, y);
        const QColor b = shipped.pixelColor(x, y);
        // Alpha may differ by up to 2, and colour counts only where the shipped pixel is opaque.
        // Alpha 128 against 126 passes whatever the colours, 128 against 125 is counted, and an
        // opaque pixel with another colour is counted too.
        if (std::abs(a.alpha() - b.alpha()) > 2 || (b.alpha() == 255 && a.rgb() != b.rgb())) {
          ++differing;
        }
      }
    }
    // One total per window, so a wrong icon gives a single failure instead of up to 16384.
    EXPECT_EQ(differing, 0) << window->windowTitle().toStdString();
  }
}

}  // namespace
