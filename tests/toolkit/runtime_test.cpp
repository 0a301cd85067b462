// The toolkit's text and number routines on tables of typed texts and values.
#include "toolkit/runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The text is UTF-8. std::nullopt marks a text that parse_int must refuse.
struct IntCase {
  const char* text;
  std::optional<int> value;
};

class ParseInt : public ::testing::TestWithParam<IntCase> {};

TEST_P(ParseInt, TakesOnlyDecimal32BitIntegers) {
  const IntCase& c = GetParam();
  EXPECT_EQ(tk::parse_int(QString::fromUtf8(c.text)), c.value) << "text '" << c.text << "'";
  // The same table drives the fallback form: a refused text must give -1111. For the row "-1111"
  // both outcomes look alike here, so the parse_int check above is what shows that it was parsed.
  EXPECT_EQ(tk::parse_int_or(QString::fromUtf8(c.text), -1111), c.value.value_or(-1111));
}

// Leading spaces pass, but a trailing space, a leading tab or a gap after the sign does not. The
// limits are tried on both sides: 2147483647 is taken and 2147483648 refused. The last text is a
// decimal digit outside ASCII.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseInt,
    ::testing::Values(IntCase{"7", 7}, IntCase{"-7", -7}, IntCase{"+7", 7}, IntCase{"  7", 7},
                      IntCase{"-1111", -1111}, IntCase{"007", 7}, IntCase{"2147483647", 2147483647},
                      IntCase{"-2147483648", std::numeric_limits<int>::min()},
                      IntCase{"2147483648", std::nullopt}, IntCase{"-2147483649", std::nullopt},
                      IntCase{"99999999999999999999", std::nullopt}, IntCase{"", std::nullopt},
                      IntCase{" ", std::nullopt}, IntCase{"-", std::nullopt},
                      IntCase{"7 ", std::nullopt}, IntCase{"- 7", std::nullopt},
                      IntCase{"2.5", std::nullopt}, IntCase{"1,5", std::nullopt},
                      IntCase{"$1F", std::nullopt}, IntCase{"0x1F", std::nullopt},
                      IntCase{"x1F", std::nullopt}, IntCase{"1e3", std::nullopt},
                      IntCase{"abc", std::nullopt}, IntCase{"\t7", std::nullopt},
                      IntCase{"٣", std::nullopt}));

struct FloatCase {
  const char* text;
  double value;
};

class ParseFloat : public ::testing::TestWithParam<FloatCase> {};

TEST_P(ParseFloat, AcceptsCommaAndPointAlike) {
  // The comparison is exact, without a tolerance. For "-0" it passes with either sign of zero,
  // since -0.0 == 0.0.
  EXPECT_EQ(tk::parse_float(QString::fromUtf8(GetParam().text)), GetParam().value)
      << "text '" << GetParam().text << "'";
}

// Unlike parse_int, parse_float takes a space after the number too.
INSTANTIATE_TEST_SUITE_P(Texts, ParseFloat,
                         ::testing::Values(FloatCase{"1.5", 1.5}, FloatCase{"1,5", 1.5},
                                           FloatCase{"-2,25", -2.25}, FloatCase{"+3", 3},
                                           FloatCase{" 4 ", 4}, FloatCase{".5", 0.5},
                                           FloatCase{"5.", 5}, FloatCase{"1e3", 1000},
                                           FloatCase{"2,5E-1", 0.25}, FloatCase{"-0", 0},
                                           FloatCase{"1e308", 1e308}));

class ParseFloatRefuses : public ::testing::TestWithParam<const char*> {};

TEST_P(ParseFloatRefuses, WithTheConversionErrorNamingTheText) {
  const QString text = QString::fromUtf8(GetParam());
  try {
    tk::parse_float(text);
    // Reached only when parse_float returns. It records the failure and lets the test run on.
    ADD_FAILURE() << "accepted '" << GetParam() << "'";
  } catch (const tk::EConvertError& error) {
    EXPECT_EQ(error.message(), "'" + text + "' is not a valid floating point value");
  }
}

// Overflow is refused rather than turned into infinity: "1e999" fails where "1e308" above passes.
// So are the words for infinity and NaN, and a second separator of either kind.
INSTANTIATE_TEST_SUITE_P(Texts, ParseFloatRefuses,
                         ::testing::Values("", " ", "abc", "inf", "-inf", "nan", "infinity",
                                           "1e999", "-1e999", "1,5,5", "1.5,5", "1 5", "1e", "e5",
                                           ".", "-", "+-1", "0x1F", "$1F", "1_000", "5%", "١٢"));

TEST(ParseFloatRefuses, KeepsTheWholeTextInTheMessageEvenPastANul) {
  // Joined from pieces because fromUtf8 on a plain C string would stop at the NUL. The QString
  // holds three units, and comparing messages as QString counts the one after the NUL.
  const QString text = QStringLiteral("1") + QChar(u'\0') + QStringLiteral("2");
  try {
    tk::parse_float(text);
    ADD_FAILURE() << "accepted a text with a NUL";
  } catch (const tk::EConvertError& error) {
    EXPECT_EQ(error.message(), "'" + text + "' is not a valid floating point value");
  }
}

// The message of a refused text over 40 characters quotes only its first 40, and "…".
TEST(ParseFloatRefuses, QuotesALongTextByItsFirstFortyCharacters) {
  const QString forty = QStringLiteral("abcdefghij").repeated(4);
  // 1048576 digits, well formed but far beyond the range of a double, so the refusal comes from
  // the size of the value.
  const QString megabyte = QStringLiteral("9").repeated(1 << 20);
  // A character outside the BMP (two UTF-16 units) astride the 40th unit is left out whole.
  const QString clef = QString::fromUtf8("\U0001D11E");
  // 39 + 2 + 1 = 42 units, with the pair in units 40 and 41. A plain cut at 40 would leave half a
  // character, so the expected quote has 39 units and the ellipsis.
  const QString astride = forty.left(39) + clef + QStringLiteral("x");
  const struct {
    const char* name;
    QString text;
    QString quoted;
  } cases[] = {
      {"forty", forty, forty},
      {"forty-one", forty + u'x', forty + u'…'},
      {"a megabyte of digits", megabyte, megabyte.left(40) + u'…'},
      {"forty ending in a pair", forty.left(38) + clef, forty.left(38) + clef},
      {"a pair astride the fortieth", astride, forty.left(39) + u'…'},
      {"a NUL among the first forty", forty.left(20) + QChar(u'\0') + forty,
       forty.left(20) + QChar(u'\0') + forty.left(19) + u'…'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The try is inside the loop so that one refusal doesn't end the remaining cases.
    try {
      tk::parse_float(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const tk::EConvertError& error) {
      EXPECT_EQ(error.message(), "'" + c.quoted + "' is not a valid floating point value");
    }
  }
}

struct RoundCase {
  double value;
  double rounded;
  const char* text;
};

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  // 1e15 + 0.5 is a true half, as doubles of that size are 0.125 apart, and it goes down to the
  // even 1e15. 2.4999999999 only looks close to a half.
  const RoundCase cases[] = {
      {2.5, 2, "2"},     {3.5, 4, "4"},
      {-2.5, -2, "-2"},  {-3.5, -4, "-4"},
      {0.5, 0, "0"},     {-0.5, 0, "0"},
      {1.5, 2, "2"},     {0.2, 0, "0"},
      {1.6, 2, "2"},     {-0.4, 0, "0"},
      {-13, -13, "-13"}, {2.4999999999, 2, "2"},
      {-5.4, -5, "-5"},  {1e15 + 0.5, 1e15, "1000000000000000"},
  };
  for (const RoundCase& c : cases) {
    EXPECT_EQ(tk::round_half_even(c.value), c.rounded) << c.value;
    // The text also settles the sign of zero, which the numeric check can't see: -0.5 must give
    // "0", not "-0".
    EXPECT_EQ(tk::whole_text(c.value), QString::fromUtf8(c.text)) << c.value;
  }
}

TEST(FloatText, ShowsUpToTheGivenSignificantDigitsWithTheDecimalComma) {
  EXPECT_EQ(tk::float_text(1.0 / 3.0, 10), "0,3333333333");
  EXPECT_EQ(tk::float_text(2.5, 10), "2,5");
  EXPECT_EQ(tk::float_text(-13.0, 10), "-13");
  EXPECT_EQ(tk::float_text(-0.0, 10), "0");
  // Ten significant digits give 123456,7890, and the trailing zero is dropped.
  EXPECT_EQ(tk::float_text(123456.789012345, 10), "123456,789");
}

TEST(FormatText, FillsThePlaceholdersInOrder) {
  EXPECT_EQ(tk::format_text("Проверьте ячейку для %s переменной %s ограничения", {"3", "2"}),
            "Проверьте ячейку для 3 переменной 2 ограничения");
  // A doubled percent sign gives one, and a placeholder with no argument left stays as written.
  EXPECT_EQ(tk::format_text("%s%% of %s", {"5"}), "5% of %s");
  // Written as a subtraction because 2147483648 doesn't fit an int, so its negation would have a
  // wider type.
  EXPECT_EQ(tk::int_text(-2147483647 - 1), "-2147483648");
}

}  // namespace
