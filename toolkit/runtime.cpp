#include "toolkit/runtime.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tk {

EConvertError::EConvertError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

std::optional<int> parse_int(const QString& text) {
  qsizetype i = 0;
  const qsizetype size = text.size();
  while (i < size && text[i] == u' ') ++i;
  bool negative = false;
  if (i < size && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  if (i == size) return std::nullopt;
  // Accumulate as a negative number, whose range holds the 32-bit minimum.
  constexpr long long kLimit = -static_cast<long long>(std::numeric_limits<int>::min());
  long long magnitude = 0;
  for (; i < size; ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    magnitude = magnitude * 10 + (c - u'0');
    if (magnitude > kLimit) return std::nullopt;
  }
  if (!negative && magnitude == kLimit) return std::nullopt;
  return static_cast<int>(negative ? -magnitude : magnitude);
}

int parse_int_or(const QString& text, int fallback) { return parse_int(text).value_or(fallback); }

namespace {

// The number in `text` rewritten for std::from_chars ("." separator, no "+"), or empty when
// the text does not follow the grammar of parse_float.
std::string normalised_number(const QString& text) {
  const QString trimmed = text.trimmed();
  std::string out;
  qsizetype i = 0;
  const qsizetype size = trimmed.size();
  auto is_digit = [&](qsizetype at) {
    return at < size && trimmed[at] >= u'0' && trimmed[at] <= u'9';
  };
  auto take_sign = [&] {
    if (i < size && (trimmed[i] == u'+' || trimmed[i] == u'-')) {
      if (trimmed[i] == u'-') out += '-';
      ++i;
    }
  };
  take_sign();
  int digits = 0;
  for (; is_digit(i); ++i, ++digits) out += static_cast<char>(trimmed[i].unicode());
  if (i < size && (trimmed[i] == u'.' || trimmed[i] == u',')) {
    out += '.';
    for (++i; is_digit(i); ++i, ++digits) out += static_cast<char>(trimmed[i].unicode());
  }
  if (digits == 0) return {};
  if (i < size && (trimmed[i] == u'e' || trimmed[i] == u'E')) {
    out += 'e';
    ++i;
    take_sign();
    if (!is_digit(i)) return {};
    for (; is_digit(i); ++i) out += static_cast<char>(trimmed[i].unicode());
  }
  if (i != size) return {};
  return out;
}

// The most of a refused text that its message quotes: a box the width of a few dozen characters
// fits any screen, however much was typed or pasted.
constexpr qsizetype kQuotedLength = 40;

// `text` as a message quotes it: whole up to kQuotedLength characters, else its first ones and
// "…" (a character of two UTF-16 units is kept whole or left out).
QString quoted_text(const QString& text) {
  if (text.size() <= kQuotedLength) return text;
  qsizetype length = kQuotedLength;
  if (text[length - 1].isHighSurrogate()) --length;
  return text.left(length) + u'…';
}

}  // namespace

double parse_float(const QString& text) {
  const std::string number = normalised_number(text);
  double value = 0.0;
  if (!number.empty()) {
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc() && end == number.data() + number.size() && std::isfinite(value)) {
      return value;
    }
  }
  throw EConvertError(format_text("'%s' is not a valid floating point value", {quoted_text(text)}));
}

QString int_text(int value) { return QString::number(value); }

double round_half_even(double value) {
  const double nearest = std::round(value);  // halves away from zero
  if (std::fabs(value - std::trunc(value)) == 0.5 && std::fmod(nearest, 2.0) != 0.0) {
    return nearest - std::copysign(1.0, value);
  }
  return nearest;
}

QString whole_text(double value) {
  return QString::number(round_half_even(value) + 0.0, 'f', 0);  // + 0.0 turns -0 into 0
}

QString float_text(double value, int significant_digits) {
  return QString::number(value + 0.0, 'g', significant_digits).replace(u'.', u',');
}

QString format_text(const QString& pattern, const QStringList& args) {
  QString out;
  auto next = args.begin();
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == u'%' && i + 1 < pattern.size()) {
      if (pattern[i + 1] == u'%') {
        out += u'%';
        ++i;
        continue;
      }
      if (pattern[i + 1] == u's' && next != args.end()) {
        out += *next++;
        ++i;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

}  // namespace tk
