// src/ads/engine/table_header.h
// The fixed parts of a table file (.ADT): the 400-byte header and the 200-byte field
// descriptors, their decoding and encoding, and the checks a table must pass before the engine
// reads a record of it. Shared by the engine and by FREEADT.
#ifndef ADS_ENGINE_TABLE_HEADER_H
#define ADS_ENGINE_TABLE_HEADER_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "file_system.h"
#include "status.h"

namespace adt {

// Type codes of the field descriptors.
enum FieldType : uint16_t {
  kLogical = 1,
  kNumeric = 2,
  kDate = 3,
  kCharacter = 4,
  kMemo = 5,
  kBinary = 6,
  kImage = 7,
  kOldVarChar = 8,   // layout unknown: read as raw bytes, never written
  kCompactDate = 9,  // layout unknown: read as raw bytes, never written
  kDouble = 10,
  kInteger = 11,
  kShortInt = 12,
  kTime = 13,
  kTimeStamp = 14,
  kAutoInc = 15,
  kRaw = 16,
  kCurDouble = 17,
  kMoney = 18,
  kLongInt = 19,
  kCICharacter = 20,
  kRowVersion = 21,
  kModTime = 22,
  kVarChar = 23,
  kVarBinary = 24,
  kNChar = 26,
  kNVarChar = 27,
  kNMemo = 28,
  kGuid = 29,
};

// True for the codes above.
bool IsKnownFieldType(uint16_t type);
// The type's name for messages ("Integer", "CICharacter", ...; "type 25" for an unknown code).
std::string FieldTypeName(uint16_t type);
// True for the types whose record bytes point into the memo file (.ADM).
bool IsMemoBacked(uint16_t type);

// Header flag bits (offset 0x58).
constexpr uint32_t kFlagHasMemo = 0x01;
constexpr uint32_t kFlagAutoInc = 0x02;
constexpr uint32_t kFlagRecordsEncrypted = 0x04;
constexpr uint32_t kFlagDescriptorsEncrypted = 0x08;
constexpr uint32_t kFlagWritten = 0x10;
constexpr uint32_t kFlagRowVersion = 0x20;
constexpr uint32_t kFlagModTime = 0x40;
constexpr uint32_t kFlagTransactionFree = 0x100;

// Record status bits (byte 0 of every slot).
constexpr uint8_t kStatusDeleted = 0x01;
constexpr uint8_t kStatusEnciphered = 0x02;
constexpr uint8_t kStatusWritten = 0x04;
constexpr uint8_t kStatusInTransaction = 0x80;
constexpr uint8_t kStatusAppendedInTransaction = 0x11;
constexpr size_t kRecordPrefixLength = 5;

struct TableHeader {
  static constexpr size_t kEncodedLength = 400;
  static constexpr size_t kDictionaryPathLength = 0x160 - 0x5C;

  bool signature_ok = false;        // 0x00: "Advantage Table" and a NUL
  uint32_t layout = 1;              // 0x14: 1 free, 2 bound to a dictionary, 3 AES
  uint32_t slots = 0;               // 0x18: record slots, deleted ones included
  uint32_t data_offset = 0;         // 0x20
  uint32_t record_length = 0;       // 0x24: prefix included
  uint32_t free_head = 0;           // 0x28: 1-based slot, 0 = none
  uint32_t free_count = 0;          // 0x30
  uint8_t verifier[20] = {};        // 0x38
  uint8_t encryption_type = 0;      // 0x4C
  uint32_t next_autoinc = 0;        // 0x50
  uint32_t flags = 0;               // 0x58
  std::string dictionary_path;      // 0x5C, NUL-padded
  uint32_t dictionary_id = 0;       // 0x160
  uint16_t layout_kind = 4;         // 0x164: 4 ordinary, 12 AES
  uint16_t field_count = 0;         // 0x166
  uint64_t row_version = 0;         // 0x168: last RowVersion handed out
  uint32_t extension_length = 0;    // 0x170
  uint32_t backup_stamp = 0;        // 0x174

  // Byte offsets of the fields an update of records changes.
  static constexpr size_t kFlagsOffset = 0x58;
  static constexpr size_t kRowVersionOffset = 0x168;

  // REQUIRES: p holds kEncodedLength bytes. Reads every field; signature_ok says whether the
  // signature matched (the caller decides what a bad one means).
  void DecodeFrom(const uint8_t* p);
  // REQUIRES: out holds kEncodedLength bytes. Writes the signature and every field above; all
  // other bytes become zero.
  void EncodeTo(uint8_t* out) const;

  // True when the table's records cannot be read as plain bytes.
  bool encrypted() const {
    return encryption_type != 0 || (flags & (kFlagRecordsEncrypted | kFlagDescriptorsEncrypted)) != 0;
  }
};

struct FieldDescriptor {
  static constexpr size_t kEncodedLength = 200;
  static constexpr size_t kNameLength = 128;

  std::string name;      // up to the first NUL of the 128 name bytes
  uint16_t type = 0;     // 129
  uint16_t offset = 0;   // 131: from the start of the record (prefix included)
  uint16_t size = 0;     // 135
  uint16_t decimals = 0; // 139; 0x1000 marks a compressed memo

  // REQUIRES: p holds kEncodedLength bytes. Bytes 141-199 are not kept: real files carry
  // unexplained values there, and nothing depends on them.
  void DecodeFrom(const uint8_t* p);
  // REQUIRES: out holds kEncodedLength bytes; all bytes not named above become zero.
  void EncodeTo(uint8_t* out) const;
};

// The checks that tie header, descriptors and file size together. name is the table's name for
// messages. Gives Corruption naming the table and the failed check, or OK.
Status CheckTableHeader(const std::string& name, uint64_t file_size, const TableHeader& header);
Status CheckFieldDescriptors(const std::string& name, const TableHeader& header,
                             const std::vector<FieldDescriptor>& fields);

// A table file opened and checked.
struct TableFile {
  std::string name;  // for messages: the file's base name in upper case
  std::string path;
  std::unique_ptr<File> file;
  uint64_t file_size = 0;
  TableHeader header;
  std::vector<FieldDescriptor> fields;

  // 1-based position of the field whose name equals name without regard to a-z case, or 0.
  size_t FindField(const std::string& field_name) const;
};

// Opens path (for update when for_update, denying other writers) and runs every open check:
// header size, signature, record length, data offset against field count, file size against
// slots, and each descriptor. On failure *table is untouched and the status names the table
// (as TableNameFromPath(path)) and the check.
Status OpenTableFile(FileSystem* fs, const std::string& path, bool for_update, TableFile* table);

// The file's base name without folder and extension, in upper case ("C:\\X\\mwopt.adt" ->
// "MWOPT").
std::string TableNameFromPath(const std::string& path);

// Whether the engine may change the table's records: NotSupported for a table bound to a data
// dictionary, an AES or unknown layout, or an encrypted table; OK otherwise. (Open transactions
// show in the record slots; see CheckSlotWritable.)
Status CheckTableWritable(const TableFile& table);

// For a slot's status byte: NotSupported when a slot with this status must not be written over
// (open transaction, enciphered record, unknown bits), naming table and 1-based slot.
Status CheckSlotWritable(const std::string& table_name, uint64_t slot, uint8_t status);

}  // namespace adt

#endif  // ADS_ENGINE_TABLE_HEADER_H
