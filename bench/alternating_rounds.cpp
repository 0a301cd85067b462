/*
 * Pins the calling thread to a core, derives a solver order from the round number alone, and
 * reduces timing samples, keeping no state between calls.
 */
#include "bench/alternating_rounds.h"

#include <sched.h>

#include <algorithm>
#include <numeric>

bool PinToCurrentCore() {
  const int core = sched_getcpu();
  if (core < 0) return false;
  cpu_set_t cores;
  CPU_ZERO(&cores);
  CPU_SET(core, &cores);
  return sched_setaffinity(0, sizeof cores, &cores) == 0;
}

std::vector<int> SolverOrder(int solvers, int round) {
  std::vector<int> order(solvers);
  std::iota(order.begin(), order.end(), 0);
  int permutations = 1;
  for (int k = 2; k <= solvers; ++k) permutations *= k;
  // With 3 solvers, round 7 takes 7 % 6 = 1 step and gives 0, 2, 1.
  for (int step = 0; step < round % permutations; ++step) {
    std::next_permutation(order.begin(), order.end());
  }
  return order;
}

double Minimum(const std::vector<double>& values) {
  // The vector must not be empty, since end() would be dereferenced.
  return *std::min_element(values.begin(), values.end());
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  // For 1, 2, 3, 10 half is 2, giving (2 + 3) / 2 = 2.5.
  return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2;
}
