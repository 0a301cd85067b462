/*
 * Compares the untrimmed text with each accepted spelling in turn, so "<= " with a trailing space
 * gives nullopt.
 */
#include "windows/entry_cells.h"

std::optional<TRelation> relation_of(const QString& sign) {
  if (sign == u"<=" || sign == u"<" || sign == u"=<") return TRelation::less_equal;
  if (sign == u">=" || sign == u">" || sign == u"=>") return TRelation::greater_equal;
  if (sign == u"=") return TRelation::equal;
  return std::nullopt;
}
