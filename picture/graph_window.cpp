#include "picture/graph_window.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/exact_results.h"
#include "engine/problem_state.h"
#include "steps/solve_steps.h"
#include "toolkit/forms.h"
#include "toolkit/placement.h"

namespace {

const QString kTitle = QStringLiteral("График");
const QString kMenuItem = QStringLiteral("График…");
const QString kOnlyTwoVariables =
    QStringLiteral("График строится только для задачи с двумя переменными, после её решения");
const QString kChanged = QStringLiteral("задача изменена — нажмите «Решить»");
const QString kNotTwoVariables =
    QStringLiteral("Решённая задача не с двумя переменными: график не строится");

// The window's client area when it first opens, and the least it is cut down to where it opens
// beside another window.
constexpr QSize kPictureSize(480, 480);
constexpr QSize kSmallestPicture(320, 320);
constexpr double kZoomStep = 1.25;     // one key press
constexpr double kWheelBase = 1.0015;  // per eighth of a degree of the wheel
constexpr double kPanShare = 0.1;      // of the picture's size, per arrow key
// How far the view may zoom from its first one, either way: far enough for any detail, near
// enough that the doubles of the picture keep their meaning.
constexpr double kZoomLimit = 1e6;
// A press and release less than this many pixels apart is a click, not a drag.
constexpr double kClickSlack = 3.0;
const QString kNoShift = QStringLiteral("нет");

}  // namespace

// --- the canvas ----------------------------------------------------------------------------------

TGraphCanvas::TGraphCanvas(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(160, 160);
  setAccessibleName(kTitle);
}

void TGraphCanvas::set_picture(const TGraphPicture* picture) {
  picture_ = picture;
  fit();
}

void TGraphCanvas::fit() {
  if (picture_) fitted_ = view_ = fitted_view(*picture_, size());
  follows_fit_ = true;
  update();
}

QString TGraphCanvas::coordinates_at(QPointF pixel) const {
  const QPointF x = view_.to_plane(pixel);
  // As many decimals as one pixel is worth.
  auto text = [](double value, double scale) {
    const int decimals = std::clamp(static_cast<int>(std::ceil(std::log10(scale))), 0, 12);
    return QString::number(value + 0.0, 'f', decimals).replace(u'.', u',');
  };
  return QStringLiteral("x1 = ") + text(x.x(), view_.scale_x1) + QStringLiteral("   x2 = ") +
         text(x.y(), view_.scale_x2);
}

void TGraphCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (picture_) {
    paint_graph(painter, *picture_, view_);
  } else {
    painter.fillRect(rect(), graph_colour::outside_quadrant);
  }
}

void TGraphCanvas::resizeEvent(QResizeEvent*) {
  if (follows_fit_) {
    fit();
  } else {
    view_.size = size();
  }
}

void TGraphCanvas::zoom(double factor, QPointF about) {
  if (!picture_) return;
  const double scale = view_.scale_x1 * factor / fitted_.scale_x1;
  if (scale > kZoomLimit || scale < 1 / kZoomLimit) return;
  view_.zoom(factor, about);
  follows_fit_ = false;
  update();
}

void TGraphCanvas::pan(QPointF pixels) {
  if (!picture_) return;
  view_.pan(pixels);
  follows_fit_ = false;
  update();
}

void TGraphCanvas::wheelEvent(QWheelEvent* event) {
  zoom(std::pow(kWheelBase, event->angleDelta().y()), event->position());
  event->accept();
}

void TGraphCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  dragging_ = true;
  drag_from_ = pressed_at_ = event->position();
  dragged_ = false;
}

void TGraphCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) {
    pan(event->position() - drag_from_);
    drag_from_ = event->position();
    dragged_ = dragged_ || QLineF(pressed_at_, drag_from_).length() > kClickSlack;
  }
  if (show_pointer_ && picture_) show_pointer_(coordinates_at(event->position()));
}

void TGraphCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = false;
  if (!dragged_ && picture_ && row_clicked_) {
    row_clicked_(row_near(*picture_, view_, event->position(), kClickSlack + 3));
  }
}

void TGraphCanvas::leaveEvent(QEvent*) {
  if (show_pointer_) show_pointer_(QString());
}

void TGraphCanvas::keyPressEvent(QKeyEvent* event) {
  const QPointF centre(width() / 2.0, height() / 2.0);
  const double across = kPanShare * width(), down = kPanShare * height();
  switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      return zoom(kZoomStep, centre);
    case Qt::Key_Minus:
      return zoom(1 / kZoomStep, centre);
    case Qt::Key_0:
      return fit();
    // An arrow moves the view that way over the plane: the picture moves the other way.
    case Qt::Key_Left:
      return pan({across, 0});
    case Qt::Key_Right:
      return pan({-across, 0});
    case Qt::Key_Up:
      return pan({0, down});
    case Qt::Key_Down:
      return pan({0, -down});
    default:
      QWidget::keyPressEvent(event);
  }
}

// --- the window --------------------------------------------------------------------------------

TGraphWindow::TGraphWindow(QWidget* main_window) : QWidget(main_window, Qt::Dialog) {
  setWindowTitle(kTitle);
  setFont(tk::ui_font(11));
  resize(kPictureSize);
  tk::close_on_escape(this);

  fit_button = new QPushButton(QStringLiteral("По размеру"), this);
  copy_button = new QPushButton(QStringLiteral("Копировать изображение"), this);
  notice = new QLabel(this);
  QPalette red_text = notice->palette();
  red_text.setColor(QPalette::WindowText, graph_colour::caption);
  notice->setPalette(red_text);
  notice->hide();
  shift_choice = new QComboBox(this);
  shift_choice->setAccessibleName(QStringLiteral("Диапазон b строки"));
  shift_choice->setToolTip(
      QStringLiteral("Строка, прямая которой показана на концах диапазона её b (или щелчок по "
                     "прямой)"));
  shift_text = new QLabel(this);
  shift_text->setWordWrap(true);
  canvas = new TGraphCanvas(this);
  status = new QLabel(this);
  status->setMinimumHeight(status->fontMetrics().height());

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(fit_button);
  buttons->addWidget(copy_button);
  buttons->addStretch();
  buttons->addWidget(new QLabel(QStringLiteral("Диапазон b:"), this));
  buttons->addWidget(shift_choice);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(notice);
  layout->addWidget(canvas, 1);
  layout->addWidget(shift_text);
  layout->addWidget(status);

  connect(fit_button, &QPushButton::clicked, canvas, &TGraphCanvas::fit);
  connect(copy_button, &QPushButton::clicked, this, &TGraphWindow::copy_image);
  canvas->on_pointer([this](const QString& text) { status->setText(text); });
  canvas->on_row_clicked([this](int row) {
    if (row != 0) show_shift(row);
  });
  connect(shift_choice, &QComboBox::currentIndexChanged, this,
          [this](int k) { show_shift(shift_choice->itemData(k).toInt()); });
  shift_text->hide();
}

void TGraphWindow::show_shift(int row) {
  const auto shift = std::find_if(picture_.shifts.begin(), picture_.shifts.end(),
                                  [row](const TPictureShift& s) { return s.row == row; });
  if (!has_picture_ || shift == picture_.shifts.end()) row = 0;
  picture_.shifted_row = row;
  const QSignalBlocker quiet(shift_choice);
  shift_choice->setCurrentIndex(std::max(0, shift_choice->findData(row)));
  shift_text->setText(row == 0 ? QString() : shift->text);
  shift_text->setVisible(row != 0);
  // Fitted again, so that the optimum at both ends is in view, unless the user has moved the
  // view.
  if (canvas->follows_fit()) {
    canvas->fit();
  } else {
    canvas->update();
  }
}

// The legend of the rows that can be shifted.
void TGraphWindow::fill_shift_choice(const TGraphModel& model) {
  const QSignalBlocker quiet(shift_choice);
  shift_choice->clear();
  shift_choice->addItem(kNoShift, 0);
  for (const TPictureShift& shift : picture_.shifts) {
    const TGraphRow& row = model.rows[shift.row - 1];
    shift_choice->addItem(
        QStringLiteral("строка %1: ").arg(shift.row) + QString::fromStdString(line_text(row)),
        shift.row);
  }
  shift_choice->setEnabled(!picture_.shifts.empty());
}

void TGraphWindow::show_model(const TGraphModel& model) {
  picture_ = graph_picture(model);
  has_picture_ = true;
  fill_shift_choice(model);
  show_shift(0);
  canvas->set_picture(&picture_);
  QString description = QString::fromStdString(graph_description(model));
  if (!picture_.cone_sentence.isEmpty()) description += u' ' + picture_.cone_sentence;
  canvas->setAccessibleDescription(description);
  set_notice(QString());
}

void TGraphWindow::show_nothing(const QString& text) {
  has_picture_ = false;
  picture_ = TGraphPicture{};
  show_shift(0);
  shift_choice->clear();
  shift_choice->setEnabled(false);
  canvas->set_picture(nullptr);
  canvas->setAccessibleDescription(text);
  set_notice(text);
}

void TGraphWindow::set_notice(const QString& text) {
  notice->setText(text);
  notice->setVisible(!text.isEmpty());
}

QImage TGraphWindow::image(QSize size) const {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(graph_colour::outside_quadrant);
  if (has_picture_) {
    QPainter painter(&image);
    paint_graph(painter, picture_, fitted_view(picture_, size));
  }
  return image;
}

void TGraphWindow::copy_image() {
  if (!has_picture_) return;
  QGuiApplication::clipboard()->setImage(canvas->grab().toImage());
}

// --- the main window's picture -----------------------------------------------------------------

namespace {

const char kKeeperName[] = "graph_keeper";

// A solve of two variables as its picture needs it.
struct TLastSolve {
  TSolveSteps steps;
  mpq_class z;
  int entry_rows = 0;
};

// What the main window keeps of the last solve for its picture. A child of the main window, so
// each main window has its own and it ends with it. The picture's model replays every pass in
// rationals, so it is worked out only once a window shows it, never on the solve click.
class TGraphKeeper : public QObject {
 public:
  explicit TGraphKeeper(QWidget* main_window)
      : QObject(main_window), action(new QAction(kMenuItem, this)) {
    setObjectName(kKeeperName);
    QObject::connect(action, &QAction::triggered, main_window,
                     [main_window] { open_graph_window(main_window); });
    follow_model();
  }
  // The menu item as the last solve allows.
  void follow_model() {
    action->setEnabled(last.has_value());
    action->setToolTip(last ? QString() : kOnlyTwoVariables);
  }

  // Keeps the last solve for its picture, or forgets it when it has not two variables.
  void take_last_solve() {
    model.reset();
    window_current = false;
    if (certified_problem().vars != 2) {
      last.reset();
      return;
    }
    last.emplace();
    last->steps.take_last_solve();
    last->z = exact_results.z;
    last->entry_rows = problem.entry_rows;
  }

  // Shows the last solve's picture in the window, working it out first if need be.
  void show_in_window() {
    if (last && !model) model = graph_model(last->steps, last->z, last->entry_rows);
    if (model) {
      window->show_model(*model);
    } else {
      window->show_nothing(kNotTwoVariables);
    }
    window_current = true;
  }

  std::optional<TLastSolve> last;    // the last solve, when it ended with two variables
  std::optional<TGraphModel> model;  // its picture, once a window has shown it
  bool window_current = false;       // the window shows the last solve
  bool changed = false;              // the problem changed since
  QPointer<TGraphWindow> window;
  QPointer<const QWidget> companion;  // a window the picture opens beside, never over
  QAction* action;
};

TGraphKeeper& keeper_of(QWidget* main_window) {
  QObject* found = main_window->findChild<QObject*>(kKeeperName, Qt::FindDirectChildrenOnly);
  return found ? *static_cast<TGraphKeeper*>(found) : *new TGraphKeeper(main_window);
}

void place_window(QWidget* window, const QWidget* main_window, const QWidget* companion) {
  const QSize client = window->size();
  tk::place_on_showing(window, main_window, [=](const QMargins& frame) {
    // At the main window's right, inside the screen.
    const QRect main = main_window->frameGeometry();
    const QRect room = main_window->screen()->availableGeometry();
    const QSize wanted = client.grownBy(frame);
    const QRect placed =
        tk::moved_inside(QRect(QPoint(main.right() + 1, main.top()), wanted), room);
    // Beside or below the companion rather than over it, smaller if need be, where the screen
    // has room; over it, inside the screen, where it has not.
    if (!companion || !companion->isVisible() || !placed.intersects(companion->frameGeometry())) {
      return placed;
    }
    return tk::room_beside(companion->frameGeometry(), wanted, kSmallestPicture.grownBy(frame),
                           room)
        .value_or(placed);
  });
}

}  // namespace

QAction* graph_menu_action(QWidget* main_window) { return keeper_of(main_window).action; }

void add_graph_menu_item(QMenu* menu, QWidget* main_window) {
  menu->addAction(graph_menu_action(main_window));
  menu->setToolTipsVisible(true);
}

void open_graph_window(QWidget* main_window, const QWidget* above) {
  TGraphKeeper& keeper = keeper_of(main_window);
  if (!above) above = keeper.companion;
  if (!keeper.window) keeper.window = new TGraphWindow(main_window);
  if (!keeper.window_current) {
    keeper.show_in_window();
    if (keeper.changed) keeper.window->set_notice(kChanged);
  }
  if (keeper.window->isHidden()) place_window(keeper.window, main_window, above);
  keeper.window->show();
  keeper.window->raise();
  keeper.window->activateWindow();
}

void graph_solve_ended(QWidget* main_window) {
  TGraphKeeper& keeper = keeper_of(main_window);
  keeper.changed = false;
  keeper.take_last_solve();
  keeper.follow_model();
  // A hidden window is brought up to date when it opens again.
  if (keeper.window && keeper.window->isVisible()) keeper.show_in_window();
}

void graph_problem_changed(QWidget* main_window) {
  TGraphKeeper& keeper = keeper_of(main_window);
  keeper.changed = true;
  if (keeper.window) keeper.window->set_notice(kChanged);
}

void open_graph_beside(QWidget* main_window, const QWidget* companion) {
  keeper_of(main_window).companion = companion;
}

TGraphWindow* graph_window(QWidget* main_window) { return keeper_of(main_window).window; }
