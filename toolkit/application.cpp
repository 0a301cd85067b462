#include "toolkit/application.h"

#include <QApplication>

#include "toolkit/messages.h"
#include "toolkit/runtime.h"

namespace tk {

TApplication::~TApplication() {
  while (!forms_.empty()) forms_.pop_back();
}

void TApplication::initialize(const QString& title) {
  // The name, not the display name, which Qt would append to every window title.
  QApplication::setApplicationName(title);
  QApplication::setQuitOnLastWindowClosed(false);  // TForm ends the loop for the main form
}

int TApplication::run() {
  if (TForm* form = main_form()) form->show_form();
  return QApplication::exec();
}

void TApplication::show_exception(const std::exception& error) {
  const auto* conversion = dynamic_cast<const EConvertError*>(&error);
  show_error(conversion ? conversion->message() : QString::fromUtf8(error.what()));
}

void TApplication::adopt(std::unique_ptr<TForm> form) {
  form->main_form_ = forms_.empty();
  // The application, not the main form, deletes the dialogs (the last created first).
  if (TForm* main = main_form()) form->become_dialog_of(main);
  forms_.push_back(std::move(form));
}

}  // namespace tk
