// The window "График": the picture of the last solve of a problem of two variables, read-only
// and non-modal, a dialog of the main window (so the window manager keeps it above it and
// names the main window in WM_TRANSIENT_FOR). The picture zooms with the mouse wheel about the
// pointer and with + and -, pans by dragging and with the arrow keys, and fits again with
// "По размеру" or 0; the status line gives the plane's coordinates under the pointer.
//
// The main window keeps the last solve's picture whether or not the window is open: the
// functions below take it as their first argument.
#pragma once

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSize>
#include <QWidget>
#include <functional>

#include "picture/graph_picture.h"

class TGraphCanvas : public QWidget {
 public:
  explicit TGraphCanvas(QWidget* parent);

  // The picture to show (owned by the window), or nullptr for none; the view fits it.
  void set_picture(const TGraphPicture* picture);
  const TGraphView& view() const { return view_; }
  // Back to the first view of the picture.
  void fit();
  // Not zoomed or moved since the last fit.
  bool follows_fit() const { return follows_fit_; }

  // The status line's text for the pointer at `pixel`: "x1 = 1,25   x2 = 3,5".
  QString coordinates_at(QPointF pixel) const;
  // Called with the status line's text whenever the pointer moves over the picture.
  void on_pointer(std::function<void(const QString&)> show) { show_pointer_ = std::move(show); }
  // Called with the row whose line a click (a press and release without a drag) fell on, or 0.
  void on_row_clicked(std::function<void(int)> clicked) { row_clicked_ = std::move(clicked); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void zoom(double factor, QPointF about);
  void pan(QPointF pixels);

  const TGraphPicture* picture_ = nullptr;
  TGraphView view_;
  TGraphView fitted_;        // the first view, for the zoom's limits
  bool follows_fit_ = true;  // not zoomed or moved since the last fit: a resize fits again
  bool dragging_ = false;
  QPointF drag_from_;
  QPointF pressed_at_;
  bool dragged_ = false;  // the pointer moved far enough since the press to be a drag
  std::function<void(const QString&)> show_pointer_;
  std::function<void(int)> row_clicked_;
};

class TGraphWindow : public QWidget {
 public:
  explicit TGraphWindow(QWidget* main_window);

  // Shows the picture of `model`, replacing any before, and clears the notice.
  void show_model(const TGraphModel& model);
  // No picture, only the notice: the last solve cannot be drawn.
  void show_nothing(const QString& notice);
  // A line above the picture, hidden when empty.
  void set_notice(const QString& notice);
  // Draws the row's line at the ends of its b range with the optimum sliding between (0: none),
  // as choosing it in shift_choice or clicking its line does.
  void show_shift(int row);

  // The picture in its first view at `size`, as the window would paint it.
  QImage image(QSize size) const;
  // The picture as it is on screen, on the clipboard.
  void copy_image();

  const TGraphPicture* picture() const { return has_picture_ ? &picture_ : nullptr; }

  QPushButton* fit_button;
  QPushButton* copy_button;
  QLabel* notice;
  // The legend of the rows whose b range the picture may show, at an optimum: "нет" first.
  QComboBox* shift_choice;
  QLabel* shift_text;  // the chosen row's range in words
  TGraphCanvas* canvas;
  QLabel* status;

 private:
  void fill_shift_choice(const TGraphModel& model);

  TGraphPicture picture_;
  bool has_picture_ = false;
};

// The main window's item "График…", which opens the window: enabled once a solve of exactly two
// variables (what-if rows included) has ended, whatever its outcome; otherwise disabled, with a
// tooltip saying why. One action, kept current by graph_solve_ended, for every menu that shows
// it (a widget's own actions in its context menu, say).
QAction* graph_menu_action(QWidget* main_window);

// Adds graph_menu_action to `menu`, and lets the menu show its tooltip.
void add_graph_menu_item(QMenu* menu, QWidget* main_window);

// Opens the window (or raises it) at the right of the main window, inside the screen; where that
// would cover `above` (by default the companion of open_graph_beside) while it is shown, beside
// or below it, cut down if need be, where the screen has room. Escape closes it.
void open_graph_window(QWidget* main_window, const QWidget* above = nullptr);

// From now on the window opens beside `companion` (the steps window), not over it.
void open_graph_beside(QWidget* main_window, const QWidget* companion);

// After every solve that ended: the picture of it, or none when it had not two variables.
void graph_solve_ended(QWidget* main_window);

// After a data entry, settings OK or a what-if accept: the picture is of a problem that has
// changed.
void graph_problem_changed(QWidget* main_window);

// The window once it has been opened, else nullptr.
TGraphWindow* graph_window(QWidget* main_window);
