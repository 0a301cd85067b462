#include "exact/basis_certificate.h"

#include <vector>

#include "engine/solve_work.h"
#include "exact/exact_linear_solve.h"

namespace {

// A basis split the way its systems need: the basic decision variables (0-based) and the
// rows whose slack is not basic (0-based), which the decision variables must fill.
struct BasisSplit {
  std::vector<int> decision;
  std::vector<int> tight_rows;
};

// Splits the basic variables of problem.basis_vars but the one of skip_row (0: none). False
// when they are not distinct variables of the problem.
bool split_basis(const TExactProblem& p, int skip_row, BasisSplit& split) {
  const int n = p.vars;
  std::vector<bool> basic(n + p.rows + 1, false);
  for (int i = 1; i <= p.rows; ++i) {
    if (i == skip_row) continue;
    const int v = problem.basis_vars[i];
    if (v < 1 || v > n + p.rows || basic[v]) return false;
    basic[v] = true;
  }
  for (int j = 0; j < n; ++j) {
    if (basic[j + 1]) split.decision.push_back(j);
  }
  for (int i = 0; i < p.rows; ++i) {
    if (!basic[n + i + 1]) split.tight_rows.push_back(i);
  }
  return true;
}

// The k x k matrix of the given rows and decision columns, row-major.
std::vector<mpz_class> submatrix(const TExactProblem& p, const std::vector<int>& rows,
                                 const std::vector<int>& cols) {
  std::vector<mpz_class> m;
  m.reserve(rows.size() * cols.size());
  for (int i : rows) {
    for (int j : cols) m.push_back(p.at(i, j));
  }
  return m;
}

// The factors of the last basis; their storage serves the next.
TExactLinearSolver basis_solver;

class BasisSystems {
 public:
  BasisSystems(const TExactProblem& p, const BasisSplit& split) : p_(p), split_(split) {}

  bool factor() {
    const int k = static_cast<int>(split_.decision.size());
    if (static_cast<int>(split_.tight_rows.size()) != k) return false;
    if (k == 0) return true;
    const std::vector<mpz_class> m = submatrix(p_, split_.tight_rows, split_.decision);
    return solver_.factor(k, m.data());
  }

  // Solves B.(values of the basic decision variables) = rhs over the tight rows (or the
  // transposed system), as rationals over one denominator.
  bool solve(const std::vector<mpz_class>& rhs, bool transposed, std::vector<mpz_class>& num,
             mpz_class& den) {
    if (rhs.empty()) {
      num.clear();
      den = 1;
      return true;
    }
    return solver_.solve(rhs.data(), transposed, num, den);
  }

  // The point of the basis: decision variables from B x = b on the tight rows, others 0.
  bool point(TRationalVector& x) {
    std::vector<mpz_class> rhs;
    for (int i : split_.tight_rows) rhs.push_back(p_.b[i]);
    std::vector<mpz_class> num;
    if (!solve(rhs, false, num, x.denominator)) return false;
    x.numerators.assign(p_.vars, 0);
    for (size_t a = 0; a < num.size(); ++a) x.numerators[split_.decision[a]] = num[a];
    return true;
  }

  // The multipliers y of the tight rows from y^T B = c_B (the others 0).
  bool multipliers(TRationalVector& y) {
    std::vector<mpz_class> rhs;
    for (int j : split_.decision) rhs.push_back(p_.cost[j]);
    std::vector<mpz_class> num;
    if (!solve(rhs, true, num, y.denominator)) return false;
    y.denominator *= p_.cost_factor;  // the costs were integral times cost_factor
    y.numerators.assign(p_.rows, 0);
    for (size_t a = 0; a < num.size(); ++a) y.numerators[split_.tight_rows[a]] = num[a];
    return true;
  }

  // The ray along non-basic variable v: v rises, the basic decision variables move by
  // -B^-1 times v's column (a slack's column is the unit vector of its row).
  bool ray(int v, TRationalVector& r) {
    const int n = p_.vars;
    std::vector<mpz_class> rhs;
    for (int i : split_.tight_rows)
      rhs.push_back(v <= n ? p_.at(i, v - 1) : mpz_class(i == v - n - 1));
    std::vector<mpz_class> num;
    mpz_class den;
    if (!solve(rhs, false, num, den)) return false;
    r.numerators.assign(n, 0);
    r.denominator = 1;
    if (v <= n) r.numerators[v - 1] = den;
    for (size_t a = 0; a < num.size(); ++a) r.numerators[split_.decision[a]] = -num[a];
    return true;
  }

 private:
  const TExactProblem& p_;
  const BasisSplit& split_;
  TExactLinearSolver& solver_ = basis_solver;
};

bool optimum_certificate(const TExactProblem& p, TCertificate& cert) {
  BasisSplit split;
  if (!split_basis(p, 0, split)) return false;
  BasisSystems systems(p, split);
  return systems.factor() && systems.point(cert.x) && systems.multipliers(cert.y);
}

bool unbounded_certificate(const TExactProblem& p, TCertificate& cert) {
  BasisSplit split;
  const int v = solve_work.unbounded_var;
  if (!split_basis(p, 0, split) || v < 1 || v > p.vars + p.rows) return false;
  BasisSystems systems(p, split);
  return systems.factor() && systems.point(cert.x) && systems.ray(v, cert.ray);
}

// The multipliers u that vanish on every basic column but that of the proving row: from the
// other k basic decision columns and the k + 1 rows whose slack is not basic, u is 0 on the
// rows of basic slacks, 1 on one tight row t and solves the k x k system of the others.
bool infeasible_certificate(const TExactProblem& p, TCertificate& cert) {
  BasisSplit split;
  const int proving_row = solve_work.infeasible_row;
  if (proving_row < 1 || proving_row > p.rows || !split_basis(p, proving_row, split)) return false;
  if (split.tight_rows.size() != split.decision.size() + 1) return false;
  for (size_t pick = 0; pick < split.tight_rows.size(); ++pick) {
    const int t = split.tight_rows[pick];
    BasisSplit others{split.decision, {}};
    for (int i : split.tight_rows) {
      if (i != t) others.tight_rows.push_back(i);
    }
    BasisSystems systems(p, others);
    if (!systems.factor()) continue;  // u_t is 0: another row carries the multipliers
    std::vector<mpz_class> rhs;
    for (int j : split.decision) rhs.push_back(-p.at(t, j));
    std::vector<mpz_class> num;
    mpz_class den;
    if (!systems.solve(rhs, true, num, den)) continue;
    TRationalVector& u = cert.y;
    u.numerators.assign(p.rows, 0);
    u.denominator = 1;
    u.numerators[t] = den;
    for (size_t a = 0; a < num.size(); ++a) u.numerators[others.tight_rows[a]] = num[a];
    mpz_class ub = 0;
    for (int i = 0; i < p.rows; ++i) ub += u.numerators[i] * p.b[i];
    if (sgn(ub) > 0) {
      for (mpz_class& value : u.numerators) value = -value;
    }
    return true;
  }
  return false;
}

}  // namespace

bool certificate_of_basis(const TExactProblem& exact, TCertificate& certificate) {
  certificate.outcome = solve_work.candidate;
  switch (solve_work.candidate) {
    case TOutcome::optimum:
      return optimum_certificate(exact, certificate);
    case TOutcome::unbounded:
      return unbounded_certificate(exact, certificate);
    case TOutcome::infeasible:
      return infeasible_certificate(exact, certificate);
    case TOutcome::pending:
      break;
  }
  return false;
}
