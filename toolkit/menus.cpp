/*
 * Puts a menu bar on its form and items on the bar, each owned by its Qt parent.
 */
#include "toolkit/menus.h"

namespace tk {

TMainMenu::TMainMenu(TForm* form) : QMenuBar(form) { form->setMenuBar(this); }

TMenuItem::TMenuItem(TMainMenu* menu, const QString& caption) : QAction(caption, menu) {
  menu->addAction(this);
}

}  // namespace tk
