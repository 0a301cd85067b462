// The certified values of the last solve as exact rationals, kept by the engine (no windows
// toolkit here); each solve replaces them.
#pragma once

#include <gmpxx.h>

#include <string>
#include <vector>

#include "exact/certificate.h"
#include "exact/exact_texts.h"

struct TExactResults {
  bool available = false;  // a solve ended with an optimum or an unbounded outcome's point
  // The problem as the solve read it, which the certificate proves its outcome for. It may owe
  // the GMP integers of its rows of words: read it through certified_problem().
  TExactProblem loaded_problem;
  mpq_class z;  // z at the certified point, in lowest terms
  // quotients[v]: variable v (1..n+m) at the certified point, slacks of the rows as stored;
  // perhaps not in lowest terms until certified_value(v) reads them (lowest[v] says which are).
  // Read them through it.
  std::vector<mpq_class> quotients;
  std::vector<char> lowest;
  // The certificate of the outcome, as it passed its check, and what the check computed of its
  // point.
  TCertificate certificate;
  TPointProducts products;
};

// The results of the last solve. The next solve reuses their storage.
extern TExactResults exact_results;

// The problem of the last solve, with all its GMP integers.
const TExactProblem& certified_problem();

// Marks the results as those of no solve, keeping their storage for the next one.
void clear_exact_results();

// The exact value of variable v of the last solve, in lowest terms, or 0 when there is none.
mpq_class exact_value(int v);
// The same without a copy: valid until the next solve.
const mpq_class& certified_value(int v);
// The whole number nearest to it (halves to even), which needs no lowest terms.
mpz_class certified_whole_number(int v);
