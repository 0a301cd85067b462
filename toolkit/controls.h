// Labels and push buttons placed at fixed pixel positions in a form's client area.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>

#include "toolkit/events.h"

namespace tk {

class TLabel : public QLabel {
 public:
  // A label with this caption at `left`, `top` of `parent`, of the given size. The label
  // widens beyond `width` whenever its caption, in its font, needs more room.
  TLabel(QWidget* parent, int left, int top, int width, int height, const QString& caption);

  QString caption() const { return text(); }
  void set_caption(const QString& caption);
  // The label widens no further than `width`; a longer caption is drawn cut short with "…".
  void set_widest(int width);
  // True when the caption is drawn cut short.
  bool elided() const;

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void fit_caption();
  int design_width_;
  int widest_ = 0;  // 0: no limit
};

class TButton : public QPushButton {
 public:
  TButton(QWidget* parent, int left, int top, int width, int height, const QString& caption);

  QString caption() const { return text(); }
  void set_caption(const QString& caption) { setText(caption); }

  // Calls `handler` of `receiver` on every click, through run_event_handler.
  template <class Receiver>
  void on_click(Receiver* receiver, void (Receiver::*handler)()) {
    connect_handler(this, &QPushButton::clicked, receiver, handler);
  }
};

}  // namespace tk
