// The last resort of a solve whose tableau has twice reached an optimum that misses the stored
// rows: the problem solved again by a revised simplex method in extended precision that
// factors its basis afresh from the stored problem at every step, so that no rounding error
// carries from one step to the next. Slow beside the tableau (a factorisation per step) and so
// kept for the problems whose rounding the tableau cannot survive. Internal to the engine.
#pragma once

#include "engine/problem_state.h"

// Solves the scaled problem of a_matrix, b_vector, c_vector and equality_row from the slack
// basis (artificial variables where a slack cannot start). On an
// optimum, sets basis_vars, free_vars, x_values and z_value for it; returns the outcome, or
// pending when it could not finish (a basis it could not factor, too many steps, or
// feasibility lost in every round), leaving the state as it was.
TOutcome solve_precisely();
