// The row operations of a pivot, where a solve spends most of its time. Each entry takes the
// same arithmetic in any order of rows and in any vector width: one division, or one
// multiplication and one subtraction, each rounded. So the processor's widest vectors may do
// the work with every bit unchanged (vector_clones.h).
#include "engine/pivoting.h"
#include "engine/solve_work.h"
#include "engine/vector_clones.h"

namespace {

// Rows updated together share each load of the pivot row's entries.
constexpr int kRowsAtOnce = 4;

// The rows other than the pivot row with a nonzero entry in the pivot column, and those entries.
struct TargetRows {
  int row[MaxDim + 1];
  double factor[MaxDim + 1];
  int count = 0;
};

// target[j] -= factor * pivot[j] over columns 1..last_col, for kRowsAtOnce rows.
inline void subtract_from_rows(double* __restrict t0, double* __restrict t1, double* __restrict t2,
                               double* __restrict t3, const double* __restrict pivot,
                               const double* factor, int last_col) {
  const double f0 = factor[0], f1 = factor[1], f2 = factor[2], f3 = factor[3];
  for (int j = 1; j <= last_col; ++j) {
    const double p = pivot[j];
    t0[j] -= f0 * p;
    t1[j] -= f1 * p;
    t2[j] -= f2 * p;
    t3[j] -= f3 * p;
  }
}

inline void subtract_from_row(double* __restrict target, const double* __restrict pivot,
                              double factor, int last_col) {
  for (int j = 1; j <= last_col; ++j) target[j] -= factor * pivot[j];
}

// The same over the listed columns only: values[k] is the pivot row's entry in column[k].
inline void subtract_from_rows_at(double* __restrict t0, double* __restrict t1,
                                  double* __restrict t2, double* __restrict t3, const int* column,
                                  const double* values, int count, const double* factor) {
  const double f0 = factor[0], f1 = factor[1], f2 = factor[2], f3 = factor[3];
  for (int k = 0; k < count; ++k) {
    const int j = column[k];
    const double p = values[k];
    t0[j] -= f0 * p;
    t1[j] -= f1 * p;
    t2[j] -= f2 * p;
    t3[j] -= f3 * p;
  }
}

inline void subtract_from_row_at(double* __restrict target, const int* column, const double* values,
                                 int count, double factor) {
  for (int k = 0; k < count; ++k) target[column[k]] -= factor * values[k];
}

VECTOR_CLONES
void divide(int row, int col, int last_col) {
  double* r = problem.tableau[row];
  const double e = r[col];
  for (int j = 1; j <= last_col; ++j) r[j] /= e;
  r[col] = 1.0;
}

VECTOR_CLONES
void subtract_pivot_row(int row, int col, int last_row, int last_col) {
  auto& tableau = problem.tableau;
  const double* pivot_row = tableau[row];
  // Only the pivot row's nonzero columns change the other rows; basic columns other than the
  // entering one hold 0 there, so skipping them halves the work and changes no result.
  int count = 0;
  for (int j = 1; j <= last_col; ++j) count += pivot_row[j] != 0.0;
  count -= pivot_row[col] != 0.0;
  // A pivot row with more than a quarter of its entries nonzero is applied whole: a plain loop
  // over every column vectorises and beats an indexed one, and the zero entries change nothing.
  const bool whole_rows = 4 * count > last_col;
  int nonzero[MaxDim + 1];
  double nonzero_value[MaxDim + 1];
  if (!whole_rows) {
    int listed = 0;
    for (int j = 1; j <= last_col; ++j) {
      nonzero[listed] = j;
      nonzero_value[listed] = pivot_row[j];
      listed += j != col && pivot_row[j] != 0.0;
    }
  }
  // The rows in turn downwards and upwards: a tableau a little larger than the first-level
  // cache then finds the rows it updated last, at the end of one pass, still in the cache at
  // the start of the next.
  TargetRows targets;
  const bool upwards = solve_work.pivots % 2 == 1;
  for (int k = 1; k <= last_row; ++k) {
    const int i = upwards ? last_row + 1 - k : k;
    const double factor = tableau[i][col];
    if (i == row || factor == 0.0) continue;
    targets.row[targets.count] = i;
    targets.factor[targets.count++] = factor;
  }
  // Each row's entry in the pivot column becomes 0 as soon as the row is done, while it is
  // still in the cache.
  int k = 0;
  for (; k + kRowsAtOnce <= targets.count; k += kRowsAtOnce) {
    const int* r = targets.row + k;
    if (whole_rows) {
      subtract_from_rows(tableau[r[0]], tableau[r[1]], tableau[r[2]], tableau[r[3]], pivot_row,
                         targets.factor + k, last_col);
    } else {
      subtract_from_rows_at(tableau[r[0]], tableau[r[1]], tableau[r[2]], tableau[r[3]], nonzero,
                            nonzero_value, count, targets.factor + k);
    }
    for (int t = 0; t < kRowsAtOnce; ++t) tableau[r[t]][col] = 0.0;
  }
  for (; k < targets.count; ++k) {
    double* target = tableau[targets.row[k]];
    if (whole_rows) {
      subtract_from_row(target, pivot_row, targets.factor[k], last_col);
    } else {
      subtract_from_row_at(target, nonzero, nonzero_value, count, targets.factor[k]);
    }
    target[col] = 0.0;
  }
}

}  // namespace

void divide_row(int row, int col, int last_col) {
  solve_work.basis_determinant *= problem.tableau[row][col];
  divide(row, col, last_col);
}

void eliminate(int row, int col, int last_row, int last_col) {
  subtract_pivot_row(row, col, last_row, last_col);
}
