// The spin button: a pair of up and down arrows that moves an integer position within a
// range, by a step, without wrapping round and without an edit box of its own; the program
// shows the position wherever it likes (a label, say). It takes the keyboard focus (Tab, or a
// click on an arrow), shown by a focus frame around both arrows, and then the Up and Down keys
// click its arrows.
#pragma once

#include <QToolButton>
#include <QWidget>
#include <functional>

namespace tk {

enum class TUpDownButton { up, down };

class TUpDown : public QWidget {
 public:
  // Range 0 to 100, step 1, position 0.
  TUpDown(QWidget* parent, int left, int top, int width, int height);

  int min() const { return min_; }
  int max() const { return max_; }
  // Positions are 16-bit signed integers; the range is clipped to them.
  void set_range(int min, int max);

  int increment() const { return increment_; }
  void set_increment(int increment) { increment_ = increment; }

  int position() const { return position_; }
  // Clipped to the range.
  void set_position(int position);

  // An arrow click first moves the position by the step, stopping at the ends of the range,
  // then calls `handler` of `receiver` with the arrow, through run_event_handler.
  template <class Receiver>
  void on_click(Receiver* receiver, void (Receiver::*handler)(TUpDownButton)) {
    click_handler_ = [receiver, handler](TUpDownButton button) { (receiver->*handler)(button); };
  }

  QToolButton* up_arrow() const { return up_; }
  QToolButton* down_arrow() const { return down_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void arrow_clicked(TUpDownButton button);

  QToolButton* up_;
  QToolButton* down_;
  QWidget* focus_frame_;
  int min_ = 0;
  int max_ = 100;
  int increment_ = 1;
  int position_ = 0;
  std::function<void(TUpDownButton)> click_handler_;
};

}  // namespace tk
