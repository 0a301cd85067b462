// Makes the basis feasible before the simplex steps: equality rows' slacks leave the basis,
// then, when a right-hand side is negative, a first phase with the auxiliary variable x0
// finds a feasible basis or proposes that none exists. Internal to the engine.
#pragma once

// Leaves a feasible basis in the tableau, or ends the loop with "infeasible" as its
// candidate and the row that proves it in solve_work.infeasible_row.
void find_feasible_start();
