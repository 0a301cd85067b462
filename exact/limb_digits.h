// Digits of a GMP magnitude in base 2^radix, read straight from its limbs: what the word
// products of the check and the linear solver's integer check write long integers in.
#pragma once

#include <gmp.h>

#include <cstddef>
#include <cstdint>

static_assert(GMP_NUMB_BITS == 64, "the digits are read from GMP's limbs as 64-bit words");

// Digit l in base 2^radix (radix <= 63) of the magnitude held in limbs[0..size).
inline std::uint64_t base_digit(const mp_limb_t* limbs, std::size_t size, std::size_t l,
                                unsigned radix) {
  const std::size_t bit = l * radix;
  const std::size_t word = bit / 64;
  const unsigned shift = bit % 64;
  if (word >= size) return 0;
  std::uint64_t d = limbs[word] >> shift;
  if (shift + radix > 64 && word + 1 < size) d |= limbs[word + 1] << (64 - shift);
  return d & ((std::uint64_t{1} << radix) - 1);
}
