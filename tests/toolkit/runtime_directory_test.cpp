// The program's own runtime directory, made only where the environment names none.
#include "toolkit/runtime_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

constexpr char kVariable[] = "XDG_RUNTIME_DIR";

// Sets or unsets XDG_RUNTIME_DIR for one test, and puts the variable back afterwards.
class RuntimeDirectory : public ::testing::Test {
 protected:
  RuntimeDirectory() {
    if (const char* value = std::getenv(kVariable)) saved_ = value;
  }
  ~RuntimeDirectory() override {
    if (saved_) {
      setenv(kVariable, saved_->c_str(), 1);
    } else {
      unsetenv(kVariable);
    }
  }
  static std::optional<std::string> variable() {
    const char* value = std::getenv(kVariable);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(RuntimeDirectory, WithoutOneInTheEnvironmentMakesAPrivateOneForTheRun) {
  for (const char* unset_or_empty : {static_cast<const char*>(nullptr), ""}) {
    if (unset_or_empty) {
      setenv(kVariable, unset_or_empty, 1);
    } else {
      unsetenv(kVariable);
    }
    std::string path;
    {
      const tk::TRuntimeDirectory directory;
      path = directory.created();
      ASSERT_FALSE(path.empty());
      EXPECT_EQ(variable(), path);
      struct stat status {};
      ASSERT_EQ(stat(path.c_str(), &status), 0);
      EXPECT_TRUE(S_ISDIR(status.st_mode));
      EXPECT_EQ(status.st_mode & 0777, 0700u) << "readable by others";
      EXPECT_EQ(status.st_uid, getuid());
      std::ofstream(path + "/socket") << "left by Qt";
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "left behind: " << path;
    EXPECT_EQ(variable(), std::nullopt);
  }
}

TEST_F(RuntimeDirectory, LeavesTheOneTheEnvironmentNames) {
  const std::string named = ::testing::TempDir();
  setenv(kVariable, named.c_str(), 1);
  {
    const tk::TRuntimeDirectory directory;
    EXPECT_EQ(directory.created(), "");
    EXPECT_EQ(variable(), named);
  }
  EXPECT_EQ(variable(), named);
  EXPECT_TRUE(std::filesystem::exists(named));
}

}  // namespace
