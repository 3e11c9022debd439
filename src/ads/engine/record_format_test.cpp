// src/ads/engine/record_format_test.cpp
#include "ads/engine/record_format.h"

#include <gtest/gtest.h>

#include "ads/engine/testing/hex.h"

namespace adt {
namespace {

using testing::Hex;
using testing::Unhex;

// Checks encoding, ordering and date formatting against tables of cases whose stored bytes are
// spelled out in hex. Field and Lit build the descriptor and literal of a case; the first test
// passes them to EncodeFieldValue and compares the bytes or the refusal. The ordering test builds
// small records through Compare, which must place the value at the same offset that Field sets.
FieldDescriptor Field(uint16_t type, uint16_t size, uint16_t decimals = 0) {
  FieldDescriptor f;
  f.name = "Col";
  f.type = type;
  // Not zero, so that CompareField fails these tests if it ignores the offset. Compare puts five
  // filler bytes before each value to match; change the two together.
  f.offset = 5;
  f.size = size;
  f.decimals = decimals;
  return f;
}

Literal Lit(Literal::Kind kind, const char* text) {
  Literal l;
  l.kind = kind;
  l.text = text;
  return l;
}

constexpr Literal::Kind kInt = Literal::Kind::kInteger;
constexpr Literal::Kind kDec = Literal::Kind::kDecimal;
constexpr Literal::Kind kStr = Literal::Kind::kString;
constexpr Literal::Kind kCur = Literal::Kind::kCurDate;

// The cases sit on the edges: the last value that fits beside the first that does not, rounding
// that carries, signs that vanish, and types an UPDATE cannot set. Money shows its scale, with -1
// stored as -10000, or f0 d8 followed by ff bytes.
TEST(RecordFormatTest, UpdateValuesTakeTheColumnsType) {
  struct Case {
    FieldDescriptor field;
    Literal value;
    const char* hex;  // nullptr = refused
  } cases[] = {
      {Field(kInteger, 4), Lit(kInt, "17"), "11 00 00 00"},
      {Field(kInteger, 4), Lit(kInt, "-2147483647"), "01 00 00 80"},
      {Field(kInteger, 4), Lit(kInt, "-2147483648"), nullptr},  // that is the NULL value
      {Field(kInteger, 4), Lit(kInt, "2147483648"), nullptr},
      {Field(kInteger, 4), Lit(kDec, "3.0"), "03 00 00 00"},
      {Field(kInteger, 4), Lit(kDec, "3.5"), nullptr},
      {Field(kInteger, 4), Lit(kStr, "3"), nullptr},
      {Field(kInteger, 4), Lit(kInt, "0"), "00 00 00 00"},
      {Field(kShortInt, 2), Lit(kInt, "-32767"), "01 80"},
      {Field(kShortInt, 2), Lit(kInt, "32768"), nullptr},
      {Field(kLongInt, 8), Lit(kInt, "-9223372036854775807"), "01 00 00 00 00 00 00 80"},
      {Field(kLongInt, 8), Lit(kInt, "99999999999999999999"), nullptr},
      {Field(kDouble, 8, 15), Lit(kDec, "2.5"), "00 00 00 00 00 00 04 40"},
      {Field(kDouble, 8, 15), Lit(kDec, "-0.0"), "00 00 00 00 00 00 00 00"},
      {Field(kCurDouble, 8, 2), Lit(kDec, "1.249"), "00 00 00 00 00 00 f4 3f"},
      {Field(kMoney, 8, 4), Lit(kDec, "12.34565"), "41 e2 01 00 00 00 00 00"},
      {Field(kMoney, 8, 4), Lit(kInt, "-1"), "f0 d8 ff ff ff ff ff ff"},
      {Field(kNumeric, 6, 2), Lit(kDec, "-1.5"), "20 2d 31 2e 35 30"},
      {Field(kNumeric, 6, 2), Lit(kDec, "999.995"), nullptr},  // rounds to 1000.00, 7 characters
      {Field(kNumeric, 4, 0), Lit(kDec, "9.5"), "20 20 31 30"},
      {Field(kNumeric, 4, 1), Lit(kDec, "-0.01"), "20 30 2e 30"},
      {Field(kNumeric, 5, 2), Lit(kDec, "-.5"), "2d 30 2e 35 30"},
      {Field(kMoney, 8, 4), Lit(kDec, ".00005"), "01 00 00 00 00 00 00 00"},
      {Field(kNumeric, 3, 0), Lit(kInt, "0017"), "20 31 37"},
      {Field(kCharacter, 4), Lit(kStr, "ab"), "61 62 20 20"},
      {Field(kCharacter, 4), Lit(kStr, ""), "20 20 20 20"},
      {Field(kCharacter, 4), Lit(kStr, "abcde"), nullptr},
      {Field(kCICharacter, 3), Lit(kInt, "17"), "31 37 20"},
      {Field(kCharacter, 4), Lit(kCur, "CurDate()"), nullptr},
      {Field(kVarChar, 5), Lit(kStr, "it's"), nullptr},
      {Field(kVarChar, 6), Lit(kStr, "it's"), "69 74 27 73 04 00"},
      {Field(kDate, 4), Lit(kCur, "CurDate()"), "8c 3d 25 00"},
      {Field(kDate, 4), Lit(kInt, "0"), nullptr},
      {Field(kTimeStamp, 8), Lit(kCur, "CurDate()"), "8c 3d 25 00 00 00 00 00"},
      {Field(kLogical, 1), Lit(kStr, "T"), nullptr},
      {Field(kMemo, 9), Lit(kStr, "x"), nullptr},
      {Field(kBinary, 9), Lit(kStr, "x"), nullptr},
      {Field(kAutoInc, 4), Lit(kInt, "1"), nullptr},
      {Field(kRowVersion, 8), Lit(kInt, "1"), nullptr},
      {Field(kModTime, 8), Lit(kCur, "CurDate()"), nullptr},
      {Field(kOldVarChar, 4), Lit(kStr, "x"), nullptr},
      {Field(kCompactDate, 4), Lit(kCur, "CurDate()"), nullptr},
  };
  Clock now;
  // 2440588 is 0x253D8C, which stored low byte first gives the 8c 3d 25 00 of the date cases.
  now.julian_day = 2440588;
  // Not zero on purpose of the timestamp case: its last four bytes must still be zero, because
  // CurDate() carries no time of day.
  now.milliseconds = 5000;
  for (const Case& c : cases) {
    SCOPED_TRACE(FieldTypeName(c.field.type) + " <- " + c.value.text);
    std::string out;
    Status s = EncodeFieldValue("MWOPT", c.field, c.value, now, &out);
    if (c.hex) {
      // ASSERT leaves the whole test at the first value wrongly refused, since out would hold
      // nothing to compare; the cases after it do not run.
      ASSERT_TRUE(s.ok()) << s.message();
      // The expected text passes through Unhex and Hex so that both sides are in the same
      // notation.
      EXPECT_EQ(Hex(out), Hex(Unhex(c.hex)));
    } else {
      EXPECT_EQ(s.code(), Status::Code::kInvalidArgument);
      // A refusal must name both the column and the table, not just carry the right code.
      EXPECT_NE(s.message().find("\"Col\""), std::string::npos) << s.message();
      EXPECT_NE(s.message().find("MWOPT"), std::string::npos) << s.message();
    }
  }
}

// The records must be named strings: CompareField gets raw pointers into them, which have to stay
// valid during the call.
int Compare(const FieldDescriptor& f, const std::string& a, const std::string& b) {
  std::string ra = std::string(5, '\0') + a, rb = std::string(5, '\0') + b;
  return CompareField(f, reinterpret_cast<const uint8_t*>(ra.data()), reinterpret_cast<const uint8_t*>(rb.data()));
}

// Each pair is strictly ordered, and several begin with the type's NULL pattern to prove that it
// sorts before real values, negative ones included.
TEST(RecordFormatTest, OrderOfValues) {
  struct Case {
    FieldDescriptor field;
    const char* lower;
    const char* higher;
  } cases[] = {
      {Field(kCharacter, 2), "00 00", "20 20"},         // NULL first
      {Field(kCharacter, 2), "5a 20", "61 20"},         // "Z" < "a" in byte order
      {Field(kCICharacter, 2), "61 20", "5a 20"},       // "a" < "Z" without case
      {Field(kCICharacter, 2), "00 00", "20 20"},
      {Field(kInteger, 4), "00 00 00 80", "fe ff ff ff"},  // NULL before -2
      {Field(kInteger, 4), "fe ff ff ff", "01 00 00 00"},
      {Field(kNumeric, 4), "20 20 31 30", "20 31 30 30"},  // 10 < 100 by value
      {Field(kNumeric, 4), "20 20 20 20", "20 20 2d 31"},  // blank is NULL
      {Field(kDouble, 8), "20 00 00 00 00 00 00 80", "00 00 00 00 00 00 f0 bf"},  // NULL before -1
      {Field(kMoney, 8), "f0 d8 ff ff ff ff ff ff", "10 27 00 00 00 00 00 00"},
      {Field(kDate, 4), "00 00 00 00", "52 44 1a 00"},
      {Field(kTimeStamp, 8), "8c 3d 25 00 ff 00 00 00", "8d 3d 25 00 00 00 00 00"},
      {Field(kVarChar, 4), "61 00 01 00", "61 61 02 00"},
      {Field(kLogical, 1), "20", "46"},
      {Field(kLogical, 1), "46", "54"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FieldTypeName(c.field.type) + std::string(" ") + c.lower + " < " + c.higher);
    EXPECT_LT(Compare(c.field, Unhex(c.lower), Unhex(c.higher)), 0);
    // Swapping the sides must flip the sign; a comparison that fails this would break a sort.
    EXPECT_GT(Compare(c.field, Unhex(c.higher), Unhex(c.lower)), 0);
    // Also covers NULL against NULL, which has to be a tie.
    EXPECT_EQ(Compare(c.field, Unhex(c.lower), Unhex(c.lower)), 0);
  }
  // "ab" against "AB": a difference in case alone must give a tie, not merely a neighbouring
  // place.
  EXPECT_EQ(Compare(Field(kCICharacter, 2), Unhex("61 62"), Unhex("41 42")), 0);
}

// Covers the start of 1970, a year that needs padding to four digits, and the step from February
// to March, where the conversion's internal year begins.
TEST(RecordFormatTest, JulianDates) {
  EXPECT_EQ(FormatJulianDate(2440588), "1970-01-01");
  EXPECT_EQ(FormatJulianDate(1721426), "0001-01-01");
  EXPECT_EQ(FormatJulianDate(2451605), "2000-03-01");
  // 2000 divides by 400 and so keeps its leap day, unlike other century years such as 1900.
  EXPECT_EQ(FormatJulianDate(2451604), "2000-02-29");
}

}  // namespace
}  // namespace adt
