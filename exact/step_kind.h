// The kinds of pivot the method makes, in the floating-point loop and in the exact finish.
#pragma once

enum class TStepKind {
  equality_slack_out,  // an equality row's slack leaves on a nonzero entry of its row
  auxiliary_in,        // x0 enters on the most negative row: the first phase begins
  first_phase,         // a pivot of the first phase, minimising x0
  auxiliary_out,       // x0, at level 0, leaves the basis: the first phase ends
  second_phase,        // a pivot of the simplex method on z
  exact_restart,       // the exact finish starts again from the slack basis (no pivot)
  loop_basis_in,       // the exact finish pivots a variable of the loop's basis back in
};
