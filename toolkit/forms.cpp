#include "toolkit/forms.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPalette>
#include <QWindow>

namespace tk {

namespace {

// A title bar with its menu and close button, and no other button unless asked for.
constexpr Qt::WindowFlags kTitleBar = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

}  // namespace

TForm::TForm(const QString& caption, int client_width, int client_height)
    : client_(new QWidget(this)) {
  setWindowTitle(caption);
  setFont(ui_font(11));
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Button));
  setPalette(colours);
  setAutoFillBackground(true);

  // A window of fixed size offers no maximize button; it may be minimized.
  setWindowFlags(Qt::Window | kTitleBar | Qt::WindowMinimizeButtonHint);
  client_->setFixedSize(client_width, client_height);
  setCentralWidget(client_);
  // The window is as large as its client area (and menu bar), no more.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  move(0, 0);
}

void TForm::show_form() {
  if (!placed_) place_frame();
  show();
  raise();
  activateWindow();
}

void TForm::become_dialog_of(TForm* owner) {
  // A dialog window stays with its owner: neither minimized nor maximized on its own.
  setParent(owner, Qt::Dialog | kTitleBar);
}

void TForm::place_frame() {
  // The size first: a window resized after its position was given (as its layout resizes it
  // when first shown) is mapped with its client area at the position, the title bar above the
  // screen, and a window manager then takes a request to move the frame where the client area
  // already is for an old bug of some programs, and ignores it (openbox does).
  adjustSize();
  winId();  // the native window, whose frame position is set before it is first mapped
  windowHandle()->setFramePosition(pos());
  placed_ = true;
}

void TForm::set_accept_button(QPushButton* button) {
  if (accept_button_) accept_button_->setDefault(false);
  accept_button_ = button;
  if (button) button->setDefault(true);
}

void TForm::set_cancel_button(QPushButton* button) { cancel_button_ = button; }

QPushButton* TForm::button_for_key(const QKeyEvent& key) const {
  if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return nullptr;
  if (key.key() == Qt::Key_Escape) return cancel_button_;
  if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return nullptr;
  // Enter, like Space, clicks the button that has the focus.
  if (auto* focused = qobject_cast<QPushButton*>(focusWidget())) return focused;
  return accept_button_;
}

void TForm::keyPressEvent(QKeyEvent* event) {
  QPushButton* button = button_for_key(*event);
  if (button && button->isVisible() && button->isEnabled()) {
    button->click();  // exactly what a click runs
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void TForm::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);  // hides the form
  if (main_form_) QCoreApplication::quit();
}

}  // namespace tk
