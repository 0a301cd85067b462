/*
 * Turns an EConvertError or std::exception that ends a handler into an error box, so neither
 * unwinds into Qt's event loop.
 */
#include "toolkit/events.h"

#include <exception>

#include "toolkit/messages.h"
#include "toolkit/runtime.h"

namespace tk {

void run_event_handler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const EConvertError& error) {
    show_error(error.message());
  } catch (const std::exception& error) {
    show_error(QString::fromUtf8(error.what()));
  }
}

}  // namespace tk
