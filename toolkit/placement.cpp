#include "toolkit/placement.h"

#include <QAction>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace tk {

QMargins frame_margins(const QWidget* shown) {
  const QRect frame = shown->frameGeometry();
  const QRect client = shown->geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

QRect moved_inside(const QRect& frame, const QRect& area) {
  QRect moved = frame;
  moved.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
  moved.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
  return moved;
}

std::optional<QRect> room_beside(const QRect& other, const QSize& wanted, const QSize& smallest,
                                 const QRect& area) {
  // The free band on each side of `other`, in the order tried.
  const QRect bands[] = {
      QRect(QPoint(other.right() + 1, area.top()), area.bottomRight()),
      QRect(QPoint(area.left(), other.bottom() + 1), area.bottomRight()),
      QRect(area.topLeft(), QPoint(other.left() - 1, area.bottom())),
      QRect(area.topLeft(), QPoint(area.right(), other.top() - 1)),
  };
  for (int side = 0; side < 4; ++side) {
    const QRect& band = bands[side];
    const QSize size = wanted.boundedTo(band.size());
    if (!band.isValid() || size.width() < smallest.width() || size.height() < smallest.height()) {
      continue;
    }
    // Along `other`'s edge: its top beside it, its left below or above it.
    const bool beside = side == 0 || side == 2;
    QRect frame(QPoint(side == 2 ? band.right() + 1 - size.width() : band.left(),
                       side == 3 ? band.bottom() + 1 - size.height() : band.top()),
                size);
    if (beside) frame.moveTop(other.top());
    if (!beside) frame.moveLeft(other.left());
    return moved_inside(frame, band);
  }
  return std::nullopt;
}

void place_frame(QWidget* window, const QSize& client, const QPoint& frame_position) {
  // The size first, then the position of the frame on the native window before it is mapped:
  // a window manager takes that as the place of its frame (Qt asks for north-west gravity).
  window->resize(client);
  window->winId();
  window->windowHandle()->setFramePosition(frame_position);
}

namespace {

// Watches a window just placed through its first second on the screen: once the window manager
// has framed it, places it again with the frame it really has, wherever that gives another
// place (or the window manager put it elsewhere).
class TPlacementCheck : public QObject {
 public:
  static constexpr char kName[] = "placement_check";
  static constexpr int kChecks = 8;
  static constexpr int kInterval = 125;  // ms

  TPlacementCheck(QWidget* window, TPlacement place)
      : QObject(window), window_(window), place_(std::move(place)) {
    setObjectName(kName);
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show && checks_ == 0) check();
    return false;
  }

 private:
  void check() {
    if (window_->isVisible()) {
      const QMargins frame = frame_margins(window_);
      const QRect placed = place_(frame);
      if (placed != window_->frameGeometry()) {
        window_->resize(placed.size().shrunkBy(frame));
        window_->move(placed.topLeft());
      }
    }
    if (++checks_ < kChecks) {
      QTimer::singleShot(kInterval, this, [this] { check(); });
    } else {
      window_->removeEventFilter(this);
      deleteLater();
    }
  }

  QWidget* window_;
  TPlacement place_;
  int checks_ = 0;
};

}  // namespace

void place_on_showing(QWidget* window, const QWidget* framed_alike, TPlacement place) {
  const QMargins estimate = frame_margins(framed_alike);
  const QRect placed = place(estimate);
  place_frame(window, placed.size().shrunkBy(estimate), placed.topLeft());
  // The check of an earlier showing, by its name: without a meta-object of its own, a cast
  // would take any child for one.
  for (QObject* earlier :
       window->findChildren<QObject*>(TPlacementCheck::kName, Qt::FindDirectChildrenOnly)) {
    window->removeEventFilter(earlier);
    earlier->deleteLater();
  }
  new TPlacementCheck(window, std::move(place));
}

void close_on_escape(QWidget* window) {
  auto* close = new QAction(window);
  close->setShortcut(QKeySequence(Qt::Key_Escape));
  close->setShortcutContext(Qt::WindowShortcut);
  window->addAction(close);
  QObject::connect(close, &QAction::triggered, window, &QWidget::close);
}

}  // namespace tk
