// The toolkit's widgets where the windows rely on their behaviour: how an error ends an
// event handler, the spin button's range, and the grid's addressing with its header row.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "toolkit/toolkit.h"

namespace {

class RecordedMessages {
 public:
  RecordedMessages()
      : previous_(tk::set_message_sink([this](const tk::TMessage& m) { messages.push_back(m); })) {}
  ~RecordedMessages() { tk::set_message_sink(previous_); }
  std::vector<tk::TMessage> messages;

 private:
  tk::TMessageSink previous_;
};

class Window : public tk::TForm {
 public:
  Window() : tk::TForm("Window", 200, 100) {
    button = new tk::TButton(client(), 8, 8, 75, 25, "OK");
    spin = new tk::TUpDown(client(), 100, 8, 17, 25);
    button->on_click(this, &Window::ButtonClick);
    spin->on_click(this, &Window::SpinClick);
  }
  void ButtonClick() {
    steps.push_back("before");
    tk::parse_float(text);
    steps.push_back("after");
  }
  void SpinClick(tk::TUpDownButton arrow) {
    steps.push_back((arrow == tk::TUpDownButton::up ? "up " : "down ") +
                    std::to_string(spin->position()));
  }
  tk::TButton* button;
  tk::TUpDown* spin;
  QString text;
  std::vector<std::string> steps;
};

TEST(ToolkitEvents, AConversionErrorEndsOnlyItsHandlerAndShowsTheErrorBox) {
  RecordedMessages recorded;
  Window window;
  window.text = "abc";
  window.button->click();
  ASSERT_EQ(recorded.messages.size(), 1u);
  EXPECT_EQ(recorded.messages[0].kind, tk::TMessageKind::error);
  EXPECT_EQ(recorded.messages[0].text, "'abc' is not a valid floating point value");
  EXPECT_EQ(window.steps, std::vector<std::string>{"before"});

  window.text = "1,5";
  window.button->click();
  EXPECT_EQ(recorded.messages.size(), 1u);
  EXPECT_EQ(window.steps, (std::vector<std::string>{"before", "before", "after"}));
}

TEST(ToolkitUpDown, MovesByItsStepWithinTheRangeWithoutWrapping) {
  Window window;
  tk::TUpDown& spin = *window.spin;
  EXPECT_EQ(spin.min(), 0);
  EXPECT_EQ(spin.max(), 100);
  EXPECT_EQ(spin.increment(), 1);
  spin.set_position(1);
  spin.down_arrow()->click();
  spin.down_arrow()->click();  // stays at the bottom, and the handler still hears it
  spin.set_position(99);
  spin.up_arrow()->click();
  spin.up_arrow()->click();
  EXPECT_EQ(window.steps, (std::vector<std::string>{"down 0", "down 0", "up 100", "up 100"}));
  spin.set_position(1000);
  EXPECT_EQ(spin.position(), 100);
  spin.set_range(-40000, 40000);
  EXPECT_EQ(spin.min(), -32768);
  EXPECT_EQ(spin.max(), 32767);
}

TEST(ToolkitStringGrid, AddressesColumnThenRowWithTheHeaderAsRowZero) {
  tk::TForm window("Window", 300, 200);
  tk::TStringGrid grid(window.client(), 0, 0, 300, 200, 3, 2);
  EXPECT_EQ(grid.col_count(), 3);
  EXPECT_EQ(grid.row_count(), 2);
  EXPECT_EQ(grid.col_width(0), tk::TStringGrid::kDefaultColWidth);
  EXPECT_EQ(grid.rowHeight(0), tk::TStringGrid::kRowHeight);
  grid.set_cell(2, 0, "b");
  grid.set_cell(2, 1, "7");
  grid.set_cell_hint(2, 1, "7,25");
  EXPECT_EQ(grid.cell(2, 0), "b");
  EXPECT_EQ(grid.cell(2, 1), "7");
  EXPECT_EQ(grid.cell_hint(2, 1), "7,25");
  EXPECT_EQ(grid.item(0, 2)->text(), "7");  // row 1 is the first row below the header
  EXPECT_EQ(grid.horizontalHeaderItem(2)->text(), "b");

  // New columns and rows are empty, header included; kept ones keep their texts.
  grid.set_col_count(5);
  grid.set_row_count(4);
  EXPECT_EQ(grid.cell(4, 0), "");
  EXPECT_EQ(grid.horizontalHeaderItem(4)->text(), "");
  EXPECT_EQ(grid.cell(4, 3), "");
  EXPECT_EQ(grid.cell(2, 1), "7");
  EXPECT_EQ(grid.row_count(), 4);

  // The header is the header view's, which offers no editing; the cells below are edited by
  // typing, and Tab moves between them.
  EXPECT_TRUE(grid.editTriggers() & QAbstractItemView::AnyKeyPressed);
  EXPECT_TRUE(grid.tabKeyNavigation());
  EXPECT_EQ(grid.selectionMode(), QAbstractItemView::ContiguousSelection);
}

struct TooltipCase {
  const char* text;
  const char* hint;
  const char* shown;
};

TEST(ToolkitStringGrid, ShowsTheWholeTextOfACellTooNarrowForItAboveItsHint) {
  tk::TForm window("Window", 300, 100);
  tk::TStringGrid grid(window.client(), 0, 0, 300, 100, 1, 2);
  const TooltipCase cases[] = {
      {"2147483647000", "", "2147483647000"},
      {"2147483647000", "2,147483647e+12", "2147483647000\n2,147483647e+12"},
      {"2147483647000", "2147483647000", "2147483647000"},
      {"7", "7,25", "7,25"},
      {"7", "", ""},
  };
  for (const TooltipCase& c : cases) {
    grid.set_cell(0, 1, c.text);
    grid.set_cell_hint(0, 1, c.hint);
    EXPECT_EQ(grid.shown_tooltip(0, 1).toStdString(), c.shown) << c.text << " / " << c.hint;
  }
}

// A row's texts and hints made only when read, through every way a cell is read (the grid, the
// items, the model, the header's naming), each made once; a new set replaces them.
TEST(ToolkitStringGrid, RowTextsAndHintsAreMadeWhenRead) {
  tk::TForm window("Window", 300, 100);
  tk::TStringGrid grid(window.client(), 0, 0, 300, 100, 4, 2);
  grid.name_headers_by([](const QString& header) { return "named " + header; });
  int made = 0;
  grid.set_row_texts(0, [&made](int col) {
    ++made;
    return "h" + QString::number(col);
  });
  grid.set_row_texts(1, [&made](int col) {
    ++made;
    return QString::number(10 * col);
  });
  grid.set_row_hints(1, [](int col) { return "hint " + QString::number(col); });
  EXPECT_EQ(made, 0);
  EXPECT_EQ(grid.cell(2, 0), "h2");
  EXPECT_EQ(grid.cell(2, 1), "20");
  EXPECT_EQ(grid.item(0, 3)->text(), "30");
  EXPECT_EQ(grid.model()->data(grid.model()->index(0, 1)).toString(), "10");
  EXPECT_EQ(grid.model()->headerData(3, Qt::Horizontal).toString(), "h3");
  EXPECT_EQ(grid.header_hint(3), "named h3");
  EXPECT_EQ(grid.cell_hint(1, 1), "hint 1");
  EXPECT_EQ(made, 5);  // h2, 20, 30, 10, h3
  EXPECT_EQ(grid.cell(2, 1), "20");
  EXPECT_EQ(made, 5);
  // A hint set on a cell stands before the row's.
  grid.set_cell_hint(1, 1, "own");
  EXPECT_EQ(grid.cell_hint(1, 1), "own");
  grid.set_row_texts(1, [](int col) { return "new " + QString::number(col); });
  EXPECT_EQ(grid.cell(2, 1), "new 2");
  grid.set_row_texts(1, nullptr);
  grid.set_cell(2, 1, "own text");
  EXPECT_EQ(grid.cell(2, 1), "own text");
}

}  // namespace

namespace {

// The box with a second button beside OK (the outcome's "Ход решения…") closes on Escape as on
// OK, without the second button's action; Qt gives Escape to neither of two buttons itself.
TEST(ToolkitMessages, EscapeClosesABoxWithTwoButtonsAsOk) {
  bool action_ran = false;
  bool closed_by_escape = false;
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr) << "no box is up";
    QTest::keyClick(box, Qt::Key_Escape);
    closed_by_escape = !box->isVisible();
    if (!closed_by_escape) box->close();
  });
  tk::show_message(QStringLiteral("Целевая функция не ограничена снизу: минимума нет"),
                   QStringLiteral("Ход решения…"), [&] { action_ran = true; });
  EXPECT_TRUE(closed_by_escape);
  EXPECT_FALSE(action_ran);
}

}  // namespace
