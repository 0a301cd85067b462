// Our small windows toolkit on Qt 6 Widgets: only what the program's windows use.
//
// Which file holds what:
//   application.h  TApplication: creates and owns the forms, runs the event loop
//   forms.h        TForm: a window with a client area of fixed size
//   fonts.h        ui_font: Tahoma, or a fallback in which every caption still fits
//   controls.h     TLabel, TButton
//   grids.h        TStringGrid: texts addressed by column, then row, with a header row;
//                  its keyboard and clipboard in grid_keyboard.cpp and grid_clipboard.cpp,
//                  its cell editor in cell_editing.h
//   updown.h       TUpDown: the spin button without an edit box
//   menus.h        TMainMenu, TMenuItem
//   messages.h     the message boxes, through one replaceable sink
//   placement.h    where secondary windows open, frames inside the screen; Escape closes them
//   events.h       how event handlers are called: an error ends only its handler
//   runtime.h      parsing and formatting of numbers and texts; EConvertError
//   runtime_directory.h  a private XDG_RUNTIME_DIR where the environment names none
//   text_blocks.h  blocks of cells as tab-separated text, for the clipboard
//   termination.h  SIGTERM, SIGINT and SIGHUP end the event loop
//
// Controls are owned by their Qt parents; forms by the application object.
#pragma once

#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/events.h"
#include "toolkit/fonts.h"
#include "toolkit/forms.h"
#include "toolkit/grids.h"
#include "toolkit/menus.h"
#include "toolkit/messages.h"
#include "toolkit/runtime.h"
#include "toolkit/runtime_directory.h"
#include "toolkit/termination.h"
#include "toolkit/text_blocks.h"
#include "toolkit/updown.h"
