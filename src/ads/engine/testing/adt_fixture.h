// src/ads/engine/testing/adt_fixture.h
// Writes table (.ADT), memo (.ADM) and structural index (.ADI) files for tests, laid out as the
// tables' own engine lays them out. Independent of the engine's reader on purpose: tests that
// pin bytes keep the two from drifting together.
//
//   using namespace adt::fixture;
//   TableSpec t;
//   t.fields = {{"Data Version Number", kInteger}, {"Name", kCharacter, 20}};
//   t.records = {{{Value::Int(16), Value::Text("Smith")}},
//                {{Value::Int(15), Value::Null()}, /*deleted=*/true}};
//   WriteTable("/tmp/x", "MWOPT", t);            // writes /tmp/x/MWOPT.ADT (and .ADM if needed)
//   IndexSpec i;
//   i.orders = {{"TAG1", "F1"}, {"TAG2", "UPPER(F2)", "!DELETED()"}};
//   WriteIndex("/tmp/x", "MWOPT", i);            // writes /tmp/x/MWOPT.ADI
#ifndef ADS_ENGINE_TESTING_ADT_FIXTURE_H
#define ADS_ENGINE_TESTING_ADT_FIXTURE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace adt {
namespace fixture {

// Field type codes, as the descriptors hold them.
enum : uint16_t {
  kLogical = 1, kNumeric = 2, kDate = 3, kCharacter = 4, kMemo = 5, kBinary = 6, kImage = 7,
  kOldVarChar = 8, kCompactDate = 9, kDouble = 10, kInteger = 11, kShortInt = 12, kTime = 13,
  kTimeStamp = 14, kAutoInc = 15, kRaw = 16, kCurDouble = 17, kMoney = 18, kLongInt = 19,
  kCICharacter = 20, kRowVersion = 21, kModTime = 22, kVarChar = 23, kVarBinary = 24, kNChar = 26,
  kNVarChar = 27, kNMemo = 28, kGuid = 29,
};

struct FieldSpec {
  std::string name;
  uint16_t type = kCharacter;
  // Characters for Character, CICharacter, Numeric, Raw, VarChar/VarBinary (without the length
  // word), NChar/NVarChar (characters, not bytes); ignored for the fixed-size types. 0 = 10.
  uint16_t length = 0;
  // Numeric: as declared; 0 leaves the type's usual value (Double 15, CurDouble 2, Money 4).
  uint16_t decimals = 0;
  // Byte offset in the record; 0 places the field right after the one before.
  uint16_t offset = 0;
};

// What one record holds in one field.
struct Value {
  enum class Kind { kNull, kInt, kReal, kText, kBytes, kStamp, kMemo };
  Kind kind = Kind::kNull;
  int64_t i = 0;        // kInt; kStamp: the Julian day
  uint32_t ms = 0;      // kStamp: milliseconds since midnight
  double d = 0;         // kReal
  std::string s;        // kText, kBytes, kMemo

  static Value Null() { return Value(); }
  // Integers, AutoInc, RowVersion, Date (a Julian day), Time (milliseconds), Money (whole
  // units), Logical (0/1), Numeric (formatted with the field's decimals).
  static Value Int(int64_t v) { Value x; x.kind = Kind::kInt; x.i = v; return x; }
  // Double, CurDouble, Money, Numeric.
  static Value Real(double v) { Value x; x.kind = Kind::kReal; x.d = v; return x; }
  // Character types (blank-padded), VarChar, NChar/NVarChar (ASCII), Numeric (right-aligned as
  // given), Logical ("T"/"F").
  static Value Text(std::string v) { Value x; x.kind = Kind::kText; x.s = std::move(v); return x; }
  // The field's bytes exactly (zero-padded to its size): any type.
  static Value Bytes(std::string v) { Value x; x.kind = Kind::kBytes; x.s = std::move(v); return x; }
  // TimeStamp and ModTime.
  static Value Stamp(int32_t day, uint32_t ms) { Value x; x.kind = Kind::kStamp; x.i = day; x.ms = ms; return x; }
  // Memo-backed types: the value goes into the .ADM as given.
  static Value Memo(std::string v) { Value x; x.kind = Kind::kMemo; x.s = std::move(v); return x; }
};

struct RecordSpec {
  std::vector<Value> values;     // one per field; missing ones are NULL
  bool deleted = false;          // deleted slots are chained on the free list in slot order
  std::optional<uint8_t> status; // the status byte; default 0x04 live, 0x05 deleted
};

struct TableSpec {
  std::vector<FieldSpec> fields;
  std::vector<RecordSpec> records;
  uint32_t layout = 1;             // 2 = bound to a data dictionary
  uint32_t flags = 0;              // the memo, AutoInc, RowVersion and ModTime bits are added
  uint8_t encryption_type = 0;
  std::string dictionary_path;     // written at 0x5C
  uint32_t dictionary_id = 0;
  uint64_t row_version = 0;        // last RowVersion handed out
  uint32_t next_autoinc = 1;
  uint32_t extension_length = 0;   // zero bytes between header and descriptors
  uint16_t layout_kind = 4;
  uint32_t record_padding = 0;     // unused bytes at the end of every record
  uint16_t memo_block_size = 8;
};

struct TableFiles {
  std::string adt;
  std::string adm;  // empty when the table has no memo-backed field
};

// The file bytes of the table.
TableFiles EncodeTable(const TableSpec& spec);

// Julian Day Number of a Gregorian date (1970-01-01 -> 2440588).
int32_t JulianDay(int year, int month, int day);

struct OrderSpec {
  std::string name;        // upper-cased when written
  std::string expression;  // fields as F<n>, 1-based
  std::string condition;   // FOR condition, or empty
  bool unique = false;
  bool descending = false;
  uint16_t key_length = 8;
};

struct IndexSpec {
  std::vector<OrderSpec> orders;
  uint16_t page_size = 512;
  // Keys per tag-directory leaf; 0 = all in one leaf. Several leaves get one interior root,
  // which holds (page_size - 12) / 136 of them at most; keys_per_leaf is raised to fit.
  size_t keys_per_leaf = 0;
};

// The file bytes of a structural index: header, tag directory, and per order a tag header and
// an empty root leaf (the fixture writes no keys of records).
std::string EncodeIndex(const IndexSpec& spec);

// Write folder/NAME.ADT (and NAME.ADM when there is memo data) or folder/NAME.ADI; folder may
// end with a separator or not. False when a file cannot be written.
bool WriteTable(const std::string& folder, const std::string& name, const TableSpec& spec);
bool WriteIndex(const std::string& folder, const std::string& name, const IndexSpec& spec);
bool WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);

}  // namespace fixture
}  // namespace adt

#endif  // ADS_ENGINE_TESTING_ADT_FIXTURE_H
