// The context menu of the main window's results: "Ход решения…" first, "График…" second,
// "Решаю сам…" third, then the cells' commands and the copy of all results. It opens on a right
// click or the Menu key over the results grid, on Shift+F10 there (Qt gives that key no
// meaning of its own), and on a right click over z_min. The grid stays editable: a double
// click still edits a cell.
#pragma once

#include <functional>

class QMenu;
class QWidget;
namespace tk {
class TStringGrid;
}

// What the menu needs of the main window.
struct TResultsMenuHost {
  QWidget* window;           // owns the menu and its items
  tk::TStringGrid* results;  // the results grid
  QWidget* z_line;           // the "z_min = " line
  std::function<bool()> has_steps;
  std::function<void()> open_steps;
  // A problem has been entered (solved or not), and the practice window on it.
  std::function<bool()> has_problem;
  std::function<void()> open_practice;
};

// The menu, its items enabled as the window's situation allows each time it opens.
QMenu* build_results_menu(const TResultsMenuHost& host);

// Opens `menu` from the results grid and from z_min.
void attach_results_menu(const TResultsMenuHost& host, QMenu* menu);
