// What the benchmarks share to time several solvers honestly on one machine that others use too:
// all solvers in one process pinned to one core, the same problem solved by each in turn
// before the next problem, the order of the solvers changing every round, and each problem
// judged by its best round.
#pragma once

#include <vector>

// Keeps the process on the core it runs on, so that the alternating timings share one cache
// and one clock. Best effort: on a system that refuses, the times are still comparable.
bool PinToCurrentCore();

// The order in which `solvers` solvers (0..solvers-1) take one problem in round `round`: the
// permutations in lexicographic order, one per round, so that every order comes as often
// (a solve is faster right after another one on the same problem, slower first on it).
std::vector<int> SolverOrder(int solvers, int round);

double Minimum(const std::vector<double>& values);
double Median(std::vector<double> values);
