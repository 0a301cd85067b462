// How the toolkit calls the program's event handlers. A handler may end early by throwing
// (a conversion error, say); the error then ends only that handler and is shown in the
// application's standard error box, and the program goes on waiting for events.
#pragma once

#include <QObject>
#include <functional>

namespace tk {

// Runs `handler`; an exception that ends it is shown by show_error with its message.
void run_event_handler(const std::function<void()>& handler);

// Connects `signal` of `sender` to the parameterless member `handler` of `receiver`, called
// through run_event_handler. The connection ends with either object.
template <class Sender, class Signal, class Receiver>
void connect_handler(Sender* sender, Signal signal, Receiver* receiver,
                     void (Receiver::*handler)()) {
  QObject::connect(sender, signal, receiver,
                   [receiver, handler] { run_event_handler([=] { (receiver->*handler)(); }); });
}

}  // namespace tk
