// Exact solutions of square integer systems M x = b and M^T y = c, as the certificates of a
// basis need them: M is factored once modulo a word-size prime, and each system is then solved
// by p-adic (Dixon) lifting, one triangular solve modulo the prime per step, followed by
// rational reconstruction over a shared denominator. Every answer is checked in integers
// before it is returned.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <vector>

// The constants of one prime p below 2^57 for arithmetic modulo p in Montgomery form (R = 2^64).
struct TModularField {
  std::uint64_t p = 0;
  std::uint64_t p_inverse = 0;   // p^-1 mod 2^64: exact division by p
  std::uint64_t montgomery = 0;  // -p^-1 mod 2^64
  std::uint64_t barrett = 0;     // floor((2^64 - 1) / p): residues of 64-bit integers
  std::uint64_t r_squared = 0;   // 2^128 mod p: a plain residue into its Montgomery form
  std::uint64_t r_cubed = 0;     // 2^192 mod p: a plain inverse into a Montgomery one
};

// A square integer matrix factored once modulo a prime, whose systems are then solved exactly.
// A solve after the first starts from the denominators found since factor: the systems of one
// basis share most of theirs, and then far fewer lifting steps suffice.
class TExactLinearSolver {
 public:
  // The largest order factor takes: up to it a dot product of residues needs one reduction
  // and a residual of 64-bit entries stays within 128 bits.
  static constexpr int kMaxOrder = 120;

  // Takes the k x k integer matrix, row-major (entry (i, j) at entries[i * k + j]), and
  // factors it. False when it is singular modulo every prime tried (then solve must not be
  // called), or k is outside 1..kMaxOrder.
  bool factor(int k, const mpz_class* entries);
  // The same for entries that are 64-bit words (|entry| < 2^63).
  bool factor(int k, const std::int64_t* entries);
  // Solves M x = rhs, or M^T x = rhs when transposed, for an integer rhs of length k:
  // x[j] = numerators[j] / denominator, denominator > 0, gcd(denominator, all numerators) = 1.
  // Verified exactly before it returns. False only if no solution verified within the bound
  // (M singular after all).
  bool solve(const mpz_class* rhs, bool transposed, std::vector<mpz_class>& numerators,
             mpz_class& denominator);
  // The same for a right-hand side of 64-bit words.
  bool solve(const std::int64_t* rhs, bool transposed, std::vector<mpz_class>& numerators,
             mpz_class& denominator);

  // The prime of the factors: the first of the list under which no pivot vanished.
  std::uint64_t prime() const { return field_.p; }
  // The lifting steps of the last solve.
  int lifting_steps() const { return lifting_steps_; }

 private:
  __extension__ typedef __int128 TWide;

  bool factor_read_entries();
  void read_entries(const mpz_class* entries);
  bool read_small_entries(const mpz_class* entries);
  void index_small_entries();
  void norms_of_big_entries();
  long largest_exponent(std::size_t first, std::size_t stride) const;
  void make_float_factors();
  void factor_float();
  bool factor_modulo(std::uint64_t p);
  void make_big_entries();
  const mpz_class& big_entry(int i, int j, bool transposed) const;

  bool read_rhs(const mpz_class* rhs);
  double hadamard_log2(bool transposed) const;
  int lifting_bound(bool transposed) const;
  bool solve_by_determinant(bool transposed, const mpz_class* rhs,
                            std::vector<mpz_class>& numerators, mpz_class& denominator);
  int predicted_steps(bool transposed, int bound);
  void start_residual(const mpz_class* rhs, bool small_path);
  void solve_modulo(bool transposed);
  bool lift(bool transposed, bool small_path);
  bool lift_big(bool transposed);
  bool integral_solution(int steps, bool transposed, bool small_path, const mpz_class* rhs,
                         std::vector<mpz_class>& numerators, mpz_class& denominator);
  bool verify(bool transposed, bool small_path, const mpz_class* rhs,
              const std::vector<mpz_class>& numerators, const mpz_class& denominator);

  bool reconstruct(int steps, bool transposed, bool small_path, const mpz_class* rhs,
                   const mpz_class& seed, bool loose, std::vector<mpz_class>& numerators,
                   mpz_class& denominator);
  std::size_t horner(int j, int steps);
  void digits_to_integer(int j, int steps, mpz_class& out);
  void prepare_entries();
  void make_power_table(const mpz_class& d, int steps);
  static std::uint64_t shifted_limb(const mp_limb_t* limbs, std::size_t i, unsigned shift);
  std::uint64_t divide_by_top(std::uint64_t high, std::uint64_t low) const;
  void reduce_by_modulus(mp_limb_t* s) const;
  bool entry_numerator(int j, int steps, const mpz_class& d, std::size_t small_bits,
                       mpz_class& numerator);
  std::size_t multiply_modulo(const mp_limb_t* x, std::size_t size, const mpz_class& d,
                              const mp_limb_t*& out);
  bool rational_reconstruction(std::size_t bound_bits, const mpz_class& denominator_bound,
                               mpz_class& numerator, mpz_class& denominator);
  bool lehmer_round(std::size_t bound_bits, std::int64_t cofactor_limit);
  void apply_cofactors(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d);
  void euclid_step();
  bool verify_small(bool transposed, const std::vector<mpz_class>& numerators,
                    const mpz_class& denominator);
  bool verify_big(bool transposed, const mpz_class* rhs, const std::vector<mpz_class>& numerators,
                  const mpz_class& denominator);

  int k_ = 0;
  TModularField field_;
  int lifting_steps_ = 0;
  // The lcm of the denominators solved since factor: the next solve starts from it.
  mpz_class seed_;

  // The matrix. Small entries fit in 64 bits; narrow residuals of them fit in 64 bits too
  // (k * max |entry| < 2^62), wide ones need 128.
  bool small_entries_ = false;
  bool wide_residuals_ = false;
  std::uint64_t largest_entry_ = 0;    // max |entry| of small entries
  std::vector<std::int64_t> small_;    // row-major
  std::vector<std::int64_t> small_t_;  // column-major
  std::vector<mpz_class> big_;         // row-major; made from small_ when a large rhs needs it
  bool big_ready_ = false;

  // P M = L U modulo p in Montgomery form: row i of P M is row row_of_[i] of M; L has a unit
  // diagonal; each of L and U is kept by rows and by columns for the two orientations.
  std::vector<std::uint64_t> lower_;
  std::vector<std::uint64_t> lower_t_;
  std::vector<std::uint64_t> upper_;
  std::vector<std::uint64_t> upper_t_;
  std::vector<std::uint64_t> pivot_inverse_;
  std::vector<int> row_of_;

  // Floating-point estimates, which only schedule the reconstruction attempts of an unseeded
  // solve: M = 2^e S by rows with |S| < 1, S factored with partial pivoting.
  std::vector<long> row_exponent_;
  std::vector<double> mantissa_;
  std::vector<long> exponent_;
  std::vector<double> float_lu_;
  std::vector<int> float_row_of_;
  bool float_made_ = false;
  bool float_ok_ = false;
  double det_log2_ = 0;
  // Hadamard's bound: log2 of the product of the rows' Euclidean norms and of the smallest
  // of them, and the same for the columns.
  double row_norms_log2_ = 0;
  double smallest_row_norm_log2_ = 0;
  double column_norms_log2_ = 0;
  double smallest_column_norm_log2_ = 0;

  // One solve.
  std::vector<std::int64_t> rhs_small_;
  std::vector<std::int64_t> cramer_;  // det M x_j, by the determinant
  std::vector<mpz_class> rhs_words_;  // a right-hand side of words, for the paths that take GMP's
  std::vector<std::int64_t> residual_;
  std::vector<TWide> residual_wide_;
  std::vector<mpz_class> residual_big_;
  std::vector<std::uint64_t> residue_;
  std::vector<std::uint64_t> solution_;
  std::vector<std::uint64_t> work_;
  std::vector<std::uint64_t> digits_;  // step s, entry j at s * k + j
  std::vector<double> float_rhs_;      // rhs_i = float_rhs_[i] 2^rhs_exponent_[i]
  std::vector<long> rhs_exponent_;
  std::vector<double> float_work_;
  std::vector<double> float_solution_;
  mpz_class modulus_;
  mpz_class sum_;

  // Reconstruction.
  mpz_class value_;
  mpz_class u_, v_, tu_, tv_;
  mpz_class quotient_, scratch_, scratch2_;
  mpz_class denominator_bound_;
  mpz_class factor_;
  bool reconstruction_ran_ = false;  // the last attempt ran Euclid on some entry
  std::vector<int> epoch_;
  std::vector<mpz_class> epoch_denominator_;
  std::vector<std::uint64_t> limbs_;  // X_j
  std::vector<mp_limb_t> product_, quotient_limbs_, remainder_, complement_;
  unsigned modulus_shift_ = 0;            // leading zeros of p^K's top limb
  std::uint64_t modulus_top_ = 0;         // top limb of p^K shifted by them
  std::uint64_t modulus_reciprocal_ = 0;  // floor((2^128 - 1) / top) - 2^64
  bool power_table_ = false;
  int entries_with_d_ = 0;            // entries of this attempt read with the current d
  std::vector<mp_limb_t> powers_;     // d p^s mod p^K, limb l of power s at l * steps + s
  std::vector<mp_limb_t> entry_sum_;  // one entry's sum, then its residue
  // The integer check: numerators and denominator in base 2^r (r = 63, or less for small
  // entries), numerators' digits signed.
  std::vector<std::int64_t> signed_digits_;  // digit l of numerator j at l * k + j
  std::vector<std::int64_t> denominator_digits_;
};
