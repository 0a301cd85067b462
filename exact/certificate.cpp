#include "exact/certificate.h"

#include "exact/word_products.h"

namespace {

// Every quantity below is compared in integers: a shared denominator is positive, so
// multiplying both sides by it keeps every sign and every inequality. Where the problem's
// integers are words (TExactProblem::words), the sums of products are formed in machine words
// (word_products.h); they are the same integers either way.

bool has_size(const TRationalVector& v, int size) {
  return static_cast<int>(v.numerators.size()) == size && sgn(v.denominator) > 0;
}

bool non_negative(const TRationalVector& v) {
  for (const mpz_class& value : v.numerators) {
    if (sgn(value) < 0) return false;
  }
  return true;
}

// The storage of the sums below, kept from one check to the next.
thread_local mpz_class sum, bound, scaled;
thread_local TDigitVector digits;
thread_local std::vector<mpz_class> scaled_values;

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

void dot(const std::vector<mpz_class>& a, const std::vector<mpz_class>& b, mpz_class& out) {
  out = 0;
  for (size_t k = 0; k < a.size(); ++k)
    mpz_addmul(out.get_mpz_t(), a[k].get_mpz_t(), b[k].get_mpz_t());
}

// The costs or the right-hand sides times v: by words when the problem has them.
void dot_with(const TExactProblem& p, const std::vector<mpz_class>& coefficients,
              const std::vector<std::int64_t>& words, const TRationalVector& v, mpz_class& out) {
  if (!p.words) return dot(coefficients, v.numerators, out);
  digits.assign(v.numerators.data(), static_cast<int>(v.numerators.size()), nullptr,
                p.largest_word);
  digits.sum(words.data(), 0, out);
}

// The side of a_i.x against b_i (numerators over x's denominator) for every row: each row's
// b_i d - a_i.x into `slacks` when wanted. False at a row that does not hold (a_i.x <= b_i,
// = on equality rows).
bool rows_hold_at(const TExactProblem& p, const TRationalVector& x,
                  std::vector<mpz_class>* slacks) {
  if (slacks != nullptr) slacks->resize(p.rows);
  if (p.words) {
    digits.assign(x.numerators.data(), p.vars, &x.denominator, p.largest_word);
  }
  for (int i = 0; i < p.rows; ++i) {
    // side: the sign of a_i.x - b_i d.
    int side = 0;
    if (p.words) {
      const std::int64_t* row = &p.word_a[static_cast<size_t>(i) * p.vars];
      if (slacks != nullptr) {
        mpz_class& slack = (*slacks)[i];
        digits.sum(row, -p.word_b[i], slack);
        side = sgn(slack);
        mpz_neg(slack.get_mpz_t(), slack.get_mpz_t());
      } else {
        side = digits.sign_of_sum(row, -p.word_b[i]);
      }
    } else {
      bound = p.b[i] * x.denominator;
      side = cmp(row_times(p, i, x), bound);
      if (slacks != nullptr) (*slacks)[i] = bound - sum;
    }
    if (p.equality[i] ? side != 0 : side > 0) return false;
  }
  return true;
}

// A.x <= b (= on equality rows) and x >= 0.
bool is_feasible_point(const TExactProblem& p, const TRationalVector& x, TPointProducts* products) {
  if (!has_size(x, p.vars) || !non_negative(x)) return false;
  if (!rows_hold_at(p, x, products != nullptr ? &products->row_slacks : nullptr)) return false;
  if (products == nullptr) return true;
  if (p.words) {
    // The digits of x that the rows used; its denominator's digit counts 0 times.
    digits.sum(p.word_cost.data(), 0, products->cost);
  } else {
    dot_with(p, p.cost, p.word_cost, x, products->cost);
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

// c - y^T.A >= 0, times cost_factor and y's denominator.
bool reduced_costs_non_negative(const TExactProblem& p, const TRationalVector& y) {
  if (!p.words) {
    for (int j = 0; j < p.vars; ++j) {
      bound = p.cost[j] * y.denominator;
      if (bound < p.cost_factor * column_times(p, j, y)) return false;
    }
    return true;
  }
  // cost_factor (y^T A)_j - c_j d <= 0, with cost_factor taken into y's numerators.
  const mpz_class* values = y.numerators.data();
  if (p.cost_factor != 1) {
    scaled_values.resize(p.rows);
    for (int i = 0; i < p.rows; ++i) scaled_values[i] = y.numerators[i] * p.cost_factor;
    values = scaled_values.data();
  }
  digits.assign(values, p.rows, &y.denominator, p.largest_word);
  for (int j = 0; j < p.vars; ++j) {
    const std::int64_t* column = &p.word_a_by_columns[static_cast<size_t>(j) * p.rows];
    if (digits.sign_of_sum(column, -p.word_cost[j]) > 0) return false;
  }
  return true;
}

bool proves_optimum(const TExactProblem& p, const TCertificate& cert, TPointProducts* products) {
  const TRationalVector& x = cert.x;
  const TRationalVector& y = cert.y;
  if (!is_feasible_point(p, x, products) || !signs_on_inequality_rows(p, y, -1)) return false;
  if (!reduced_costs_non_negative(p, y)) return false;
  // y.b times cost_factor, from the digits of cost_factor y that the reduced costs used.
  if (p.words) {
    digits.sum(p.word_b.data(), 0, sum);
  } else {
    dot_with(p, p.b, p.word_b, y, sum);
    sum *= p.cost_factor;
  }
  // c.x = y.b, times cost_factor and both denominators.
  const mpz_class* cost_times_x = &scaled;
  if (products != nullptr) {
    cost_times_x = &products->cost;
  } else {
    dot_with(p, p.cost, p.word_cost, x, scaled);
  }
  return *cost_times_x * y.denominator == x.denominator * sum;
}

bool proves_unbounded(const TExactProblem& p, const TCertificate& cert, TPointProducts* products) {
  const TRationalVector& r = cert.ray;
  if (!is_feasible_point(p, cert.x, products) || !has_size(r, p.vars) || !non_negative(r)) {
    return false;
  }
  if (p.words) digits.assign(r.numerators.data(), p.vars, nullptr, p.largest_word);
  for (int i = 0; i < p.rows; ++i) {
    const int side = p.words ? digits.sign_of_sum(&p.word_a[static_cast<size_t>(i) * p.vars])
                             : sgn(row_times(p, i, r));
    if (p.equality[i] ? side != 0 : side > 0) return false;
  }
  dot_with(p, p.cost, p.word_cost, r, sum);
  return sgn(sum) < 0;
}

bool proves_infeasible(const TExactProblem& p, const TCertificate& cert) {
  const TRationalVector& u = cert.y;
  if (!signs_on_inequality_rows(p, u, +1)) return false;
  if (p.words) digits.assign(u.numerators.data(), p.rows, nullptr, p.largest_word);
  for (int j = 0; j < p.vars; ++j) {
    const int side = p.words
                         ? digits.sign_of_sum(&p.word_a_by_columns[static_cast<size_t>(j) * p.rows])
                         : sgn(column_times(p, j, u));
    if (side < 0) return false;
  }
  dot_with(p, p.b, p.word_b, u, sum);
  return sgn(sum) < 0;
}

}  // namespace

bool certificate_holds(const TExactProblem& exact, const TCertificate& certificate,
                       TPointProducts* products) {
  switch (certificate.outcome) {
    case TOutcome::optimum:
      return proves_optimum(exact, certificate, products);
    case TOutcome::unbounded:
      return proves_unbounded(exact, certificate, products);
    case TOutcome::infeasible:
      return proves_infeasible(exact, certificate);
    case TOutcome::pending:
      break;
  }
  return false;
}
