// Text and number routines of the interface: parsing what the user typed, writing numbers
// for display, and filling message patterns.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace tk {

// A text that is not a number where one was needed. Event handlers let it escape; the
// dispatch of toolkit events shows it in the application's error box (application.h).
class EConvertError : public std::runtime_error {
 public:
  explicit EConvertError(const QString& message);
  // The message as given: what() is a C string and would end at a NUL in the refused text.
  QString message() const { return message_; }

 private:
  QString message_;
};

// A decimal 32-bit integer: optional leading spaces, an optional "+" or "-", decimal
// digits and nothing after them. Anything else (hexadecimal, fractions, trailing spaces,
// values outside the 32-bit range) gives no value.
std::optional<int> parse_int(const QString& text);

// parse_int, with `fallback` for a text that is not such an integer.
int parse_int_or(const QString& text, int fallback);

// A finite decimal number: optional spaces around it, an optional sign, digits with at most
// one decimal separator ("," and "." alike) and an optional exponent ("e" or "E", optional
// sign, digits). Throws EConvertError "'<text>' is not a valid floating point value" for
// anything else, including "inf", "nan" and numbers beyond the range of a double; a text of
// more than 40 characters is quoted by its first 40 and "…".
double parse_float(const QString& text);

// An integer in decimal digits, with a leading "-" when negative.
QString int_text(int value);

// `value` rounded to the nearest integer, an exact half going to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double round_half_even(double value);

// `value` as a whole number: round_half_even, written in decimal digits ("-0" never appears).
QString whole_text(double value);

// `value` with up to `significant_digits` significant digits, no trailing zeros, and the
// decimal comma of the interface ("0,3333333333", "2,5", "-13", "1e-12").
QString float_text(double value, int significant_digits);

// `pattern` with each "%s" replaced by the next of `args`, in order. Placeholders beyond the
// arguments are left as they are; "%%" stands for one "%".
QString format_text(const QString& pattern, const QStringList& args);

}  // namespace tk
