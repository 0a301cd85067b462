/*
 * Makes reproducible linear programs for tests, prints them and checks points against them. A case
 * index k becomes a RandomRecipe, and RandomProblem turns the recipe into coefficients by drawing
 * from one generator seeded by it. The order and number of draws are therefore part of the result:
 * an added, removed or moved draw changes the numbers that follow for the same seed. The text
 * functions write a failing case both for reading and as C++ initialisers, and the checks work on
 * the problem as stated, without the engine.
 */
#include "tests/support/lp_problem.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

// SplitMix64: small, fast and identical everywhere.
class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    // Unsigned arithmetic wraps modulo 2^64, which the generator relies on; the state only steps
    // by a constant, and the mixing below works on a copy.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }

  // Uniform integer in lo..hi (the bias of the modulo is far below anything that matters).
  int Uniform(int lo, int hi) {
    // Needs lo <= hi, as hi = lo - 1 would divide by zero. For -9..9 the modulus is 19, and the
    // remainder 0..18 is shifted down by 9.
    return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
  }

  // True with probability numerator/denominator.
  bool Chance(int numerator, int denominator) { return Uniform(1, denominator) <= numerator; }

 private:
  std::uint64_t state_;
};

const char* SenseText(RowSense sense) {
  switch (sense) {
    case RowSense::less_equal:
      return "<=";
    case RowSense::greater_equal:
      return ">=";
    case RowSense::equal:
      return "=";
  }
  return "?";
}

// Gives the qualified enumerator, so that the printed problem can be pasted into C++ code.
const char* SenseName(RowSense sense) {
  switch (sense) {
    case RowSense::less_equal:
      return "RowSense::less_equal";
    case RowSense::greater_equal:
      return "RowSense::greater_equal";
    case RowSense::equal:
      return "RowSense::equal";
  }
  return "?";
}

const char* FamilyName(RandomFamily family) {
  switch (family) {
    case RandomFamily::any_sense:
      return "RandomFamily::any_sense";
    case RandomFamily::inequalities_only:
      return "RandomFamily::inequalities_only";
    case RandomFamily::feasible_origin:
      return "RandomFamily::feasible_origin";
    case RandomFamily::hidden_feasible_point:
      return "RandomFamily::hidden_feasible_point";
  }
  return "?";
}

// "3 x1 - 2 x2 + x4", or "0" for an all-zero row.
std::string LinearForm(const std::vector<double>& coefficients) {
  std::string text;
  for (std::size_t j = 0; j < coefficients.size(); ++j) {
    double value = coefficients[j];
    if (value == 0) continue;
    // The sign is written apart from the magnitude, so {0, -2, 1} gives "-2 x2 + 1 x3" and never
    // "+ -2".
    if (text.empty()) {
      text += value < 0 ? "-" : "";
    } else {
      text += value < 0 ? " - " : " + ";
    }
    text += NumberText(std::fabs(value)) + " x" + std::to_string(j + 1);
  }
  return text.empty() ? "0" : text;
}

template <typename T, typename Format>
std::string List(const std::vector<T>& values, Format format) {
  std::string text = "{";
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k > 0) text += ", ";
    text += format(values[k]);
  }
  return text + "}";
}

}  // namespace

std::string NumberText(double value) {
  char text[32];
  // 17 significant digits are enough to read the same double back. The longest finite result has
  // 24 characters, so it fits with its terminator.
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

LpProblem RandomProblem(const RandomRecipe& recipe) {
  SplitMix64 random(recipe.seed);
  LpProblem problem;
  problem.rows = recipe.rows;
  problem.vars = recipe.vars;
  problem.a.assign(recipe.rows, std::vector<double>(recipe.vars, 0.0));
  problem.b.assign(recipe.rows, 0.0);
  problem.c.assign(recipe.vars, 0.0);
  problem.sense.assign(recipe.rows, RowSense::less_equal);

  // Sparse problems draw how many zeros they have: none beyond chance, a third or two thirds.
  int zero_thirds = recipe.dense ? 0 : random.Uniform(0, 2);
  for (int i = 0; i < recipe.rows; ++i) {
    for (int j = 0; j < recipe.vars; ++j) {
      if (recipe.dense) {
        // Drawing the magnitude from 1..9 and the sign separately keeps dense coefficients from
        // being zero.
        int value = random.Uniform(1, 9);
        problem.a[i][j] = random.Chance(1, 2) ? value : -value;
      } else if (random.Chance(zero_thirds, 3)) {
        problem.a[i][j] = 0;
      } else {
        problem.a[i][j] = random.Uniform(-9, 9);
      }
    }
  }
  // Scales by a power of ten from 1 to 10^decades. With decades at 0 it makes no draw; otherwise
  // even a zero value uses one up.
  auto widen = [&](double& value) {
    if (recipe.decades > 0) value *= std::pow(10.0, random.Uniform(0, recipe.decades));
  };
  for (auto& row : problem.a) {
    for (double& value : row) widen(value);
  }
  std::vector<int> hidden_point(recipe.vars, 0);
  if (recipe.family == RandomFamily::hidden_feasible_point) {
    // About three quarters of the coordinates stay 0, and the rest are 1 or 2, so the point is
    // never negative.
    for (int& value : hidden_point) value = random.Chance(1, 4) ? random.Uniform(1, 2) : 0;
  }
  for (int i = 0; i < recipe.rows; ++i) {
    // Drawn in every family. About a third of the rows get a zero right-hand side or, with a
    // hidden point, pass exactly through it.
    bool zero = random.Chance(1, 3);
    switch (recipe.family) {
      case RandomFamily::any_sense:
        // The cast relies on the RowSense enumerators having the values 0 to 2; inequalities_only
        // below also needs the two inequalities to be 0 and 1.
        problem.sense[i] = static_cast<RowSense>(random.Uniform(0, 2));
        problem.b[i] = zero ? 0 : random.Uniform(-20, 20);
        break;
      case RandomFamily::inequalities_only:
        problem.sense[i] = static_cast<RowSense>(random.Uniform(0, 1));
        problem.b[i] = zero ? 0 : random.Uniform(-20, 20);
        break;
      case RandomFamily::feasible_origin:
        problem.sense[i] = RowSense::less_equal;
        // With "<=" rows and b never negative, x = 0 satisfies every row, and widening keeps the
        // sign of b.
        problem.b[i] = zero ? 0 : random.Uniform(1, 20);
        break;
      case RandomFamily::hidden_feasible_point: {
        problem.sense[i] = static_cast<RowSense>(random.Uniform(0, 2));
        double at_point = 0;
        for (int j = 0; j < recipe.vars; ++j) at_point += problem.a[i][j] * hidden_point[j];
        // Drawn for equality rows too, though they don't use it. If the point gives 7 and the
        // slack is 3, the row becomes <= 10, >= 4 or = 7, so the point satisfies it in each case.
        double slack = zero ? 0 : random.Uniform(1, 5);
        problem.b[i] = problem.sense[i] == RowSense::less_equal      ? at_point + slack
                       : problem.sense[i] == RowSense::greater_equal ? at_point - slack
                                                                     : at_point;
        break;
      }
    }
    // The hidden point's rows are built from the widened coefficients already.
    if (recipe.family != RandomFamily::hidden_feasible_point) widen(problem.b[i]);
  }
  // Costs of 0..9 together with x >= 0 keep the objective at or above 0, so such a problem cannot
  // be unbounded.
  int lowest_cost = recipe.nonnegative_costs ? 0 : -9;
  for (int j = 0; j < recipe.vars; ++j) problem.c[j] = random.Uniform(lowest_cost, 9);
  return problem;
}

// For n = 3: minimise -4 x1 - 2 x2 - x3 with x1 <= 5, 4 x1 + x2 <= 25 and 8 x1 + 4 x2 + x3 <= 125.
// The optimum is x3 = 125 with z = -125. The simplex method with the largest-coefficient rule,
// started at the origin, visits all 2^n vertices.
LpProblem KleeMintyCube(int n) {
  LpProblem lp;
  lp.rows = lp.vars = n;
  lp.a.assign(n, std::vector<double>(n, 0.0));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < i; ++j) lp.a[i][j] = std::ldexp(1.0, i - j + 1);
    lp.a[i][i] = 1;
    lp.b.push_back(std::pow(5.0, i + 1));
    lp.c.push_back(-std::ldexp(1.0, n - 1 - i));
    lp.sense.push_back(RowSense::less_equal);
  }
  return lp;
}

std::string Describe(const RandomRecipe& recipe) {
  std::ostringstream text;
  text << "RandomRecipe{" << recipe.seed << "u, " << recipe.rows << ", " << recipe.vars << ", "
       << FamilyName(recipe.family) << ", " << (recipe.dense ? "true" : "false") << ", "
       << (recipe.nonnegative_costs ? "true" : "false") << ", " << recipe.decades << "}";
  return text.str();
}

// k % 8 picks the number of variables and k / 8 the kind, so 64 consecutive k cover every pair
// once, and later ones repeat the pairs with new seeds. For rows = 3 and k = 21 the seed is
// 3000030, with 6 variables and feasible_origin. k must not be negative.
RandomRecipe SmallDifferentialRecipe(int rows, int k) {
  struct Kind {
    RandomFamily family;
    bool nonnegative_costs;
  };
  constexpr Kind kKinds[] = {
      {RandomFamily::any_sense, false},         {RandomFamily::inequalities_only, false},
      {RandomFamily::feasible_origin, false},   {RandomFamily::any_sense, true},
      {RandomFamily::any_sense, false},         {RandomFamily::inequalities_only, true},
      {RandomFamily::inequalities_only, false}, {RandomFamily::any_sense, true}};
  RandomRecipe recipe;
  // The factor keeps the seeds of different row counts apart as long as k stays below it.
  recipe.seed = 1000003ULL * static_cast<std::uint64_t>(rows) + static_cast<std::uint64_t>(k);
  recipe.rows = rows;
  recipe.vars = 1 + k % 8;
  const Kind& kind = kKinds[(k / 8) % 8];
  recipe.family = kind.family;
  recipe.nonnegative_costs = kind.nonnegative_costs;
  return recipe;
}

// Rows change fastest, then variables, then the kind, which repeats after 256 cases. k = 100 gives
// 5 rows, 5 variables and inequalities_only with nonnegative costs.
RandomRecipe WideRangeDifferentialRecipe(int k) {
  struct Kind {
    RandomFamily family;
    bool nonnegative_costs;
  };
  constexpr Kind kKinds[] = {{RandomFamily::any_sense, false},
                             {RandomFamily::inequalities_only, true},
                             {RandomFamily::feasible_origin, false},
                             {RandomFamily::hidden_feasible_point, true}};
  RandomRecipe recipe;
  recipe.seed = 91000000ULL + static_cast<std::uint64_t>(k);
  recipe.rows = 1 + k % 8;
  recipe.vars = 1 + (k / 8) % 8;
  recipe.family = kKinds[(k / 64) % 4].family;
  recipe.nonnegative_costs = kKinds[(k / 64) % 4].nonnegative_costs;
  recipe.decades = 6;
  return recipe;
}

// k must lie in 0..49: the last digit picks the shape and the tens digit the kind, which is not
// wrapped round. k = 23 gives 49 rows, 48 variables and any_sense.
RandomRecipe LargestDifferentialRecipe(int k) {
  struct Shape {
    int rows;
    int vars;
  };
  // Rows and variables add up to 97 in each shape, from nearly square to a single row or column.
  constexpr Shape kShapes[] = {{48, 49}, {49, 48}, {48, 49}, {49, 48}, {48, 49},
                               {49, 48}, {48, 49}, {49, 48}, {1, 96},  {96, 1}};
  struct Kind {
    RandomFamily family;
    bool nonnegative_costs;
  };
  constexpr Kind kKinds[] = {{RandomFamily::feasible_origin, false},
                             {RandomFamily::inequalities_only, true},
                             {RandomFamily::any_sense, false},
                             {RandomFamily::hidden_feasible_point, false},
                             {RandomFamily::hidden_feasible_point, true}};
  RandomRecipe recipe;
  recipe.seed = 77000000ULL + static_cast<std::uint64_t>(k);
  recipe.rows = kShapes[k % 10].rows;
  recipe.vars = kShapes[k % 10].vars;
  recipe.family = kKinds[k / 10].family;
  recipe.nonnegative_costs = kKinds[k / 10].nonnegative_costs;
  recipe.dense = true;
  return recipe;
}

std::string Describe(const LpProblem& problem) {
  std::string text = "minimise " + LinearForm(problem.c) + "\n";
  for (int i = 0; i < problem.rows; ++i) {
    text += "  row " + std::to_string(i + 1) + ": " + LinearForm(problem.a[i]) + " " +
            SenseText(problem.sense[i]) + " " + NumberText(problem.b[i]) + "\n";
  }
  // The second half repeats the data as an initialiser in the order rows, vars, a, b, c, sense.
  text += "  x >= 0\nas LpProblem: {" + std::to_string(problem.rows) + ", " +
          std::to_string(problem.vars) + ", {";
  for (int i = 0; i < problem.rows; ++i) {
    text += (i > 0 ? ", " : "") + List(problem.a[i], NumberText);
  }
  text += "}, " + List(problem.b, NumberText) + ", " + List(problem.c, NumberText) + ", " +
          List(problem.sense, [](RowSense sense) { return std::string(SenseName(sense)); }) + "}\n";
  return text;
}

// x is 0-based and needs at least vars entries; further ones are ignored.
double ObjectiveAt(const LpProblem& problem, const std::vector<double>& x) {
  double z = 0;
  for (int j = 0; j < problem.vars; ++j) z += problem.c[j] * x[j];
  return z;
}

// Returns one line for each failure, and an empty string when x satisfies everything within the
// tolerances.
std::string ViolatedConstraints(const LpProblem& problem, const std::vector<double>& x,
                                double row_tolerance, double nonneg_tolerance,
                                double relative_tolerance) {
  std::string text;
  for (int j = 0; j < problem.vars; ++j) {
    // Written as a negated >= so that a NaN coordinate is reported as well.
    if (!(x[j] >= -nonneg_tolerance)) {
      text += "  x" + std::to_string(j + 1) + " = " + NumberText(x[j]) + " < 0\n";
    }
  }
  for (int i = 0; i < problem.rows; ++i) {
    double lhs = 0;
    // Adds up the magnitudes of b and of each term, since large terms that cancel leave a rounding
    // error in proportion to their size, not to the small sum.
    double size = std::fabs(problem.b[i]);
    for (int j = 0; j < problem.vars; ++j) {
      lhs += problem.a[i][j] * x[j];
      size += std::fabs(problem.a[i][j] * x[j]);
    }
    const double tolerance = row_tolerance + relative_tolerance * size;
    double excess = lhs - problem.b[i];
    // A NaN excess fails each comparison below, so the row counts as violated.
    bool holds = false;
    switch (problem.sense[i]) {
      case RowSense::less_equal:
        holds = excess <= tolerance;
        break;
      case RowSense::greater_equal:
        holds = excess >= -tolerance;
        break;
      case RowSense::equal:
        holds = std::fabs(excess) <= tolerance;
        break;
    }
    if (!holds) {
      text += "  row " + std::to_string(i + 1) + ": lhs " + NumberText(lhs) + " " +
              SenseText(problem.sense[i]) + " " + NumberText(problem.b[i]) + " fails\n";
    }
  }
  return text;
}
