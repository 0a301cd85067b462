/*
 * Keeps a label's width in step with its caption: a new text, font or limit leads to fit_caption,
 * which resizes the label. A caption that still lacks room is painted with an ellipsis instead of
 * through QLabel.
 */
#include "toolkit/controls.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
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

void TLabel::set_widest(int width) {
  widest_ = width;
  fit_caption();
}

// The same spare pixel as in fit_caption, so a label fitted to its caption is not elided.
bool TLabel::elided() const { return fontMetrics().horizontalAdvance(text()) + 1 > width(); }

void TLabel::fit_caption() {
  int fitted = std::max(design_width_, fontMetrics().horizontalAdvance(text()) + 1);
  // With a design width of 100, a limit of 150 and a caption needing 181, the label becomes 150
  // wide; a limit of 80 would leave it at 100.
  if (widest_ > 0) fitted = std::min(fitted, std::max(widest_, design_width_));
  resize(fitted, height());
}

void TLabel::paintEvent(QPaintEvent* event) {
  if (!elided()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  painter.drawText(contentsRect(), static_cast<int>(alignment()),
                   fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()));
}

TButton::TButton(QWidget* parent, int left, int top, int width, int height, const QString& caption)
    : QPushButton(caption, parent) {
  setGeometry(left, top, width, height);
}

}  // namespace tk
