// Forms: the program's windows. A form is a top-level window with a client area of a given
// size at a given screen position, in which its controls sit at fixed pixel positions; a menu
// bar, when the form has one, lies above the client area. A form is shown non-modally and
// closed by hiding it; closing the application's main form ends the event loop.
//
// The screen position is the window's as the desktop understands it: that of its outer frame,
// title bar included, where a window manager draws one. Every form but the main one is a
// dialog of the main form (application.h), which the window manager keeps above it.
#pragma once

#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include "toolkit/fonts.h"

namespace tk {

class TForm : public QMainWindow {
 public:
  // A hidden form with this caption, a client area of the given size, placed at the screen
  // position 0, 0, with the button-face background and the interface font of 11 pixels.
  TForm(const QString& caption, int client_width, int client_height);

  // The client area: the parent of the form's controls; positions are relative to it.
  QWidget* client() const { return client_; }

  // Shows the form non-modally and brings it to the front. The first time, its frame goes to
  // the form's screen position; after that it stays wherever the user moves it.
  void show_form();

  // True for the application's main form (the first one it created).
  bool is_main_form() const { return main_form_; }

  // A dialog's buttons: Enter clicks the button that has the focus, and anywhere else the
  // accepting one (drawn as the default button); Escape clicks the cancelling one. A grid's
  // cell editor keeps Escape, and commits on Enter before the form sees it (grids.h).
  void set_accept_button(QPushButton* button);
  void set_cancel_button(QPushButton* button);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend class TApplication;
  // A dialog window of `owner`, transient for it: the window manager keeps it above the owner
  // and lists it with the program rather than as a program of its own. Still non-modal.
  void become_dialog_of(TForm* owner);
  // The button that `key` clicks, if any.
  QPushButton* button_for_key(const QKeyEvent& key) const;
  // Puts the window's frame, not its client area, at the screen position.
  void place_frame();

  QWidget* client_;
  bool main_form_ = false;
  bool placed_ = false;  // the frame was put at the screen position
  QPointer<QPushButton> accept_button_;
  QPointer<QPushButton> cancel_button_;
};

}  // namespace tk
