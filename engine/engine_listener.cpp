/*
 * Keeps one listener pointer for the whole program and forwards each engine notification to it as
 * a direct call, which returns before the engine continues.
 */
#include "engine/engine_listener.h"

namespace {
TEngineListener* registered = nullptr;
}

// Replaces any earlier listener; one about to be destroyed must be unregistered first, or the next
// notification uses a dangling pointer.
void set_engine_listener(TEngineListener* listener) { registered = listener; }
TEngineListener* engine_listener() { return registered; }

void notify_solution_found(double z) {
  if (registered) registered->solution_found(z);
}
void notify_show_what_if() {
  if (registered) registered->show_what_if();
}
void notify_outcome(TOutcome outcome) {
  if (registered) registered->outcome_reached(outcome);
}
void notify_refresh() {
  if (registered) registered->refresh();
}
