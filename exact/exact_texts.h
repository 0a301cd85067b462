// The texts the windows show of exact values: whole numbers, fractions, decimals and their
// tooltips, and the double nearest a rational.
#pragma once

#include <gmpxx.h>

#include <string>

// The exact value rounded to the nearest whole number, an exact half to the even neighbour.
// Like nearest_double, it takes any quotient with a positive denominator, in lowest terms or
// not.
mpz_class nearest_whole_number(const mpq_class& value);

// That whole number in decimal digits with a leading "-" when negative; any size.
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
