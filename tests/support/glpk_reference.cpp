#include "tests/support/glpk_reference.h"

glp_prob* LoadIntoGlpk(const LpProblem& lp) {
  glp_prob* glpk = glp_create_prob();
  glp_set_obj_dir(glpk, GLP_MIN);
  glp_add_rows(glpk, lp.rows);
  glp_add_cols(glpk, lp.vars);
  for (int i = 1; i <= lp.rows; ++i) {
    double b = lp.b[i - 1];
    switch (lp.sense[i - 1]) {
      case RowSense::less_equal:
        glp_set_row_bnds(glpk, i, GLP_UP, 0.0, b);
        break;
      case RowSense::greater_equal:
        glp_set_row_bnds(glpk, i, GLP_LO, b, 0.0);
        break;
      case RowSense::equal:
        glp_set_row_bnds(glpk, i, GLP_FX, b, b);
        break;
    }
  }
  for (int j = 1; j <= lp.vars; ++j) {
    glp_set_col_bnds(glpk, j, GLP_LO, 0.0, 0.0);
    glp_set_obj_coef(glpk, j, lp.c[j - 1]);
  }
  // glp_load_matrix takes 1-based triplets; zeros are left out.
  std::vector<int> rows(1), cols(1);
  std::vector<double> values(1);
  for (int i = 1; i <= lp.rows; ++i) {
    for (int j = 1; j <= lp.vars; ++j) {
      if (lp.a[i - 1][j - 1] == 0) continue;
      rows.push_back(i);
      cols.push_back(j);
      values.push_back(lp.a[i - 1][j - 1]);
    }
  }
  glp_load_matrix(glpk, static_cast<int>(values.size()) - 1, rows.data(), cols.data(),
                  values.data());
  return glpk;
}

glp_smcp QuietSimplexParameters() {
  glp_smcp parameters;
  glp_init_smcp(&parameters);
  parameters.msg_lev = GLP_MSG_OFF;
  parameters.presolve = GLP_OFF;
  // Far beyond what any of our problems needs; on badly scaled ones glp_simplex can otherwise
  // loop for ever.
  parameters.it_lim = 20000;
  return parameters;
}

ReferenceResult SolveWithGlpk(const LpProblem& lp, bool exact) {
  glp_prob* glpk = LoadIntoGlpk(lp);
  // Scaling makes GLPK surer on problems whose numbers span many decades; the answer does not
  // depend on it.
  glp_scale_prob(glpk, GLP_SF_AUTO);
  glp_smcp parameters = QuietSimplexParameters();
  ReferenceResult result;
  result.exact = exact;
  result.return_code = glp_simplex(glpk, &parameters);
  // glp_exact starts from glp_simplex's final basis: from the slack basis its textbook rule
  // can cycle on degenerate problems (it does on Beale's example), from there it only has to
  // confirm the basis or finish the last steps in rational arithmetic.
  if (exact) result.return_code = glp_exact(glpk, &parameters);
  result.status = glp_get_status(glpk);
  if (result.return_code == 0) {
    switch (result.status) {
      case GLP_OPT:
        result.outcome = TOutcome::optimum;
        break;
      case GLP_NOFEAS:
        result.outcome = TOutcome::infeasible;
        break;
      case GLP_UNBND:
        result.outcome = TOutcome::unbounded;
        break;
      default:
        break;
    }
  }
  result.z = glp_get_obj_val(glpk);
  for (int j = 1; j <= lp.vars; ++j) result.x.push_back(glp_get_col_prim(glpk, j));
  glp_delete_prob(glpk);
  return result;
}

GlpkSensitivity AnalyzeWithGlpk(const LpProblem& lp) {
  glp_prob* glpk = LoadIntoGlpk(lp);
  glp_smcp parameters = QuietSimplexParameters();
  GlpkSensitivity result;
  result.optimal = glp_simplex(glpk, &parameters) == 0 && glp_get_status(glpk) == GLP_OPT;
  // A problem glp_simplex settles without a pivot may leave no factors of its basis, which the
  // analysis needs.
  if (result.optimal && !glp_bf_exists(glpk)) result.optimal = glp_factorize(glpk) == 0;
  if (result.optimal) {
    result.z = glp_get_obj_val(glpk);
    for (int i = 1; i <= lp.rows; ++i) {
      GlpkRowRange row;
      row.basic = glp_get_row_stat(glpk, i) == GLP_BS;
      row.activity = glp_get_row_prim(glpk, i);
      if (!row.basic) glp_analyze_bound(glpk, i, &row.value1, &row.var1, &row.value2, &row.var2);
      result.rows.push_back(row);
    }
    for (int j = 1; j <= lp.vars; ++j) {
      GlpkColumnRange column;
      column.basic = glp_get_col_stat(glpk, j) == GLP_BS;
      column.reduced_cost = glp_get_col_dual(glpk, j);
      if (column.basic) {
        // The values of the variable in the adjacent bases are not compared.
        double adjacent1 = 0, adjacent2 = 0;
        glp_analyze_coef(glpk, lp.rows + j, &column.coef1, &column.var1, &adjacent1, &column.coef2,
                         &column.var2, &adjacent2);
      }
      result.columns.push_back(column);
    }
  }
  glp_delete_prob(glpk);
  return result;
}
