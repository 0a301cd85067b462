// The program's start-up: its three windows and the problem's starting counts.
#pragma once

#include "toolkit/application.h"

// Creates the main window Form1, the what-if window Form2 and the settings window FormOption
// in `application` (which owns them), sets the problem's counts to 3 constraints and 3
// variables, writes the entry grids' headers and makes the solve ready. Only the main window
// will be shown by application.run(). Every window gets the program's icon.
void start_up(tk::TApplication& application);
