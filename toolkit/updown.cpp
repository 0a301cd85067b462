/*
 * Moves a clamped integer position by clicks on two arrow buttons or by the Up and Down keys. Keys
 * click the matching button, so both ways end in arrow_clicked, which stores the new position
 * before the click handler runs. Changes of range or position made by the program pass through the
 * same clamp but call no handler.
 */
#include "toolkit/updown.h"

#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "toolkit/events.h"

namespace tk {

namespace {

int clip_to_16_bits(int value) {
  return std::clamp<int>(value, std::numeric_limits<std::int16_t>::min(),
                         std::numeric_limits<std::int16_t>::max());
}

// The style's focus frame drawn over the arrows, which cover the whole spin button; shown
// while the spin button has the focus, and transparent to the mouse.
class TFocusFrame : public QWidget {
 public:
  explicit TFocusFrame(QWidget* spin) : QWidget(spin) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The size is copied once, so the spin button must have its final geometry before the frame is
    // built.
    setGeometry(spin->rect());
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    // The state comes from the spin button because the frame never holds the focus itself.
    option.initFrom(parentWidget());
    option.rect = rect();
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
  }
};

}  // namespace

TUpDown::TUpDown(QWidget* parent, int left, int top, int width, int height)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  setFocusPolicy(Qt::StrongFocus);  // a click on an arrow, which takes none, focuses this
  setGeometry(left, top, width, height);
  // An odd height gives its spare pixel to the lower arrow: 25 splits into 12 and 13, with no gap.
  const int upper_height = height / 2;
  up_->setGeometry(0, 0, width, upper_height);
  down_->setGeometry(0, upper_height, width, height - upper_height);
  for (QToolButton* arrow : {up_, down_}) {
    // Holding an arrow down repeats its clicked signal, and so the step.
    arrow->setAutoRepeat(true);
    arrow->setFocusPolicy(Qt::NoFocus);
  }
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  QObject::connect(up_, &QToolButton::clicked, this, [this] { arrow_clicked(TUpDownButton::up); });
  QObject::connect(down_, &QToolButton::clicked, this,
                   [this] { arrow_clicked(TUpDownButton::down); });
  focus_frame_ = new TFocusFrame(this);
}

void TUpDown::keyPressEvent(QKeyEvent* event) {
  // Arrow keys on the numeric keypad carry KeypadModifier; with any other modifier the key goes to
  // the base class.
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    if (event->key() == Qt::Key_Up) return up_->click();
    if (event->key() == Qt::Key_Down) return down_->click();
  }
  QWidget::keyPressEvent(event);
}

void TUpDown::focusInEvent(QFocusEvent* event) {
  focus_frame_->show();
  focus_frame_->raise();
  QWidget::focusInEvent(event);
}

void TUpDown::focusOutEvent(QFocusEvent* event) {
  focus_frame_->hide();
  QWidget::focusOutEvent(event);
}

void TUpDown::set_range(int min, int max) {
  min_ = clip_to_16_bits(min);
  // A maximum below the minimum is raised to it, as std::clamp needs ordered bounds: set_range(5,
  // 2) leaves the range 5 to 5.
  max_ = std::max(min_, clip_to_16_bits(max));
  set_position(position_);
}

void TUpDown::set_position(int position) { position_ = std::clamp(position, min_, max_); }

void TUpDown::arrow_clicked(TUpDownButton button) {
  // The sum is formed in 64 bits so that a large step cannot overflow before the clamp: 99 plus a
  // step of 5 is 104, stored as 100.
  const long long step = button == TUpDownButton::up ? increment_ : -increment_;
  set_position(static_cast<int>(std::clamp<long long>(position_ + step, min_, max_)));
  // Runs even if the position was already at the end of its range and did not move.
  if (click_handler_) run_event_handler([&] { click_handler_(button); });
}

}  // namespace tk
