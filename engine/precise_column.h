// One column of the current tableau computed afresh from the stored problem in extended
// precision. The ratio test consults it for entries that look like rounding: a true entry
// comes out the same, while what cancellation left of a zero shrinks by orders of magnitude.
// Internal to the engine.
#pragma once

// Entry (i, var) of the scaled starting tableau, in long double: the stored coefficient with
// scaling's powers of 2, a slack's unit column, or x0's recorded column in the first phase.
long double scaled_starting_entry(int i, int var);

// Fills problem.precise_column[1..m] with the (scaled) tableau column of variable `col` for
// the current basis: B^-1 times the column's starting entries, B the starting columns of the
// basic variables, solved by Gaussian elimination with partial pivoting in long double.
// False when B is singular.
bool compute_precise_column(int col);
