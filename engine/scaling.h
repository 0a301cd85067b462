// Scaling by powers of 2 while solving, so that one absolute tolerance fits problems whose
// numbers are of any size. Powers of 2 are exact, and pricing and the ratio test compare
// unscaled quantities, so every choice is the one the plain tableau would make. Internal.
#pragma once

// Chooses the exponents from a_matrix, b_vector and c_vector and rescales the current tableau.
void scale_tableau();

// The basis's determinant from the scaled tableau's units into the problem's: the scaled
// basis is diag(row scales)^-1 B diag(scales of its variables), the rows' scales being those of
// their slacks. Before unscale_tableau.
void determinant_in_problem_units(int m, int n);

// Returns the tableau of m rows and n variables to plain numbers and the exponents to 0.
void unscale_tableau(int m, int n);
