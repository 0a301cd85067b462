// A GoogleTest environment for suites that consult GLPK: its terminal output off while they
// run, and its environment freed at the end, which keeps LeakSanitizer quiet (GLPK keeps it
// until told otherwise). A suite registers it once with
//   [[maybe_unused]] testing::Environment* const glpk = QuietGlpkForTests();
#pragma once

#include <glpk.h>
#include <gtest/gtest.h>

class QuietGlpkEnvironment : public testing::Environment {
 public:
  void SetUp() override { glp_term_out(GLP_OFF); }
  void TearDown() override { glp_free_env(); }
};

inline testing::Environment* QuietGlpkForTests() {
  return testing::AddGlobalTestEnvironment(new QuietGlpkEnvironment);
}
