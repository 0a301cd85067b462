#include "toolkit/fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QString>

namespace tk {

namespace {

const QString kTahoma = QStringLiteral("Tahoma");
const QString kTahomaFile = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
const QString kFallback = QStringLiteral("Liberation Sans");
// Per cent of the fallback's own width: the widest caption against its control (the settings'
// "Количество переменных 100" against the 146 pixels before the spin button) fits with
// a few pixels to spare, as it does in Tahoma.
constexpr int kFallbackStretch = 95;

}  // namespace

int register_tahoma() {
  return QFile::exists(kTahomaFile) ? QFontDatabase::addApplicationFont(kTahomaFile) : -1;
}

QFont ui_font(int pixel_size) {
  const bool tahoma = QFontDatabase::hasFamily(kTahoma);
  QFont font(tahoma ? kTahoma : kFallback);
  if (!tahoma) font.setStretch(kFallbackStretch);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixel_size);
  return font;
}

}  // namespace tk
