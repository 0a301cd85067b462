/*
 * Creates an empty settings window and resets FormOption when it is destroyed.
 */
#include "ui/Option_the_programm.h"

TFormOption* FormOption = nullptr;

TFormOption::TFormOption() : tk::TForm(QStringLiteral("Настройки"), 250, 128) {}

TFormOption::~TFormOption() {
  if (FormOption == this) FormOption = nullptr;
}
