#include "exact/basis_certificate.h"

#include <vector>

namespace {

// True when the basic variables of every row but skip_row (0: none) are distinct variables of
// the problem (x0 is none).
bool names_a_basis(const TExactProblem& p, const TExactBasis& basis, int skip_row) {
  const int n = p.vars;
  if (static_cast<int>(basis.basic.size()) <= p.rows) return false;
  std::vector<bool> seen(n + p.rows + 1, false);
  for (int i = 1; i <= p.rows; ++i) {
    if (i == skip_row) continue;
    const int v = basis.basic[i];
    if (v < 1 || v > n + p.rows || seen[v]) return false;
    seen[v] = true;
  }
  return true;
}

// Row i's entry in variable v's column of [A I].
mpz_class column_entry(const TExactProblem& p, int i, int v) {
  return v <= p.vars ? p.at(i, v - 1) : mpz_class(i == v - p.vars - 1);
}

bool factor_basis(const TExactProblem& p, const TExactBasis& basis, int skip_row,
                  TBasisSystems& systems) {
  if (!names_a_basis(p, basis, skip_row)) return false;
  systems.split(p.vars, p.rows, basis.basic.data(), skip_row);
  return systems.factor([&p](int i, int v) { return column_entry(p, i, v); });
}

// The point of the basis: decision variables from B x = b on the tight rows, others 0.
bool basis_point(const TExactProblem& p, TBasisSystems& systems, TRationalVector& x) {
  std::vector<mpz_class> rhs;
  for (int i : systems.tight()) rhs.push_back(p.b[i]);
  std::vector<mpz_class> num;
  if (!systems.solve(rhs.data(), false, num, x.denominator)) return false;
  x.numerators.assign(p.vars, 0);
  for (size_t a = 0; a < num.size(); ++a) x.numerators[systems.structural_vars()[a] - 1] = num[a];
  return true;
}

// The multipliers y of the tight rows from y^T B = c_B (the others 0).
bool basis_multipliers(const TExactProblem& p, TBasisSystems& systems, TRationalVector& y) {
  std::vector<mpz_class> rhs;
  for (int v : systems.structural_vars()) rhs.push_back(p.cost[v - 1]);
  std::vector<mpz_class> num;
  if (!systems.solve(rhs.data(), true, num, y.denominator)) return false;
  y.denominator *= p.cost_factor;  // the costs were integral times cost_factor
  y.numerators.assign(p.rows, 0);
  for (size_t a = 0; a < num.size(); ++a) y.numerators[systems.tight()[a]] = num[a];
  return true;
}

// The ray along non-basic variable v: v rises, the basic decision variables move by -B^-1
// times v's column.
bool basis_ray(const TExactProblem& p, TBasisSystems& systems, int v, TRationalVector& r) {
  std::vector<mpz_class> rhs;
  for (int i : systems.tight()) rhs.push_back(column_entry(p, i, v));
  std::vector<mpz_class> num;
  mpz_class den;
  if (!systems.solve(rhs.data(), false, num, den)) return false;
  r.numerators.assign(p.vars, 0);
  r.denominator = 1;
  if (v <= p.vars) r.numerators[v - 1] = den;
  for (size_t a = 0; a < num.size(); ++a) r.numerators[systems.structural_vars()[a] - 1] = -num[a];
  return true;
}

bool optimum_certificate(const TExactProblem& p, const TExactBasis& basis, TCertificate& cert,
                         TBasisSystems& systems) {
  return factor_basis(p, basis, 0, systems) && basis_point(p, systems, cert.x) &&
         basis_multipliers(p, systems, cert.y);
}

bool unbounded_certificate(const TExactProblem& p, const TExactBasis& basis, TCertificate& cert,
                           TBasisSystems& systems) {
  const int v = basis.unbounded_var;
  if (v < 1 || v > p.vars + p.rows) return false;
  return factor_basis(p, basis, 0, systems) && basis_point(p, systems, cert.x) &&
         basis_ray(p, systems, v, cert.ray);
}

// The multipliers u that vanish on every basic column but that of the proving row: from the
// other k basic decision columns and the k + 1 rows whose slack is not basic, u is 0 on the
// rows of basic slacks, 1 on one tight row t and solves the k x k system of the others.
bool infeasible_certificate(const TExactProblem& p, const TExactBasis& basis, TCertificate& cert,
                            TBasisSystems& systems) {
  const int proving_row = basis.infeasible_row;
  if (proving_row < 1 || proving_row > p.rows || !names_a_basis(p, basis, proving_row)) {
    return false;
  }
  systems.split(p.vars, p.rows, basis.basic.data(), proving_row);
  const std::vector<int> tight = systems.tight();
  if (tight.size() != systems.structural_vars().size() + 1) return false;
  for (size_t pick = 0; pick < tight.size(); ++pick) {
    const int t = tight[pick];
    systems.split(p.vars, p.rows, basis.basic.data(), proving_row);
    systems.drop_tight(static_cast<int>(pick));
    // Singular without row t: u_t is 0, and another row carries the multipliers.
    if (!systems.factor([&p](int i, int v) { return column_entry(p, i, v); })) continue;
    std::vector<mpz_class> rhs;
    for (int v : systems.structural_vars()) rhs.push_back(-p.at(t, v - 1));
    std::vector<mpz_class> num;
    mpz_class den;
    if (!systems.solve(rhs.data(), true, num, den)) continue;
    TRationalVector& u = cert.y;
    u.numerators.assign(p.rows, 0);
    u.denominator = 1;
    u.numerators[t] = den;
    for (size_t a = 0; a < num.size(); ++a) u.numerators[systems.tight()[a]] = num[a];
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

bool certificate_of_basis(const TExactProblem& exact, const TExactBasis& basis,
                          TCertificate& certificate, TBasisSystems& systems) {
  certificate.outcome = basis.outcome;
  switch (basis.outcome) {
    case TOutcome::optimum:
      return optimum_certificate(exact, basis, certificate, systems);
    case TOutcome::unbounded:
      return unbounded_certificate(exact, basis, certificate, systems);
    case TOutcome::infeasible:
      return infeasible_certificate(exact, basis, certificate, systems);
    case TOutcome::pending:
      break;
  }
  return false;
}
