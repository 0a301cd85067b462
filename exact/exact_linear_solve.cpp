// Dixon lifting: with P M = L U modulo p, x_s = M^-1 r_s (mod p) and r_{s+1} = (r_s - M x_s) / p
// from r_0 = b give M X + p^K r_K = b for X = sum x_s p^s, so X is the solution modulo p^K.
// Rational reconstruction then turns X into fractions with one shared denominator, and an
// integer check M num = den b accepts them. Small entries (64 bits) keep the residuals in
// machine words; larger ones take GMP integers.
#include "exact/exact_linear_solve.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <numeric>

#include "exact/limb_digits.h"

static_assert(sizeof(unsigned long) >= 8,
              "the lifting hands 57-bit digits to GMP as unsigned long");

namespace {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;
// Two doubles in one register where the target has them (SSE2, NEON), two scalars elsewhere.
typedef double TDoublePair __attribute__((vector_size(16)));

// Primes just below 2^57: a sum of up to 127 products of two residues stays below p * 2^64, so
// a whole dot product takes a single Montgomery reduction. The later ones serve a matrix
// singular modulo the first.
constexpr std::uint64_t kPrimes[] = {(1ULL << 57) - 13, (1ULL << 57) - 25, (1ULL << 57) - 49,
                                     (1ULL << 57) - 61};
// log2 of each prime, from below, so that step counts round up.
constexpr double kPrimeBits = 56.99;
// Hadamard's bound below 2^55 keeps every value of Cramer's rule below p / 2, with a margin for
// the rounding of the bound's logarithms.
constexpr double kDeterminantBits = 55;
// A loose attempt takes d X_j mod p^K for a numerator when it lies 2^32 below p^K, and as n / e
// with an e of at most 2^8 (over all entries) when n does: a value that is no such fraction
// passes with odds of 2^-31, or 2^-23 (and then the integer check rejects the answer).
constexpr std::size_t kGuardBits = 32;
constexpr unsigned long kLooseDenominator = 1UL << 8;
// Up to this many steps an unseeded solve attempts at every step, without floating-point
// estimates: the numbers are short and each attempt is cheap.
constexpr int kBlindSteps = 12;
// The table of d p^s mod p^K for the entries of an attempt, while it stays this short.
constexpr std::size_t kPowerTableLimbs = 4096;

TModularField make_field(std::uint64_t p) {
  TModularField f;
  f.p = p;
  std::uint64_t inverse = p;  // right to 3 bits; each Newton step doubles them
  for (int i = 0; i < 5; ++i) inverse *= 2 - p * inverse;
  f.p_inverse = inverse;
  f.montgomery = 0 - inverse;
  const std::uint64_t r = static_cast<std::uint64_t>((static_cast<UInt128>(1) << 64) % p);
  const std::uint64_t r_squared = static_cast<std::uint64_t>(static_cast<UInt128>(r) * r % p);
  f.r_squared = r_squared;
  f.barrett = std::numeric_limits<std::uint64_t>::max() / p;
  // R^2 R^2 / R.
  const UInt128 t = static_cast<UInt128>(r_squared) * r_squared;
  const std::uint64_t m = static_cast<std::uint64_t>(t) * f.montgomery;
  const auto cubed = static_cast<std::uint64_t>((t + static_cast<UInt128>(m) * p) >> 64);
  f.r_cubed = cubed >= p ? cubed - p : cubed;
  return f;
}

// x - (x >= p ? p : 0), by a mask: residues are random, and so would a branch be.
inline std::uint64_t below(const TModularField& f, std::uint64_t x) {
  return x - (f.p & (0 - static_cast<std::uint64_t>(x >= f.p)));
}

// t R^-1 mod p for t < p * 2^64.
inline std::uint64_t reduce(const TModularField& f, UInt128 t) {
  const std::uint64_t m = static_cast<std::uint64_t>(t) * f.montgomery;
  return below(f, static_cast<std::uint64_t>((t + static_cast<UInt128>(m) * f.p) >> 64));
}

inline std::uint64_t multiply(const TModularField& f, std::uint64_t a, std::uint64_t b) {
  return reduce(f, static_cast<UInt128>(a) * b);
}

inline std::uint64_t subtract(const TModularField& f, std::uint64_t a, std::uint64_t b) {
  return a - b + (f.p & (0 - static_cast<std::uint64_t>(a < b)));
}

// p - r for a negative v with a nonzero residue r of |v|, r otherwise; without a branch.
inline std::uint64_t signed_residue(const TModularField& f, bool negative, std::uint64_t r) {
  const std::uint64_t flip = 0 - static_cast<std::uint64_t>(negative && r != 0);
  return (r & ~flip) | ((f.p - r) & flip);
}

// The dot product unreduced: n <= 127 terms below p^2 each. Four sums keep the multiplier busy.
inline UInt128 dot(const std::uint64_t* a, const std::uint64_t* b, int n) {
  UInt128 s0 = 0;
  UInt128 s1 = 0;
  UInt128 s2 = 0;
  UInt128 s3 = 0;
  int t = 0;
  for (; t + 3 < n; t += 4) {
    s0 += static_cast<UInt128>(a[t]) * b[t];
    s1 += static_cast<UInt128>(a[t + 1]) * b[t + 1];
    s2 += static_cast<UInt128>(a[t + 2]) * b[t + 2];
    s3 += static_cast<UInt128>(a[t + 3]) * b[t + 3];
  }
  for (; t < n; ++t) s0 += static_cast<UInt128>(a[t]) * b[t];
  return (s0 + s1) + (s2 + s3);
}

inline std::uint64_t magnitude(std::int64_t v) {
  return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// v mod p in [0, p).
inline std::uint64_t residue(const TModularField& f, std::int64_t v) {
  const std::uint64_t a = magnitude(v);
  const auto estimate = static_cast<std::uint64_t>((static_cast<UInt128>(a) * f.barrett) >> 64);
  const std::uint64_t r = below(f, below(f, a - estimate * f.p));  // short by at most 2
  return signed_residue(f, v < 0, r);
}

// v R^-1 mod p in [0, p): one reduction of |v|.
inline std::uint64_t scaled_residue(const TModularField& f, std::int64_t v) {
  return signed_residue(f, v < 0, reduce(f, magnitude(v)));
}

inline std::uint64_t scaled_residue(const TModularField& f, Int128 v) {
  const UInt128 a = v < 0 ? 0 - static_cast<UInt128>(v) : static_cast<UInt128>(v);
  return signed_residue(f, v < 0, reduce(f, a % f.p));
}

// s / p for s divisible by p with a quotient below 2^127: s p^-1 modulo 2^128.
inline Int128 divide_exactly(const TModularField& f, Int128 s) {
  UInt128 inverse = f.p_inverse;
  inverse *= 2 - static_cast<UInt128>(f.p) * inverse;
  return static_cast<Int128>(static_cast<UInt128>(s) * inverse);
}

// b^-1 mod p for 0 < b < p, by Euclid's algorithm (division costs less here than a binary
// method's unpredictable branches).
std::uint64_t plain_inverse(std::uint64_t p, std::uint64_t b) {
  std::uint64_t r0 = p;
  std::uint64_t r1 = b;
  std::int64_t t0 = 0;
  std::int64_t t1 = 1;
  while (r1 != 0) {
    const std::uint64_t q = r0 / r1;
    const std::uint64_t r2 = r0 - q * r1;
    const std::int64_t t2 = t0 - static_cast<std::int64_t>(q) * t1;
    r0 = r1;
    r1 = r2;
    t0 = t1;
    t1 = t2;
  }
  return t0 < 0 ? static_cast<std::uint64_t>(t0 + static_cast<std::int64_t>(p))
                : static_cast<std::uint64_t>(t0);
}

// (a^-1) R from b = a R != 0: b^-1 = a^-1 R^-1, and a Montgomery product with R^3 makes that
// a^-1 R.
std::uint64_t inverse(const TModularField& f, std::uint64_t b) {
  return multiply(f, plain_inverse(f.p, b), f.r_cubed);
}

// P W = L U in place, in Crout's order, so that every entry is one dot product and the dot
// products of a step are independent of each other: step j takes column j of L, choosing the
// pivot among its candidates, then row j of U. On return the strict lower part of w holds L
// by rows and ut holds U by columns (U[t][c] at ut[c * k + t]). False on a column with no
// nonzero pivot.
bool factor_in_place(const TModularField& f, int k, std::uint64_t* w, std::uint64_t* ut,
                     std::uint64_t* pivot_inverse, int* row_of) {
  const auto at = [k](int i) { return static_cast<std::size_t>(i) * k; };
  std::iota(row_of, row_of + k, 0);
  for (int j = 0; j < k; ++j) {
    // Candidates W[i][j] - L[i][<j] U[<j][j] for i >= j.
    const std::uint64_t* u_column = ut + at(j);
    for (int i = j; i < k; ++i) {
      std::uint64_t* row = w + at(i);
      row[j] = subtract(f, row[j], reduce(f, dot(row, u_column, j)));
    }
    int pivot = j;
    while (pivot < k && w[at(pivot) + j] == 0) ++pivot;
    if (pivot == k) return false;
    if (pivot != j) {
      std::swap_ranges(w + at(pivot), w + at(pivot) + k, w + at(j));
      std::swap(row_of[pivot], row_of[j]);
    }
    const std::uint64_t* l_row = w + at(j);
    ut[at(j) + j] = l_row[j];
    pivot_inverse[j] = inverse(f, l_row[j]);
    for (int i = j + 1; i < k; ++i) w[at(i) + j] = multiply(f, w[at(i) + j], pivot_inverse[j]);
    // Row j of U: W[j][c] - L[j][<j] U[<j][c] for c > j.
    for (int c = j + 1; c < k; ++c) {
      ut[at(c) + j] = subtract(f, l_row[c], reduce(f, dot(ut + at(c), l_row, j)));
    }
  }
  return true;
}

// r := (r - A x) / p row by row, and residues := r R^-1 mod p; true when r is 0. The quotient fits
// in 64 bits and p is odd, so it is (r - A x) p^-1 modulo 2^64, which needs the sum only
// modulo 2^64: plain wrapping products.
bool lift_rows(const TModularField& f, int k, const std::int64_t* a, const std::uint64_t* x,
               std::int64_t* r, std::uint64_t* residues) {
  // Two rows at a time share the loads of x.
  std::uint64_t any = 0;
  int i = 0;
  for (; i + 1 < k; i += 2) {
    const std::int64_t* row0 = a + static_cast<std::size_t>(i) * k;
    const std::int64_t* row1 = row0 + k;
    std::uint64_t s00 = 0;
    std::uint64_t s01 = 0;
    std::uint64_t s10 = 0;
    std::uint64_t s11 = 0;
    int j = 0;
    for (; j + 1 < k; j += 2) {
      s00 += static_cast<std::uint64_t>(row0[j]) * x[j];
      s10 += static_cast<std::uint64_t>(row1[j]) * x[j];
      s01 += static_cast<std::uint64_t>(row0[j + 1]) * x[j + 1];
      s11 += static_cast<std::uint64_t>(row1[j + 1]) * x[j + 1];
    }
    if (j < k) {
      s00 += static_cast<std::uint64_t>(row0[j]) * x[j];
      s10 += static_cast<std::uint64_t>(row1[j]) * x[j];
    }
    const auto q0 =
        static_cast<std::int64_t>((static_cast<std::uint64_t>(r[i]) - (s00 + s01)) * f.p_inverse);
    const auto q1 = static_cast<std::int64_t>((static_cast<std::uint64_t>(r[i + 1]) - (s10 + s11)) *
                                              f.p_inverse);
    r[i] = q0;
    r[i + 1] = q1;
    residues[i] = scaled_residue(f, q0);
    residues[i + 1] = scaled_residue(f, q1);
    any |= static_cast<std::uint64_t>(q0) | static_cast<std::uint64_t>(q1);
  }
  if (i < k) {
    const std::int64_t* row = a + static_cast<std::size_t>(i) * k;
    std::uint64_t s = 0;
    for (int j = 0; j < k; ++j) s += static_cast<std::uint64_t>(row[j]) * x[j];
    const auto q = static_cast<std::int64_t>((static_cast<std::uint64_t>(r[i]) - s) * f.p_inverse);
    r[i] = q;
    residues[i] = scaled_residue(f, q);
    any |= static_cast<std::uint64_t>(q);
  }
  return any == 0;
}

// The same for residuals that need 128 bits: sums below 2^127 (k <= 120, |a| < 2^63).
bool lift_rows(const TModularField& f, int k, const std::int64_t* a, const std::uint64_t* x,
               Int128* r, std::uint64_t* residues) {
  bool zero = true;
  for (int i = 0; i < k; ++i) {
    const std::int64_t* row = a + static_cast<std::size_t>(i) * k;
    Int128 sum = r[i];
    for (int j = 0; j < k; ++j) {
      sum -= static_cast<Int128>(row[j]) * static_cast<std::int64_t>(x[j]);
    }
    const Int128 quotient = divide_exactly(f, sum);
    r[i] = quotient;
    residues[i] = scaled_residue(f, quotient);
    zero = zero && quotient == 0;
  }
  return zero;
}

// Without branches on the value: the signs of a matrix's entries are random, and a wrong guess
// of the branch costs more than the arithmetic. GMP keeps _mp_d readable even for 0.
bool read_int64(const mpz_class& z, std::int64_t& v) {
  const mpz_srcptr n = z.get_mpz_t();
  const int size = n->_mp_size;
  const int sign = size >> 31;  // -1 or 0
  const int length = (size ^ sign) - sign;
  if (length > 1) return false;
  const std::uint64_t a = n->_mp_d[0] & (0 - static_cast<std::uint64_t>(length));
  if (a >> 63 != 0) return false;
  const auto s = static_cast<std::uint64_t>(static_cast<std::int64_t>(sign));
  v = static_cast<std::int64_t>((a ^ s) - s);
  return true;
}

// A product of squared norms, rescaled by 2^-600 as it grows: its log2 and smallest factor.
class TNormProduct {
 public:
  void add(double square) {
    product_ *= square;
    smallest_ = std::min(smallest_, square);
    if (product_ > 0x1p600) {
      product_ *= 0x1p-600;
      scale_ += 600;
    }
  }
  // log2 of the product of the norms (square roots), and of the smallest norm.
  void result(double& log2_product, double& log2_smallest) const {
    log2_product = 0.5 * (std::log2(product_) + scale_);
    log2_smallest = 0.5 * std::log2(smallest_);
  }

 private:
  double product_ = 1;
  double smallest_ = std::numeric_limits<double>::infinity();
  double scale_ = 0;
};

// The integer check works in base 2^r: r = 63 in general, a digit times an entry one signed
// 128-bit product; for small entries a smaller r, at least this, with which the products of a
// row and their sum stay in 64 bits (cheaper products, one or two digits more).
constexpr unsigned kNarrowRadixMin = 36;

std::size_t digit_count(const mpz_class& z, unsigned radix) {
  return (mpz_sizeinbase(z.get_mpz_t(), 2) + radix - 1) / radix;
}

// The sum of row[j] digits[j], in the type that holds it.
template <class Sum>
Sum row_times_digits(const std::int64_t* row, const std::int64_t* digits, int k) {
  Sum s0 = 0;
  Sum s1 = 0;
  Sum s2 = 0;
  Sum s3 = 0;
  int j = 0;
  for (; j + 3 < k; j += 4) {
    s0 += static_cast<Sum>(row[j]) * digits[j];
    s1 += static_cast<Sum>(row[j + 1]) * digits[j + 1];
    s2 += static_cast<Sum>(row[j + 2]) * digits[j + 2];
    s3 += static_cast<Sum>(row[j + 3]) * digits[j + 3];
  }
  for (; j < k; ++j) s0 += static_cast<Sum>(row[j]) * digits[j];
  return (s0 + s1) + (s2 + s3);
}

std::size_t trimmed(const mp_limb_t* limbs, std::size_t size) {
  while (size > 0 && limbs[size - 1] == 0) --size;
  return size;
}

std::size_t bit_length(const mp_limb_t* limbs, std::size_t size) {
  return size == 0 ? 0 : (size - 1) * 64 + std::bit_width(limbs[size - 1]);
}

// out := +-(the number in limbs[0..size)), size trimmed.
void set_limbs(mpz_class& out, const mp_limb_t* limbs, std::size_t size, bool negative) {
  if (size == 0) {
    out = 0;
    return;
  }
  const auto n = static_cast<mp_size_t>(size);
  std::copy(limbs, limbs + size, mpz_limbs_write(out.get_mpz_t(), n));
  mpz_limbs_finish(out.get_mpz_t(), negative ? -n : n);
}

// out := v for 0 <= v < 2^127.
void set_wide(mpz_class& out, Int128 v) {
  const auto x = static_cast<UInt128>(v);
  const mp_limb_t limbs[2] = {static_cast<mp_limb_t>(x), static_cast<mp_limb_t>(x >> 64)};
  set_limbs(out, limbs, trimmed(limbs, 2), false);
}

// floor(|z| / 2^shift), which must lie below 2^127.
Int128 top_bits(const mpz_class& z, std::size_t shift) {
  const mpz_srcptr n = z.get_mpz_t();
  const std::size_t size = mpz_size(n);
  const std::size_t word = shift / 64;
  const unsigned bit = shift % 64;
  const auto limb = [&](std::size_t i) -> UInt128 {
    return i < size ? mpz_getlimbn(n, static_cast<mp_size_t>(i)) : 0;
  };
  UInt128 x = (limb(word + 1) << 64 | limb(word)) >> bit;
  if (bit > 0) x |= limb(word + 2) << (128 - bit);
  return static_cast<Int128>(x);
}

// out = a x + b y for cofactors of opposite signs (or zero).
void combine(mpz_class& out, const mpz_class& x, std::int64_t a, const mpz_class& y,
             std::int64_t b) {
  mpz_mul_si(out.get_mpz_t(), x.get_mpz_t(), a);
  if (b >= 0) {
    mpz_addmul_ui(out.get_mpz_t(), y.get_mpz_t(), static_cast<unsigned long>(b));
  } else {
    mpz_submul_ui(out.get_mpz_t(), y.get_mpz_t(), static_cast<unsigned long>(-b));
  }
}

// Attempts at 1, 2, 4, ... below the predicted step (an early one catches a denominator far
// below the determinant), there, and then every step or so. Without a prediction, every step
// while attempts are cheap, then a little sparser.
int next_attempt(int step, int predicted) {
  if (step < predicted) {
    int next = 1;
    while (next <= step) next *= 2;
    return std::min(next, predicted);
  }
  if (predicted == 0 && step < kBlindSteps) return step + 1;
  return step + std::max(1, step / 8);
}

}  // namespace

bool TExactLinearSolver::factor(int k, const mpz_class* entries) {
  k_ = 0;
  if (k < 1 || k > kMaxOrder) return false;
  k_ = k;
  read_entries(entries);
  return factor_read_entries();
}

bool TExactLinearSolver::factor(int k, const std::int64_t* entries) {
  k_ = 0;
  if (k < 1 || k > kMaxOrder) return false;
  k_ = k;
  const std::size_t n = static_cast<std::size_t>(k) * k;
  small_.assign(entries, entries + n);
  float_made_ = false;
  small_entries_ = true;
  index_small_entries();
  return factor_read_entries();
}

bool TExactLinearSolver::factor_read_entries() {
  seed_ = 1;
  if (small_entries_) {
    // (r - A x) / p stays below k * max|a| * p / (p - 1) + |r| / p: in 64 bits when this holds.
    wide_residuals_ = static_cast<UInt128>(largest_entry_) * k_ >= static_cast<UInt128>(1) << 62;
    big_ready_ = false;
  }
  for (std::uint64_t p : kPrimes) {
    if (factor_modulo(p)) return true;
  }
  k_ = 0;
  return false;
}

void TExactLinearSolver::read_entries(const mpz_class* entries) {
  float_made_ = false;
  small_entries_ = read_small_entries(entries);
  if (small_entries_) {
    index_small_entries();
  } else {
    big_.resize(static_cast<std::size_t>(k_) * k_);
    std::copy(entries, entries + big_.size(), big_.begin());
    big_ready_ = true;
    norms_of_big_entries();
  }
}

// The entries as 64-bit integers, by rows. False at the first entry that does not fit.
bool TExactLinearSolver::read_small_entries(const mpz_class* entries) {
  const std::size_t n = static_cast<std::size_t>(k_) * k_;
  small_.resize(n);
  // The entries alone, a short loop whose loads of limbs can overlap.
  for (std::size_t e = 0; e < n; ++e) {
    if (!read_int64(entries[e], small_[e])) return false;
  }
  return true;
}

// The 64-bit entries by columns too, with their largest magnitude and the norms (squares of
// 64-bit integers stay far inside the range of doubles; their products are rescaled, so that
// two logarithms per direction suffice).
void TExactLinearSolver::index_small_entries() {
  const int k = k_;
  const std::size_t n = static_cast<std::size_t>(k) * k;
  small_t_.resize(n);
  std::uint64_t largest = 0;
  for (std::size_t e = 0; e < n; ++e) largest = std::max(largest, magnitude(small_[e]));
  largest_entry_ = largest;
  float_work_.assign(k, 0.0);
  double* columns = float_work_.data();
  TNormProduct rows;
  // By tiles of 8 x 8, so that the stores by columns fill whole cache lines.
  for (int i0 = 0; i0 < k; i0 += 8) {
    for (int j0 = 0; j0 < k; j0 += 8) {
      for (int j = j0; j < std::min(j0 + 8, k); ++j) {
        for (int i = i0; i < std::min(i0 + 8, k); ++i) {
          small_t_[static_cast<std::size_t>(j) * k + i] =
              small_[static_cast<std::size_t>(i) * k + j];
        }
      }
    }
  }
  for (int i = 0; i < k; ++i) {
    const std::int64_t* row = &small_[static_cast<std::size_t>(i) * k];
    double sum = 0;
    for (int j = 0; j < k; ++j) {
      const double square = static_cast<double>(row[j]) * static_cast<double>(row[j]);
      sum += square;
      columns[j] += square;
    }
    rows.add(sum);
  }
  TNormProduct product_of_columns;
  for (int j = 0; j < k; ++j) product_of_columns.add(columns[j]);
  rows.result(row_norms_log2_, smallest_row_norm_log2_);
  product_of_columns.result(column_norms_log2_, smallest_column_norm_log2_);
}

// Entries as mantissa 2^exponent; each norm scaled by the largest power of two in its line.
void TExactLinearSolver::norms_of_big_entries() {
  const int k = k_;
  const std::size_t n = static_cast<std::size_t>(k) * k;
  mantissa_.resize(n);
  exponent_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    mantissa_[i] = mpz_get_d_2exp(&exponent_[i], big_[i].get_mpz_t());
  }
  const auto norm_log2 = [&](std::size_t first, std::size_t stride) {
    const long top = largest_exponent(first, stride);
    double sum = 0;
    for (int t = 0; t < k; ++t) {
      const std::size_t e = first + t * stride;
      const double v = std::ldexp(mantissa_[e], static_cast<int>(exponent_[e] - top));
      sum += v * v;
    }
    return static_cast<double>(top) + 0.5 * std::log2(sum);
  };
  row_norms_log2_ = 0;
  column_norms_log2_ = 0;
  smallest_row_norm_log2_ = std::numeric_limits<double>::infinity();
  smallest_column_norm_log2_ = std::numeric_limits<double>::infinity();
  for (int i = 0; i < k; ++i) {
    const double row = norm_log2(static_cast<std::size_t>(i) * k, 1);
    const double column = norm_log2(i, k);
    row_norms_log2_ += row;
    column_norms_log2_ += column;
    smallest_row_norm_log2_ = std::min(smallest_row_norm_log2_, row);
    smallest_column_norm_log2_ = std::min(smallest_column_norm_log2_, column);
  }
}

long TExactLinearSolver::largest_exponent(std::size_t first, std::size_t stride) const {
  long top = std::numeric_limits<long>::min();
  for (int t = 0; t < k_; ++t) {
    if (mantissa_[first + t * stride] != 0) top = std::max(top, exponent_[first + t * stride]);
  }
  return top == std::numeric_limits<long>::min() ? 0 : top;
}

// The floating-point factors behind the estimates, made on the first solve that wants them:
// S is M with row i scaled by 2^-row_exponent_[i], so that |S| < 1.
void TExactLinearSolver::make_float_factors() {
  const int k = k_;
  const std::size_t n = static_cast<std::size_t>(k) * k;
  float_made_ = true;
  float_lu_.resize(n);
  row_exponent_.resize(k);
  for (int i = 0; i < k; ++i) {
    const std::size_t first = static_cast<std::size_t>(i) * k;
    if (small_entries_) {
      std::uint64_t largest = 0;
      for (int j = 0; j < k; ++j) largest = std::max(largest, magnitude(small_[first + j]));
      row_exponent_[i] = std::bit_width(largest);
      const double scale = std::ldexp(1.0, static_cast<int>(-row_exponent_[i]));
      for (int j = 0; j < k; ++j) {
        float_lu_[first + j] = static_cast<double>(small_[first + j]) * scale;
      }
    } else {
      row_exponent_[i] = largest_exponent(first, 1);
      for (int j = 0; j < k; ++j) {
        const long e = exponent_[first + j] - row_exponent_[i];
        float_lu_[first + j] =
            std::ldexp(mantissa_[first + j], static_cast<int>(std::max(e, -2000L)));
      }
    }
  }
  factor_float();
}

// log2 |det M| from S, by elimination with partial pivoting; not valid when a pivot vanishes
// in floating point.
void TExactLinearSolver::factor_float() {
  const int k = k_;
  double* a = float_lu_.data();
  const auto at = [k](int i) { return static_cast<std::size_t>(i) * k; };
  float_row_of_.resize(k);
  std::iota(float_row_of_.begin(), float_row_of_.end(), 0);
  det_log2_ = 0;
  for (long e : row_exponent_) det_log2_ += static_cast<double>(e);
  float_ok_ = false;
  for (int j = 0; j < k; ++j) {
    int pivot = j;
    double largest = std::fabs(a[at(j) + j]);
    for (int i = j + 1; i < k; ++i) {
      const double candidate = std::fabs(a[at(i) + j]);
      if (candidate > largest) {
        largest = candidate;
        pivot = i;
      }
    }
    if (!(largest > 0) || !std::isfinite(largest)) return;
    if (pivot != j) {
      std::swap_ranges(a + at(pivot), a + at(pivot) + k, a + at(j));
      std::swap(float_row_of_[pivot], float_row_of_[j]);
    }
    det_log2_ += std::log2(largest);
    const double* __restrict pivot_row = a + at(j);
    const double reciprocal = 1 / pivot_row[j];
    for (int i = j + 1; i < k; ++i) {
      double* __restrict row = a + at(i);
      const double l = row[j] *= reciprocal;
      if (l == 0) continue;
      const TDoublePair factor = {l, l};
      int t = j + 1;
      for (; t + 1 < k; t += 2) {
        TDoublePair target;
        TDoublePair source;
        std::memcpy(&target, row + t, sizeof target);
        std::memcpy(&source, pivot_row + t, sizeof source);
        target -= factor * source;
        std::memcpy(row + t, &target, sizeof target);
      }
      if (t < k) row[t] -= l * pivot_row[t];
    }
  }
  float_ok_ = true;
}

bool TExactLinearSolver::factor_modulo(std::uint64_t p) {
  if (field_.p != p) field_ = make_field(p);
  const TModularField& f = field_;
  const int k = k_;
  const std::size_t n = static_cast<std::size_t>(k) * k;
  lower_.resize(n);
  upper_t_.resize(n);
  pivot_inverse_.resize(k);
  row_of_.resize(k);
  // The plain residues of M are the Montgomery forms of M / R: the factors are those of M / R.
  if (small_entries_ && largest_entry_ < p) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::int64_t v = small_[i];
      lower_[i] = static_cast<std::uint64_t>(v) + (v < 0 ? p : 0);
    }
  } else if (small_entries_) {
    for (std::size_t i = 0; i < n; ++i) lower_[i] = residue(f, small_[i]);
  } else {
    for (std::size_t i = 0; i < n; ++i) lower_[i] = mpz_fdiv_ui(big_[i].get_mpz_t(), p);
  }
  if (!factor_in_place(f, k, lower_.data(), upper_t_.data(), pivot_inverse_.data(),
                       row_of_.data())) {
    return false;
  }
  upper_.resize(n);
  lower_t_.resize(n);
  for (int i = 0; i < k; ++i) {
    for (int t = i + 1; t < k; ++t) {
      upper_[i * k + t] = upper_t_[t * k + i];
      lower_t_[i * k + t] = lower_[t * k + i];
    }
  }
  return true;
}

void TExactLinearSolver::make_big_entries() {
  if (big_ready_) return;
  big_.resize(small_.size());
  for (std::size_t i = 0; i < small_.size(); ++i) mpz_set_si(big_[i].get_mpz_t(), small_[i]);
  big_ready_ = true;
}

const mpz_class& TExactLinearSolver::big_entry(int i, int j, bool transposed) const {
  return transposed ? big_[static_cast<std::size_t>(j) * k_ + i]
                    : big_[static_cast<std::size_t>(i) * k_ + j];
}

bool TExactLinearSolver::solve(const std::int64_t* rhs, bool transposed,
                               std::vector<mpz_class>& numerators, mpz_class& denominator) {
  rhs_words_.resize(k_);
  for (int i = 0; i < k_; ++i) mpz_set_si(rhs_words_[i].get_mpz_t(), rhs[i]);
  return solve(rhs_words_.data(), transposed, numerators, denominator);
}

bool TExactLinearSolver::solve(const mpz_class* rhs, bool transposed,
                               std::vector<mpz_class>& numerators, mpz_class& denominator) {
  lifting_steps_ = 0;
  if (k_ == 0) return false;
  const bool small_path = read_rhs(rhs);
  if (small_path && hadamard_log2(transposed) <= kDeterminantBits &&
      solve_by_determinant(transposed, rhs, numerators, denominator)) {
    return true;
  }
  const int bound = lifting_bound(transposed);
  // A seed from an earlier solve usually holds the whole denominator: then an attempt needs
  // p^K only above the numerators, and one that comes too early fails at its first entry.
  const bool seeded = seed_ != 1;
  int predicted = 0;
  if (!seeded && bound > kBlindSteps) {
    if (!float_made_) make_float_factors();
    predicted = predicted_steps(transposed, bound);
  }
  start_residual(rhs, small_path);
  modulus_ = 1;
  bool cheap_attempts = seeded;
  int attempt = cheap_attempts ? 1 : next_attempt(0, predicted);
  for (int step = 1;; ++step) {
    solve_modulo(transposed);
    digits_.resize(static_cast<std::size_t>(step) * k_);
    std::copy(solution_.begin(), solution_.end(), digits_.end() - k_);
    mpz_mul_ui(modulus_.get_mpz_t(), modulus_.get_mpz_t(), field_.p);
    lifting_steps_ = step;
    if (step == attempt || step == bound) {
      if (reconstruct(step, transposed, small_path, rhs, seed_, true, numerators, denominator) ||
          (step == bound &&
           reconstruct(step, transposed, small_path, rhs, 1, false, numerators, denominator))) {
        mpz_lcm(seed_.get_mpz_t(), seed_.get_mpz_t(), denominator.get_mpz_t());
        return true;
      }
      if (step == bound) return false;
      cheap_attempts = cheap_attempts && !reconstruction_ran_;
      attempt = cheap_attempts ? step + 1 : next_attempt(step, predicted);
    }
    // A zero residual: M X = b exactly, X is the solution (an integer one, then, >= 0).
    if (lift(transposed, small_path)) {
      return integral_solution(step, transposed, small_path, rhs, numerators, denominator);
    }
  }
}

bool TExactLinearSolver::integral_solution(int steps, bool transposed, bool small_path,
                                           const mpz_class* rhs, std::vector<mpz_class>& numerators,
                                           mpz_class& denominator) {
  numerators.resize(k_);
  for (int j = 0; j < k_; ++j) digits_to_integer(j, steps, numerators[j]);
  denominator = 1;
  return verify(transposed, small_path, rhs, numerators, denominator);
}

bool TExactLinearSolver::verify(bool transposed, bool small_path, const mpz_class* rhs,
                                const std::vector<mpz_class>& numerators,
                                const mpz_class& denominator) {
  if (small_path && !wide_residuals_) return verify_small(transposed, numerators, denominator);
  make_big_entries();
  return verify_big(transposed, rhs, numerators, denominator);
}

// Takes rhs as 64-bit integers when it and M allow the word path, and as doubles with
// exponents for the estimates. True for the word path.
bool TExactLinearSolver::read_rhs(const mpz_class* rhs) {
  const int k = k_;
  float_rhs_.resize(k);
  rhs_exponent_.resize(k);
  rhs_small_.resize(k);
  bool small = small_entries_;
  for (int i = 0; i < k && small; ++i) small = read_int64(rhs[i], rhs_small_[i]);
  for (int i = 0; i < k; ++i) {
    if (small) {
      float_rhs_[i] = static_cast<double>(rhs_small_[i]);
      rhs_exponent_[i] = 0;
    } else {
      float_rhs_[i] = mpz_get_d_2exp(&rhs_exponent_[i], rhs[i].get_mpz_t());
    }
  }
  return small;
}

// log2 of Hadamard's bound on |det M| and on the numerators det M x_j of Cramer's rule, the
// larger of the two.
double TExactLinearSolver::hadamard_log2(bool transposed) const {
  long top = std::numeric_limits<long>::min();
  for (int i = 0; i < k_; ++i) {
    if (float_rhs_[i] != 0) top = std::max(top, rhs_exponent_[i]);
  }
  double numerator_log2 = 0;
  if (top != std::numeric_limits<long>::min()) {
    double sum = 0;
    for (int i = 0; i < k_; ++i) {
      const double v = std::ldexp(float_rhs_[i], static_cast<int>(rhs_exponent_[i] - top));
      sum += v * v;
    }
    // The column that rhs replaces goes: the smallest, at worst.
    numerator_log2 = static_cast<double>(top) + 0.5 * std::log2(sum) +
                     (transposed ? row_norms_log2_ - smallest_row_norm_log2_
                                 : column_norms_log2_ - smallest_column_norm_log2_);
  }
  const double det_log2 = std::min(row_norms_log2_, column_norms_log2_);
  return std::max({det_log2, numerator_log2, 0.0});
}

// Steps after which p^K exceeds twice the square of Hadamard's bound on the numerators and
// the denominator (Cramer's rule), with a margin: then the reconstruction is unique.
int TExactLinearSolver::lifting_bound(bool transposed) const {
  const double bits = 2 * hadamard_log2(transposed) + 8;
  return static_cast<int>(std::ceil(bits / kPrimeBits)) + 1;
}

// Where Hadamard's bound keeps det M and every det M x_j below p / 2, they are their residues
// modulo p taken between -p/2 and p/2: det M from the factors' pivots, det M x_j from x mod p,
// with no lifting. The answer, reduced to lowest terms, is verified like any other, in 128-bit
// integers, which hold every sum of its check.
bool TExactLinearSolver::solve_by_determinant(bool transposed, const mpz_class* rhs,
                                              std::vector<mpz_class>& numerators,
                                              mpz_class& denominator) {
  const int k = k_;
  const std::uint64_t p = field_.p;
  start_residual(rhs, /*small_path=*/true);
  solve_modulo(transposed);
  lifting_steps_ = 1;
  // det M = sign(P) * the product of U's stored pivots: the factors are those of M / R in
  // Montgomery form, whose pivots are R times those of M / R. Montgomery products, each a
  // factor 1/R, from R^k: R^(j+1) = R^j R^2 / R.
  const TModularField& f = field_;
  std::uint64_t det = multiply(f, f.r_squared, 1);  // R
  for (int j = 1; j < k; ++j) det = multiply(f, det, f.r_squared);
  for (int j = 0; j < k; ++j) det = multiply(f, det, upper_t_[j * k + j]);
  // det R, so that one Montgomery product with x_j gives det x_j.
  const std::uint64_t det_form = multiply(f, det, f.r_squared);
  // The permutation's sign from its cycles: each cycle of length c is c - 1 swaps.
  work_.assign(k, 0);
  bool odd = false;
  for (int i = 0; i < k; ++i) {
    if (work_[i] != 0) continue;
    for (int t = i; work_[t] == 0; t = row_of_[t]) {
      work_[t] = 1;
      odd = !odd;
    }
    odd = !odd;
  }
  const auto symmetric = [p](std::uint64_t r) {
    return r > p / 2 ? -static_cast<std::int64_t>(p - r) : static_cast<std::int64_t>(r);
  };
  std::int64_t d = symmetric(odd && det != 0 ? p - det : det);
  if (d == 0) return false;
  numerators.resize(k);
  cramer_.resize(k);
  std::int64_t common = d < 0 ? -d : d;
  for (int j = 0; j < k; ++j) {
    const std::uint64_t n = multiply(f, det_form, solution_[j]);
    std::int64_t value = symmetric(odd && n != 0 ? p - n : n);
    if (d < 0) value = -value;
    cramer_[j] = value;
    common = std::gcd(common, value < 0 ? -value : value);
  }
  if (d < 0) d = -d;
  d /= common;
  for (int j = 0; j < k; ++j) cramer_[j] /= common;
  // M num = d rhs, row by row in 128 bits: k |entry| |num| + d |rhs| < 2^7 2^63 2^56 + 2^119.
  const std::int64_t* a = (transposed ? small_t_ : small_).data();
  for (int i = 0; i < k; ++i) {
    const std::int64_t* row = a + static_cast<std::size_t>(i) * k;
    Int128 sum = -static_cast<Int128>(d) * rhs_small_[i];
    for (int j = 0; j < k; ++j) sum += static_cast<Int128>(row[j]) * cramer_[j];
    if (sum != 0) return false;
  }
  for (int j = 0; j < k; ++j) mpz_set_si(numerators[j].get_mpz_t(), cramer_[j]);
  mpz_set_si(denominator.get_mpz_t(), d);
  mpz_lcm(seed_.get_mpz_t(), seed_.get_mpz_t(), denominator.get_mpz_t());
  return true;
}

// Steps after which the reconstruction should succeed if the denominator is the determinant:
// log2 |det| from the floating-point factors, log2 max |x| from a floating-point solve.
int TExactLinearSolver::predicted_steps(bool transposed, int bound) {
  if (!float_ok_) return 0;
  const int k = k_;
  const double* a = float_lu_.data();
  const auto at = [k](int i) { return static_cast<std::size_t>(i) * k; };
  float_work_.resize(k);
  double* w = float_work_.data();
  long shift = std::numeric_limits<long>::min();
  for (int i = 0; i < k; ++i) {
    if (float_rhs_[i] == 0) continue;
    shift = std::max(shift, rhs_exponent_[i] - (transposed ? 0 : row_exponent_[i]));
  }
  if (shift == std::numeric_limits<long>::min()) return 0;  // rhs 0
  for (int i = 0; i < k; ++i) {
    const long e = rhs_exponent_[i] - (transposed ? 0 : row_exponent_[i]) - shift;
    w[i] = std::ldexp(float_rhs_[i], static_cast<int>(std::max(e, -2000L)));
  }
  double x_log2 = -std::numeric_limits<double>::infinity();
  if (!transposed) {
    // S x = w: L U x = P w.
    float_solution_.resize(k);
    double* y = float_solution_.data();
    for (int i = 0; i < k; ++i) {
      double s = w[float_row_of_[i]];
      for (int t = 0; t < i; ++t) s -= a[at(i) + t] * y[t];
      y[i] = s;
    }
    for (int i = k - 1; i >= 0; --i) {
      double s = y[i];
      for (int t = i + 1; t < k; ++t) s -= a[at(i) + t] * y[t];
      y[i] = s / a[at(i) + i];
      x_log2 = std::max(x_log2, std::log2(std::fabs(y[i])));
    }
  } else {
    // S^T z = w: U^T L^T P z = w, and x = z scaled back by the rows' exponents.
    for (int i = 0; i < k; ++i) {
      double s = w[i];
      for (int t = 0; t < i; ++t) s -= a[at(t) + i] * w[t];
      w[i] = s / a[at(i) + i];
    }
    for (int i = k - 1; i >= 0; --i) {
      double s = w[i];
      for (int t = i + 1; t < k; ++t) s -= a[at(t) + i] * w[t];
      w[i] = s;
      const long e = row_exponent_[float_row_of_[i]];
      x_log2 = std::max(x_log2, std::log2(std::fabs(s)) - static_cast<double>(e));
    }
  }
  x_log2 += static_cast<double>(shift);
  if (!std::isfinite(x_log2)) return 0;
  const double bits = 2 * (std::max(det_log2_, 0.0) + std::max(x_log2, 0.0)) + 4;
  return std::clamp(static_cast<int>(std::ceil(bits / kPrimeBits)), 1, bound);
}

void TExactLinearSolver::start_residual(const mpz_class* rhs, bool small_path) {
  const int k = k_;
  residue_.resize(k);
  solution_.resize(k);
  work_.resize(k);
  digits_.clear();
  if (small_path && wide_residuals_) {
    residual_wide_.resize(k);
    for (int i = 0; i < k; ++i) residual_wide_[i] = rhs_small_[i];
  } else if (small_path) {
    residual_.assign(rhs_small_.begin(), rhs_small_.end());
  } else {
    make_big_entries();
    residual_big_.resize(k);
    for (int i = 0; i < k; ++i) residual_big_[i] = rhs[i];
  }
  for (int i = 0; i < k; ++i) {
    residue_[i] = small_path ? scaled_residue(field_, rhs_small_[i])
                             : reduce(field_, mpz_fdiv_ui(rhs[i].get_mpz_t(), field_.p));
  }
}

// solution := M^-1 b, or M^-T b, modulo p, for residue = b R^-1: the factors are those of
// M / R, in Montgomery form, so the vectors stay plain and each reduced dot product comes out
// plain.
void TExactLinearSolver::solve_modulo(bool transposed) {
  const TModularField& f = field_;
  const int k = k_;
  const auto at = [k](int i) { return static_cast<std::size_t>(i) * k; };
  const std::uint64_t* b = residue_.data();
  std::uint64_t* y = work_.data();
  std::uint64_t* x = solution_.data();
  if (!transposed) {
    for (int i = 0; i < k; ++i) {
      y[i] = subtract(f, b[row_of_[i]], reduce(f, dot(lower_.data() + at(i), y, i)));
    }
    for (int i = k - 1; i >= 0; --i) {
      const std::uint64_t s = reduce(f, dot(upper_.data() + at(i) + i + 1, x + i + 1, k - 1 - i));
      x[i] = multiply(f, subtract(f, y[i], s), pivot_inverse_[i]);
    }
  } else {
    // M^T = U^T L^T P.
    for (int i = 0; i < k; ++i) {
      const std::uint64_t s = reduce(f, dot(upper_t_.data() + at(i), y, i));
      y[i] = multiply(f, subtract(f, b[i], s), pivot_inverse_[i]);
    }
    for (int i = k - 1; i >= 0; --i) {
      y[i] =
          subtract(f, y[i], reduce(f, dot(lower_t_.data() + at(i) + i + 1, y + i + 1, k - 1 - i)));
    }
    for (int i = 0; i < k; ++i) x[row_of_[i]] = y[i];
  }
}

bool TExactLinearSolver::lift(bool transposed, bool small_path) {
  if (!small_path) return lift_big(transposed);
  const std::int64_t* a = (transposed ? small_t_ : small_).data();
  if (wide_residuals_) {
    return lift_rows(field_, k_, a, solution_.data(), residual_wide_.data(), residue_.data());
  }
  return lift_rows(field_, k_, a, solution_.data(), residual_.data(), residue_.data());
}

bool TExactLinearSolver::lift_big(bool transposed) {
  const int k = k_;
  const std::uint64_t p = field_.p;
  bool zero = true;
  for (int i = 0; i < k; ++i) {
    sum_ = residual_big_[i];
    for (int j = 0; j < k; ++j) {
      if (solution_[j] == 0) continue;
      mpz_submul_ui(sum_.get_mpz_t(), big_entry(i, j, transposed).get_mpz_t(), solution_[j]);
    }
    mpz_divexact_ui(residual_big_[i].get_mpz_t(), sum_.get_mpz_t(), p);
    residue_[i] = reduce(field_, mpz_fdiv_ui(residual_big_[i].get_mpz_t(), p));
    zero = zero && mpz_sgn(residual_big_[i].get_mpz_t()) == 0;
  }
  return zero;
}

// X_j = sum over the steps of digit_s p^s into limbs_, by Horner's rule; returns its size.
std::size_t TExactLinearSolver::horner(int j, int steps) {
  const std::uint64_t p = field_.p;
  limbs_.resize(static_cast<std::size_t>(steps) + 1);
  std::uint64_t* limbs = limbs_.data();
  std::size_t size = 0;
  for (int s = steps - 1; s >= 0; --s) {
    std::uint64_t carry = digits_[static_cast<std::size_t>(s) * k_ + j];
    for (std::size_t l = 0; l < size; ++l) {
      const UInt128 t = static_cast<UInt128>(limbs[l]) * p + carry;
      limbs[l] = static_cast<std::uint64_t>(t);
      carry = static_cast<std::uint64_t>(t >> 64);
    }
    if (carry != 0) limbs[size++] = carry;
  }
  return size;
}

void TExactLinearSolver::digits_to_integer(int j, int steps, mpz_class& out) {
  set_limbs(out, limbs_.data(), horner(j, steps), false);
}

// For the entries of one attempt: the normalised top limb of p^K. With d fixed, the first
// entry goes by Horner's rule and GMP (an attempt that comes too early mostly stops there);
// from the second, while short enough, a table of d p^s mod p^K (limb l of power s at
// l * steps + s), with which d X_j mod p^K is sum_s digit_s (d p^s mod p^K), reduced once.
void TExactLinearSolver::prepare_entries() {
  const std::size_t size = mpz_size(modulus_.get_mpz_t());
  const mp_limb_t* m = mpz_limbs_read(modulus_.get_mpz_t());
  modulus_shift_ = static_cast<unsigned>(std::countl_zero(m[size - 1]));
  modulus_top_ = shifted_limb(m, size - 1, modulus_shift_);
  modulus_reciprocal_ = static_cast<std::uint64_t>(~static_cast<UInt128>(0) / modulus_top_ -
                                                   (static_cast<UInt128>(1) << 64));
  entries_with_d_ = 0;
  power_table_ = false;
}

void TExactLinearSolver::make_power_table(const mpz_class& d, int steps) {
  const std::size_t size = mpz_size(modulus_.get_mpz_t());
  powers_.resize(static_cast<std::size_t>(steps) * size);
  entry_sum_.assign(size + 1, 0);
  mp_limb_t* power = entry_sum_.data();
  mpz_mod(scratch_.get_mpz_t(), d.get_mpz_t(), modulus_.get_mpz_t());
  std::copy_n(mpz_limbs_read(scratch_.get_mpz_t()), mpz_size(scratch_.get_mpz_t()), power);
  for (int s = 0; s < steps; ++s) {
    for (std::size_t l = 0; l < size; ++l) powers_[l * steps + s] = power[l];
    power[size] = mpn_mul_1(power, power, static_cast<mp_size_t>(size), field_.p);
    reduce_by_modulus(power);
  }
  power_table_ = true;
}

// floor((high 2^64 + low) / top) for high < top, top normalised, by its precomputed
// reciprocal (Moller and Granlund, "Improved division by invariant integers", algorithm 4).
std::uint64_t TExactLinearSolver::divide_by_top(std::uint64_t high, std::uint64_t low) const {
  const UInt128 estimate = static_cast<UInt128>(modulus_reciprocal_) * high +
                           ((static_cast<UInt128>(high + 1) << 64) | low);
  auto q = static_cast<std::uint64_t>(estimate >> 64);
  std::uint64_t r = low - q * modulus_top_;
  if (r > static_cast<std::uint64_t>(estimate)) {
    --q;
    r += modulus_top_;
  }
  if (r >= modulus_top_) ++q;
  return q;
}

// Limb i of (limbs << shift), for shift < 64.
std::uint64_t TExactLinearSolver::shifted_limb(const mp_limb_t* limbs, std::size_t i,
                                               unsigned shift) {
  if (shift == 0) return limbs[i];
  return (limbs[i] << shift) | (i > 0 ? limbs[i - 1] >> (64 - shift) : 0);
}

// s (size + 1 limbs, below 2^64 p^K) := s mod p^K: one quotient limb, estimated from the top
// limbs with p^K normalised (Knuth: at most 2 too large), then corrected.
void TExactLinearSolver::reduce_by_modulus(mp_limb_t* s) const {
  const std::size_t size = mpz_size(modulus_.get_mpz_t());
  const mp_limb_t* m = mpz_limbs_read(modulus_.get_mpz_t());
  const std::uint64_t high = shifted_limb(s, size, modulus_shift_);
  const std::uint64_t low = shifted_limb(s, size - 1, modulus_shift_);
  const std::uint64_t q =
      high >= modulus_top_ ? std::numeric_limits<std::uint64_t>::max() : divide_by_top(high, low);
  Int128 top = static_cast<Int128>(s[size]) - mpn_submul_1(s, m, static_cast<mp_size_t>(size), q);
  while (top < 0) top += mpn_add_n(s, s, m, static_cast<mp_size_t>(size));
  s[size] = 0;
}

// t = d X_j mod p^K on limbs: numerator := t as a symmetric residue and true when that lies
// below 2^small_bits; otherwise value_ := t in [0, p^K) and false.
bool TExactLinearSolver::entry_numerator(int j, int steps, const mpz_class& d,
                                         std::size_t small_bits, mpz_class& numerator) {
  const mp_limb_t* modulus = mpz_limbs_read(modulus_.get_mpz_t());
  const std::size_t modulus_size = mpz_size(modulus_.get_mpz_t());
  const mp_limb_t* t = nullptr;
  std::size_t t_size = 0;
  if (!power_table_ && entries_with_d_++ > 0 &&
      static_cast<std::size_t>(steps) * modulus_size <= kPowerTableLimbs) {
    make_power_table(d, steps);
  }
  if (power_table_) {
    // sum_s digit_s P_s < 127 p p^K < 2^64 p^K; each limb's sum < 127 * 2^121.
    mp_limb_t* sum = entry_sum_.data();
    UInt128 carry = 0;
    for (std::size_t l = 0; l < modulus_size; ++l) {
      const mp_limb_t* power = &powers_[l * steps];
      UInt128 total = carry;
      for (int s = 0; s < steps; ++s) {
        total += static_cast<UInt128>(power[s]) * digits_[static_cast<std::size_t>(s) * k_ + j];
      }
      sum[l] = static_cast<std::uint64_t>(total);
      carry = total >> 64;
    }
    sum[modulus_size] = static_cast<std::uint64_t>(carry);
    reduce_by_modulus(sum);
    t = sum;
    t_size = trimmed(t, modulus_size);
  } else {
    t_size = horner(j, steps);
    t = limbs_.data();
    if (d != 1 && t_size > 0) t_size = multiply_modulo(t, t_size, d, t);
  }
  if (bit_length(t, t_size) <= small_bits) {
    set_limbs(numerator, t, t_size, false);
    return true;
  }
  // p^K - t: t has no more limbs than p^K.
  complement_.resize(modulus_size);
  mpn_sub(complement_.data(), modulus, static_cast<mp_size_t>(modulus_size), t,
          static_cast<mp_size_t>(t_size));
  const std::size_t complement_size = trimmed(complement_.data(), modulus_size);
  if (bit_length(complement_.data(), complement_size) <= small_bits) {
    set_limbs(numerator, complement_.data(), complement_size, true);
    return true;
  }
  set_limbs(value_, t, t_size, false);
  return false;
}

// out := x d mod p^K for x < p^K (size limbs); returns its trimmed size. GMP's own product
// and division, for numbers too long for the table.
std::size_t TExactLinearSolver::multiply_modulo(const mp_limb_t* x, std::size_t size,
                                                const mpz_class& d, const mp_limb_t*& out) {
  const mp_limb_t* modulus = mpz_limbs_read(modulus_.get_mpz_t());
  const std::size_t modulus_size = mpz_size(modulus_.get_mpz_t());
  const mp_limb_t* dl = mpz_limbs_read(d.get_mpz_t());
  const std::size_t d_size = mpz_size(d.get_mpz_t());
  product_.resize(size + d_size);
  if (size >= d_size) {
    mpn_mul(product_.data(), x, static_cast<mp_size_t>(size), dl, static_cast<mp_size_t>(d_size));
  } else {
    mpn_mul(product_.data(), dl, static_cast<mp_size_t>(d_size), x, static_cast<mp_size_t>(size));
  }
  out = product_.data();
  std::size_t out_size = trimmed(out, size + d_size);
  if (out_size >= modulus_size) {
    quotient_limbs_.resize(out_size - modulus_size + 1);
    remainder_.resize(modulus_size);
    mpn_tdiv_qr(quotient_limbs_.data(), remainder_.data(), 0, out, static_cast<mp_size_t>(out_size),
                modulus, static_cast<mp_size_t>(modulus_size));
    out = remainder_.data();
    out_size = trimmed(out, modulus_size);
  }
  return out_size;
}

// The shared denominator d starts at the seed; entry j is d X_j mod p^K when that is small,
// and otherwise its reconstruction n / e, which makes d := d e. Bounds 2^b with b about half
// the bits of p^K keep each reconstruction unique, and "small" is below 2^b too in a strict
// attempt. A loose one takes "small" as 2^32 below p^K, and first tries n / e with n that
// small and e tiny: a seed that lacks a small factor of this denominator.
bool TExactLinearSolver::reconstruct(int steps, bool transposed, bool small_path,
                                     const mpz_class* rhs, const mpz_class& seed, bool loose,
                                     std::vector<mpz_class>& numerators, mpz_class& denominator) {
  const int k = k_;
  const std::size_t modulus_bits = mpz_sizeinbase(modulus_.get_mpz_t(), 2);
  const std::size_t bound_bits = (modulus_bits - 2) / 2;
  const std::size_t small_bits = loose && modulus_bits > bound_bits + kGuardBits + 1
                                     ? modulus_bits - 1 - kGuardBits
                                     : bound_bits;
  numerators.resize(k);
  epoch_.resize(k);
  if (epoch_denominator_.empty()) epoch_denominator_.resize(1);
  epoch_denominator_[0] = seed;
  int epochs = 0;
  denominator = seed;
  unsigned long allowance = loose ? kLooseDenominator : 0;  // what the loose test may still take
  reconstruction_ran_ = false;
  prepare_entries();
  for (int j = 0; j < k; ++j) {
    epoch_[j] = epochs;
    if (entry_numerator(j, steps, denominator, small_bits, numerators[j])) continue;
    denominator_bound_ = allowance;
    if (allowance > 1 &&
        rational_reconstruction(small_bits, denominator_bound_, numerators[j], factor_)) {
      allowance /= factor_.get_ui();
    } else {
      denominator_bound_ = 0;
      mpz_setbit(denominator_bound_.get_mpz_t(), bound_bits);
      mpz_tdiv_q(denominator_bound_.get_mpz_t(), denominator_bound_.get_mpz_t(),
                 denominator.get_mpz_t());
      if (denominator_bound_ == 0) return false;
      reconstruction_ran_ = true;
      if (!rational_reconstruction(bound_bits, denominator_bound_, numerators[j], factor_)) {
        return false;
      }
    }
    denominator *= factor_;
    prepare_entries();
    ++epochs;
    if (epoch_denominator_.size() <= static_cast<std::size_t>(epochs)) {
      epoch_denominator_.resize(epochs + 1);
    }
    epoch_denominator_[epochs] = denominator;
    epoch_[j] = epochs;
  }
  for (int j = 0; j < k; ++j) {
    if (epoch_[j] == epochs) continue;
    mpz_divexact(scratch_.get_mpz_t(), denominator.get_mpz_t(),
                 epoch_denominator_[epoch_[j]].get_mpz_t());
    numerators[j] *= scratch_;
  }
  // Lowest terms. A remainder and cofactor of Euclid's algorithm on (p^K, t) have a power of
  // p for their greatest common divisor, so a d made by one reconstruction alone, and not
  // divisible by p, is already coprime to that entry's numerator.
  scratch_ = denominator;
  if (seed == 1 && epochs == 1 && mpz_fdiv_ui(denominator.get_mpz_t(), field_.p) != 0) {
    scratch_ = 1;
  }
  for (int j = 0; j < k && scratch_ != 1; ++j) {
    mpz_gcd(scratch_.get_mpz_t(), scratch_.get_mpz_t(), numerators[j].get_mpz_t());
  }
  if (scratch_ != 1) {
    for (mpz_class& numerator : numerators) {
      mpz_divexact(numerator.get_mpz_t(), numerator.get_mpz_t(), scratch_.get_mpz_t());
    }
    mpz_divexact(denominator.get_mpz_t(), denominator.get_mpz_t(), scratch_.get_mpz_t());
  }
  return verify(transposed, small_path, rhs, numerators, denominator);
}

// Euclid on (p^K, value) up to the first remainder below 2^bound_bits: with its cofactor t,
// numerator = sign(t) remainder and denominator = |t|, since remainder = t value (mod p^K).
// False when |t| passes denominator_bound first.
bool TExactLinearSolver::rational_reconstruction(std::size_t bound_bits,
                                                 const mpz_class& denominator_bound,
                                                 mpz_class& numerator, mpz_class& denominator) {
  u_ = modulus_;
  v_ = value_;
  tu_ = 0;
  tv_ = 1;
  const std::int64_t cofactor_limit =
      mpz_sizeinbase(denominator_bound.get_mpz_t(), 2) <= 62
          ? static_cast<std::int64_t>(mpz_get_ui(denominator_bound.get_mpz_t()))
          : std::numeric_limits<std::int64_t>::max();
  while (mpz_sizeinbase(v_.get_mpz_t(), 2) > bound_bits) {
    if (mpz_cmpabs(tv_.get_mpz_t(), denominator_bound.get_mpz_t()) > 0) return false;
    if (!lehmer_round(bound_bits, cofactor_limit)) return false;
  }
  if (mpz_cmpabs(tv_.get_mpz_t(), denominator_bound.get_mpz_t()) > 0) return false;
  if (mpz_sgn(tv_.get_mpz_t()) < 0) {
    mpz_neg(numerator.get_mpz_t(), v_.get_mpz_t());
    mpz_neg(denominator.get_mpz_t(), tv_.get_mpz_t());
  } else {
    numerator = v_;
    denominator = tv_;
  }
  return true;
}

// Several Euclid steps on the leading 125 bits of (u, v) at once (Knuth's algorithm L): a
// quotient is taken only when both ends of the interval the true ratio lies in agree on it,
// and a step only when the true remainder it gives stays at or above 2^bound_bits, so the
// sequence and its stopping point are those of the plain algorithm. The cofactors of a round
// stay below 2^62. False as soon as the next cofactor passes cofactor_limit (it is at least
// that step's |d|, cofactors only growing).
bool TExactLinearSolver::lehmer_round(std::size_t bound_bits, std::int64_t cofactor_limit) {
  constexpr Int128 kLimit = Int128{1} << 62;
  const std::size_t size = mpz_sizeinbase(u_.get_mpz_t(), 2);
  const bool exact = size <= 62;
  const std::size_t shift = exact ? 0 : size - 62;
  auto u = static_cast<std::int64_t>(top_bits(u_, shift));
  auto v = static_cast<std::int64_t>(top_bits(v_, shift));
  // bound_bits < size, so the floor fits.
  const std::int64_t floor = bound_bits > shift ? std::int64_t{1} << (bound_bits - shift) : 1;
  std::int64_t a = 1;
  std::int64_t b = 0;
  std::int64_t c = 0;
  std::int64_t d = 1;
  if (exact) {
    while (v >= floor) {
      const std::int64_t q = u / v;
      const Int128 next_c = a - static_cast<Int128>(q) * c;
      const Int128 next_d = b - static_cast<Int128>(q) * d;
      if (next_c >= kLimit || next_c <= -kLimit || next_d >= kLimit || next_d <= -kLimit) break;
      if (next_d > cofactor_limit || -next_d > cofactor_limit) return false;
      const std::int64_t r = u - q * v;
      a = c;
      b = d;
      c = static_cast<std::int64_t>(next_c);
      d = static_cast<std::int64_t>(next_d);
      u = v;
      v = r;
    }
    if (b == 0) {
      euclid_step();
      return true;
    }
    set_wide(u_, u);
    set_wide(v_, v);
    combine(scratch_, tu_, a, tv_, b);
    combine(scratch2_, tu_, c, tv_, d);
    mpz_swap(tu_.get_mpz_t(), scratch_.get_mpz_t());
    mpz_swap(tv_.get_mpz_t(), scratch2_.get_mpz_t());
    return true;
  }
  // The true (u, v) are 2^shift (u + e1, v + e2) at the start, 0 <= e < 1.
  while (v + c > 0 && v + d > 0 && u + a >= 0 && u + b >= 0) {
    const std::int64_t q = (u + a) / (v + c);
    const Int128 rest = (u + b) - static_cast<Int128>(q) * (v + d);
    if (rest < 0 || rest >= v + d) break;  // the other end of the interval disagrees
    const Int128 next_c = a - static_cast<Int128>(q) * c;
    const Int128 next_d = b - static_cast<Int128>(q) * d;
    if (next_c >= kLimit || next_c <= -kLimit || next_d >= kLimit || next_d <= -kLimit) break;
    if (next_d > cofactor_limit || -next_d > cofactor_limit) return false;
    const Int128 next_v = u - static_cast<Int128>(q) * v;
    if (next_v + std::min<Int128>(next_c, 0) + std::min<Int128>(next_d, 0) < floor) break;
    a = c;
    b = d;
    c = static_cast<std::int64_t>(next_c);
    d = static_cast<std::int64_t>(next_d);
    u = v;
    v = static_cast<std::int64_t>(next_v);
  }
  if (b == 0) {
    euclid_step();
  } else {
    apply_cofactors(a, b, c, d);
  }
  return true;
}

void TExactLinearSolver::apply_cofactors(std::int64_t a, std::int64_t b, std::int64_t c,
                                         std::int64_t d) {
  combine(scratch_, u_, a, v_, b);
  combine(scratch2_, u_, c, v_, d);
  mpz_swap(u_.get_mpz_t(), scratch_.get_mpz_t());
  mpz_swap(v_.get_mpz_t(), scratch2_.get_mpz_t());
  combine(scratch_, tu_, a, tv_, b);
  combine(scratch2_, tu_, c, tv_, d);
  mpz_swap(tu_.get_mpz_t(), scratch_.get_mpz_t());
  mpz_swap(tv_.get_mpz_t(), scratch2_.get_mpz_t());
}

void TExactLinearSolver::euclid_step() {
  mpz_fdiv_qr(quotient_.get_mpz_t(), scratch_.get_mpz_t(), u_.get_mpz_t(), v_.get_mpz_t());
  mpz_swap(u_.get_mpz_t(), v_.get_mpz_t());
  mpz_swap(v_.get_mpz_t(), scratch_.get_mpz_t());
  mpz_submul(tu_.get_mpz_t(), quotient_.get_mpz_t(), tv_.get_mpz_t());
  mpz_swap(tu_.get_mpz_t(), tv_.get_mpz_t());
}

// M num = den rhs row by row, on the numbers in base 2^r: digit position l sums the signed
// products of the row with digit l of each numerator (below 2^62 / k * 2^63 each, so 2^125 in
// all; or below 2^62 in all for the narrow radix) less rhs_i times digit l of den (below
// 2^126), and a row is zero when a signed carry pass over the positions leaves no bit.
bool TExactLinearSolver::verify_small(bool transposed, const std::vector<mpz_class>& numerators,
                                      const mpz_class& denominator) {
  const int k = k_;
  // k max|entry| < 2^62 here; below 2^(62 - r) it leaves the narrow radix r.
  const unsigned narrow_radix = 62 - std::bit_width(largest_entry_ * static_cast<std::uint64_t>(k));
  const bool narrow = narrow_radix >= kNarrowRadixMin;
  const unsigned radix = narrow ? narrow_radix : 63;
  std::size_t width = digit_count(denominator, radix);
  for (const mpz_class& numerator : numerators) {
    width = std::max(width, digit_count(numerator, radix));
  }
  signed_digits_.resize(width * k);
  denominator_digits_.resize(width);
  for (int j = 0; j < k; ++j) {
    const mpz_srcptr numerator = numerators[j].get_mpz_t();
    const mp_limb_t* limbs = mpz_limbs_read(numerator);
    const std::size_t size = mpz_size(numerator);
    const bool negative = mpz_sgn(numerator) < 0;
    for (std::size_t l = 0; l < width; ++l) {
      const auto d = static_cast<std::int64_t>(base_digit(limbs, size, l, radix));
      signed_digits_[l * k + j] = negative ? -d : d;
    }
  }
  const mp_limb_t* den = mpz_limbs_read(denominator.get_mpz_t());
  const std::size_t den_size = mpz_size(denominator.get_mpz_t());
  for (std::size_t l = 0; l < width; ++l) {
    denominator_digits_[l] = static_cast<std::int64_t>(base_digit(den, den_size, l, radix));
  }
  const std::uint64_t mask = (std::uint64_t{1} << radix) - 1;
  const std::int64_t* a = (transposed ? small_t_ : small_).data();
  for (int i = 0; i < k; ++i) {
    const std::int64_t* row = a + static_cast<std::size_t>(i) * k;
    const Int128 b = rhs_small_[i];
    Int128 carry = 0;
    for (std::size_t l = 0; l < width; ++l) {
      const std::int64_t* digits = &signed_digits_[l * k];
      const Int128 sum = narrow ? row_times_digits<std::int64_t>(row, digits, k)
                                : row_times_digits<Int128>(row, digits, k);
      const Int128 total = sum - b * denominator_digits_[l] + carry;
      if ((static_cast<std::uint64_t>(total) & mask) != 0) return false;
      carry = total >> radix;
    }
    if (carry != 0) return false;
  }
  return true;
}

bool TExactLinearSolver::verify_big(bool transposed, const mpz_class* rhs,
                                    const std::vector<mpz_class>& numerators,
                                    const mpz_class& denominator) {
  const int k = k_;
  for (int i = 0; i < k; ++i) {
    sum_ = 0;
    for (int j = 0; j < k; ++j) {
      mpz_addmul(sum_.get_mpz_t(), big_entry(i, j, transposed).get_mpz_t(),
                 numerators[j].get_mpz_t());
    }
    mpz_submul(sum_.get_mpz_t(), denominator.get_mpz_t(), rhs[i].get_mpz_t());
    if (mpz_sgn(sum_.get_mpz_t()) != 0) return false;
  }
  return true;
}
