#include "windows/results_menu.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include "picture/graph_window.h"
#include "toolkit/grids.h"

namespace {

// Opens the menu where the event asks: at the pointer for a mouse, at the current cell for
// the keyboard.
class TMenuOpener : public QObject {
 public:
  TMenuOpener(QMenu* menu, tk::TStringGrid* grid) : QObject(menu), menu_(menu), grid_(grid) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ContextMenu) {
      const auto* request = static_cast<QContextMenuEvent*>(event);
      const bool by_mouse = request->reason() == QContextMenuEvent::Mouse;
      open(by_mouse || watched != grid_ ? request->globalPos() : current_cell());
      return true;
    }
    if (event->type() == QEvent::KeyPress && watched == grid_) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
        open(current_cell());
        return true;
      }
    }
    return false;
  }

 private:
  QPoint current_cell() const {
    const QTableWidgetItem* item = grid_->currentItem();
    const QRect cell = item ? grid_->visualItemRect(item) : QRect(0, 0, 8, 8);
    return grid_->viewport()->mapToGlobal(cell.center());
  }

  void open(const QPoint& where) { menu_->popup(where); }

  QMenu* menu_;
  tk::TStringGrid* grid_;
};

}  // namespace

QMenu* build_results_menu(const TResultsMenuHost& host) {
  QWidget* window = host.window;
  auto* menu = new QMenu(window);
  // Owned by the window, so that refilling the menu keeps it.
  auto* steps = new QAction(QStringLiteral("Ход решения…"), window);
  QObject::connect(steps, &QAction::triggered, window, host.open_steps);
  QAction* practice = nullptr;
  if (host.open_practice) {
    practice = new QAction(QStringLiteral("Решаю сам…"), window);
    QObject::connect(practice, &QAction::triggered, window, host.open_practice);
  }
  QObject::connect(menu, &QMenu::aboutToShow, window, [host, menu, steps, practice] {
    menu->clear();
    steps->setEnabled(host.has_steps());
    menu->addAction(steps);
    add_graph_menu_item(menu, host.window);  // "График…", for two variables only
    if (practice != nullptr) {
      // The problem last entered, solved or not: the student pivots it by hand.
      practice->setEnabled(host.has_problem());
      menu->addAction(practice);
    }
    // Then what the results grid's cells offer: cut, copy, paste, delete, copy all results.
    menu->addSeparator();
    host.results->add_edit_actions(menu);
  });
  return menu;
}

void attach_results_menu(const TResultsMenuHost& host, QMenu* menu) {
  auto* opener = new TMenuOpener(menu, host.results);
  host.results->installEventFilter(opener);
  host.results->viewport()->installEventFilter(opener);
  host.z_line->installEventFilter(opener);
}
