// Every input the engine fuzzer once found a fault with, replayed with its exact verdict: the
// outcome and z, which the certificate proves, and which no later change may move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/exact_loading.h"
#include "engine/exact_results.h"
#include "exact/certificate.h"
#include "fuzz/fuzzed_problem.h"
#include "tests/support/engine_runner.h"

namespace {

// Replays each file of the regressions directory as one parameterized test and compares the result
// with a table keyed by file name. The bytes become a problem state, which is copied into the
// engine's global `problem` and solved there. The exact certificate is then checked against the
// untouched copy, and only after that are outcome and z looked up in the table.
struct Verdict {
  TOutcome outcome;
  std::string z;  // at an optimum, exact
};

const std::map<std::string, Verdict>& Verdicts() {
  static const std::map<std::string, Verdict> verdicts = {
#include "tests/engine/fuzz_verdicts.inc"
  };
  return verdicts;
}

std::vector<std::string> RegressionInputs() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(SIMPLEX_ENGINE_REGRESSIONS)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no specified order; sorting keeps the test order stable.
  std::sort(names.begin(), names.end());
  return names;
}

TProblemState loaded;

class FuzzRegressions : public testing::TestWithParam<std::string> {};

TEST_P(FuzzRegressions, EndWithTheirExactVerdict) {
  std::ifstream file(std::string(SIMPLEX_ENGINE_REGRESSIONS) + "/" + GetParam(), std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
  fuzzed::load_problem(bytes.data(), bytes.size(), loaded);
  // The solve changes `problem`, so `loaded` keeps the input as read for the exact check below.
  problem = loaded;
  vvod_dop();
  solve();
  TExactProblem exact;
  load_exact_problem(exact, loaded);
  EXPECT_TRUE(certificate_holds(exact, exact_results.certificate));
  EXPECT_EQ(exact_results.certificate.outcome, problem.outcome);
  // Without an optimum z stays empty, so such entries in the table need an empty z too.
  const std::string z =
      problem.outcome == TOutcome::optimum ? fraction_text(exact_results.z) : std::string();
  const auto verdict = Verdicts().find(GetParam());
  // Stops a new input before the end iterator is dereferenced, and prints its table entry ready to
  // paste.
  ASSERT_NE(verdict, Verdicts().end())
      << "no verdict yet; the certified one is {\"" << GetParam()
      << "\", {TOutcome::" << OutcomeName(problem.outcome) << ", \"" << z << "\"}},";
  EXPECT_EQ(problem.outcome, verdict->second.outcome);
  EXPECT_EQ(z, verdict->second.z);
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzRegressions, testing::ValuesIn(RegressionInputs()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, and
                           // names must stay unique: "a-b" and "a.b" would both become "a_b".
                           std::string name = info.param;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

}  // namespace
