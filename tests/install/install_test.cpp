// `cmake --install` into a temporary prefix: the program, its desktop entry exactly as it is
// kept in packaging/ (which desktop-file-validate passes without a word), and its icon.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QFile>
#include <QXmlStreamReader>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A status of -1 stands for a command that gave no exit code, so a check against 0 fails for it
// too.
struct CommandResult {
  int status = -1;
  std::string output;  // standard output and standard error
};

// Hands the command to the shell and blocks until it ends. Standard error is folded into the same
// pipe, so a failed install can show its messages and a check for silence covers both streams.
CommandResult run(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = pclose(pipe);
  // pclose returns a wait status, not the exit code: on Linux an exit with 1 arrives as 256, and
  // WEXITSTATUS turns it back into 1.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Single quotes keep spaces and $ in a path from the shell; the path itself must hold no single
// quote.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// A file that cannot be opened gives an empty string, not an error, so two missing files would
// compare equal.
std::string contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Every test gets an install of its own in a fresh directory.
class Install : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X's, so it needs a writable buffer.
    std::string pattern = (fs::path(::testing::TempDir()) / "simplex-install-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Set before the install runs: TearDown is called even when SetUp fails, and then removes a
    // half-filled prefix.
    prefix_ = pattern;
    const CommandResult installed = run(std::string(SIMPLEX_CMAKE) + " --install " +
                                        quoted(SIMPLEX_BUILD_DIR) + " --prefix " + quoted(prefix_));
    ASSERT_EQ(installed.status, 0) << installed.output;
  }
  void TearDown() override {
    if (!prefix_.empty()) fs::remove_all(prefix_);
  }

  fs::path prefix_;
};

TEST_F(Install, PutsTheProgramItsDesktopEntryAndItsIcon) {
  const fs::path program = prefix_ / "bin" / "simplex";
  EXPECT_TRUE(fs::is_regular_file(program));
  EXPECT_EQ(access(program.c_str(), X_OK), 0) << "not executable";

  const fs::path packaging = SIMPLEX_PACKAGING_DIR;
  const fs::path entry = prefix_ / "share" / "applications" / "simplex.desktop";
  ASSERT_TRUE(fs::is_regular_file(entry));
  EXPECT_EQ(contents(entry), contents(packaging / "simplex.desktop"));
  const fs::path icon =
      prefix_ / "share" / "icons" / "hicolor" / "scalable" / "apps" / "simplex.svg";
  ASSERT_TRUE(fs::is_regular_file(icon));
  EXPECT_EQ(contents(icon), contents(packaging / "simplex.svg"));
  // The same icon drawn at 128 pixels, and what Debian wants beside every package.
  const fs::path png = prefix_ / "share" / "icons" / "hicolor" / "128x128" / "apps" / "simplex.png";
  EXPECT_EQ(contents(png), contents(packaging / "simplex.png"));
  const fs::path doc = prefix_ / "share" / "doc" / "simplex";
  EXPECT_EQ(contents(doc / "copyright"), contents(packaging / "copyright"));
  EXPECT_TRUE(fs::is_regular_file(doc / "changelog.gz"));
  EXPECT_TRUE(fs::is_regular_file(prefix_ / "share" / "man" / "man1" / "simplex.1.gz"));

  // The entry starts the installed program by its name and shows the installed icon.
  const std::string text = contents(entry);
  // The newlines on both sides make each match a whole line: "Exec=simplex --help" or
  // "TryExec=simplex" would not do.
  for (const char* line :
       {"\nExec=simplex\n", "\nIcon=simplex\n", "\nCategories=Education;Math;\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  EXPECT_NE(text.find("\nName[ru]="), std::string::npos);
  EXPECT_NE(text.find("\nComment[ru]="), std::string::npos);
}

TEST_F(Install, TheDesktopEntryPassesDesktopFileValidateWithoutAWord) {
  const fs::path entry = prefix_ / "share" / "applications" / "simplex.desktop";
  const CommandResult validated = run("desktop-file-validate " + quoted(entry));
  // 127 is the shell's status for a command it cannot find; stopping here keeps that apart from a
  // rejected entry.
  ASSERT_NE(validated.status, 127) << "desktop-file-validate is missing "
                                      "(scripts/install-deps.sh installs desktop-file-utils)";
  EXPECT_EQ(validated.status, 0);
  // Checked besides the status, since a warning can be printed with exit status 0.
  EXPECT_EQ(validated.output, "");
}

TEST_F(Install, TheIconIsAnSvgImage) {
  QFile icon(QString::fromStdString(
      (prefix_ / "share" / "icons" / "hicolor" / "scalable" / "apps" / "simplex.svg").string()));
  ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
  QXmlStreamReader svg(&icon);
  ASSERT_TRUE(svg.readNextStartElement()) << svg.errorString().toStdString();
  EXPECT_EQ(svg.name(), QStringLiteral("svg"));
  EXPECT_EQ(svg.namespaceUri(), QStringLiteral("http://www.w3.org/2000/svg"));
  EXPECT_EQ(svg.attributes().value("viewBox"), QStringLiteral("0 0 64 64"));
  while (!svg.atEnd()) svg.readNext();
  // The reader meets errors only as it advances, hence the loop to the end; atEnd also turns true
  // at an error, so malformed XML stops it.
  EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
}

}  // namespace
