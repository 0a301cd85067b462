#include "engine/exact_loading.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <numeric>
#include <string>
#include <string_view>

#include "engine/problem_state.h"
#include "engine/shortest_decimal.h"
#include "engine/vector_clones.h"

mpq_class typed_value(double stored) {
  if (!std::isfinite(stored)) return 0;
  char text[64];
  // The scientific form holds the shortest digits at every magnitude; the plain form would
  // write an integer-valued double beyond 2^53 as its exact binary integer ("...500032").
  const auto end =
      std::to_chars(text, text + sizeof text, stored, std::chars_format::scientific).ptr;
  // "-1.25e-07" or "1.2345678901235e+18": digits, an optional point, the exponent.
  std::string_view shortest(text, static_cast<size_t>(end - text));
  long exponent = 0;
  if (const auto e = shortest.find('e'); e != std::string_view::npos) {
    // The exponent reads "+06" or "-100"; from_chars takes no plus sign.
    const char* first = shortest.data() + e + 1;
    if (*first == '+') ++first;
    std::from_chars(first, shortest.data() + shortest.size(), exponent);
    shortest = shortest.substr(0, e);
  }
  std::string digits;
  for (size_t k = 0; k < shortest.size(); ++k) {
    const char ch = shortest[k];
    if (ch == '.') {
      exponent -= static_cast<long>(shortest.size() - k - 1);
    } else {
      digits.push_back(ch);
    }
  }
  mpz_class value(digits, 10);
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(exponent)));
  if (exponent >= 0) return mpq_class(value * power);
  mpq_class fraction(value, power);
  fraction.canonicalize();
  return fraction;
}

namespace {

// Scales the rationals to integers by the least common multiple of their denominators.
void make_integral(const std::vector<mpq_class>& values, std::vector<mpz_class>& integers,
                   mpz_class& factor) {
  factor = 1;
  for (const mpq_class& v : values)
    mpz_lcm(factor.get_mpz_t(), factor.get_mpz_t(), v.get_den_mpz_t());
  integers.resize(values.size());
  for (size_t k = 0; k < values.size(); ++k) {
    integers[k] = values[k].get_num() * (factor / values[k].get_den());
  }
}

// The same for a row, then divided by the greatest common divisor of its integers: a row of
// 1.25e300 and 2.5e300 becomes 1 and 2.
void make_primitive(const std::vector<mpq_class>& values, std::vector<mpz_class>& integers,
                    mpq_class& factor) {
  mpz_class multiple;
  make_integral(values, integers, multiple);
  mpz_class divisor = 0;
  for (const mpz_class& v : integers)
    mpz_gcd(divisor.get_mpz_t(), divisor.get_mpz_t(), v.get_mpz_t());
  if (divisor > 1) {
    for (mpz_class& v : integers) mpz_divexact(v.get_mpz_t(), v.get_mpz_t(), divisor.get_mpz_t());
  } else {
    divisor = 1;
  }
  factor = mpq_class(multiple, divisor);
  factor.canonicalize();
}

__extension__ typedef unsigned __int128 UWide;

constexpr std::uint64_t kPowersOfTen[] = {1ULL,
                                          10ULL,
                                          100ULL,
                                          1000ULL,
                                          10000ULL,
                                          100000ULL,
                                          1000000ULL,
                                          10000000ULL,
                                          100000000ULL,
                                          1000000000ULL,
                                          10000000000ULL,
                                          100000000000ULL,
                                          1000000000000ULL,
                                          10000000000000ULL,
                                          100000000000000ULL,
                                          1000000000000000ULL,
                                          10000000000000000ULL,
                                          100000000000000000ULL,
                                          1000000000000000000ULL};

void set_power_of_ten(mpz_class& out, int k) {
  if (k < static_cast<int>(std::size(kPowersOfTen))) {
    out = static_cast<unsigned long>(kPowersOfTen[k]);
  } else {
    mpz_ui_pow_ui(out.get_mpz_t(), 10, static_cast<unsigned long>(k));
  }
}

// One row's (or the costs') numbers as integers I_k = value_k 10^shift in 64-bit words, shift
// chosen for the smallest exponent; false when one of them does not fit. The magnitudes stay
// within kLargestWord.
bool scaled_words(const TDecimal* numbers, int count, std::int64_t* integers, int& shift) {
  int lowest = std::numeric_limits<int>::max();
  for (int k = 0; k < count; ++k) {
    if (numbers[k].digits != 0) lowest = std::min(lowest, numbers[k].exponent);
  }
  if (lowest == std::numeric_limits<int>::max()) lowest = 0;
  shift = -lowest;
  for (int k = 0; k < count; ++k) {
    const TDecimal& d = numbers[k];
    if (d.digits == 0) {
      integers[k] = 0;
      continue;
    }
    const int e = d.exponent - lowest;
    if (e >= static_cast<int>(std::size(kPowersOfTen))) return false;
    const UWide value = static_cast<UWide>(d.digits) * kPowersOfTen[e];
    if (value > kLargestWord) return false;
    integers[k] = d.negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
  }
  return true;
}

std::uint64_t magnitude(std::int64_t v) {
  return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// z := v. Once z holds a limb, writing it costs less than GMP's call: the loader sets
// thousands of small integers per solve.
void set_word(mpz_class& z, std::int64_t v) {
  const mpz_ptr n = z.get_mpz_t();
  if (n->_mp_alloc < 1) return mpz_set_si(n, v);
  n->_mp_d[0] = magnitude(v);
  n->_mp_size = (v > 0) - (v < 0);
}

// The greatest common divisor of the magnitudes, 0 when all are 0; it is mostly 1 after a
// few of them.
std::uint64_t gcd_of(const std::int64_t* integers, int count) {
  std::uint64_t divisor = 0;
  for (int k = 0; k < count && divisor != 1; ++k)
    divisor = std::gcd(divisor, magnitude(integers[k]));
  return divisor;
}

// Doubles up to 2^53 in size hold every integer exactly, and the shortest decimal of an
// integer-valued one is that integer: the typed grids' numbers skip the decimal text.

std::uint64_t largest_magnitude(const std::int64_t* words, int count) {
  std::uint64_t largest = 0;
  for (int k = 0; k < count; ++k) largest = std::max(largest, magnitude(words[k]));
  return largest;
}

// True when every number is an integer of at most 2^52 in magnitude (a NaN is none), with the
// largest magnitude. Without branches or calls, so that it vectorises: integers are the rule.
// Below 2^52, adding and taking away 2^52 rounds a magnitude to an integer, and leaves it as it
// is exactly when it is one; the bits of magnitudes order as the magnitudes do.
VECTOR_CLONES
bool all_small_integers(const double* values, int count, std::uint64_t& largest) {
  constexpr double kTwo52 = 4503599627370496.0;
  long outside = 0;
  std::int64_t top = 0;
  for (int k = 0; k < count; ++k) {
    const double magnitude = std::fabs(values[k]);
    outside |= static_cast<long>(!(magnitude <= kTwo52)) |
               static_cast<long>((magnitude + kTwo52) - kTwo52 != magnitude);
    const auto bits = std::bit_cast<std::int64_t>(magnitude);
    top = bits > top ? bits : top;
  }
  if (outside != 0) return false;
  largest = static_cast<std::uint64_t>(std::bit_cast<double>(top));
  return true;
}

// The numbers as 64-bit words when every one is an integer of at most 2^52, as typed integers
// are, with their largest magnitude; false otherwise (the shortest decimals then decide).
bool small_integers(const double* values, int count, std::int64_t* words, std::uint64_t& largest) {
  if (!all_small_integers(values, count, largest)) return false;
  for (int k = 0; k < count; ++k) words[k] = static_cast<std::int64_t>(values[k]);
  return true;
}

// Row i's integers, given as words[0..n] (the coefficients, then b), into the problem: its
// GMP integers and its word mirror.
void put_row(TExactProblem& exact, int i, const std::int64_t* words, int n) {
  mpz_class* integers = &exact.a[static_cast<size_t>(i) * n];
  std::int64_t* mirror = &exact.word_a[static_cast<size_t>(i) * n];
  for (int k = 0; k < n; ++k) {
    mirror[k] = words[k];
    set_word(integers[k], words[k]);
  }
  exact.word_b[i] = words[n];
  set_word(exact.b[i], words[n]);
}

// What the loader keeps of one row between solves: the numbers it read and what they gave in
// words.
struct TRowMemory {
  std::vector<double> numbers;  // the coefficients, then b
  bool words = false;           // the integral row fits in words
  std::uint64_t largest = 0;    // its largest magnitude
};

// The loader's memory for reload_exact_problem: the problem it last loaded into, row by row.
struct TLoaderMemory {
  const TExactProblem* target = nullptr;
  int vars = -1;
  std::vector<TRowMemory> rows;
  TRowMemory costs;
  std::vector<TDecimal> decimals;
  std::vector<std::int64_t> integers;
  std::vector<mpq_class> rationals;
  std::vector<mpz_class> scaled;
};

TLoaderMemory memory;

// Row i of `exact`, made integral (see TExactProblem::row_factor), from the stored numbers
// values[0..count) (the coefficients, then b); its words and their size into `row`.
void store_row(TExactProblem& exact, int i, const double* values, int count, TRowMemory& row) {
  const int n = count - 1;
  mpz_class* integers = &exact.a[static_cast<size_t>(i) * n];
  mpq_class& factor = exact.row_factor[i];
  std::int64_t* words = memory.integers.data();
  int shift = 0;
  bool fits = small_integers(values, count, words, row.largest);
  if (!fits) {
    for (int k = 0; k < count; ++k) memory.decimals[k] = shortest_decimal(values[k]);
    fits = scaled_words(memory.decimals.data(), count, words, shift);
    if (fits) row.largest = largest_magnitude(words, count);
  }
  row.words = fits;
  if (fits) {
    // I_k / g with g their greatest common divisor: factor 10^shift / g.
    std::uint64_t divisor = gcd_of(words, count);
    if (divisor > 1) {
      for (int k = 0; k < count; ++k) words[k] /= static_cast<std::int64_t>(divisor);
      row.largest /= divisor;
    } else {
      divisor = 1;
    }
    put_row(exact, i, words, n);
    if (shift == 0 && divisor == 1) {
      factor = 1;
    } else if (shift >= 0 && shift < static_cast<int>(std::size(kPowersOfTen))) {
      // 10^shift / g in lowest terms, in words.
      const std::uint64_t power = kPowersOfTen[shift];
      const std::uint64_t common = std::gcd(power, divisor);
      factor.get_num() = static_cast<unsigned long>(power / common);
      factor.get_den() = static_cast<unsigned long>(divisor / common);
    } else {
      set_power_of_ten(factor.get_num(), std::max(shift, 0));
      set_power_of_ten(factor.get_den(), std::max(-shift, 0));
      factor.get_den() *= static_cast<unsigned long>(divisor);
      factor.canonicalize();
    }
    return;
  }
  auto target = [&](int k) -> mpz_class& { return k == n ? exact.b[i] : integers[k]; };
  memory.rationals.resize(count);
  for (int k = 0; k < count; ++k) memory.rationals[k] = rational_of(memory.decimals[k]);
  make_primitive(memory.rationals, memory.scaled, factor);
  // Large before the common divisor went, the integers may still be words.
  row.words = true;
  row.largest = 0;
  for (int k = 0; k < count; ++k) {
    target(k) = memory.scaled[k];
    row.words = row.words && mpz_sizeinbase(memory.scaled[k].get_mpz_t(), 2) <= 62;
    if (!row.words) continue;
    words[k] = mpz_get_si(memory.scaled[k].get_mpz_t());
    row.largest = std::max(row.largest, magnitude(words[k]));
  }
  if (row.words) put_row(exact, i, words, n);
}

// The costs, made integral by the least common multiple of their denominators: with
// I_j = c_j 10^shift, that multiple is 10^shift / gcd(10^shift, I_1, ..., I_n).
void store_costs(TExactProblem& exact, const double* values, int count, TRowMemory& costs) {
  std::int64_t* words = memory.integers.data();
  int shift = 0;
  bool fits = small_integers(values, count, words, costs.largest);
  if (!fits) {
    for (int k = 0; k < count; ++k) memory.decimals[k] = shortest_decimal(values[k]);
    fits = scaled_words(memory.decimals.data(), count, words, shift) && shift >= 0 &&
           shift < static_cast<int>(std::size(kPowersOfTen));
  }
  costs.words = fits;
  if (fits) {
    const std::uint64_t power = kPowersOfTen[shift];
    const std::uint64_t divisor = power == 1 ? 1 : std::gcd(gcd_of(words, count), power);
    for (int k = 0; k < count; ++k) {
      if (divisor != 1) words[k] /= static_cast<std::int64_t>(divisor);
      set_word(exact.cost[k], words[k]);
      exact.word_cost[k] = words[k];
    }
    costs.largest = largest_magnitude(words, count);
    exact.cost_factor = static_cast<unsigned long>(power / divisor);
    return;
  }
  memory.rationals.resize(count);
  for (int k = 0; k < count; ++k) memory.rationals[k] = rational_of(memory.decimals[k]);
  make_integral(memory.rationals, memory.scaled, exact.cost_factor);
  costs.words = true;
  costs.largest = 0;
  for (int k = 0; k < count; ++k) {
    exact.cost[k] = memory.scaled[k];
    costs.words = costs.words && mpz_sizeinbase(memory.scaled[k].get_mpz_t(), 2) <= 62;
    if (!costs.words) continue;
    exact.word_cost[k] = mpz_get_si(memory.scaled[k].get_mpz_t());
    costs.largest = std::max(costs.largest, magnitude(exact.word_cost[k]));
  }
}

// Reads the numbers of `state` into `exact`; with `again`, only the rows and the costs whose
// numbers differ from those of the last load into the same `exact`.
void load(TExactProblem& exact, const TProblemState& state, bool again) {
  const int m = state.tab_rows;
  const int n = state.tab_vars;
  again = again && memory.target == &exact && memory.vars == n && exact.vars == n;
  if (!again) memory.rows.clear();
  memory.target = &exact;
  memory.vars = n;
  exact.rows = m;
  exact.vars = n;
  exact.equality.resize(m);
  exact.a.resize(static_cast<size_t>(m) * n);
  exact.b.resize(m);
  exact.row_factor.resize(m);
  exact.cost.resize(n);
  exact.word_a.resize(static_cast<size_t>(m) * n);
  exact.word_a_by_columns.resize(static_cast<size_t>(m) * n);
  exact.word_b.resize(m);
  exact.word_cost.resize(n);
  memory.rows.resize(m);
  memory.decimals.resize(n + 1);
  memory.integers.resize(n + 1);
  bool words = true;
  std::uint64_t largest = 0;
  for (int i = 0; i < m; ++i) {
    exact.equality[i] = state.equality_row[i + 1];
    TRowMemory& row = memory.rows[i];
    const double* a = state.a_matrix[i + 1] + 1;
    const double b = state.b_vector[i + 1];
    const bool same = row.numbers.size() == static_cast<size_t>(n + 1) &&
                      std::equal(a, a + n, row.numbers.begin()) && row.numbers[n] == b;
    if (!same) {
      row.numbers.assign(a, a + n);
      row.numbers.push_back(b);
      store_row(exact, i, row.numbers.data(), n + 1, row);
    }
    words = words && row.words;
    largest = std::max(largest, row.largest);
  }
  if (words) {
    for (int i = 0; i < m; ++i) {
      for (int j = 0; j < n; ++j) {
        exact.word_a_by_columns[static_cast<size_t>(j) * m + i] =
            exact.word_a[static_cast<size_t>(i) * n + j];
      }
    }
  }
  const double* c = state.c_vector + 1;
  if (!again || !std::equal(c, c + n, memory.costs.numbers.begin(), memory.costs.numbers.end())) {
    memory.costs.numbers.assign(c, c + n);
    store_costs(exact, c, n, memory.costs);
  }
  exact.words = words && memory.costs.words;
  exact.largest_word = std::max(largest, memory.costs.largest);
  find_column_factors(exact);
}

}  // namespace

void load_exact_problem(TExactProblem& exact, const TProblemState& state) {
  load(exact, state, /*again=*/false);
}

void load_exact_problem(TExactProblem& exact) { load(exact, problem, /*again=*/false); }

void reload_exact_problem(TExactProblem& exact) { load(exact, problem, /*again=*/true); }
