/*
 * Wraps each text in a TMessage and hands it to the one current sink, by default a modal Qt box,
 * so a show function returns only when the sink does.
 */
#include "toolkit/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace tk {

namespace {

void show_box(const TMessage& message) {
  QMessageBox box(message.kind == TMessageKind::error ? QMessageBox::Critical : QMessageBox::NoIcon,
                  QApplication::applicationName(), message.text, QMessageBox::Ok,
                  QApplication::activeWindow());
  QPushButton* action = nullptr;
  if (!message.action_caption.isEmpty()) {
    action = box.addButton(message.action_caption, QMessageBox::ActionRole);
  }
  // Escape is OK's, also beside a second button (Qt gives it to no button of two otherwise).
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
  // Runs after exec() has returned; OK or Escape leaves another button clicked, and an empty
  // action is skipped because calling it would throw.
  if (action != nullptr && box.clickedButton() == action && message.action) message.action();
}

TMessageSink& current_sink() {
  // Built on first use, so a message sent during static initialisation still finds a sink.
  static TMessageSink sink = show_box;
  return sink;
}

void send(TMessage message) { current_sink()(message); }

}  // namespace

TMessageSink set_message_sink(TMessageSink sink) {
  // send() calls the sink unchecked, so an empty one must never be stored.
  if (!sink) sink = show_box;
  return std::exchange(current_sink(), std::move(sink));
}

void show_message(const QString& text) { send({TMessageKind::plain, text}); }

void show_message(const QString& text, const QString& action_caption,
                  std::function<void()> action) {
  send({TMessageKind::plain, text, action_caption, std::move(action)});
}

void show_error(const QString& text) { send({TMessageKind::error, text}); }

}  // namespace tk
