// Where a secondary window goes beside another: the geometry of tk::room_beside and
// tk::moved_inside, on screens with and without room.
#include "toolkit/placement.h"

#include <gtest/gtest.h>

#include <QRect>

namespace {

const QRect kScreen(0, 0, 1280, 1024);

TEST(MovedInside, MovesAFrameBackOntoTheScreenAsLittleAsItCan) {
  EXPECT_EQ(tk::moved_inside(QRect(538, 0, 722, 585), kScreen), QRect(538, 0, 722, 585));
  EXPECT_EQ(tk::moved_inside(QRect(538, -20, 722, 585), kScreen), QRect(538, 0, 722, 585));
  EXPECT_EQ(tk::moved_inside(QRect(900, 700, 482, 505), kScreen), QRect(798, 519, 482, 505));
  // Larger than the screen: its top left stays on it.
  EXPECT_EQ(tk::moved_inside(QRect(-5, -5, 2000, 2000), kScreen).topLeft(), QPoint(0, 0));
}

struct RoomCase {
  const char* name;
  QRect screen;
  QRect other;
  QSize wanted;
  std::optional<QRect> placed;
};

void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

class RoomBeside : public ::testing::TestWithParam<RoomCase> {};

TEST_P(RoomBeside, IsTheFirstSideWithRoomWithoutCoveringTheOther) {
  const RoomCase& c = GetParam();
  const std::optional<QRect> placed = tk::room_beside(c.other, c.wanted, QSize(322, 341), c.screen);
  ASSERT_EQ(placed.has_value(), c.placed.has_value());
  if (!placed) return;
  EXPECT_EQ(*placed, *c.placed);
  EXPECT_TRUE(c.screen.contains(*placed));
  EXPECT_FALSE(placed->intersects(c.other));
}

// The steps window's frame (722 by 585) beside a main window of 538 pixels, and a picture of
// 482 by 505 to place.
INSTANTIATE_TEST_SUITE_P(
    Screens, RoomBeside,
    ::testing::Values(RoomCase{"ToTheRightOnAWideScreen", QRect(0, 0, 1920, 1080),
                               QRect(538, 0, 722, 585), QSize(482, 505), QRect(1260, 0, 482, 505)},
                      RoomCase{"BelowAndCutDownWhereTheRightHasTooLittleRoom", kScreen,
                               QRect(538, 0, 722, 585), QSize(482, 505), QRect(538, 585, 482, 439)},
                      RoomCase{"ToTheLeftWhenTheOtherIsAtTheRightEdge", QRect(0, 0, 1280, 600),
                               QRect(600, 0, 680, 585), QSize(482, 505), QRect(118, 0, 482, 505)},
                      RoomCase{"AboveWhenTheOtherIsAtTheBottom", QRect(0, 0, 800, 1200),
                               QRect(0, 600, 800, 600), QSize(482, 505), QRect(0, 95, 482, 505)},
                      RoomCase{"NoneOnTheSmallScreen", QRect(0, 0, 1024, 768),
                               QRect(302, 0, 722, 585), QSize(482, 505), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
