// The context menu of the main window's results: "Ход решения…" first, "График…" second,
// then the cells' commands and the copy of all results. It opens on a right
// click or the Menu key over the results grid, on Shift+F10 there (Qt gives that key no
// meaning of its own), and on a right click over z_min. The grid stays editable: a double
// click still edits a cell.
#pragma once

class QMenu;
class TForm1;

// The menu, its items enabled as the window's situation allows each time it opens.
QMenu* build_results_menu(TForm1* form);

// Opens `menu` from the results grid and from z_min.
void attach_results_menu(TForm1* form, QMenu* menu);
