#include "exact/basis_certificate.h"

namespace {

// Row i's entry in variable v's column of [A I], as a GMP integer or, where the problem's
// integers are words, as a word.
mpz_class column_entry(const TExactProblem& p, int i, int v) {
  return v <= p.vars ? p.at(i, v - 1) : mpz_class(i == v - p.vars - 1);
}
// The common factor of a decision variable's column, where the problem has one.
const mpz_class* column_divisor(const TExactProblem& p, int v) {
  return v <= p.vars && !p.column_factor.empty() ? &p.column_factor[v - 1] : nullptr;
}
std::int64_t column_word(const TExactProblem& p, int i, int v) {
  return v <= p.vars ? p.word_a[static_cast<size_t>(i) * p.vars + v - 1] : i == v - p.vars - 1;
}

// The basis's square system factored; false when the rows other than skip_row (0: none) name
// no basis of distinct variables of the problem (x0 is none), or it is singular.
bool factor_system(const TExactProblem& p, TBasisSystems& systems) {
  if (p.words) return systems.factor([&p](int i, int v) { return column_word(p, i, v); });
  return systems.factor([&p](int i, int v) { return column_entry(p, i, v); },
                        [&p](int v) { return column_divisor(p, v); });
}

bool factor_basis(const TExactProblem& p, const TExactBasis& basis, int skip_row,
                  TBasisSystems& systems) {
  if (static_cast<int>(basis.basic.size()) <= p.rows) return false;
  return systems.split(p.vars, p.rows, basis.basic.data(), skip_row, p.vars + p.rows) &&
         factor_system(p, systems);
}

// Solves the basis's system for rhs(a): rhs_word(a) where the problem's integers are words.
template <class Rhs, class RhsWord>
bool solve_system(const TExactProblem& p, TBasisSystems& systems, bool transposed, Rhs rhs,
                  RhsWord rhs_word) {
  return p.words ? systems.solve(transposed, rhs_word) : systems.solve(transposed, rhs);
}

// The point of the basis: decision variables from B x = b on the tight rows, others 0.
bool basis_point(const TExactProblem& p, TBasisSystems& systems, TRationalVector& x) {
  const std::vector<int>& tight = systems.tight();
  if (!solve_system(
          p, systems, false, [&](int a) -> const mpz_class& { return p.b[tight[a]]; },
          [&](int a) { return p.word_b[tight[a]]; })) {
    return false;
  }
  x.numerators.resize(p.vars);
  for (mpz_class& value : x.numerators) value = 0;
  x.denominator = systems.denominator();
  const std::vector<mpz_class>& num = systems.solution();
  for (size_t a = 0; a < num.size(); ++a) x.numerators[systems.structural_vars()[a] - 1] = num[a];
  return true;
}

// The multipliers y of the tight rows from y^T B = c_B (the others 0).
bool basis_multipliers(const TExactProblem& p, TBasisSystems& systems, TRationalVector& y) {
  const std::vector<int>& structural = systems.structural_vars();
  if (!solve_system(
          p, systems, true, [&](int a) -> const mpz_class& { return p.cost[structural[a] - 1]; },
          [&](int a) { return p.word_cost[structural[a] - 1]; })) {
    return false;
  }
  y.denominator = systems.denominator();
  y.denominator *= p.cost_factor;  // the costs were integral times cost_factor
  y.numerators.resize(p.rows);
  for (mpz_class& value : y.numerators) value = 0;
  const std::vector<mpz_class>& num = systems.solution();
  for (size_t a = 0; a < num.size(); ++a) y.numerators[systems.tight()[a]] = num[a];
  return true;
}

// The ray along non-basic variable v: v rises, the basic decision variables move by -B^-1
// times v's column.
bool basis_ray(const TExactProblem& p, TBasisSystems& systems, int v, TRationalVector& r) {
  const std::vector<int>& tight = systems.tight();
  if (!solve_system(
          p, systems, false, [&](int a) { return column_entry(p, tight[a], v); },
          [&](int a) { return column_word(p, tight[a], v); })) {
    return false;
  }
  r.numerators.resize(p.vars);
  for (mpz_class& value : r.numerators) value = 0;
  r.denominator = 1;
  if (v <= p.vars) r.numerators[v - 1] = systems.denominator();
  const std::vector<mpz_class>& num = systems.solution();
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
  if (proving_row < 1 || proving_row > p.rows || static_cast<int>(basis.basic.size()) <= p.rows ||
      !systems.split(p.vars, p.rows, basis.basic.data(), proving_row, p.vars + p.rows)) {
    return false;
  }
  const std::vector<int> tight = systems.tight();
  if (tight.size() != systems.structural_vars().size() + 1) return false;
  for (size_t pick = 0; pick < tight.size(); ++pick) {
    const int t = tight[pick];
    systems.split(p.vars, p.rows, basis.basic.data(), proving_row);
    systems.drop_tight(static_cast<int>(pick));
    // Singular without row t: u_t is 0, and another row carries the multipliers.
    if (!factor_system(p, systems)) continue;
    const std::vector<int>& structural = systems.structural_vars();
    if (!solve_system(
            p, systems, true, [&](int a) { return mpz_class(-p.at(t, structural[a] - 1)); },
            [&](int a) {
              return -p.word_a[static_cast<size_t>(t) * p.vars + structural[a] - 1];
            })) {
      continue;
    }
    TRationalVector& u = cert.y;
    u.numerators.assign(p.rows, 0);
    u.denominator = 1;
    u.numerators[t] = systems.denominator();
    const std::vector<mpz_class>& num = systems.solution();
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
