// The tolerances of the floating-point loop, each with its unit and reason. They steer only
// which basis the loop proposes: the exact certificate judges every answer, and a wrong
// proposal costs time, never correctness.
#pragma once

// Unit: entries of the scaled tableau, whose rows and columns are of size about 1.
// Entries within this distance of 0 count as 0 in pricing and the ratio test: genuine
// nonzeros stay far above it, the rounding noise of a few hundred pivots (about 1e-15) far
// below, so noise is neither priced nor pivoted on.
inline constexpr double kZeroTolerance = 1e-9;

// Unit: right-hand sides of the scaled tableau. A first phase that ends with x0 above this,
// or an equality row that reads 0 = b with |b| above it, proposes "infeasible": the pivots of
// the first phase leave an error of about 1e-16 times the products they subtracted.
inline constexpr double kFeasibilityTolerance = 1e-7;

// Unit: passes of the loop, per row and variable. Noise can in principle make the loop
// circle where exact arithmetic could not; past this many passes it stops and the exact
// finish takes over from its basis. Ordinary problems need fewer than 3 (m + n).
inline constexpr int kPassesPerDimension = 50;
