// Dixon lifting: with P M = L U modulo p, x_s = M^-1 r_s (mod p) and r_{s+1} = (r_s - M x_s) / p
// from r_0 = b give M X + p^K r_K = b for X = sum x_s p^s, so X is the solution modulo p^K.
// Rational reconstruction then turns X into fractions with one shared denominator, and an
// integer check M num = den b accepts them. Small entries (64 bits) keep the residuals in
// machine words; larger ones take GMP integers.
#include "engine/exact_linear_solve.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <numeric>

static_assert(sizeof(unsigned long) >= 8,
              "the lifting hands 57-bit digits to GMP as unsigned long");
static_assert(GMP_NUMB_BITS == 64, "the integer check reads GMP's limbs as 64-bit words");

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
// A loose attempt accepts d X_j mod p^K as a numerator when it lies 2^32 below p^K: a wrong
// one then passes that test with odds of 2^-31 per entry (and the integer check rejects it).
constexpr std::size_t kGuardBits = 32;
// Up to this many steps an unseeded solve attempts at every step, without floating-point
// estimates: the numbers are short and each attempt is cheap.
constexpr int kBlindSteps = 12;

TModularField make_field(std::uint64_t p) {
  TModularField f;
  f.p = p;
  std::uint64_t inverse = p;  // right to 3 bits; each Newton step doubles them
  for (int i = 0; i < 5; ++i) inverse *= 2 - p * inverse;
  f.p_inverse = inverse;
  f.montgomery = 0 - inverse;
  const std::uint64_t r = static_cast<std::uint64_t>((static_cast<UInt128>(1) << 64) % p);
  const std::uint64_t r_squared = static_cast<std::uint64_t>(static_cast<UInt128>(r) * r % p);
  f.barrett = std::numeric_limits<std::uint64_t>::max() / p;
  // R^2 R^2 / R.
  const UInt128 t = static_cast<UInt128>(r_squared) * r_squared;
  const std::uint64_t m = static_cast<std::uint64_t>(t) * f.montgomery;
  const auto cubed = static_cast<std::uint64_t>((t + static_cast<UInt128>(m) * p) >> 64);
  f.r_cubed = cubed >= p ? cubed - p : cubed;
  return f;
}

// t R^-1 mod p for t < p * 2^64.
inline std::uint64_t reduce(const TModularField& f, UInt128 t) {
  const std::uint64_t m = static_cast<std::uint64_t>(t) * f.montgomery;
  const auto r = static_cast<std::uint64_t>((t + static_cast<UInt128>(m) * f.p) >> 64);
  return r >= f.p ? r - f.p : r;
}

inline std::uint64_t multiply(const TModularField& f, std::uint64_t a, std::uint64_t b) {
  return reduce(f, static_cast<UInt128>(a) * b);
}

inline std::uint64_t subtract(const TModularField& f, std::uint64_t a, std::uint64_t b) {
  return a >= b ? a - b : a + (f.p - b);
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

// Two rows against one column at once, the column read once.
inline void dot_two(const std::uint64_t* a0, const std::uint64_t* a1, const std::uint64_t* b, int n,
                    UInt128& sum0, UInt128& sum1) {
  UInt128 s00 = 0;
  UInt128 s01 = 0;
  UInt128 s10 = 0;
  UInt128 s11 = 0;
  int t = 0;
  for (; t + 1 < n; t += 2) {
    s00 += static_cast<UInt128>(a0[t]) * b[t];
    s10 += static_cast<UInt128>(a1[t]) * b[t];
    s01 += static_cast<UInt128>(a0[t + 1]) * b[t + 1];
    s11 += static_cast<UInt128>(a1[t + 1]) * b[t + 1];
  }
  if (t < n) {
    s00 += static_cast<UInt128>(a0[t]) * b[t];
    s10 += static_cast<UInt128>(a1[t]) * b[t];
  }
  sum0 = s00 + s01;
  sum1 = s10 + s11;
}

inline std::uint64_t magnitude(std::int64_t v) {
  return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// v mod p in [0, p).
inline std::uint64_t residue(const TModularField& f, std::int64_t v) {
  const std::uint64_t a = magnitude(v);
  const auto estimate = static_cast<std::uint64_t>((static_cast<UInt128>(a) * f.barrett) >> 64);
  std::uint64_t r = a - estimate * f.p;  // the estimate is short by at most 2
  while (r >= f.p) r -= f.p;
  return v < 0 && r != 0 ? f.p - r : r;
}

// v R^-1 mod p in [0, p): one reduction of |v|.
inline std::uint64_t scaled_residue(const TModularField& f, std::int64_t v) {
  const std::uint64_t r = reduce(f, magnitude(v));
  return v < 0 && r != 0 ? f.p - r : r;
}

inline std::uint64_t scaled_residue(const TModularField& f, Int128 v) {
  const UInt128 a = v < 0 ? 0 - static_cast<UInt128>(v) : static_cast<UInt128>(v);
  const std::uint64_t r = reduce(f, a % f.p);
  return v < 0 && r != 0 ? f.p - r : r;
}

// s / p for s divisible by p with a quotient below 2^127: s p^-1 modulo 2^128.
inline Int128 divide_exactly(const TModularField& f, Int128 s) {
  UInt128 inverse = f.p_inverse;
  inverse *= 2 - static_cast<UInt128>(f.p) * inverse;
  return static_cast<Int128>(static_cast<UInt128>(s) * inverse);
}

// (a^-1) R from b = a R != 0: Euclid's algorithm gives b^-1 = a^-1 R^-1, and a Montgomery
// product with R^3 makes that a^-1 R. (Division costs less here than a binary method's
// unpredictable branches.)
std::uint64_t inverse(const TModularField& f, std::uint64_t b) {
  std::uint64_t r0 = f.p;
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
  const std::uint64_t plain = t0 < 0
                                  ? static_cast<std::uint64_t>(t0 + static_cast<std::int64_t>(f.p))
                                  : static_cast<std::uint64_t>(t0);
  return multiply(f, plain, f.r_cubed);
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
    int i = j;
    for (; i + 1 < k; i += 2) {
      std::uint64_t* row0 = w + at(i);
      std::uint64_t* row1 = w + at(i + 1);
      UInt128 sum0 = 0;
      UInt128 sum1 = 0;
      dot_two(row0, row1, u_column, j, sum0, sum1);
      row0[j] = subtract(f, row0[j], reduce(f, sum0));
      row1[j] = subtract(f, row1[j], reduce(f, sum1));
    }
    if (i < k) w[at(i) + j] = subtract(f, w[at(i) + j], reduce(f, dot(w + at(i), u_column, j)));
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
    for (i = j + 1; i < k; ++i) w[at(i) + j] = multiply(f, w[at(i) + j], pivot_inverse[j]);
    // Row j of U: W[j][c] - L[j][<j] U[<j][c] for c > j.
    int c = j + 1;
    for (; c + 1 < k; c += 2) {
      UInt128 sum0 = 0;
      UInt128 sum1 = 0;
      dot_two(ut + at(c), ut + at(c + 1), l_row, j, sum0, sum1);
      ut[at(c) + j] = subtract(f, l_row[c], reduce(f, sum0));
      ut[at(c + 1) + j] = subtract(f, l_row[c + 1], reduce(f, sum1));
    }
    if (c < k) ut[at(c) + j] = subtract(f, l_row[c], reduce(f, dot(ut + at(c), l_row, j)));
  }
  return true;
}

// r := (r - A x) / p row by row, and residues := r R^-1 mod p; true when r is 0. The quotient fits
// in 64 bits and p is odd, so it is (r - A x) p^-1 modulo 2^64, which needs the sum only
// modulo 2^64: plain wrapping products.
bool lift_rows(const TModularField& f, int k, const std::int64_t* a, const std::uint64_t* x,
               std::int64_t* r, std::uint64_t* residues) {
  bool zero = true;
  for (int i = 0; i < k; ++i) {
    const std::int64_t* row = a + static_cast<std::size_t>(i) * k;
    std::uint64_t s0 = 0;
    std::uint64_t s1 = 0;
    std::uint64_t s2 = 0;
    std::uint64_t s3 = 0;
    int j = 0;
    for (; j + 3 < k; j += 4) {
      s0 += static_cast<std::uint64_t>(row[j]) * x[j];
      s1 += static_cast<std::uint64_t>(row[j + 1]) * x[j + 1];
      s2 += static_cast<std::uint64_t>(row[j + 2]) * x[j + 2];
      s3 += static_cast<std::uint64_t>(row[j + 3]) * x[j + 3];
    }
    for (; j < k; ++j) s0 += static_cast<std::uint64_t>(row[j]) * x[j];
    const std::uint64_t sum = static_cast<std::uint64_t>(r[i]) - ((s0 + s1) + (s2 + s3));
    const auto quotient = static_cast<std::int64_t>(sum * f.p_inverse);
    r[i] = quotient;
    residues[i] = scaled_residue(f, quotient);
    zero = zero && quotient == 0;
  }
  return zero;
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

bool read_int64(const mpz_class& z, std::int64_t& v) {
  const mpz_srcptr n = z.get_mpz_t();
  const std::size_t size = mpz_size(n);
  if (size > 1) return false;
  const std::uint64_t a = size == 0 ? 0 : mpz_getlimbn(n, 0);
  if (a >> 63 != 0) return false;
  v = mpz_sgn(n) < 0 ? -static_cast<std::int64_t>(a) : static_cast<std::int64_t>(a);
  return true;
}

// The integer check works in base 2^63, so that a digit times a 64-bit entry is one signed
// product.
constexpr int kDigitBits = 63;
constexpr std::uint64_t kDigitMask = (std::uint64_t{1} << kDigitBits) - 1;

std::size_t digit_count(const mpz_class& z) {
  return (mpz_sizeinbase(z.get_mpz_t(), 2) + kDigitBits - 1) / kDigitBits;
}

// Digit l of the magnitude held in limbs[0..size) in base 2^63.
std::uint64_t base_digit(const mp_limb_t* limbs, std::size_t size, std::size_t l) {
  const std::size_t bit = l * kDigitBits;
  const std::size_t word = bit / 64;
  const unsigned shift = bit % 64;
  if (word >= size) return 0;
  std::uint64_t d = limbs[word] >> shift;
  if (shift > 1 && word + 1 < size) d |= limbs[word + 1] << (64 - shift);
  return d & kDigitMask;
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

// value as a symmetric residue modulo `modulus` when that lies below 2^bits in magnitude.
bool symmetric_within(const mpz_class& value, const mpz_class& modulus, std::size_t bits,
                      mpz_class& out, mpz_class& scratch) {
  if (mpz_sizeinbase(value.get_mpz_t(), 2) <= bits) {
    out = value;
    return true;
  }
  mpz_sub(scratch.get_mpz_t(), modulus.get_mpz_t(), value.get_mpz_t());
  if (mpz_sizeinbase(scratch.get_mpz_t(), 2) > bits) return false;
  mpz_neg(out.get_mpz_t(), scratch.get_mpz_t());
  return true;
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
  seed_ = 1;
  read_entries(entries);
  for (std::uint64_t p : kPrimes) {
    if (factor_modulo(p)) return true;
  }
  k_ = 0;
  return false;
}

void TExactLinearSolver::read_entries(const mpz_class* entries) {
  const int k = k_;
  const std::size_t n = static_cast<std::size_t>(k) * k;
  small_.resize(n);
  small_entries_ = true;
  std::uint64_t largest = 0;
  for (std::size_t i = 0; i < n && small_entries_; ++i) {
    small_entries_ = read_int64(entries[i], small_[i]);
    largest = std::max(largest, magnitude(small_[i]));
  }
  float_made_ = false;
  if (small_entries_) {
    small_t_.resize(n);
    for (int i = 0; i < k; ++i) {
      for (int j = 0; j < k; ++j) small_t_[j * k + i] = small_[i * k + j];
    }
    // (r - A x) / p stays below k * max|a| * p / (p - 1) + |r| / p: in 64 bits when this holds.
    wide_residuals_ = static_cast<UInt128>(largest) * k >= static_cast<UInt128>(1) << 62;
    largest_entry_ = largest;
    big_ready_ = false;
    norms_of_small_entries();
  } else {
    big_.resize(n);
    std::copy(entries, entries + n, big_.begin());
    big_ready_ = true;
    norms_of_big_entries();
  }
}

// Squares of 64-bit entries stay far inside the range of doubles: the norms come directly.
void TExactLinearSolver::norms_of_small_entries() {
  const int k = k_;
  row_norm_log2_.resize(k);
  column_norm_log2_.assign(k, 0.0);
  for (int i = 0; i < k; ++i) {
    const std::int64_t* row = &small_[static_cast<std::size_t>(i) * k];
    double sum = 0;
    for (int j = 0; j < k; ++j) {
      const double v = static_cast<double>(row[j]);
      sum += v * v;
      column_norm_log2_[j] += v * v;
    }
    row_norm_log2_[i] = 0.5 * std::log2(sum);
  }
  for (double& column : column_norm_log2_) column = 0.5 * std::log2(column);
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
  row_norm_log2_.resize(k);
  column_norm_log2_.resize(k);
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
  for (int i = 0; i < k; ++i) row_norm_log2_[i] = norm_log2(static_cast<std::size_t>(i) * k, 1);
  for (int j = 0; j < k; ++j) column_norm_log2_[j] = norm_log2(j, k);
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

bool TExactLinearSolver::solve(const mpz_class* rhs, bool transposed,
                               std::vector<mpz_class>& numerators, mpz_class& denominator) {
  lifting_steps_ = 0;
  if (k_ == 0) return false;
  const bool small_path = read_rhs(rhs);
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

// Steps after which p^K exceeds twice the square of Hadamard's bound on the numerators and
// the denominator (Cramer's rule), with a margin: then the reconstruction is unique.
int TExactLinearSolver::lifting_bound(bool transposed) const {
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
    const std::vector<double>& replaced = transposed ? row_norm_log2_ : column_norm_log2_;
    numerator_log2 = static_cast<double>(top) + 0.5 * std::log2(sum) +
                     std::accumulate(replaced.begin(), replaced.end(), 0.0) -
                     *std::min_element(replaced.begin(), replaced.end());
  }
  const double det_log2 =
      std::min(std::accumulate(row_norm_log2_.begin(), row_norm_log2_.end(), 0.0),
               std::accumulate(column_norm_log2_.begin(), column_norm_log2_.end(), 0.0));
  const double bits = 2 * std::max({det_log2, numerator_log2, 0.0}) + 8;
  return static_cast<int>(std::ceil(bits / kPrimeBits)) + 1;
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

// X_j = sum over the steps of digit_s p^s, by Horner's rule on 64-bit limbs.
void TExactLinearSolver::digits_to_integer(int j, int steps, mpz_class& out) {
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
  if (size == 0) {
    out = 0;
    return;
  }
  const auto n = static_cast<mp_size_t>(size);
  mp_limb_t* target = mpz_limbs_write(out.get_mpz_t(), n);
  std::copy(limbs, limbs + size, target);
  mpz_limbs_finish(out.get_mpz_t(), n);
}

// The shared denominator d starts at the seed; entry j is d X_j mod p^K when that is small,
// and otherwise its reconstruction n / e, which makes d := d e. Bounds 2^b with b about half
// the bits of p^K keep each reconstruction unique, and "small" is below 2^b too in a strict
// attempt; a loose one takes 2^32 below p^K.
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
  reconstruction_ran_ = false;
  for (int j = 0; j < k; ++j) {
    digits_to_integer(j, steps, value_);
    if (denominator != 1) {
      mpz_mul(value_.get_mpz_t(), value_.get_mpz_t(), denominator.get_mpz_t());
      mpz_mod(value_.get_mpz_t(), value_.get_mpz_t(), modulus_.get_mpz_t());
    }
    epoch_[j] = epochs;
    if (symmetric_within(value_, modulus_, small_bits, numerators[j], scratch_)) continue;
    denominator_bound_ = 0;
    mpz_setbit(denominator_bound_.get_mpz_t(), bound_bits);
    mpz_tdiv_q(denominator_bound_.get_mpz_t(), denominator_bound_.get_mpz_t(),
               denominator.get_mpz_t());
    if (denominator_bound_ == 0) return false;
    reconstruction_ran_ = true;
    if (!rational_reconstruction(bound_bits, denominator_bound_, numerators[j], factor_)) {
      return false;
    }
    denominator *= factor_;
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
  scratch_ = denominator;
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
  while (mpz_sizeinbase(v_.get_mpz_t(), 2) > bound_bits) {
    if (mpz_cmpabs(tv_.get_mpz_t(), denominator_bound.get_mpz_t()) > 0) return false;
    lehmer_round(bound_bits);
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

// Several Euclid steps on the leading 62 bits of (u, v) at once (Knuth's algorithm L): a
// quotient is taken only when both ends of the interval the true ratio lies in agree on it,
// and a step only when the true remainder it gives stays at or above 2^bound_bits, so the
// sequence and its stopping point are those of the plain algorithm.
void TExactLinearSolver::lehmer_round(std::size_t bound_bits) {
  const std::size_t size = mpz_sizeinbase(u_.get_mpz_t(), 2);
  std::int64_t a = 1;
  std::int64_t b = 0;
  std::int64_t c = 0;
  std::int64_t d = 1;
  if (size <= 62) {
    // Exact in words.
    std::uint64_t u = mpz_get_ui(u_.get_mpz_t());
    std::uint64_t v = mpz_get_ui(v_.get_mpz_t());
    const std::uint64_t floor = 1ULL << bound_bits;
    while (v >= floor) {
      const std::uint64_t q = u / v;
      const std::uint64_t r = u - q * v;
      const std::int64_t next_c = a - static_cast<std::int64_t>(q) * c;
      const std::int64_t next_d = b - static_cast<std::int64_t>(q) * d;
      a = c;
      b = d;
      c = next_c;
      d = next_d;
      u = v;
      v = r;
    }
    mpz_set_ui(u_.get_mpz_t(), u);
    mpz_set_ui(v_.get_mpz_t(), v);
    combine(scratch_, tu_, a, tv_, b);
    combine(scratch2_, tu_, c, tv_, d);
    mpz_swap(tu_.get_mpz_t(), scratch_.get_mpz_t());
    mpz_swap(tv_.get_mpz_t(), scratch2_.get_mpz_t());
    return;
  }
  const std::size_t shift = size - 62;
  mpz_tdiv_q_2exp(scratch_.get_mpz_t(), u_.get_mpz_t(), shift);
  auto u = static_cast<std::int64_t>(mpz_get_ui(scratch_.get_mpz_t()));
  mpz_tdiv_q_2exp(scratch_.get_mpz_t(), v_.get_mpz_t(), shift);
  auto v = static_cast<std::int64_t>(mpz_get_ui(scratch_.get_mpz_t()));
  // The true (u, v) are 2^shift (u + e1, v + e2) at the start, 0 <= e < 1.
  const std::int64_t floor = bound_bits > shift ? std::int64_t{1} << (bound_bits - shift) : 1;
  constexpr Int128 kLimit = Int128{1} << 62;
  while (v + c > 0 && v + d > 0) {
    const std::int64_t q = (u + a) / (v + c);
    if (q != (u + b) / (v + d)) break;
    const Int128 next_c = a - static_cast<Int128>(q) * c;
    const Int128 next_d = b - static_cast<Int128>(q) * d;
    const Int128 next_v = u - static_cast<Int128>(q) * v;
    if (next_c >= kLimit || next_c <= -kLimit || next_d >= kLimit || next_d <= -kLimit) break;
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

// M num = den rhs row by row, on the numbers in base 2^63: digit position l sums the signed
// products of the row with digit l of each numerator (below 2^62 / k * 2^63 each, so 2^125
// in all) less rhs_i times digit l of den (below 2^126), and a row is zero when a signed carry
// pass over the positions leaves no bit.
bool TExactLinearSolver::verify_small(bool transposed, const std::vector<mpz_class>& numerators,
                                      const mpz_class& denominator) {
  const int k = k_;
  std::size_t width = digit_count(denominator);
  for (const mpz_class& numerator : numerators) width = std::max(width, digit_count(numerator));
  signed_digits_.resize(width * k);
  denominator_digits_.resize(width);
  for (int j = 0; j < k; ++j) {
    const mpz_srcptr numerator = numerators[j].get_mpz_t();
    const mp_limb_t* limbs = mpz_limbs_read(numerator);
    const std::size_t size = mpz_size(numerator);
    const bool negative = mpz_sgn(numerator) < 0;
    for (std::size_t l = 0; l < width; ++l) {
      const auto d = static_cast<std::int64_t>(base_digit(limbs, size, l));
      signed_digits_[l * k + j] = negative ? -d : d;
    }
  }
  const mp_limb_t* den = mpz_limbs_read(denominator.get_mpz_t());
  const std::size_t den_size = mpz_size(denominator.get_mpz_t());
  for (std::size_t l = 0; l < width; ++l) {
    denominator_digits_[l] = static_cast<std::int64_t>(base_digit(den, den_size, l));
  }
  const std::int64_t* a = (transposed ? small_t_ : small_).data();
  for (int i = 0; i < k; ++i) {
    const std::int64_t* row = a + static_cast<std::size_t>(i) * k;
    const Int128 b = rhs_small_[i];
    Int128 carry = 0;
    for (std::size_t l = 0; l < width; ++l) {
      const std::int64_t* digits = &signed_digits_[l * k];
      Int128 s0 = 0;
      Int128 s1 = 0;
      int j = 0;
      for (; j + 1 < k; j += 2) {
        s0 += static_cast<Int128>(row[j]) * digits[j];
        s1 += static_cast<Int128>(row[j + 1]) * digits[j + 1];
      }
      if (j < k) s0 += static_cast<Int128>(row[j]) * digits[j];
      const Int128 total = s0 + s1 - b * denominator_digits_[l] + carry;
      if ((static_cast<std::uint64_t>(total) & kDigitMask) != 0) return false;
      carry = total >> kDigitBits;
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
