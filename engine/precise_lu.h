// LU factors in extended precision of the m x m matrix in problem.precise_matrix, by Gaussian
// elimination with partial pivoting, and the solves with them. Internal to the engine.
#pragma once

// Factors precise_matrix[1..m][1..m] in place; swaps[k] records the row exchanged with row k
// at step k. False when a pivot falls to 1e-18 of the matrix's largest entry (singular as far
// as extended precision can tell).
bool factor_precise_matrix(int m, int* swaps);

// v becomes B^-1 v, for the matrix B that factor_precise_matrix factored.
void solve_with_factors(int m, const int* swaps, long double* v);

// v becomes B^-T v.
void solve_transposed_with_factors(int m, const int* swaps, long double* v);
