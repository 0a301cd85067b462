// The optimum's certificate read from the loop's final tableau, where that is cheap: on most
// problems typed with small integers or decimals of few places, the basis's determinant fits a
// word, every value of its point and multipliers is an integer over it, and the doubles of the
// tableau name those integers to within half of a word prime; the basis's systems solved modulo
// that prime name the rest. Only a proposal: the exact check still judges it, and the linear
// solves of the basis remain for every problem this cannot read.
#pragma once

#include "exact/certificate.h"
#include "exact/exact_problem.h"

// The certificate of the loop's optimum basis, exactly as the exact layer would work it out
// from the basis (basis_certificate.h): its point x and multipliers y, in lowest terms over
// one denominator each. Read from the tableau's values times the basis's determinant (the
// product of the loop's pivots, put right by its residue), and kept only when they solve the
// basis's systems exactly (B x = b on the rows whose slack is not basic, y^T B = c on the basic
// decision variables) and B is nonsingular. False when the loop proposes no optimum, the
// problem's integers are not small words, the determinant or a numerator is out of reach, or
// the doubles name no such solution.
bool certificate_from_tableau(const TExactProblem& exact, TCertificate& certificate);

// Whether certificate_from_tableau may read the loop's certificate, before the exact problem
// is loaded: the loop proposes an optimum and its basis's determinant is within reach. Then the
// solve may well need the problem's words alone.
bool tableau_may_hold_certificate();
