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

// A decimal's digits split as 2^twos 5^fives rest, rest prime to 10: the factors that powers
// of ten bring, kept apart so that a row's common factor is found in words whatever the size
// of its numbers.
struct TTenAdic {
  bool negative = false;
  std::uint64_t rest = 0;  // 0: the number is 0
  int twos = 0;            // of the number itself, its exponent included
  int fives = 0;
};

TTenAdic ten_adic(const TDecimal& d) {
  TTenAdic t;
  if (d.digits == 0) return t;
  t.negative = d.negative;
  t.rest = d.digits;
  t.twos = std::countr_zero(t.rest);
  t.rest >>= t.twos;
  while (t.rest % 5 == 0) {
    t.rest /= 5;
    ++t.fives;
  }
  t.twos += d.exponent;
  t.fives += d.exponent;
  return t;
}

// 5^k, worked out once for each k: a row of numbers 1e300 apart needs hundreds of them.
const mpz_class& power_of_five(int k) {
  thread_local std::vector<mpz_class> powers{1};
  while (static_cast<int>(powers.size()) <= k) powers.push_back(powers.back() * 5);
  return powers[static_cast<size_t>(k)];
}

// out := +-rest 2^twos 5^fives, both exponents >= 0.
void set_ten_adic(mpz_class& out, bool negative, std::uint64_t rest, int twos, int fives) {
  mpz_mul_ui(out.get_mpz_t(), power_of_five(fives).get_mpz_t(), static_cast<unsigned long>(rest));
  mpz_mul_2exp(out.get_mpz_t(), out.get_mpz_t(), static_cast<mp_bitcnt_t>(twos));
  if (negative) mpz_neg(out.get_mpz_t(), out.get_mpz_t());
}

// 2^twos 5^fives as a positive rational, either exponent of either sign, over `below`.
void set_ten_adic_ratio(mpq_class& out, int twos, int fives, std::uint64_t below) {
  mpz_class& num = out.get_num();
  mpz_class& den = out.get_den();
  num = 1;
  den = static_cast<unsigned long>(below);
  mpz_class& five_side = fives >= 0 ? num : den;
  mpz_mul(five_side.get_mpz_t(), five_side.get_mpz_t(), power_of_five(std::abs(fives)).get_mpz_t());
  mpz_class& two_side = twos >= 0 ? num : den;
  mpz_mul_2exp(two_side.get_mpz_t(), two_side.get_mpz_t(),
               static_cast<mp_bitcnt_t>(std::abs(twos)));
}

// A row of decimals made primitive: the integers P_k = a_k factor with no common divisor, and
// factor = 1 / gcd(a_0, ..., a_(count-1)), a positive rational. With a_k = +-r_k 2^s_k 5^t_k
// (r_k prime to 10) that divisor is gcd(r) 2^min(s) 5^min(t): found in words, with GMP only
// for the integers themselves. A row of zeros keeps factor 1.
// The parts of each number, then of each P_k, are kept in parts[0..count), for the column
// factors.
void make_decimal_row_primitive(const TDecimal* numbers, int count,
                                std::vector<mpz_class>& integers, mpq_class& factor,
                                TTenAdic* parts) {
  std::uint64_t common_rest = 0;
  int fewest_twos = std::numeric_limits<int>::max();
  int fewest_fives = std::numeric_limits<int>::max();
  for (int k = 0; k < count; ++k) {
    const TTenAdic& t = parts[k] = ten_adic(numbers[k]);
    if (t.rest == 0) continue;
    common_rest = std::gcd(common_rest, t.rest);
    fewest_twos = std::min(fewest_twos, t.twos);
    fewest_fives = std::min(fewest_fives, t.fives);
  }
  integers.resize(static_cast<size_t>(count));
  factor = 1;
  for (int k = 0; k < count; ++k) {
    TTenAdic& t = parts[k];
    if (t.rest == 0) {
      integers[static_cast<size_t>(k)] = 0;
      continue;
    }
    t.rest /= common_rest;
    t.twos -= fewest_twos;
    t.fives -= fewest_fives;
    set_ten_adic(integers[static_cast<size_t>(k)], t.negative, t.rest, t.twos, t.fives);
  }
  if (common_rest != 0) set_ten_adic_ratio(factor, -fewest_twos, -fewest_fives, common_rest);
}

// Decimals made integral by the least common multiple of their denominators, 2^A 5^B with A
// and B the most twos and fives that one lacks: the integers and that multiple. parts[0..count)
// is room for the numbers' parts.
void make_decimals_integral(const TDecimal* numbers, int count, std::vector<mpz_class>& integers,
                            mpz_class& multiple, TTenAdic* parts) {
  int lacking_twos = 0, lacking_fives = 0;
  for (int k = 0; k < count; ++k) {
    const TTenAdic& t = parts[k] = ten_adic(numbers[k]);
    if (t.rest == 0) continue;
    lacking_twos = std::max(lacking_twos, -t.twos);
    lacking_fives = std::max(lacking_fives, -t.fives);
  }
  integers.resize(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    const TTenAdic& t = parts[k];
    if (t.rest == 0) {
      integers[static_cast<size_t>(k)] = 0;
      continue;
    }
    set_ten_adic(integers[static_cast<size_t>(k)], t.negative, t.rest, t.twos + lacking_twos,
                 t.fives + lacking_fives);
  }
  mpz_mul_2exp(multiple.get_mpz_t(), power_of_five(lacking_fives).get_mpz_t(),
               static_cast<mp_bitcnt_t>(lacking_twos));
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

// q := above / below (positive words in lowest terms), with no call where q holds it already,
// as a row's factor mostly does from the last load: 1 on rows of typed integers, 100 on rows
// of decimals of two places.
void set_factor(mpq_class& q, std::uint64_t above, std::uint64_t below) {
  const mpz_srcptr num = q.get_num_mpz_t();
  const mpz_srcptr den = q.get_den_mpz_t();
  if (num->_mp_size == 1 && num->_mp_d[0] == above && den->_mp_size == 1 &&
      den->_mp_d[0] == below) {
    return;
  }
  mpz_set_ui(q.get_num_mpz_t(), static_cast<unsigned long>(above));
  mpz_set_ui(q.get_den_mpz_t(), static_cast<unsigned long>(below));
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

// Below 2^52, adding and taking away 2^52 rounds a magnitude to an integer, and leaves it as it
// is exactly when it is one: the test of a small integer, without branches (a NaN is none).
constexpr double kTwo52 = 4503599627370496.0;
inline long not_small_integer(double magnitude) {
  return static_cast<long>(!(magnitude <= kTwo52)) |
         static_cast<long>((magnitude + kTwo52) - kTwo52 != magnitude);
}

// True when every number is an integer of at most 2^52 in magnitude, with the largest
// magnitude. Without branches or calls, so that it vectorises: integers are the rule. The bits
// of magnitudes order as the magnitudes do.
VECTOR_CLONES
bool all_small_integers(const double* values, int count, std::uint64_t& largest) {
  long outside = 0;
  std::int64_t top = 0;
  for (int k = 0; k < count; ++k) {
    const double magnitude = std::fabs(values[k]);
    outside |= not_small_integer(magnitude);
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
  // A row of decimals mostly shows it in its first number, before the whole row is scanned.
  if (count > 0 && not_small_integer(std::fabs(values[0])) != 0) return false;
  if (!all_small_integers(values, count, largest)) return false;
  for (int k = 0; k < count; ++k) words[k] = static_cast<std::int64_t>(values[k]);
  return true;
}

// Row i's GMP integers from its word mirror. Through plain pointers: a write to a GMP integer
// may not alias the arrays' own pointers.
void write_row_integers(TExactProblem& exact, size_t i) {
  const size_t n = static_cast<size_t>(exact.vars);
  mpz_class* integers = exact.a.data() + i * n;
  const std::int64_t* words = exact.word_a.data() + i * n;
  for (size_t j = 0; j < n; ++j) set_word(integers[j], words[j]);
  set_word(exact.b[i], exact.word_b[i]);
}

// Row i's integers, given as words[0..n] (the coefficients, then b), into the problem's word
// mirror.
void put_words(TExactProblem& exact, int i, const std::int64_t* words, int n) {
  std::copy(words, words + n, &exact.word_a[static_cast<size_t>(i) * n]);
  exact.word_b[i] = words[n];
}

// The same, and into its GMP integers unless they are owed (TExactProblem::integers_owed).
void put_row(TExactProblem& exact, int i, const std::int64_t* words, int n, bool owe) {
  put_words(exact, i, words, n);
  exact.integers_owed[i] = owe ? 1 : 0;
  if (!owe) write_row_integers(exact, static_cast<size_t>(i));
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
  // The ten-adic parts of the integers of rows that are not words, by row of vars + 1, and room
  // for the costs'.
  std::vector<TTenAdic> row_parts;
  std::vector<TTenAdic> cost_parts;
  std::vector<mpz_class> scaled;
};

TLoaderMemory memory;

// Row i of `exact`, made integral (see TExactProblem::row_factor), from the stored numbers
// values[0..count) (the coefficients, then b); its words and their size into `row`. With `owe`,
// a row of words leaves its GMP integers owed.
void store_row(TExactProblem& exact, int i, const double* values, int count, TRowMemory& row,
               bool owe) {
  const int n = count - 1;
  mpz_class* integers = &exact.a[static_cast<size_t>(i) * n];
  mpq_class& factor = exact.row_factor[i];
  std::int64_t* words = memory.integers.data();
  int shift = 0;
  bool fits = small_integers(values, count, words, row.largest);
  if (!fits && as_hundredths(values, count, words)) {
    fits = true;
    shift = 2;
    row.largest = largest_magnitude(words, count);
  }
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
    put_row(exact, i, words, n, owe);
    if (shift == 0 && divisor == 1) {
      set_factor(factor, 1, 1);
    } else if (shift >= 0 && shift < static_cast<int>(std::size(kPowersOfTen))) {
      // 10^shift / g in lowest terms, in words.
      const std::uint64_t power = kPowersOfTen[shift];
      const std::uint64_t common = std::gcd(power, divisor);
      set_factor(factor, power / common, divisor / common);
    } else {
      set_power_of_ten(factor.get_num(), std::max(shift, 0));
      set_power_of_ten(factor.get_den(), std::max(-shift, 0));
      factor.get_den() *= static_cast<unsigned long>(divisor);
      factor.canonicalize();
    }
    return;
  }
  exact.integers_owed[i] = 0;
  auto target = [&](int k) -> mpz_class& { return k == n ? exact.b[i] : integers[k]; };
  make_decimal_row_primitive(memory.decimals.data(), count, memory.scaled, factor,
                             &memory.row_parts[static_cast<size_t>(i) * count]);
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
  if (row.words) put_words(exact, i, words, n);  // the GMP integers are written above
}

// The costs, made integral by the least common multiple of their denominators: with
// I_j = c_j 10^shift, that multiple is 10^shift / gcd(10^shift, I_1, ..., I_n). With `owe`,
// costs in words leave their GMP integers owed.
void store_costs(TExactProblem& exact, const double* values, int count, TRowMemory& costs,
                 bool owe) {
  std::int64_t* words = memory.integers.data();
  int shift = 0;
  bool fits = small_integers(values, count, words, costs.largest);
  if (!fits && as_hundredths(values, count, words)) {
    fits = true;
    shift = 2;
  }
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
      if (!owe) set_word(exact.cost[k], words[k]);
      exact.word_cost[k] = words[k];
    }
    exact.cost_integers_owed = owe;
    costs.largest = largest_magnitude(words, count);
    exact.cost_factor = static_cast<unsigned long>(power / divisor);
    return;
  }
  exact.cost_integers_owed = false;
  memory.cost_parts.resize(static_cast<size_t>(count));
  make_decimals_integral(memory.decimals.data(), count, memory.scaled, exact.cost_factor,
                         memory.cost_parts.data());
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

// The column factors of find_column_factors, from the ten-adic parts of the integers: column
// j's is the gcd of its rests times its fewest twos and fives, so that columns 1e300 apart
// take no division of long integers.
void find_ten_adic_column_factors(TExactProblem& exact) {
  exact.column_factor.clear();
  if (exact.words) return;
  const int m = exact.rows;
  const int n = exact.vars;
  const auto part = [&](int i, int j) {
    if (!memory.rows[static_cast<size_t>(i)].words) {
      return memory.row_parts[static_cast<size_t>(i) * (n + 1) + j];
    }
    const std::int64_t v = exact.word_a[static_cast<size_t>(i) * n + j];
    return ten_adic(TDecimal{v < 0, magnitude(v), 0});
  };
  std::vector<mpz_class> factors(static_cast<size_t>(n));
  bool some = false;
  for (int j = 0; j < n; ++j) {
    std::uint64_t rest = 0;
    int twos = std::numeric_limits<int>::max();
    int fives = std::numeric_limits<int>::max();
    for (int i = 0; i < m && !(rest == 1 && twos == 0 && fives == 0); ++i) {
      const TTenAdic t = part(i, j);
      if (t.rest == 0) continue;
      rest = std::gcd(rest, t.rest);
      twos = std::min(twos, t.twos);
      fives = std::min(fives, t.fives);
    }
    mpz_class& factor = factors[static_cast<size_t>(j)];
    if (rest == 0) {
      factor = 1;
      continue;
    }
    set_ten_adic(factor, false, rest, twos, fives);
    some = some || factor != 1;
  }
  if (some) exact.column_factor = std::move(factors);
}

// Reads the numbers of `state` into `exact`; with `again`, only the rows and the costs whose
// numbers differ from those of the last load into the same `exact`; with `owe`, a problem of
// words owes the GMP integers of the rows read (write_owed_integers makes them).
void load(TExactProblem& exact, const TProblemState& state, bool again, bool owe) {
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
  exact.integers_owed.resize(m);
  exact.row_factor.resize(m);
  exact.cost.resize(n);
  exact.word_a.resize(static_cast<size_t>(m) * n);
  exact.word_a_by_columns.resize(static_cast<size_t>(m) * n);
  exact.word_b.resize(m);
  exact.word_cost.resize(n);
  memory.rows.resize(m);
  memory.row_parts.resize(static_cast<size_t>(m) * (n + 1));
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
      store_row(exact, i, row.numbers.data(), n + 1, row, owe);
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
    store_costs(exact, c, n, memory.costs, owe);
  }
  exact.words = words && memory.costs.words;
  exact.largest_word = std::max(largest, memory.costs.largest);
  // Without words every step reads the GMP integers.
  if (!exact.words) write_owed_integers(exact);
  find_ten_adic_column_factors(exact);
}

}  // namespace

void load_exact_problem(TExactProblem& exact, const TProblemState& state) {
  load(exact, state, /*again=*/false, /*owe=*/false);
}

void load_exact_problem(TExactProblem& exact) {
  load(exact, problem, /*again=*/false, /*owe=*/false);
}

void reload_exact_problem(TExactProblem& exact, bool owe) {
  load(exact, problem, /*again=*/true, owe);
}

void write_owed_integers(TExactProblem& exact) {
  for (size_t i = 0; i < exact.integers_owed.size(); ++i) {
    if (exact.integers_owed[i] == 0) continue;
    write_row_integers(exact, i);
    exact.integers_owed[i] = 0;
  }
  const size_t n = static_cast<size_t>(exact.vars);
  if (exact.cost_integers_owed) {
    for (size_t j = 0; j < n; ++j) set_word(exact.cost[j], exact.word_cost[j]);
    exact.cost_integers_owed = false;
  }
}
