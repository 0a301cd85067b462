// The engine's exact answers against two exact references, compared as rationals with no
// tolerance: glp_exact's final basis, its z worked out here in rational arithmetic (GLPK is
// exact on integer data only), and, on problems small enough, every basic solution of
// [A I]. Both references are written here on purpose, apart from the engine's exact layer,
// so that a mistake there cannot repeat itself in the check. Every problem comes from a fixed
// seed; a failure names its recipe and prints the problem.
#include <glpk.h>
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/exact_results.h"
#include "engine/problem_state.h"
#include "exact/certificate.h"
#include "exact/exact_problem.h"
#include "tests/support/engine_runner.h"
#include "tests/support/glpk_reference.h"
#include "tests/support/glpk_test_environment.h"
#include "tests/support/lp_problem.h"

namespace {

[[maybe_unused]] testing::Environment* const glpk_environment = QuietGlpkForTests();

using Matrix = std::vector<std::vector<mpq_class>>;

// ---------------------------------------------------------------------------------------
// The problem in exact numbers, and the double problem the engine and GLPK are given.

// The rows as the engine stores them: ">=" rows negated, so that row i reads
// a_i.x + s_i = b_i with its slack s_i >= 0, and s_i = 0 on an equality row.
struct StandardForm {
  int rows = 0;
  int vars = 0;
  Matrix a;
  std::vector<mpq_class> b;
  std::vector<mpq_class> c;
  std::vector<bool> equality;

  // Column k of [A I]: decision variables first, then the slack of each row.
  mpq_class column_entry(int i, int k) const {
    return k < vars ? a[i][k] : mpq_class(i == k - vars ? 1 : 0);
  }
};

struct ExactCase {
  std::string recipe;  // how to bring the problem back
  LpProblem lp;        // the doubles the solvers read
  StandardForm exact;  // the numbers those doubles stand for
};

// A value of the problem: numerator over a small denominator, as a typed decimal would be.
struct Decimal {
  int numerator;
  int denominator;
  double stored() const { return static_cast<double>(numerator) / denominator; }
  mpq_class exact() const {
    mpq_class value(numerator, denominator);
    value.canonicalize();
    return value;
  }
};

StandardForm Standardise(const LpProblem& lp, const std::vector<std::vector<Decimal>>& a,
                         const std::vector<Decimal>& b, const std::vector<Decimal>& c) {
  StandardForm form;
  form.rows = lp.rows;
  form.vars = lp.vars;
  form.a.assign(lp.rows, std::vector<mpq_class>(lp.vars));
  form.b.resize(lp.rows);
  for (int i = 0; i < lp.rows; ++i) {
    const int sign = lp.sense[i] == RowSense::greater_equal ? -1 : 1;
    for (int j = 0; j < lp.vars; ++j) form.a[i][j] = sign * a[i][j].exact();
    form.b[i] = sign * b[i].exact();
    form.equality.push_back(lp.sense[i] == RowSense::equal);
  }
  for (int j = 0; j < lp.vars; ++j) form.c.push_back(c[j].exact());
  return form;
}

// Every value of `integral` divided by a divisor that `divisor_of` picks (1 keeps it whole).
template <typename Pick>
ExactCase MakeCase(std::string recipe, const LpProblem& integral, Pick divisor_of) {
  ExactCase result{std::move(recipe), integral, {}};
  auto decimal = [&](double whole) {
    Decimal value{static_cast<int>(whole), divisor_of()};
    EXPECT_EQ(value.numerator, whole) << "not an integer of int's range";
    return value;
  };
  std::vector<std::vector<Decimal>> a(integral.rows);
  std::vector<Decimal> b, c;
  for (int i = 0; i < integral.rows; ++i) {
    for (int j = 0; j < integral.vars; ++j) {
      a[i].push_back(decimal(integral.a[i][j]));
      result.lp.a[i][j] = a[i].back().stored();
    }
    b.push_back(decimal(integral.b[i]));
    result.lp.b[i] = b.back().stored();
  }
  for (int j = 0; j < integral.vars; ++j) {
    c.push_back(decimal(integral.c[j]));
    result.lp.c[j] = c.back().stored();
  }
  result.exact = Standardise(result.lp, a, b, c);
  return result;
}

// ---------------------------------------------------------------------------------------
// Exact linear algebra of the references.

// The solution of the square system m.x = rhs by Gaussian elimination, or none when m is
// singular.
std::optional<std::vector<mpq_class>> SolveSquare(Matrix m, std::vector<mpq_class> rhs) {
  const size_t size = rhs.size();
  for (size_t col = 0; col < size; ++col) {
    size_t pivot = col;
    while (pivot < size && m[pivot][col] == 0) ++pivot;
    if (pivot == size) return std::nullopt;
    std::swap(m[pivot], m[col]);
    std::swap(rhs[pivot], rhs[col]);
    for (size_t row = 0; row < size; ++row) {
      if (row == col || m[row][col] == 0) continue;
      const mpq_class factor = m[row][col] / m[col][col];
      for (size_t k = col; k < size; ++k) m[row][k] -= factor * m[col][k];
      rhs[row] -= factor * rhs[col];
    }
  }
  for (size_t row = 0; row < size; ++row) rhs[row] /= m[row][row];
  return rhs;
}

// The basic solution of the columns `basic` of [A I] (one per row): every variable's value,
// or none when those columns are singular.
std::optional<std::vector<mpq_class>> BasicSolution(const StandardForm& p,
                                                    const std::vector<int>& basic) {
  Matrix basis(p.rows, std::vector<mpq_class>(p.rows));
  for (int i = 0; i < p.rows; ++i) {
    for (int k = 0; k < p.rows; ++k) basis[i][k] = p.column_entry(i, basic[k]);
  }
  auto values = SolveSquare(std::move(basis), p.b);
  if (!values) return std::nullopt;
  std::vector<mpq_class> all(p.vars + p.rows);
  for (int k = 0; k < p.rows; ++k) all[basic[k]] = (*values)[k];
  return all;
}

// Non-negative, and every equality row's slack at 0.
bool IsFeasibleBasicSolution(const StandardForm& p, const std::vector<mpq_class>& values) {
  for (int k = 0; k < p.vars + p.rows; ++k) {
    if (values[k] < 0) return false;
  }
  for (int i = 0; i < p.rows; ++i) {
    if (p.equality[i] && values[p.vars + i] != 0) return false;
  }
  return true;
}

mpq_class ObjectiveOf(const StandardForm& p, const std::vector<mpq_class>& values) {
  mpq_class z = 0;
  for (int j = 0; j < p.vars; ++j) z += p.c[j] * values[j];
  return z;
}

// ---------------------------------------------------------------------------------------
// The engine's answer, checked exactly.

struct ExactAnswer {
  TOutcome outcome = TOutcome::pending;
  mpq_class z;  // at an optimum
  std::string note;
};

std::string OutcomeText(const ExactAnswer& answer) {
  std::string text = OutcomeName(answer.outcome);
  if (answer.outcome == TOutcome::optimum) text += " z = " + answer.z.get_str();
  return text + answer.note;
}

void SolveWithOurEngine(const ExactCase& c) {
  LoadIntoEngine(c.lp);
  vvod_dop();
  solve();
}

// The engine's certified point, each value in lowest terms: empty where there is none.
std::vector<mpq_class> CertifiedPoint() {
  std::vector<mpq_class> values(exact_results.quotients.size());
  for (size_t v = 1; v < values.size(); ++v) values[v] = certified_value(static_cast<int>(v));
  return values;
}

// What is wrong with the engine's certified point: empty when every variable is >= 0, every
// slack is what its row leaves over (0 on an equality row) and c.x is exact_results.z.
std::string PointDefects(const StandardForm& p) {
  const std::vector<mpq_class> values = CertifiedPoint();
  if (static_cast<int>(values.size()) != p.vars + p.rows + 1) return "no exact point\n";
  std::string text;
  mpq_class z = 0;
  for (int j = 0; j < p.vars; ++j) {
    if (values[j + 1] < 0) text += "x" + std::to_string(j + 1) + " < 0\n";
    z += p.c[j] * values[j + 1];
  }
  for (int i = 0; i < p.rows; ++i) {
    mpq_class left_over = p.b[i];
    for (int j = 0; j < p.vars; ++j) left_over -= p.a[i][j] * values[j + 1];
    const mpq_class& slack = values[p.vars + i + 1];
    if (slack != left_over) {
      text += "slack of row " + std::to_string(i + 1) + " is " + slack.get_str() +
              ", the row leaves " + left_over.get_str() + "\n";
    }
    if (left_over < 0 || (p.equality[i] && left_over != 0)) {
      text += "row " + std::to_string(i + 1) + " fails by " + left_over.get_str() + "\n";
    }
  }
  if (z != exact_results.z) text += "c.x = " + z.get_str() + " is not z\n";
  return text;
}

std::string PointText() {
  std::string text = "exact point:";
  const std::vector<mpq_class> values = CertifiedPoint();
  for (size_t v = 1; v < values.size(); ++v) text += " " + values[v].get_str();
  return text + "\n";
}

// Compares the engine's last solve with the reference's answer; empty when they agree.
std::string Disagreement(const StandardForm& p, const ExactAnswer& reference) {
  if (problem.outcome != reference.outcome) {
    return std::string("outcome ") + OutcomeName(problem.outcome) + ", reference " +
           OutcomeText(reference) + "\n";
  }
  if (reference.outcome != TOutcome::optimum) return "";
  std::string text;
  if (exact_results.z != reference.z) {
    text += "z = " + exact_results.z.get_str() + ", reference " + reference.z.get_str() + "\n";
  }
  const std::string defects = PointDefects(p);
  if (!defects.empty()) text += defects + PointText();
  return text;
}

struct OutcomeTally {
  int optimum = 0;
  int infeasible = 0;
  int unbounded = 0;

  void Count(TOutcome outcome) {
    optimum += outcome == TOutcome::optimum;
    infeasible += outcome == TOutcome::infeasible;
    unbounded += outcome == TOutcome::unbounded;
  }
  std::string Text() const {
    return std::to_string(optimum) + " optimum, " + std::to_string(infeasible) + " infeasible, " +
           std::to_string(unbounded) + " unbounded";
  }
};

// Solves every case with the engine and compares it with `reference`.
template <typename Reference>
void CompareWithReference(const std::string& batch, const std::vector<ExactCase>& cases,
                          Reference reference) {
  OutcomeTally tally;
  for (const ExactCase& c : cases) {
    const ExactAnswer expected = reference(c);
    if (expected.outcome == TOutcome::pending) {
      ADD_FAILURE() << "the reference gave no answer" << expected.note << " on " << c.recipe << "\n"
                    << Describe(c.lp);
      continue;
    }
    tally.Count(expected.outcome);
    SolveWithOurEngine(c);
    const std::string disagreement = Disagreement(c.exact, expected);
    if (!disagreement.empty()) {
      ADD_FAILURE() << c.recipe << "\n" << Describe(c.lp) << disagreement;
    }
  }
  testing::Test::RecordProperty("outcomes", tally.Text());
  std::printf("%s: %s\n", batch.c_str(), tally.Text().c_str());
}

// ---------------------------------------------------------------------------------------
// Reference 1: glp_exact on integer problems, z worked out here from its final basis.

// The outcome of GLPK's final basis, and at an optimum its z solved exactly from the basis
// (every non-basic variable at 0: a column at its lower bound, a row at its right-hand
// side, whose slack is then 0).
ExactAnswer GlpkBasisAnswer(const StandardForm& p, glp_prob* glpk) {
  ExactAnswer answer;
  switch (glp_get_status(glpk)) {
    case GLP_OPT:
      answer.outcome = TOutcome::optimum;
      break;
    case GLP_NOFEAS:
      answer.outcome = TOutcome::infeasible;
      return answer;
    case GLP_UNBND:
      answer.outcome = TOutcome::unbounded;
      return answer;
    default:
      answer.note = ", status " + std::to_string(glp_get_status(glpk));
      return answer;
  }
  std::vector<int> basic;
  for (int j = 1; j <= p.vars; ++j) {
    if (glp_get_col_stat(glpk, j) == GLP_BS) basic.push_back(j - 1);
  }
  for (int i = 1; i <= p.rows; ++i) {
    if (glp_get_row_stat(glpk, i) == GLP_BS) basic.push_back(p.vars + i - 1);
  }
  std::optional<std::vector<mpq_class>> values;
  if (static_cast<int>(basic.size()) == p.rows) values = BasicSolution(p, basic);
  if (!values || !IsFeasibleBasicSolution(p, *values)) {
    answer.outcome = TOutcome::pending;
    answer.note = ": GLPK's optimal basis is singular or not feasible";
    return answer;
  }
  answer.z = ObjectiveOf(p, *values);
  return answer;
}

ExactAnswer GlpkExactAnswer(const ExactCase& c) {
  glp_prob* glpk = LoadIntoGlpk(c.lp);
  glp_smcp parameters = QuietSimplexParameters();
  glp_simplex(glpk, &parameters);
  // glp_exact goes on from glp_simplex's basis, even where glp_simplex gave up on it.
  const int return_code = glp_exact(glpk, &parameters);
  ExactAnswer answer;
  if (return_code == 0) {
    answer = GlpkBasisAnswer(c.exact, glpk);
  } else {
    answer.note = ", glp_exact returned " + std::to_string(return_code);
  }
  glp_delete_prob(glpk);
  return answer;
}

struct Kind {
  RandomFamily family;
  bool nonnegative_costs;
};

constexpr Kind kEveryKind[] = {
    {RandomFamily::any_sense, false},       {RandomFamily::inequalities_only, false},
    {RandomFamily::feasible_origin, false}, {RandomFamily::hidden_feasible_point, false},
    {RandomFamily::any_sense, true},        {RandomFamily::hidden_feasible_point, true}};

// One batch of random integer problems: problem k has seed first_seed + k, its kind cycling
// through kEveryKind and its rows and variables through smallest..largest.
struct IntegerBatch {
  const char* name;
  std::uint64_t first_seed;
  int count;
  int smallest;
  int largest;
  bool dense;
  int decades;
};

RandomRecipe IntegerRecipe(const IntegerBatch& batch, int k) {
  const int sizes = batch.largest - batch.smallest + 1;
  const Kind& kind = kEveryKind[k % std::size(kEveryKind)];
  RandomRecipe recipe;
  recipe.seed = batch.first_seed + static_cast<std::uint64_t>(k);
  recipe.rows = batch.smallest + k % sizes;
  recipe.vars = batch.smallest + (k / sizes) % sizes;
  recipe.family = kind.family;
  recipe.nonnegative_costs = kind.nonnegative_costs;
  recipe.dense = batch.dense;
  recipe.decades = batch.decades;
  return recipe;
}

std::vector<ExactCase> IntegerCases(const IntegerBatch& batch) {
  std::vector<ExactCase> cases;
  for (int k = 0; k < batch.count; ++k) {
    const RandomRecipe recipe = IntegerRecipe(batch, k);
    cases.push_back(MakeCase(Describe(recipe), RandomProblem(recipe), [] { return 1; }));
  }
  return cases;
}

const IntegerBatch kIntegerBatches[] = {
    {"UpToTenByTen", 31000000, 3600, 1, 10, false, 0},
    {"DenseTwentyByTwenty", 32000000, 48, 20, 20, true, 0},
    {"ThreeDecades", 33000000, 480, 1, 8, false, 3},
    {"SixDecades", 34000000, 480, 1, 6, false, 6},
};

void PrintTo(const IntegerBatch& batch, std::ostream* out) { *out << batch.name; }

class AgainstGlpkExact : public testing::TestWithParam<IntegerBatch> {};

TEST_P(AgainstGlpkExact, SameOutcomeAndExactZ) {
  CompareWithReference(GetParam().name, IntegerCases(GetParam()),
                       [](const ExactCase& c) { return GlpkExactAnswer(c); });
}

INSTANTIATE_TEST_SUITE_P(IntegerProblems, AgainstGlpkExact, testing::ValuesIn(kIntegerBatches),
                         [](const testing::TestParamInfo<IntegerBatch>& info) {
                           return std::string(info.param.name);
                         });

// The wide-range problems of the GLPK differential test (seven decades of integers), which it
// holds to tolerances: here the outcome, z and the point exactly.
TEST(WideRangeProblemsAgainstGlpkExact, SameOutcomeAndExactZ) {
  std::vector<ExactCase> cases;
  for (int k = 0; k < kWideRangeProblems; ++k) {
    const RandomRecipe recipe = WideRangeDifferentialRecipe(k);
    cases.push_back(MakeCase(Describe(recipe), RandomProblem(recipe), [] { return 1; }));
  }
  CompareWithReference("WideRange", cases, [](const ExactCase& c) { return GlpkExactAnswer(c); });
}

// ---------------------------------------------------------------------------------------
// Reference 2: every basic solution of [A I], on problems of up to 4 rows and 4 variables.

// The least c.x over the feasible basic solutions, or none when there is no feasible one.
// A feasible polyhedron in x >= 0 has a vertex, and every vertex is such a basic solution
// (an equality row's slack basic at 0 where its row leaves the others short of a basis).
std::optional<mpq_class> LeastOverBasicSolutions(const StandardForm& p) {
  const int columns = p.vars + p.rows;
  std::vector<bool> chosen(columns, false);
  std::fill(chosen.begin(), chosen.begin() + p.rows, true);
  std::optional<mpq_class> least;
  do {
    std::vector<int> basic;
    for (int k = 0; k < columns; ++k) {
      if (chosen[k]) basic.push_back(k);
    }
    const auto values = BasicSolution(p, basic);
    if (!values || !IsFeasibleBasicSolution(p, *values)) continue;
    const mpq_class z = ObjectiveOf(p, *values);
    if (!least || z < *least) least = z;
  } while (std::prev_permutation(chosen.begin(), chosen.end()));
  return least;
}

// The directions of the problem's recession cone normalised to sum 1: r >= 0, a_i.r <= 0
// (= 0 on equality rows), sum r = 1. A polytope, so its least c.r is at a basic solution;
// the feasible problem is unbounded exactly when that least c.r is negative.
StandardForm DirectionsOf(const StandardForm& p) {
  StandardForm directions = p;
  directions.rows = p.rows + 1;
  directions.a.push_back(std::vector<mpq_class>(p.vars, 1));
  directions.b.assign(directions.rows, 0);
  directions.b.back() = 1;
  directions.equality.push_back(true);
  return directions;
}

ExactAnswer EnumeratedAnswer(const ExactCase& c) {
  ExactAnswer answer;
  const std::optional<mpq_class> least = LeastOverBasicSolutions(c.exact);
  if (!least) {
    answer.outcome = TOutcome::infeasible;
    return answer;
  }
  const std::optional<mpq_class> steepest = LeastOverBasicSolutions(DirectionsOf(c.exact));
  if (steepest && *steepest < 0) {
    answer.outcome = TOutcome::unbounded;
    return answer;
  }
  answer.outcome = TOutcome::optimum;
  answer.z = *least;
  return answer;
}

// SplitMix64, so that the divisors drawn are the same everywhere.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }

 private:
  std::uint64_t state_;
};

// One batch of small problems: the integer problem of RandomProblem with each value divided
// by one of `divisors`, drawn from the seed (all 1: integers). Kinds cycle as above; rows
// and variables through 1..4.
struct DecimalBatch {
  const char* name;
  std::uint64_t first_seed;
  int count;
  std::vector<int> divisors;
};

std::vector<ExactCase> DecimalCases(const DecimalBatch& batch) {
  std::vector<ExactCase> cases;
  for (int k = 0; k < batch.count; ++k) {
    RandomRecipe recipe;
    recipe.seed = batch.first_seed + static_cast<std::uint64_t>(k);
    recipe.rows = 1 + k % 4;
    recipe.vars = 1 + (k / 4) % 4;
    const Kind& kind = kEveryKind[(k / 16) % std::size(kEveryKind)];
    recipe.family = kind.family;
    recipe.nonnegative_costs = kind.nonnegative_costs;
    Draw draw(recipe.seed);
    auto divisor = [&] { return batch.divisors[draw.Next() % batch.divisors.size()]; };
    cases.push_back(MakeCase(Describe(recipe) + ", values divided as in " + batch.name,
                             RandomProblem(recipe), divisor));
  }
  return cases;
}

const DecimalBatch kDecimalBatches[] = {
    {"Integers", 41000000, 576, {1}},
    {"HalvesAndQuarters", 42000000, 576, {1, 2, 4}},
    {"TenthsAndHundredths", 43000000, 576, {1, 10, 100}},
    {"Mixed", 44000000, 576, {1, 2, 4, 10, 20}},
};

void PrintTo(const DecimalBatch& batch, std::ostream* out) { *out << batch.name; }

class AgainstBasicSolutions : public testing::TestWithParam<DecimalBatch> {};

TEST_P(AgainstBasicSolutions, SameOutcomeAndExactZ) {
  CompareWithReference(GetParam().name, DecimalCases(GetParam()),
                       [](const ExactCase& c) { return EnumeratedAnswer(c); });
}

INSTANTIATE_TEST_SUITE_P(SmallProblems, AgainstBasicSolutions, testing::ValuesIn(kDecimalBatches),
                         [](const testing::TestParamInfo<DecimalBatch>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------
// The certificate and the doubles of every problem above.

// The problem's rows made integral as exact_problem.h states them: each row times the least
// common multiple of its denominators over the greatest common divisor of the result; the
// objective times the least common multiple of its denominators.
TExactProblem IntegralRows(const StandardForm& p) {
  TExactProblem exact;
  exact.rows = p.rows;
  exact.vars = p.vars;
  exact.equality = p.equality;
  auto common_denominator = [](const std::vector<mpq_class>& values) {
    mpz_class factor = 1;
    for (const mpq_class& v : values)
      mpz_lcm(factor.get_mpz_t(), factor.get_mpz_t(), v.get_den_mpz_t());
    return factor;
  };
  for (int i = 0; i < p.rows; ++i) {
    std::vector<mpq_class> row = p.a[i];
    row.push_back(p.b[i]);
    // Integers, then divided by their greatest common divisor: the rows' documented form, on
    // which the certificate's multipliers are given.
    mpq_class factor = common_denominator(row);
    mpz_class divisor = 0;
    for (const mpq_class& v : row) {
      const mpz_class scaled(v * factor);
      mpz_gcd(divisor.get_mpz_t(), divisor.get_mpz_t(), scaled.get_mpz_t());
    }
    if (divisor > 1) factor /= divisor;
    for (int j = 0; j < p.vars; ++j) exact.a.push_back(mpz_class(row[j] * factor));
    exact.b.push_back(mpz_class(p.b[i] * factor));
    exact.row_factor.push_back(factor);
  }
  exact.cost_factor = common_denominator(p.c);
  for (const mpq_class& cost : p.c) exact.cost.push_back(mpz_class(cost * exact.cost_factor));
  return exact;
}

// True when `stored` is the double nearest `value`, a tie to the even significand.
bool IsNearestDouble(double stored, const mpq_class& value) {
  if (!std::isfinite(stored)) return false;
  const mpq_class error = abs(value - mpq_class(stored));
  const bool even = (std::bit_cast<std::uint64_t>(stored) & 1) == 0;
  for (double toward :
       {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()}) {
    const double neighbour = std::nextafter(stored, toward);
    if (!std::isfinite(neighbour)) continue;
    const mpq_class other = abs(value - mpq_class(neighbour));
    if (other < error || (other == error && !even)) return false;
  }
  return true;
}

// What is wrong with the last solve's certificate, doubles and whole numbers; empty when
// nothing. Counts into `unreduced` the values the solve left out of lowest terms.
std::string CertificateDefects(const StandardForm& p, int& unreduced) {
  std::string text;
  if (exact_results.certificate.outcome != problem.outcome) {
    text += "certificate of another outcome\n";
  }
  if (!certificate_holds(IntegralRows(p), exact_results.certificate)) {
    text += std::string("the ") + OutcomeName(problem.outcome) + " certificate fails\n";
  }
  if (problem.outcome == TOutcome::infeasible) return text;
  for (int v = 1; v <= p.vars + p.rows; ++v) {
    if (v >= static_cast<int>(exact_results.quotients.size())) return text + "no exact point\n";
    mpq_class as_left = exact_results.quotients[v];
    as_left.canonicalize();
    if (as_left.get_num() != exact_results.quotients[v].get_num()) ++unreduced;
    // The whole number the results grid shows, from the quotient as the solve left it.
    const mpz_class whole = certified_whole_number(v);
    const mpq_class& value = certified_value(v);
    mpq_class lowest = value;
    lowest.canonicalize();
    if (lowest.get_num() != value.get_num() || lowest.get_den() != value.get_den()) {
      text += "value of " + std::to_string(v) + " read out of lowest terms\n";
    }
    if (whole != nearest_whole_number(lowest)) {
      text += "whole number of " + std::to_string(v) + " is " + whole.get_str() + "\n";
    }
    if (!IsNearestDouble(problem.x_values[v], certified_value(v))) {
      text += "x_values[" + std::to_string(v) + "] = " + NumberText(problem.x_values[v]) +
              " is not the double nearest " + certified_value(v).get_str() + "\n";
    }
  }
  if (problem.outcome == TOutcome::optimum && !IsNearestDouble(problem.z_value, exact_results.z)) {
    text += "z_value " + NumberText(problem.z_value) + " is not the double nearest " +
            exact_results.z.get_str() + "\n";
  }
  return text;
}

TEST(ProblemsOfBothReferences, CertificateHoldsAndDoublesAreNearest) {
  std::vector<ExactCase> cases;
  for (const IntegerBatch& batch : kIntegerBatches) {
    for (ExactCase& c : IntegerCases(batch)) cases.push_back(std::move(c));
  }
  for (const DecimalBatch& batch : kDecimalBatches) {
    for (ExactCase& c : DecimalCases(batch)) cases.push_back(std::move(c));
  }
  int unreduced = 0;
  for (const ExactCase& c : cases) {
    SolveWithOurEngine(c);
    const std::string defects = CertificateDefects(c.exact, unreduced);
    if (!defects.empty()) ADD_FAILURE() << c.recipe << "\n" << Describe(c.lp) << defects;
  }
  // Values the solve left out of lowest terms, to be put so when read, are many among them
  // (4,381).
  EXPECT_GE(unreduced, 1000);
}

}  // namespace
