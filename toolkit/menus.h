// The main menu: a menu bar above a form's client area holding top-level items. An item
// without sub-items is a command of its own, run when it is clicked.
#pragma once

#include <QAction>
#include <QMenuBar>
#include <QString>

#include "toolkit/events.h"
#include "toolkit/forms.h"

namespace tk {

class TMainMenu : public QMenuBar {
 public:
  // The menu bar of `form`.
  explicit TMainMenu(TForm* form);
};

class TMenuItem : public QAction {
 public:
  // A top-level item of `menu` with this caption.
  TMenuItem(TMainMenu* menu, const QString& caption);

  QString caption() const { return text(); }

  // Calls `handler` of `receiver` each time the item is clicked, through run_event_handler.
  template <class Receiver>
  void on_click(Receiver* receiver, void (Receiver::*handler)()) {
    connect_handler(this, &QAction::triggered, receiver, handler);
  }
};

}  // namespace tk
