// What the results grid's variable numbers stand for, in the words of its header tooltips.
#pragma once

#include <QString>

// The variable with this number in a problem of `vars` decision variables and `rows`
// constraint rows: "x2" for a decision variable, "остаток ограничения 3" for the slack of
// row 3; empty for a number that names no variable, or a text that is no number.
QString variable_name(const QString& number, int vars, int rows);
