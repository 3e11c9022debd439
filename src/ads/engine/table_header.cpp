// src/ads/engine/table_header.cpp
#include "table_header.h"

#include <cstring>

#include "coding.h"

namespace adt {

namespace {

const char kSignature[16] = "Advantage Table";  // 15 letters and the NUL

// The size the type demands of its field, or 0 when the declaration decides it.
uint16_t FixedSize(uint16_t type) {
  switch (type) {
    case kLogical: return 1;
    case kDate: case kInteger: case kTime: case kAutoInc: return 4;
    case kShortInt: return 2;
    case kDouble: case kTimeStamp: case kCurDouble: case kMoney: case kLongInt:
    case kRowVersion: case kModTime: return 8;
    case kGuid: return 16;
    default: return 0;
  }
}

}  // namespace

bool IsKnownFieldType(uint16_t type) { return type >= 1 && type <= 29 && type != 25; }

std::string FieldTypeName(uint16_t type) {
  switch (type) {
    case kLogical: return "Logical";
    case kNumeric: return "Numeric";
    case kDate: return "Date";
    case kCharacter: return "Character";
    case kMemo: return "Memo";
    case kBinary: return "Binary";
    case kImage: return "Image";
    case kOldVarChar: return "type 8 (old VarChar)";
    case kCompactDate: return "type 9 (CompactDate)";
    case kDouble: return "Double";
    case kInteger: return "Integer";
    case kShortInt: return "ShortInt";
    case kTime: return "Time";
    case kTimeStamp: return "TimeStamp";
    case kAutoInc: return "AutoInc";
    case kRaw: return "Raw";
    case kCurDouble: return "CurDouble";
    case kMoney: return "Money";
    case kLongInt: return "LongInt";
    case kCICharacter: return "CICharacter";
    case kRowVersion: return "RowVersion";
    case kModTime: return "ModTime";
    case kVarChar: return "VarChar";
    case kVarBinary: return "VarBinary";
    case kNChar: return "NChar";
    case kNVarChar: return "NVarChar";
    case kNMemo: return "NMemo";
    case kGuid: return "GUID";
    default: return "type " + std::to_string(type);
  }
}

bool IsMemoBacked(uint16_t type) {
  return type == kMemo || type == kBinary || type == kImage || type == kNMemo;
}

void TableHeader::DecodeFrom(const uint8_t* p) {
  signature_ok = std::memcmp(p, kSignature, sizeof kSignature) == 0;
  layout = DecodeFixed32(p + 0x14);
  slots = DecodeFixed32(p + 0x18);
  data_offset = DecodeFixed32(p + 0x20);
  record_length = DecodeFixed32(p + 0x24);
  free_head = DecodeFixed32(p + 0x28);
  free_count = DecodeFixed32(p + 0x30);
  std::memcpy(verifier, p + 0x38, sizeof verifier);
  encryption_type = p[0x4C];
  next_autoinc = DecodeFixed32(p + 0x50);
  flags = DecodeFixed32(p + kFlagsOffset);
  const char* path = reinterpret_cast<const char*>(p + 0x5C);
  dictionary_path.assign(path, strnlen(path, kDictionaryPathLength));
  dictionary_id = DecodeFixed32(p + 0x160);
  layout_kind = DecodeFixed16(p + 0x164);
  field_count = DecodeFixed16(p + 0x166);
  row_version = DecodeFixed64(p + kRowVersionOffset);
  extension_length = DecodeFixed32(p + 0x170);
  backup_stamp = DecodeFixed32(p + 0x174);
}

void TableHeader::EncodeTo(uint8_t* out) const {
  std::memset(out, 0, kEncodedLength);
  std::memcpy(out, kSignature, sizeof kSignature);
  EncodeFixed32(out + 0x14, layout);
  EncodeFixed32(out + 0x18, slots);
  EncodeFixed32(out + 0x20, data_offset);
  EncodeFixed32(out + 0x24, record_length);
  EncodeFixed32(out + 0x28, free_head);
  EncodeFixed32(out + 0x30, free_count);
  std::memcpy(out + 0x38, verifier, sizeof verifier);
  out[0x4C] = encryption_type;
  EncodeFixed32(out + 0x50, next_autoinc);
  EncodeFixed32(out + kFlagsOffset, flags);
  std::memcpy(out + 0x5C, dictionary_path.data(),
              dictionary_path.size() < kDictionaryPathLength ? dictionary_path.size() : kDictionaryPathLength);
  EncodeFixed32(out + 0x160, dictionary_id);
  EncodeFixed16(out + 0x164, layout_kind);
  EncodeFixed16(out + 0x166, field_count);
  EncodeFixed64(out + kRowVersionOffset, row_version);
  EncodeFixed32(out + 0x170, extension_length);
  EncodeFixed32(out + 0x174, backup_stamp);
}

void FieldDescriptor::DecodeFrom(const uint8_t* p) {
  const char* n = reinterpret_cast<const char*>(p);
  name.assign(n, strnlen(n, kNameLength));
  type = DecodeFixed16(p + 129);
  offset = DecodeFixed16(p + 131);
  size = DecodeFixed16(p + 135);
  decimals = DecodeFixed16(p + 139);
}

void FieldDescriptor::EncodeTo(uint8_t* out) const {
  std::memset(out, 0, kEncodedLength);
  std::memcpy(out, name.data(), name.size() < kNameLength ? name.size() : kNameLength);
  EncodeFixed16(out + 129, type);
  EncodeFixed16(out + 131, offset);
  EncodeFixed16(out + 135, size);
  EncodeFixed16(out + 139, decimals);
}

Status CheckTableHeader(const std::string& name, uint64_t file_size, const TableHeader& h) {
  const std::string t = "Table " + name + ": ";
  if (!h.signature_ok) return Status::Corruption(t + "the signature \"Advantage Table\" is missing");
  if (h.record_length < kRecordPrefixLength)
    return Status::Corruption(t + "record length " + std::to_string(h.record_length) +
                              " is less than the 5-byte record prefix");
  const uint64_t expected_offset = uint64_t{TableHeader::kEncodedLength} + h.extension_length +
                                   uint64_t{FieldDescriptor::kEncodedLength} * h.field_count;
  if (h.data_offset != expected_offset)
    return Status::Corruption(t + "data offset " + std::to_string(h.data_offset) + " does not match " +
                              std::to_string(h.field_count) + " fields (expected " +
                              std::to_string(expected_offset) + ")");
  const uint64_t expected_size = uint64_t{h.data_offset} + uint64_t{h.slots} * h.record_length;
  if (file_size != expected_size)
    return Status::Corruption(t + "file size " + std::to_string(file_size) + " does not match data offset " +
                              std::to_string(h.data_offset) + " + " + std::to_string(h.slots) + " slots x " +
                              std::to_string(h.record_length) + " bytes");
  if (h.free_count > h.slots)
    return Status::Corruption(t + "free list count " + std::to_string(h.free_count) + " exceeds " +
                              std::to_string(h.slots) + " slots");
  return Status::OK();
}

Status CheckFieldDescriptors(const std::string& name, const TableHeader& h,
                             const std::vector<FieldDescriptor>& fields) {
  const std::string t = "Table " + name + ": ";
  uint32_t end_of_previous = kRecordPrefixLength;
  for (size_t i = 0; i < fields.size(); ++i) {
    const FieldDescriptor& f = fields[i];
    const std::string fn = "field " + std::to_string(i + 1) + " \"" + f.name + "\" ";
    if (f.name.empty()) return Status::Corruption(t + "field " + std::to_string(i + 1) + " has no name");
    if (!IsKnownFieldType(f.type))
      return Status::Corruption(t + fn + "has unknown type code " + std::to_string(f.type));
    if (f.size == 0) return Status::Corruption(t + fn + "has size 0");
    const uint16_t fixed = FixedSize(f.type);
    bool size_ok = fixed == 0 || f.size == fixed;
    if (IsMemoBacked(f.type)) size_ok = f.size == 9 || f.size == 16;
    if ((f.type == kVarChar || f.type == kVarBinary) && f.size < 2) size_ok = false;
    if ((f.type == kNChar || f.type == kNVarChar) && f.size % 2 != 0) size_ok = false;
    if (f.type == kNVarChar && f.size < 2) size_ok = false;
    if (!size_ok)
      return Status::Corruption(t + fn + "of type " + FieldTypeName(f.type) + " has size " +
                                std::to_string(f.size));
    if (f.offset < end_of_previous)
      return Status::Corruption(t + fn + "at offset " + std::to_string(f.offset) +
                                (i == 0 ? " starts inside the record prefix"
                                        : " overlaps the field before it or is out of order"));
    if (uint32_t{f.offset} + f.size > h.record_length)
      return Status::Corruption(t + fn + "at offset " + std::to_string(f.offset) + " size " +
                                std::to_string(f.size) + " runs past the record length " +
                                std::to_string(h.record_length));
    end_of_previous = uint32_t{f.offset} + f.size;
  }
  return Status::OK();
}

size_t TableFile::FindField(const std::string& field_name) const {
  for (size_t i = 0; i < fields.size(); ++i)
    if (EqualsIgnoreCase(fields[i].name, field_name)) return i + 1;
  return 0;
}

std::string TableNameFromPath(const std::string& path) {
  size_t start = path.find_last_of("\\/:");
  start = start == std::string::npos ? 0 : start + 1;
  std::string base = path.substr(start);
  size_t dot = base.find_last_of('.');
  if (dot != std::string::npos) base.resize(dot);
  return AsciiUpperString(base);
}

Status OpenTableFile(FileSystem* fs, const std::string& path, bool for_update, TableFile* table) {
  TableFile t;
  t.name = TableNameFromPath(path);
  t.path = path;
  Status s = for_update ? fs->OpenForUpdate(path, &t.file) : fs->OpenForRead(path, &t.file);
  if (!s.ok()) {
    if (s.code() == Status::Code::kInUse)
      return Status::InUse("Table " + t.name + " is in use by another process");
    return s;
  }
  s = t.file->Size(&t.file_size);
  if (!s.ok()) return s;
  if (t.file_size < TableHeader::kEncodedLength)
    return Status::Corruption("Table " + t.name + ": file size " + std::to_string(t.file_size) +
                              " is smaller than the 400-byte header");
  uint8_t raw[TableHeader::kEncodedLength];
  s = t.file->ReadAt(0, raw, sizeof raw);
  if (!s.ok()) return s;
  t.header.DecodeFrom(raw);
  s = CheckTableHeader(t.name, t.file_size, t.header);
  if (!s.ok()) return s;
  if (t.header.flags & kFlagDescriptorsEncrypted)
    return Status::NotSupported("Table " + t.name + " is encrypted (its field descriptors are enciphered)");

  std::vector<uint8_t> descriptors(size_t{FieldDescriptor::kEncodedLength} * t.header.field_count);
  if (!descriptors.empty()) {
    s = t.file->ReadAt(TableHeader::kEncodedLength + uint64_t{t.header.extension_length},
                       descriptors.data(), descriptors.size());
    if (!s.ok()) return s;
  }
  t.fields.resize(t.header.field_count);
  for (size_t i = 0; i < t.fields.size(); ++i)
    t.fields[i].DecodeFrom(descriptors.data() + i * FieldDescriptor::kEncodedLength);
  s = CheckFieldDescriptors(t.name, t.header, t.fields);
  if (!s.ok()) return s;
  *table = std::move(t);
  return Status::OK();
}

Status CheckTableWritable(const TableFile& table) {
  const TableHeader& h = table.header;
  const std::string& n = table.name;
  if (h.layout == 2)
    return Status::NotSupported("Table " + n + " is bound to a data dictionary; free it first");
  if (h.encrypted()) return Status::NotSupported("Table " + n + " is encrypted; this engine does not write it");
  if (h.layout == 3)
    return Status::NotSupported("Table " + n + " has the AES layout, which this engine does not write");
  if (h.layout != 1)
    return Status::NotSupported("Table " + n + " has unknown layout " + std::to_string(h.layout) +
                                ", which this engine does not write");
  return Status::OK();
}

Status CheckSlotWritable(const std::string& table_name, uint64_t slot, uint8_t status) {
  if ((status & kStatusInTransaction) != 0 || status == kStatusAppendedInTransaction)
    return Status::NotSupported("Table " + table_name + " has an open transaction (record " +
                                std::to_string(slot) + "); it is not written until that ends");
  if (status & kStatusDeleted) return Status::OK();
  if (status & kStatusEnciphered)
    return Status::NotSupported("Table " + table_name + " is encrypted (record " + std::to_string(slot) +
                                " is enciphered); this engine does not write it");
  if ((status & ~kStatusWritten) != 0) {
    char hex[8];
    static const char kDigits[] = "0123456789ABCDEF";
    hex[0] = '0'; hex[1] = 'x'; hex[2] = kDigits[status >> 4]; hex[3] = kDigits[status & 15]; hex[4] = 0;
    return Status::NotSupported("Table " + table_name + ": record " + std::to_string(slot) +
                                " has status " + hex + ", which this engine does not write over");
  }
  return Status::OK();
}

}  // namespace adt
