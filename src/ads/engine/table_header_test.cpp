// src/ads/engine/table_header_test.cpp
#include "ads/engine/table_header.h"

#include <gtest/gtest.h>

#include "ads/engine/memory_file_system.h"
#include "ads/engine/record_format.h"
#include "ads/engine/testing/adt_fixture.h"
#include "ads/engine/testing/hex.h"

namespace adt {
namespace {

namespace fx = fixture;
using testing::Hex;
using testing::Unhex;

// Two fields, one live record and one deleted slot on the free list, laid out by hand:
// header 400 bytes, two descriptors, then 2 slots of 5 + 4 + 6 bytes.
std::string HandMadeTable() {
  // The string starts at the full 800 bytes, 400 + 2 x 200, so the equal-length replaces below
  // overwrite in place and every later offset stays fixed.
  std::string b(800, '\0');
  b.replace(0, 15, "Advantage Table");
  auto put32 = [&](size_t at, uint32_t v) {
    // Low byte first: 800 is 0x320, so put32(0x20, 800) stores 20 03 00 00.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
  };
  put32(0x14, 1);    // free table
  put32(0x18, 2);    // slots
  put32(0x20, 800);  // 400 + 2 x 200
  put32(0x24, 15);   // record length
  put32(0x28, 2);    // free list: slot 2
  put32(0x30, 1);    // one slot free
  put32(0x50, 1);    // next AutoInc
  // Layout kind 4 and field count 2 are 16-bit values; only the low bytes are set because the high
  // bytes are already zero.
  b[0x164] = 4;
  b[0x166] = 2;
  b.replace(400, 2, "ID");
  // The type code sits at +129 and the offset at +131. The two bytes after them stay zero, and the
  // size goes at +135.
  b.replace(400 + 129, 6, Unhex("0b00 0500 0000"));  // Integer at 5 (the size word follows)
  b.replace(400 + 135, 2, Unhex("0400"));
  b.replace(600, 4, "NAME");
  b.replace(600 + 129, 4, Unhex("0400 0900"));  // Character at 9
  // Size 6 from offset 9 ends at 15, exactly the record length.
  b.replace(600 + 135, 2, Unhex("0600"));
  // A slot is a status byte, a 4-byte free-list link, then the fields: 7 with its low byte first,
  // and AB padded with blanks to 6 bytes.
  b += Unhex("04 00000000 07000000 414220202020");
  // Status 05 marks the deleted slot. Its link is zero because it ends the free list. The whole
  // file is now 800 + 2 x 15 = 830 bytes, a size the open checks below quote.
  b += Unhex("05 00000000 09000000 434420202020");
  return b;
}

// Describes the table of HandMadeTable for the encoder. Header values not named here come from the
// TableSpec defaults, so changing a default that reaches the header breaks the byte comparison
// between the two.
fx::TableSpec HandMadeSpec() {
  fx::TableSpec t;
  t.fields = {{"ID", fx::kInteger}, {"NAME", fx::kCharacter, 6}};
  t.records = {{{fx::Value::Int(7), fx::Value::Text("AB")}}, {{fx::Value::Int(9), fx::Value::Text("CD")}, true}};
  return t;
}

// Puts the bytes under one fixed path and opens them, which is why every expected message speaks
// of table T. The file system is created once, shared by all tests and never deleted, so each call
// has to set the file again before opening it.
Status OpenBytes(const std::string& bytes, TableFile* t) {
  static MemoryFileSystem* fs = new MemoryFileSystem;
  fs->SetFile("d/T.ADT", bytes);
  return OpenTableFile(fs, "d/T.ADT", false, t);
}

// Ties the encoder to bytes written by hand. The later tests build their input with EncodeTable,
// so an encoder and a reader that were wrong in the same way would otherwise agree with each
// other. Comparing hex keeps a failure readable.
TEST(TableHeaderTest, FixtureWritesTheHandMadeLayout) {
  EXPECT_EQ(Hex(fx::EncodeTable(HandMadeSpec()).adt), Hex(HandMadeTable()));
}

TEST(TableHeaderTest, DecodesTheHandMadeLayout) {
  TableFile t;
  ASSERT_TRUE(OpenBytes(HandMadeTable(), &t).ok());
  EXPECT_EQ(t.name, "T");
  EXPECT_EQ(t.header.slots, 2u);
  EXPECT_EQ(t.header.record_length, 15u);
  EXPECT_EQ(t.header.free_head, 2u);
  EXPECT_EQ(t.header.free_count, 1u);
  ASSERT_EQ(t.fields.size(), 2u);
  EXPECT_EQ(t.fields[1].name, "NAME");
  EXPECT_EQ(t.fields[1].type, kCharacter);
  EXPECT_EQ(t.fields[1].offset, 9);
  EXPECT_EQ(t.fields[1].size, 6);
  // The lookup ignores case and counts fields from 1: NAME is the second field, although it is
  // t.fields[1].
  EXPECT_EQ(t.FindField("name"), 2u);

  // Encoding the decoded header must give back the same 400 bytes, so a header field that is read
  // but not written, or moved, shows up here.
  uint8_t raw[TableHeader::kEncodedLength];
  t.header.EncodeTo(raw);
  EXPECT_EQ(Hex(std::string(reinterpret_cast<char*>(raw), sizeof raw)), Hex(HandMadeTable().substr(0, 400)));
}

// Sets header fields to values unlike their neighbours, encodes them, and decodes them into a
// fresh object.
TEST(TableHeaderTest, HeaderFieldsRoundTrip) {
  TableHeader h;
  h.layout = 2;
  h.slots = 0x01020304;
  h.data_offset = 600;
  h.record_length = 77;
  h.free_head = 3;
  h.free_count = 2;
  h.verifier[19] = 0xAB;
  h.encryption_type = 5;
  h.next_autoinc = 99;
  h.flags = 0x177;
  h.dictionary_path = "C:\\DATA\\X.ADD";
  h.dictionary_id = 42;
  h.layout_kind = 12;
  h.field_count = 1;
  h.row_version = 0x1122334455667788ull;
  h.extension_length = 600;
  h.backup_stamp = 1234567;
  uint8_t raw[TableHeader::kEncodedLength];
  h.EncodeTo(raw);
  TableHeader d;
  d.DecodeFrom(raw);
  EXPECT_TRUE(d.signature_ok);
  EXPECT_EQ(d.slots, h.slots);
  EXPECT_EQ(d.verifier[19], 0xAB);
  EXPECT_EQ(d.dictionary_path, h.dictionary_path);
  EXPECT_EQ(d.row_version, h.row_version);
  EXPECT_EQ(d.extension_length, 600u);
  EXPECT_EQ(d.backup_stamp, 1234567u);
  // A round trip alone would pass if both directions used the same wrong position, so two bytes
  // are pinned: the low byte of row_version at 0x168 and the first letter of the path at 0x5C.
  EXPECT_EQ(raw[0x168], 0x88);
  EXPECT_EQ(raw[0x5C], 'C');
}

// Every type: the fixture's record bytes, pinned by hand, and the engine's text of them.
TEST(TableHeaderTest, EachTypeEncodesAndReads) {
  // Each case is one field and one value, with the exact field bytes and the text read back. For
  // example, 3723000 milliseconds is 0x38CEF8, stored as f8 ce 38 00, and reads as 01:02:03
  // because 3723 seconds is 3600 + 2 x 60 + 3.
  struct Case {
    fx::FieldSpec field;
    fx::Value value;
    const char* hex;
    const char* text;  // nullptr = NULL
  } cases[] = {
      {{"L", fx::kLogical}, fx::Value::Int(1), "54", "True"},
      {{"L", fx::kLogical}, fx::Value::Text("F"), "46", "False"},
      {{"L", fx::kLogical}, fx::Value::Null(), "20", nullptr},
      {{"N", fx::kNumeric, 6, 2}, fx::Value::Real(-1.5), "20 2d 31 2e 35 30", "-1.50"},
      {{"N", fx::kNumeric, 3}, fx::Value::Null(), "00 00 00", nullptr},
      {{"D", fx::kDate}, fx::Value::Int(2440588), "8c 3d 25 00", "1970-01-01"},
      {{"D", fx::kDate}, fx::Value::Int(1721426), "52 44 1a 00", "0001-01-01"},
      {{"D", fx::kDate}, fx::Value::Null(), "00 00 00 00", nullptr},
      {{"C", fx::kCharacter, 4}, fx::Value::Text(" ab"), "20 61 62 20", " ab"},
      {{"C", fx::kCharacter, 2}, fx::Value::Null(), "00 00", nullptr},
      {{"X", fx::kCICharacter, 3}, fx::Value::Text("x"), "78 20 20", "x"},
      {{"F", fx::kDouble}, fx::Value::Real(2.5), "00 00 00 00 00 00 04 40", "2.5"},
      {{"F", fx::kDouble}, fx::Value::Null(), "20 00 00 00 00 00 00 80", nullptr},
      {{"F", fx::kCurDouble}, fx::Value::Real(1.25), "00 00 00 00 00 00 f4 3f", "1.25"},
      {{"I", fx::kInteger}, fx::Value::Int(-2), "fe ff ff ff", "-2"},
      {{"I", fx::kInteger}, fx::Value::Null(), "00 00 00 80", nullptr},
      {{"S", fx::kShortInt}, fx::Value::Int(300), "2c 01", "300"},
      {{"S", fx::kShortInt}, fx::Value::Null(), "00 80", nullptr},
      {{"T", fx::kTime}, fx::Value::Int(3723000), "f8 ce 38 00", "01:02:03"},
      {{"T", fx::kTime}, fx::Value::Null(), "ff ff ff ff", nullptr},
      {{"TS", fx::kTimeStamp}, fx::Value::Stamp(2440588, 3723000), "8c 3d 25 00 f8 ce 38 00", "1970-01-01 01:02:03"},
      {{"TS", fx::kTimeStamp}, fx::Value::Null(), "00 00 00 00 00 00 00 00", nullptr},
      {{"A", fx::kAutoInc}, fx::Value::Int(5), "05 00 00 00", "5"},
      {{"R", fx::kRaw, 3}, fx::Value::Bytes("\x01\x02\x03"), "01 02 03", "\x01\x02\x03"},
      {{"M", fx::kMoney}, fx::Value::Real(12.3456), "40 e2 01 00 00 00 00 00", "12.3456"},
      {{"M", fx::kMoney}, fx::Value::Null(), "00 00 00 00 00 00 00 80", nullptr},
      {{"LI", fx::kLongInt}, fx::Value::Int(-1), "ff ff ff ff ff ff ff ff", "-1"},
      {{"RV", fx::kRowVersion}, fx::Value::Int(9), "09 00 00 00 00 00 00 00", "9"},
      {{"MT", fx::kModTime}, fx::Value::Stamp(2440589, 0), "8d 3d 25 00 00 00 00 00", "1970-01-02 00:00:00"},
      {{"V", fx::kVarChar, 4}, fx::Value::Text("hi"), "68 69 00 00 02 00", "hi"},
      {{"V", fx::kVarChar, 4}, fx::Value::Null(), "00 00 00 00 ff ff", nullptr},
      {{"VB", fx::kVarBinary, 2}, fx::Value::Text("\x07"), "07 00 01 00", "\x07"},
      {{"NC", fx::kNChar, 2}, fx::Value::Text("A"), "41 00 20 00", "A"},
      {{"NC", fx::kNChar, 2}, fx::Value::Null(), "00 00 00 00", nullptr},
      {{"NV", fx::kNVarChar, 2}, fx::Value::Text("A"), "41 00 20 00 01 00", "A"},
      {{"NV", fx::kNVarChar, 2}, fx::Value::Null(), "00 00 00 00 ff ff", nullptr},
      {{"G", fx::kGuid}, fx::Value::Bytes(Unhex("33221100 5544 7766 8899 aabbccddeeff")),
       "33 22 11 00 55 44 77 66 88 99 aa bb cc dd ee ff", "{00112233-4455-6677-8899-AABBCCDDEEFF}"},
      {{"O", fx::kOldVarChar, 2}, fx::Value::Bytes("ab"), "61 62", "ab"},
  };
  for (const Case& c : cases) {
    // Many cases share a field name, so the trace adds the hex to tell them apart.
    SCOPED_TRACE(std::string(c.field.name) + " " + c.hex);
    fx::TableSpec spec;
    spec.fields = {c.field};
    spec.records = {{{c.value}}};
    std::string adt = fx::EncodeTable(spec).adt;
    const std::string expected = Unhex(c.hex);
    // With one field the data starts at 400 + 200 = 600, and the 5-byte record prefix puts the
    // value at 605. This must be an ASSERT, since substr(605) throws on a shorter string.
    ASSERT_EQ(adt.size(), 600 + 5 + expected.size());
    EXPECT_EQ(Hex(adt.substr(605)), Hex(expected));
    TableFile t;
    ASSERT_TRUE(OpenBytes(adt, &t).ok());
    // The pointer is to the start of the record at 600, not to the value at 605, because field
    // offsets count from the record start and include the prefix.
    std::optional<std::string> text = FieldText(t.fields[0], reinterpret_cast<const uint8_t*>(adt.data() + 600));
    if (c.text) {
      // Stops the test before an empty optional is dereferenced on the next line.
      ASSERT_TRUE(text.has_value());
      EXPECT_EQ(*text, c.text);
    } else {
      EXPECT_FALSE(text.has_value());
    }
  }
}

TEST(TableHeaderTest, MemoFieldPointsIntoTheMemoFile) {
  fx::TableSpec spec;
  spec.fields = {{"M", fx::kMemo}};
  spec.records = {{{fx::Value::Memo("hello")}}, {{fx::Value::Null()}}};
  fx::TableFiles f = fx::EncodeTable(spec);
  // 512 header bytes in blocks of 8: the first value is block 64, length 5.
  EXPECT_EQ(Hex(f.adt.substr(605, 9)), "40 00 00 00 05 00 00 00 00");
  // The second record starts 14 bytes later, 5 of prefix plus 9 of memo reference. A NULL memo is
  // nine zero bytes.
  EXPECT_EQ(Hex(f.adt.substr(605 + 14, 9)), "00 00 00 00 00 00 00 00 00");
  // The memo file keeps its block size high byte first, unlike the numbers in the table file.
  EXPECT_EQ(Hex(f.adm.substr(6, 2)), "00 08");
  EXPECT_EQ(f.adm.substr(512, 5), "hello");
  // The memo bit in the header flags comes from the field type; the spec does not set it here.
  EXPECT_EQ(f.adt[0x58] & 1, 1);
}

// One mutation of the hand-made table per open check, and the message that names it.
TEST(TableHeaderTest, OpenChecksNameTheTableAndTheCheck) {
  // Overwrites bytes without changing the length, so a mutated table is still 830 bytes and no
  // size error gets in the way of the check under test.
  auto with = [](size_t at, const std::string& bytes) {
    std::string b = HandMadeTable();
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  // The order of the checks matters too. Record length 4 also makes the file size wrong, since 800
  // + 2 x 4 is 808 and not 830, yet the message must name the record length. Field 2 moved to
  // offset 10 ends at 16, past 15; moved to 8 it still ends inside the record but starts before ID
  // ends at 9.
  struct Case {
    std::string bytes;
    const char* message;
  } cases[] = {
      {HandMadeTable().substr(0, 399), "Table T: file size 399 is smaller than the 400-byte header"},
      {with(0, "Advantage Tablx"), "Table T: the signature \"Advantage Table\" is missing"},
      {with(0x24, Unhex("04000000")), "Table T: record length 4 is less than the 5-byte record prefix"},
      {with(0x166, Unhex("0300")), "Table T: data offset 800 does not match 3 fields (expected 1000)"},
      {HandMadeTable() + "x", "Table T: file size 831 does not match data offset 800 + 2 slots x 15 bytes"},
      {with(0x18, Unhex("03000000")), "Table T: file size 830 does not match data offset 800 + 3 slots x 15 bytes"},
      {with(600 + 131, Unhex("0a00")), "Table T: field 2 \"NAME\" at offset 10 size 6 runs past the record length 15"},
      {with(600 + 131, Unhex("0800")),
       "Table T: field 2 \"NAME\" at offset 8 overlaps the field before it or is out of order"},
      {with(400 + 131, Unhex("0400")), "Table T: field 1 \"ID\" at offset 4 starts inside the record prefix"},
      {with(600 + 129, Unhex("1900")), "Table T: field 2 \"NAME\" has unknown type code 25"},
      {with(400 + 135, Unhex("0200")), "Table T: field 1 \"ID\" of type Integer has size 2"},
      {with(400, std::string(1, '\0')), "Table T: field 1 has no name"},
  };
  for (const Case& c : cases) {
    TableFile t;
    Status s = OpenBytes(c.bytes, &t);
    EXPECT_EQ(s.code(), Status::Code::kCorruption) << c.message;
    // The whole message is compared, so rewording one in the reader means changing it here as
    // well.
    EXPECT_EQ(s.message(), c.message);
  }
}

TEST(TableHeaderTest, UnknownDescriptorTailBytesAreIgnored) {
  std::string b = HandMadeTable();
  // These are the last four bytes of the first 200-byte descriptor. Nonzero values there must not
  // stop the table from opening.
  b.replace(400 + 196, 4, "\x01\x02\x03\x04");
  TableFile t;
  EXPECT_TRUE(OpenBytes(b, &t).ok());
}

// Opening and writing are judged separately: every table here must open, and only
// CheckTableWritable may refuse it. The encryption byte and flag 0x04 each lead to the same
// refusal on their own.
TEST(TableHeaderTest, WritabilityChecks) {
  struct Case {
    uint32_t layout;
    uint8_t encryption;
    uint32_t flags;
    const char* message;  // nullptr = writable
  } cases[] = {
      {1, 0, 0x10, nullptr},
      {2, 0, 0, "Table T is bound to a data dictionary; free it first"},
      {1, 3, 0, "Table T is encrypted; this engine does not write it"},
      {1, 0, 0x04, "Table T is encrypted; this engine does not write it"},
      {3, 0, 0, "Table T has the AES layout, which this engine does not write"},
      {7, 0, 0, "Table T has unknown layout 7, which this engine does not write"},
  };
  for (const Case& c : cases) {
    fx::TableSpec spec = HandMadeSpec();
    spec.layout = c.layout;
    spec.encryption_type = c.encryption;
    // The encoder adds flag bits only for memo, AutoInc, RowVersion and ModTime fields. This table
    // has none, so the flags arrive exactly as given.
    spec.flags = c.flags;
    TableFile t;
    ASSERT_TRUE(OpenBytes(fx::EncodeTable(spec).adt, &t).ok());
    Status s = CheckTableWritable(t);
    if (c.message) {
      EXPECT_EQ(s.code(), Status::Code::kNotSupported);
      EXPECT_EQ(s.message(), c.message);
    } else {
      EXPECT_TRUE(s.ok()) << s.message();
    }
  }
}

TEST(TableHeaderTest, SlotStatuses) {
  EXPECT_TRUE(CheckSlotWritable("T", 1, 0x04).ok());
  EXPECT_TRUE(CheckSlotWritable("T", 1, 0x00).ok());
  EXPECT_TRUE(CheckSlotWritable("T", 1, 0x05).ok());
  EXPECT_TRUE(CheckSlotWritable("T", 1, 0x01).ok());
  // Each of these has bit 0x80 or 0x10 set, and that outweighs the low bits: 0x04 alone is
  // writable, while 0x84 is not.
  for (uint8_t open : {0x84, 0x80, 0x85, 0x11}) {
    Status s = CheckSlotWritable("T", 3, open);
    EXPECT_EQ(s.code(), Status::Code::kNotSupported);
    EXPECT_NE(s.message().find("open transaction (record 3)"), std::string::npos) << s.message();
  }
  // The remaining refusals are told apart by their text: 0x06 is reported as enciphered, and 0x08
  // is reported by its hex value.
  EXPECT_NE(CheckSlotWritable("T", 2, 0x06).message().find("enciphered"), std::string::npos);
  EXPECT_NE(CheckSlotWritable("T", 2, 0x08).message().find("status 0x08"), std::string::npos);
}

}  // namespace
}  // namespace adt
