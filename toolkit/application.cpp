#include "toolkit/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "toolkit/messages.h"
#include "toolkit/runtime.h"

namespace tk {

TApplication::~TApplication() {
  while (!forms_.empty()) forms_.pop_back();
  if (qt_translation_) QCoreApplication::removeTranslator(qt_translation_.get());
}

TApplication::TApplication() = default;

void TApplication::initialize(const QString& title) {
  // The name, not the display name, which Qt would append to every window title.
  QApplication::setApplicationName(title);
  QApplication::setQuitOnLastWindowClosed(false);  // TForm ends the loop for the main form
  // Message boxes, menus and tooltips in the forms' font.
  QApplication::setFont(ui_font(11));
  load_qt_translation();
}

void TApplication::load_qt_translation() {
  // Qt's own texts (a cell editor's context menu, the buttons of a message box) in the
  // program's language, whatever the system's locale: Debian's qt6-translations-l10n.
  if (qt_translation_) return;
  auto translation = std::make_unique<QTranslator>();
  if (translation->load(QStringLiteral("qtbase_ru"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translation.get());
    qt_translation_ = std::move(translation);
  }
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
