// The settings window: the numbers of constraints and variables of the entry grids.
// Opened non-modally from the main window's menu item "Настройки"; confirming resizes and
// empties the main window's entry grids and returns it to data entry.
#pragma once

#include "toolkit/toolkit.h"

class TFormOption : public tk::TForm {
 public:
  TFormOption();
  ~TFormOption() override;

  // Components. The spin buttons show no number; their positions are read from the labels.
  tk::TLabel* Label1;    // the number of constraints
  tk::TLabel* Label2;    // the number of variables
  tk::TUpDown* UpDown1;  // constraints, 1 to 100 in effect
  tk::TUpDown* UpDown2;  // variables, 1 to 100 in effect
  tk::TButton* Ok;
  tk::TButton* Cancel;

  // The main window's menu item: sets the labels and the spin buttons from the problem's
  // counts and shows the window.
  void open();

  // An arrow of a spin button was clicked: keeps the count at 1 or more and shows it.
  void UpDown1Click(tk::TUpDownButton arrow);
  void UpDown2Click(tk::TUpDownButton arrow);
  // Applies the two counts, unless the engine could not hold a problem of that size.
  void OkClick();
  // Closes the window; the moved positions are forgotten.
  void CancelClick();
};

// The settings window, created at start-up.
extern TFormOption* FormOption;
