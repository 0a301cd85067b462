// The application object: creates and owns the program's forms and runs the event loop
// until the main form is closed.
#pragma once

#include <QString>
#include <QTranslator>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "toolkit/forms.h"

namespace tk {

class TApplication {
 public:
  // Needs the process's QApplication to exist already; the forms are created later.
  TApplication();
  // Destroys the forms, the last created first.
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Names the program (the title of its message boxes), lets only the main form's closing end
  // the event loop, gives message boxes and menus the forms' font and Qt's own texts their
  // Russian translation.
  void initialize(const QString& title);

  // Creates a form of type Form from `args` and keeps it for the application's lifetime.
  // The first form created is the main form; every later one is a dialog window of it.
  template <class Form, class... Args>
  Form* create_form(Args&&... args) {
    auto form = std::make_unique<Form>(std::forward<Args>(args)...);
    Form* created = form.get();
    adopt(std::move(form));
    return created;
  }

  TForm* main_form() const { return forms_.empty() ? nullptr : forms_.front().get(); }

  // Shows the main form and processes events until it is closed; returns the exit code.
  int run();

  // The standard error box for an exception that ended an event handler.
  static void show_exception(const std::exception& error);

 private:
  void adopt(std::unique_ptr<TForm> form);
  void load_qt_translation();

  std::vector<std::unique_ptr<TForm>> forms_;
  std::unique_ptr<QTranslator> qt_translation_;  // installed while it is set
};

}  // namespace tk
