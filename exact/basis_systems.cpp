#include "exact/basis_systems.h"

bool TBasisSystems::split(int vars, int rows, const int* basic, int skip_row, int limit) {
  structural_rows_.clear();
  structural_vars_.clear();
  tight_.clear();
  slack_basic_.assign(rows, 0);
  if (limit > 0) seen_.assign(limit + 1, 0);
  for (int r = 1; r <= rows; ++r) {
    if (r == skip_row) continue;
    const int v = basic[r];
    if (limit > 0) {
      if (v < 1 || v > limit || seen_[v] != 0) return false;
      seen_[v] = 1;
    }
    if (v > vars && v <= vars + rows) {
      slack_basic_[v - vars - 1] = 1;
    } else {
      structural_rows_.push_back(r);
      structural_vars_.push_back(v);
    }
  }
  for (int i = 0; i < rows; ++i) {
    if (slack_basic_[i] == 0) tight_.push_back(i);
  }
  return true;
}

// With B = B' D (D the columns' divisors g, L their least common multiple):
//   B x = r:    B' (D x) = r, so x_a = z_a / g_a for B' z = r;
//   y^T B = r:  y^T B' = (r_a / g_a), so y = z / L for B'^T z = (r_a L / g_a).
// A common factor h of the right-hand side comes out of the solution as h z. The result is
// brought to lowest terms, as the solver gives it.
bool TBasisSystems::solve_integers(bool transposed) {
  const int k = order();
  multiple_ = 1;
  if (divided_) {
    for (const mpz_class& g : divisors_) {
      mpz_lcm(multiple_.get_mpz_t(), multiple_.get_mpz_t(), g.get_mpz_t());
    }
    if (transposed) {
      for (int a = 0; a < k; ++a) {
        mpz_divexact(part_.get_mpz_t(), multiple_.get_mpz_t(), divisors_[a].get_mpz_t());
        rhs_[a] *= part_;
      }
    }
  }
  common_ = 0;
  for (const mpz_class& r : rhs_) mpz_gcd(common_.get_mpz_t(), common_.get_mpz_t(), r.get_mpz_t());
  if (common_ > 1) {
    for (mpz_class& r : rhs_) mpz_divexact(r.get_mpz_t(), r.get_mpz_t(), common_.get_mpz_t());
  } else {
    common_ = 1;
  }
  if (!solver_.solve(rhs_.data(), transposed, solution_, denominator_)) return false;
  if (!divided_ && common_ == 1) return true;
  for (mpz_class& u : solution_) u *= common_;
  if (divided_) {
    if (!transposed) {
      for (int a = 0; a < k; ++a) {
        mpz_divexact(part_.get_mpz_t(), multiple_.get_mpz_t(), divisors_[a].get_mpz_t());
        solution_[a] *= part_;
      }
    }
    denominator_ *= multiple_;
  }
  // Lowest terms.
  part_ = denominator_;
  for (const mpz_class& u : solution_) {
    if (part_ == 1) break;
    mpz_gcd(part_.get_mpz_t(), part_.get_mpz_t(), u.get_mpz_t());
  }
  if (part_ != 1) {
    for (mpz_class& u : solution_) mpz_divexact(u.get_mpz_t(), u.get_mpz_t(), part_.get_mpz_t());
    mpz_divexact(denominator_.get_mpz_t(), denominator_.get_mpz_t(), part_.get_mpz_t());
  }
  return true;
}
