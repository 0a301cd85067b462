// How the simplex method avoids cycling, in the floating-point loop and in the exact finish
// alike: the method's own rules choose every pivot until a run of degenerate pivots (ratio-test
// quotient 0, so z stays where it was) is long enough to be a cycle; from then on Bland's rule
// (the lowest variable number enters, ties of the ratio test go to the lowest basic variable),
// which cannot cycle, chooses until a pivot lowers z again. A shorter run hands stalls that the
// method's rules soon leave to Bland's slower rule; a longer one lets a cycle go round longer.
#pragma once

// Unit: pivots in a row that leave z unchanged. 50: the fewest pivots on random problems of
// every shape and size that fits (the total changes by under 1% from 40 to 150).
inline constexpr int kDegenerateRunBeforeBland = 50;
