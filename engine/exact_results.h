// The certified values of the last solve as exact rationals, and the texts the windows show
// of them. Kept by the engine (no windows toolkit here); each solve replaces them.
#pragma once

#include <gmpxx.h>

#include <string>
#include <vector>

#include "engine/certificate.h"

struct TExactResults {
  bool available = false;  // a solve ended with an optimum or an unbounded outcome's point
  // The problem as the solve read it, which the certificate proves its outcome for.
  TExactProblem problem;
  mpq_class z;  // z at the certified point
  // values[v]: variable v (1..n+m) at the certified point; slacks of the rows as stored.
  std::vector<mpq_class> values;
  // The certificate of the outcome, as it passed its check.
  TCertificate certificate;
};

// The results of the last solve. The next solve reuses their storage.
extern TExactResults exact_results;

// Marks the results as those of no solve, keeping their storage for the next one.
void clear_exact_results();

// The exact value of variable v of the last solve, or 0 when there is none.
mpq_class exact_value(int v);

// The exact value rounded to the nearest whole number, an exact half to the even neighbour,
// in decimal digits with a leading "-" when negative; any size.
std::string whole_number_text(const mpq_class& value);

// "-25/2", "3": the fraction in lowest terms.
std::string fraction_text(const mpq_class& value);

// "-12,5" when the decimal ends within 10 significant digits, else "≈0,3333333333": 10
// significant digits rounded half to even. Beyond 1e15 and below 1e-6 with an exponent
// ("1,5e-100").
std::string decimal_text(const mpq_class& value);

// The tooltip of an exact value: "-25/2 = -12,5", "1/3 ≈ 0,3333333333", "3"; a fraction
// longer than 40 characters is left out and only the decimal shown.
std::string exact_value_hint(const mpq_class& value);

// The double nearest the value (ties to even), infinite beyond the double range.
double nearest_double(const mpq_class& value);
