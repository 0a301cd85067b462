#include "toolkit/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

namespace tk {

namespace {

void show_box(const TMessage& message) {
  QMessageBox box(message.kind == TMessageKind::error ? QMessageBox::Critical : QMessageBox::NoIcon,
                  QApplication::applicationName(), message.text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

TMessageSink& current_sink() {
  static TMessageSink sink = show_box;
  return sink;
}

void send(TMessageKind kind, const QString& text) { current_sink()(TMessage{kind, text}); }

}  // namespace

TMessageSink set_message_sink(TMessageSink sink) {
  if (!sink) sink = show_box;
  return std::exchange(current_sink(), std::move(sink));
}

void show_message(const QString& text) { send(TMessageKind::plain, text); }

void show_error(const QString& text) { send(TMessageKind::error, text); }

}  // namespace tk
