#include "toolkit/forms.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLayout>
#include <QPalette>

namespace tk {

QFont ui_font(int pixel_size) {
  QFont font(QStringLiteral("Tahoma"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixel_size);
  return font;
}

TForm::TForm(const QString& caption, int client_width, int client_height)
    : client_(new QWidget(this)) {
  setWindowTitle(caption);
  setFont(ui_font(11));
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Button));
  setPalette(colours);
  setAutoFillBackground(true);

  client_->setFixedSize(client_width, client_height);
  setCentralWidget(client_);
  // The window is as large as its client area (and menu bar), no more.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  move(0, 0);
}

void TForm::show_form() {
  show();
  raise();
  activateWindow();
}

void TForm::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);  // hides the form
  if (main_form_) QCoreApplication::quit();
}

}  // namespace tk
