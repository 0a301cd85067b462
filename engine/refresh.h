// Rebuilding the tableau of the current basis from the stored problem, which sheds the
// rounding error that pivots on small entries have multiplied. Internal to the engine.
#pragma once

// Rebuilds the scaled tableau with the same basic variables (their rows may change), by
// Gauss-Jordan elimination from vvod_dop's tableau with the largest entry of each column as
// pivot. Keeps the tableau as it was and returns false when the basis is singular in the
// stored numbers, or holds the first phase's x0.
bool refresh_tableau();

// When a pivot has marked the tableau as drifted: rebuilds it, restores feasibility if the
// rebuilt levels show it lost, and records the values. At most refreshes_left times a solve.
void refresh_if_drifted();
