// How the engine reaches the main window without depending on it. The window registers a
// listener; with none registered every notification does nothing, so the engine runs alone.
#pragma once

enum class TOutcome;

class TEngineListener {
 public:
  virtual ~TEngineListener() = default;
  // The optimality test found the optimum; z is rounded to a whole number, halves to even.
  virtual void solution_found(double z) = 0;
  // chto_esli reserved a row: the what-if button may be shown.
  virtual void show_what_if() = 0;
  // The solve ended with this outcome (optimum, infeasible or unbounded).
  virtual void outcome_reached(TOutcome outcome) = 0;
  // End of every pass of the solve loop: the results may be shown again.
  virtual void refresh() = 0;
};

// Registers the listener (nullptr for none). The engine does not own it.
void set_engine_listener(TEngineListener* listener);
// The registered listener, nullptr when there is none.
TEngineListener* engine_listener();

// Used by the engine only.
void notify_solution_found(double z);
void notify_show_what_if();
void notify_outcome(TOutcome outcome);
void notify_refresh();
