// The reading of single cells on any bytes: the integer check of the entry grids, the sign
// check, and the floating-point conversion of the what-if grid, each against a reference
// written another way (regular expressions and the C library).
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include "toolkit/runtime.h"
#include "windows/entry_cells.h"

namespace {

[[noreturn]] void fail(const char* what, const QString& text) {
  std::fprintf(stderr, "%s: \"%s\"\n", what, text.toUtf8().constData());
  std::abort();
}

bool is_ascii(const QString& text) {
  for (QChar c : text) {
    if (c.unicode() > 0x7f) return false;
  }
  return true;
}

void check_integer(const QString& text) {
  const std::optional<int> value = tk::parse_int(text);
  std::optional<int> expected;
  const std::string ascii = text.toStdString();
  static const std::regex decimal(R"( *[+-]?[0-9]+)");
  if (is_ascii(text) && std::regex_match(ascii, decimal)) {
    // Leading zeros can make a long text of a small number.
    std::string digits = ascii.substr(ascii.find_first_not_of(" +-"));
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (digits.size() <= 10) {
      long long magnitude = std::stoll(digits);
      const long long signed_value = ascii.find('-') != std::string::npos ? -magnitude : magnitude;
      if (signed_value >= INT32_MIN && signed_value <= INT32_MAX) {
        expected = static_cast<int>(signed_value);
      }
    }
  }
  if (value != expected) fail("parse_int disagrees with the decimal grammar", text);
  if (tk::parse_int_or(text, -1111) != expected.value_or(-1111)) fail("parse_int_or", text);
}

void check_sign(const QString& text) {
  const bool known = text == u"<=" || text == u"<" || text == u"=<" || text == u">=" ||
                     text == u">" || text == u"=>" || text == u"=";
  if (relation_of(text).has_value() != known) fail("relation_of", text);
}

// A refused text as its message quotes it: up to 40 UTF-16 units, a longer one cut there (or
// before a pair of surrogates it would split) and followed by "…".
QString quoted(const QString& text) {
  if (text.size() <= 40) return text;
  const bool splits_a_pair = text[39].unicode() >= 0xD800 && text[39].unicode() <= 0xDBFF;
  return text.left(splits_a_pair ? 39 : 40) + QChar(0x2026);
}

void check_float(const QString& text) {
  static const std::regex number(R"([+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)([eE][+-]?[0-9]+)?)");
  const QString trimmed = text.trimmed();
  const std::string ascii = trimmed.toStdString();
  const bool grammatical = is_ascii(trimmed) && std::regex_match(ascii, number);
  try {
    const double value = tk::parse_float(text);
    if (!grammatical || !std::isfinite(value)) fail("parse_float accepted", text);
    std::string c_text = ascii;
    for (char& ch : c_text) {
      if (ch == ',') ch = '.';
    }
    if (std::strtod(c_text.c_str(), nullptr) != value)
      fail("parse_float differs from strtod", text);
    const QString whole = tk::whole_text(value);
    if (whole == u"-0" || !std::regex_match(whole.toStdString(), std::regex(R"(-?[0-9]+)"))) {
      fail("whole_text", text);
    }
  } catch (const tk::EConvertError& error) {
    if (error.message() !=
        u'\'' + quoted(text) + QStringLiteral("' is not a valid floating point value")) {
      fail("conversion error text", text);
    }
    if (grammatical) {
      // Grammatical but refused: only a number beyond the range of a double.
      std::string c_text = ascii;
      for (char& ch : c_text) {
        if (ch == ',') ch = '.';
      }
      const double value = std::strtod(c_text.c_str(), nullptr);
      if (std::isfinite(value) && value != 0.0 && std::fabs(value) >= 2.2250738585072014e-308) {
        fail("parse_float refused a number", text);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 4096) return 0;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  const qsizetype length = static_cast<qsizetype>(size - 1);
  // Cells arrive as UTF-16 from the widgets: from UTF-8 (valid or not) or from Latin-1.
  const QString text =
      data[0] & 1 ? QString::fromLatin1(bytes, length) : QString::fromUtf8(bytes, length);
  check_integer(text);
  check_sign(text);
  check_float(text);
  return 0;
}
