// Functions marked VECTOR_CLONES are compiled twice, for the x86-64 baseline and for AVX2, and
// the processor picks one when the program loads. The AVX2 clone holds no fused multiply-add
// (which rounds once where a multiplication and a subtraction round twice), so both clones
// give the same results to the bit. Internal to the engine; a clone is called only from its own
// file (clang before 18 names the dispatcher otherwise than callers elsewhere expect).
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VECTOR_CLONES
#endif
