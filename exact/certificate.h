// The certificates of the three outcomes and their exact check. The check reads only the
// stored problem and the certificate, nothing of the solve that produced it, and has no
// tolerance: a wrong certificate cannot pass.
//
// On the integral rows of TExactProblem (row i: a_i.x <= b_i, or = b_i on an equality row),
// with x >= 0 and "minimise c.x":
//   optimum z*:  a point x and row multipliers y with
//                A.x <= b (= on equality rows), x >= 0; y_i <= 0 on <= rows (free on
//                equality rows); c - y^T.A >= 0; c.x = y.b (= z*).
//                For any feasible x', c.x' = y.(A.x') + (c - y^T.A).x' >= y.b = c.x.
//   unbounded:   a feasible point x and a ray r with r >= 0, a_i.r <= 0 on <= rows and = 0
//                on equality rows, c.r < 0: x + t.r stays feasible while c falls without end.
//   infeasible:  Farkas multipliers u with u_i >= 0 on <= rows (free on equality rows),
//                u^T.A >= 0 and u.b < 0: a feasible x would give 0 <= u^T.A.x <= u.b < 0.
#pragma once

#include <gmpxx.h>

#include <vector>

#include "exact/exact_problem.h"
#include "exact/outcome.h"

// Rationals with one shared denominator: value k is numerators[k] / denominator, and the
// denominator is positive.
struct TRationalVector {
  std::vector<mpz_class> numerators;
  mpz_class denominator = 1;
  mpq_class at(size_t k) const {
    mpq_class value(numerators[k], denominator);
    value.canonicalize();
    return value;
  }
};

struct TCertificate {
  TOutcome outcome = TOutcome::pending;
  TRationalVector x;    // optimum and unbounded: the point, one value per variable
  TRationalVector ray;  // unbounded: the ray, one value per variable
  TRationalVector y;    // optimum: the row multipliers; infeasible: the Farkas multipliers
};

// What the check of a point works out on the way, kept for the results: each row's slack
// b_i.d - a_i.x and c.x in the integral costs, both over the point's denominator d.
struct TPointProducts {
  std::vector<mpz_class> row_slacks;
  mpz_class cost;
};

// True when the certificate proves its outcome for `exact`. With `products`, the check of an
// optimum's or an unbounded outcome's point also leaves there what it computed of that point.
bool certificate_holds(const TExactProblem& exact, const TCertificate& certificate,
                       TPointProducts* products = nullptr);
