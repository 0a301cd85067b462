// The GUI tests' main: one QApplication for the whole run (the tests set the offscreen
// platform through their environment). Listing the tests needs no QApplication, so test
// discovery works without a display.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
