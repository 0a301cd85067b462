// The settings window: the numbers of constraints and variables of the entry grids.
// Opened non-modally from the main window's menu item "Настройки".
#pragma once

#include "toolkit/toolkit.h"

class TFormOption : public tk::TForm {
 public:
  TFormOption();
  ~TFormOption() override;
};

// The settings window, created at start-up.
extern TFormOption* FormOption;
