/*
 * Creates an empty what-if window and resets Form2 when it is destroyed.
 */
#include "ui/Form_chto_esli.h"

TForm2* Form2 = nullptr;

TForm2::TForm2() : tk::TForm(QStringLiteral("Что если ... ?"), 466, 129) {}

TForm2::~TForm2() {
  if (Form2 == this) Form2 = nullptr;
}
