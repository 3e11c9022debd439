// src/ads/engine/index_file_test.cpp
#include "ads/engine/index_file.h"

#include <gtest/gtest.h>

#include "ads/engine/memory_file_system.h"
#include "ads/engine/testing/adt_fixture.h"
#include "ads/engine/testing/hex.h"

namespace adt {
namespace {

namespace fx = fixture;
using testing::Hex;
using testing::Unhex;

// Checks the index reader against files built by the fixture encoder, and the field search against
// a table of texts. Read puts the bytes in a memory file system, opens them and runs
// ReadIndexOrders, so each test works from a plain string it can inspect or damage. One test pins
// exact bytes, so that encoder and reader cannot drift together unnoticed; the others cover
// several leaf sizes and single damaged spots.
Status Read(const std::string& bytes, std::vector<IndexOrder>* orders) {
  MemoryFileSystem fs;
  fs.SetFile("X.ADI", bytes);
  std::unique_ptr<File> f;
  Status s = fs.OpenForRead("X.ADI", &f);
  if (!s.ok()) return s;
  return ReadIndexOrders(f.get(), "X.ADI", orders);
}

// One order "A" in 512-byte pages: header pages 0-1, the tag directory's root leaf on page 2,
// the tag header on pages 3-4.
TEST(IndexFileTest, PinnedTagDirectoryLeaf) {
  fx::IndexSpec spec;
  // The name is given in lower case; the leaf is expected to hold it as "A".
  spec.orders = {{"a", "F1"}};
  const std::string file = fx::EncodeIndex(spec);
  ASSERT_EQ(file.size(), 6u * 512);
  EXPECT_EQ(Hex(file.substr(0, 4)), "02 00 00 00");
  // Little-endian 0x0400, the expected header word, then 0x0200, the page size of 512.
  EXPECT_EQ(Hex(file.substr(0x10, 4)), "00 04 00 02");
  const std::string leaf = file.substr(2 * 512, 512);
  // root+leaf, 1 key, no siblings, 483 free bytes, then masks, bit counts and entry size.
  EXPECT_EQ(Hex(leaf.substr(0, 24)),
            "03 00 01 00 ff ff ff ff ff ff ff ff e3 01 ff ff 00 00 ff ff 10 08 08 04");
  // Tag page 3, nothing shared, 127 trailing blanks; the one stored byte ends the page.
  EXPECT_EQ(Hex(leaf.substr(24, 4)), "03 00 00 7f");
  EXPECT_EQ(leaf.substr(511), "A");
  const std::string tag = file.substr(3 * 512, 1024);
  // Condition length 0 at 0x1FA and expression length 3 at 0x1FE, which is "F1" with its zero
  // byte.
  EXPECT_EQ(Hex(tag.substr(0x1FA, 6)), "00 00 00 00 03 00");
  EXPECT_EQ(tag.substr(0x200, 3), std::string("F1\0", 3));

  std::vector<IndexOrder> orders;
  ASSERT_TRUE(Read(file, &orders).ok());
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].name, "A");
  EXPECT_EQ(orders[0].tag_page, 3u);
  EXPECT_EQ(orders[0].expression, "F1");
}

TEST(IndexFileTest, ReadsOrdersFromOneLeafAndFromSeveral) {
  fx::IndexSpec spec;
  // Listed out of order on purpose: the directory must return them sorted by byte value. PATIENT
  // precedes PAT_DATE because 'I' (0x49) is below '_' (0x5F).
  spec.orders = {{"TRANSDATE", "DTOS(F4)+STR(F1,10)"}, {"AMOUNT", "F3", "F1 > 0"},
                 {"TRANSID", "F1", "", true}, {"PATIENT", "UPPER(F2)"}, {"PAT_DATE", "F2+DTOS(F4)"}};
  // With 2 or 4 keys per leaf the five orders need several leaves, which brings in interior pages
  // and the order check between leaves.
  for (size_t per_leaf : {0, 2, 4}) {
    SCOPED_TRACE(per_leaf);
    spec.keys_per_leaf = per_leaf;
    std::vector<IndexOrder> orders;
    Status s = Read(fx::EncodeIndex(spec), &orders);
    ASSERT_TRUE(s.ok()) << s.message();
    ASSERT_EQ(orders.size(), 5u);
    EXPECT_EQ(orders[0].name, "AMOUNT");
    EXPECT_EQ(orders[0].condition, "F1 > 0");
    EXPECT_EQ(orders[0].options & 0x08, 0x08);
    EXPECT_EQ(orders[1].name, "PATIENT");
    EXPECT_EQ(orders[2].name, "PAT_DATE");
    EXPECT_EQ(orders[2].expression, "F2+DTOS(F4)");
    EXPECT_EQ(orders[3].name, "TRANSDATE");
    EXPECT_EQ(orders[4].name, "TRANSID");
    EXPECT_EQ(orders[4].options & 0x01, 0x01);
    EXPECT_TRUE(orders[4].condition.empty());
  }
}

TEST(IndexFileTest, WhatDoesNotAddUpIsRefused) {
  fx::IndexSpec spec;
  spec.orders = {{"ONE", "F1"}, {"TWO", "F2"}};
  const std::string good = fx::EncodeIndex(spec);
  spec.keys_per_leaf = 1;
  const std::string two_leaves = fx::EncodeIndex(spec);
  // Takes b by value, so good and two_leaves stay intact for the next case.
  auto with = [](std::string b, size_t at, const std::string& bytes) { return b.replace(at, bytes.size(), bytes); };
  // Pages are 512 bytes, so 1024 is the root page and 3 * 512 the first tag header. Each case
  // breaks one rule: 0x11 record bits make 17 + 8 + 8 = 33, too many for a 4-byte entry; 96 keys
  // still fit as entries (24 + 384 = 408), so it is the key bytes that run out; an expression
  // length of 0x03F0 is 1008, beyond the 512 bytes available.
  struct Case {
    std::string bytes;
    const char* message;
  } cases[] = {
      {good.substr(0, 1000), "smaller than its header"},
      {with(good, 0x10, Unhex("0002")), "header word at 0x10"},
      {with(good, 0x12, Unhex("f401")), "page size 500"},
      {with(good, 0, Unhex("63000000")), "page 99 lies outside the file"},
      {with(good, 0, Unhex("01000000")), "page 1 lies outside the file"},
      {with(good, 1024 + 0x0C, Unhex("0000")), "free byte count 0 does not match"},
      {with(good, 1024 + 0x14, Unhex("11")), "layout bytes that do not agree"},
      {with(good, 1024 + 0x00, Unhex("02")), "root attribute 0"},
      {with(good, 1024 + 0x00, Unhex("07")), "unknown attributes"},
      {with(good, 1024 + 0x02, Unhex("6000")), "overruns its entries"},
      {with(good, 1024 + 24 + 4 + 2, Unhex("ff")), "impossible shared/blank counts"},
      {with(good, 1024 + 511, "a"), "not an upper-case order name"},
      {with(good, 3 * 512 + 0x1FE, Unhex("f003")), "do not fit"},
      {with(good, 3 * 512 + 0x202, "x"), "no readable key expression"},
      {with(good, 3 * 512 + 0x0E, Unhex("08")), "marked as having a FOR condition"},
      {with(two_leaves, 1024 + 12, "X"), "is not the last key of its child"},
      {with(two_leaves, 1024 + 12 + 132, Unhex("00000002")), "reached twice"},
      {with(good, 0x18, Unhex("00020000")), "encrypted"},
  };
  for (const Case& c : cases) {
    std::vector<IndexOrder> orders;
    Status s = Read(c.bytes, &orders);
    EXPECT_FALSE(s.ok()) << c.message;
    // Matching the message shows that the intended check refused the file, not an earlier one.
    EXPECT_NE(s.message().find(c.message), std::string::npos) << s.message();
    // A failed read must leave the caller's list untouched.
    EXPECT_TRUE(orders.empty());
  }
}

TEST(IndexFileTest, FieldsAreFoundAsWholeWords) {
  struct Case {
    const char* text;
    size_t position;
    bool uses;
  } cases[] = {
      {"F1", 1, true},           {"F11;F1;F16", 1, true}, {"F11;F12", 1, false}, {"UPPER(F1)", 1, true},
      {"UPPER(F10)", 1, false},  {"f3+F4", 3, true},       {"XF3", 3, false},     {"F3_X", 3, false},
      {"DTOS(F2)+STR(F1)", 2, true}, {"", 1, false},       {"Amount > 0", 7, true},
  };
  // The field name is "Amount" in every case, so the last text matches by name although it has no
  // F7.
  for (const Case& c : cases) EXPECT_EQ(TextUsesField(c.text, c.position, "Amount"), c.uses) << c.text;
}

}  // namespace
}  // namespace adt
