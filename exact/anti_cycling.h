// How the simplex method avoids cycling, in the floating-point loop and in the exact finish
// alike, within the method's own rules: the entering variable is always the most negative
// cost's, and a pivot whose smallest quotient is not 0 keeps the lowest row among equal
// quotients. A degenerate pivot (smallest quotient 0, so z stays where it was) breaks a tie
// between rows at level 0 lexicographically: of the rows of B^-1 B0, each divided by its entry
// in the entering column, the least, where B0 is the basis at which the run of degenerate
// pivots began. That is the ratio test of the problem with b perturbed by B0 (e, e^2, ...):
// its levels stay lexicographically positive and its objective falls at every pivot of the run,
// so no basis comes back, and the run's pivots pass through what the perturbation tells apart
// instead of wandering over the vertex.
//
// Measured on the benchmark's sets against Bland's rule after 50 degenerate pivots (the rule
// before it): the fewest pivots of the rules and run lengths tried (README, "Anti-cycling").
#pragma once
