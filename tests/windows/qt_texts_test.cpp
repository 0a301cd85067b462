// Qt's own texts in the program: in Russian whatever the system's locale (the tests run in the
// C locale), and message boxes in the windows' font.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <memory>

#include "tests/windows/main_window_fixture.h"

namespace {

using QtTexts = MainWindowTest;

// The words of a menu item, without its shortcut ("&Копировать\tCtrl+C").
QString words(const QAction* action) { return action->text().section(u'\t', 0, 0); }

TEST_F(QtTexts, TheCellEditorsMenuIsInRussian) {
  activate(Form1);
  Form1->StringGrid1->setFocus();
  Form1->StringGrid1->setCurrentCell(0, 0);
  type("5");
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr) << "typing opened no cell editor";
  const std::unique_ptr<QMenu> menu(editor->createStandardContextMenu());
  int items = 0;
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    ++items;
    EXPECT_TRUE(words(action).contains(QRegularExpression("^[&А-Яа-яЁё ]+$")))
        << words(action).toStdString();
  }
  EXPECT_GE(items, 7);  // undo, redo, cut, copy, paste, delete, select all
}

TEST_F(QtTexts, MessageBoxesSpeakRussianInTheWindowsFont) {
  QMessageBox box(QMessageBox::NoIcon, "Simplex", "?", QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "Отмена");
  EXPECT_EQ(box.font().family(), Form1->font().family());
  EXPECT_EQ(box.font().pixelSize(), 11);
}

}  // namespace
