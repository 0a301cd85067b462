// Modal message boxes. Every box of the program goes through one replaceable sink, so that
// tests can read the messages instead of blocking on a box.
#pragma once

#include <QString>
#include <functional>

namespace tk {

enum class TMessageKind {
  plain,  // the plain message box with an OK button
  error,  // the application's standard error box (an error that ended an event handler)
};

struct TMessage {
  TMessageKind kind;
  QString text;
  // A second button beside OK when not empty; pressing it closes the box, then runs action.
  QString action_caption = {};
  std::function<void()> action = {};
};

using TMessageSink = std::function<void(const TMessage&)>;

// Replaces the sink and returns the previous one. An empty sink restores the default, which
// shows a modal box with an OK button over the active window and returns when it is closed.
TMessageSink set_message_sink(TMessageSink sink);

// The plain modal message box with an OK button.
void show_message(const QString& text);

// The plain message box with a second button, `action_caption`, beside OK: pressing it runs
// `action` once the box has closed. Escape, like Enter, is OK.
void show_message(const QString& text, const QString& action_caption, std::function<void()> action);

// The application's standard error box.
void show_error(const QString& text);

}  // namespace tk
