#include "toolkit/controls.h"

#include <QFontMetrics>

namespace tk {

TLabel::TLabel(QWidget* parent, int left, int top, int width, int height, const QString& caption)
    : QLabel(caption, parent) {
  setGeometry(left, top, width, height);
}

void TLabel::set_caption(const QString& caption) {
  setText(caption);
  resize(fontMetrics().horizontalAdvance(caption) + 1, height());
}

TButton::TButton(QWidget* parent, int left, int top, int width, int height, const QString& caption)
    : QPushButton(caption, parent) {
  setGeometry(left, top, width, height);
}

}  // namespace tk
