// How the cells of the entry grids are read: the relation of a sign cell. Numbers are read by
// tk::parse_int (decimal 32-bit integers only).
#pragma once

#include <QString>
#include <optional>

enum class TRelation { less_equal, greater_equal, equal };

// The relation of a sign cell, exactly as typed: "<=", "<" and "=<" make a <= row, ">=", ">"
// and "=>" a >= row, "=" an equality. None for any other text, even one made only of those
// characters ("<>", "=="): solving it as some row would answer a problem nobody typed.
std::optional<TRelation> relation_of(const QString& sign);
