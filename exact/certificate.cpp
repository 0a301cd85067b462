#include "exact/certificate.h"

namespace {

// Every quantity below is compared in integers: a shared denominator is positive, so
// multiplying both sides by it keeps every sign and every inequality.

bool has_size(const TRationalVector& v, int size) {
  return static_cast<int>(v.numerators.size()) == size && sgn(v.denominator) > 0;
}

bool non_negative(const TRationalVector& v) {
  for (const mpz_class& value : v.numerators) {
    if (sgn(value) < 0) return false;
  }
  return true;
}

// Every sum below goes into one accumulator, whose storage its uses share.
thread_local mpz_class sum, bound;

// a_i . v, numerator over v's denominator.
const mpz_class& row_times(const TExactProblem& p, int i, const TRationalVector& v) {
  sum = 0;
  for (int j = 0; j < p.vars; ++j)
    mpz_addmul(sum.get_mpz_t(), p.at(i, j).get_mpz_t(), v.numerators[j].get_mpz_t());
  return sum;
}

// (v^T A)_j, numerator over v's denominator.
const mpz_class& column_times(const TExactProblem& p, int j, const TRationalVector& v) {
  sum = 0;
  for (int i = 0; i < p.rows; ++i)
    mpz_addmul(sum.get_mpz_t(), p.at(i, j).get_mpz_t(), v.numerators[i].get_mpz_t());
  return sum;
}

mpz_class dot(const std::vector<mpz_class>& a, const std::vector<mpz_class>& b) {
  mpz_class sum = 0;
  for (size_t k = 0; k < a.size(); ++k)
    mpz_addmul(sum.get_mpz_t(), a[k].get_mpz_t(), b[k].get_mpz_t());
  return sum;
}

// A.x <= b (= on equality rows) and x >= 0.
bool is_feasible_point(const TExactProblem& p, const TRationalVector& x) {
  if (!has_size(x, p.vars) || !non_negative(x)) return false;
  for (int i = 0; i < p.rows; ++i) {
    bound = p.b[i] * x.denominator;
    const int side = cmp(row_times(p, i, x), bound);
    if (p.equality[i] ? side != 0 : side > 0) return false;
  }
  return true;
}

// Signs of the multipliers: y_i <= 0 (sign -1) or u_i >= 0 (sign +1) on every <= row.
bool signs_on_inequality_rows(const TExactProblem& p, const TRationalVector& y, int sign) {
  if (!has_size(y, p.rows)) return false;
  for (int i = 0; i < p.rows; ++i) {
    if (!p.equality[i] && sgn(y.numerators[i]) * sign < 0) return false;
  }
  return true;
}

bool proves_optimum(const TExactProblem& p, const TCertificate& cert) {
  const TRationalVector& x = cert.x;
  const TRationalVector& y = cert.y;
  if (!is_feasible_point(p, x) || !signs_on_inequality_rows(p, y, -1)) return false;
  // c - y^T.A >= 0, times cost_factor and y's denominator.
  for (int j = 0; j < p.vars; ++j) {
    bound = p.cost[j] * y.denominator;
    if (bound < p.cost_factor * column_times(p, j, y)) return false;
  }
  // c.x = y.b, times cost_factor and both denominators.
  return dot(p.cost, x.numerators) * y.denominator ==
         p.cost_factor * x.denominator * dot(p.b, y.numerators);
}

bool proves_unbounded(const TExactProblem& p, const TCertificate& cert) {
  const TRationalVector& r = cert.ray;
  if (!is_feasible_point(p, cert.x) || !has_size(r, p.vars) || !non_negative(r)) return false;
  for (int i = 0; i < p.rows; ++i) {
    const int side = sgn(row_times(p, i, r));
    if (p.equality[i] ? side != 0 : side > 0) return false;
  }
  return sgn(dot(p.cost, r.numerators)) < 0;
}

bool proves_infeasible(const TExactProblem& p, const TCertificate& cert) {
  const TRationalVector& u = cert.y;
  if (!signs_on_inequality_rows(p, u, +1)) return false;
  for (int j = 0; j < p.vars; ++j) {
    if (sgn(column_times(p, j, u)) < 0) return false;
  }
  return sgn(dot(p.b, u.numerators)) < 0;
}

}  // namespace

bool certificate_holds(const TExactProblem& exact, const TCertificate& certificate) {
  switch (certificate.outcome) {
    case TOutcome::optimum:
      return proves_optimum(exact, certificate);
    case TOutcome::unbounded:
      return proves_unbounded(exact, certificate);
    case TOutcome::infeasible:
      return proves_infeasible(exact, certificate);
    case TOutcome::pending:
      break;
  }
  return false;
}
