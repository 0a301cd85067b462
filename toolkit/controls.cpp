#include "toolkit/controls.h"

#include <QEvent>
#include <QFontMetrics>
#include <algorithm>

namespace tk {

TLabel::TLabel(QWidget* parent, int left, int top, int width, int height, const QString& caption)
    : QLabel(caption, parent), design_width_(width) {
  setGeometry(left, top, width, height);
  fit_caption();
}

void TLabel::set_caption(const QString& caption) {
  setText(caption);
  fit_caption();
}

void TLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) fit_caption();
}

void TLabel::fit_caption() {
  resize(std::max(design_width_, fontMetrics().horizontalAdvance(text()) + 1), height());
}

TButton::TButton(QWidget* parent, int left, int top, int width, int height, const QString& caption)
    : QPushButton(caption, parent) {
  setGeometry(left, top, width, height);
}

}  // namespace tk
