// Rebuilding the tableau of the current basis from the stored problem, which sheds the
// rounding error that pivots on small entries have multiplied. Internal to the engine.
#pragma once

// Rebuilds the scaled tableau with the same basic variables (their rows may change), by
// Gauss-Jordan elimination from vvod_dop's tableau with the largest entry of each column as
// pivot; during the first phase x0 and its objective are rebuilt too. Keeps the tableau as it
// was and returns false when the basis is singular in the stored numbers, or, with
// require_feasible, when its true levels are not all non-negative.
bool refresh_tableau(bool require_feasible);

// When a pivot has marked the tableau as drifted: rebuilds it, restores feasibility if the
// rebuilt levels show it lost, and records the values. At most refreshes_left times a solve.
void refresh_if_drifted();
