// The what-if window: one more <= constraint for the solved problem, typed into a grid and
// accepted into the row the solve reserved. Opened non-modally from the main window.
#pragma once

#include "toolkit/toolkit.h"

class TForm2 : public tk::TForm {
 public:
  TForm2();
  ~TForm2() override;
};

// The what-if window, created at start-up.
extern TForm2* Form2;
