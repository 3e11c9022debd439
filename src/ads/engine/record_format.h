// src/ads/engine/record_format.h
// The values of one field in a record: as text, in the order ORDER BY gives them, and encoded
// from a statement's literal for UPDATE.
#ifndef ADS_ENGINE_RECORD_FORMAT_H
#define ADS_ENGINE_RECORD_FORMAT_H

#include <cstdint>
#include <optional>
#include <string>

#include "database.h"
#include "status.h"
#include "table_header.h"

namespace adt {

// The record's bytes of field f start at rec + f.offset; every function below REQUIRES that
// f passed CheckFieldDescriptors, so the field lies inside the record.

// The field as text (see ResultSet::Text), or nullopt for its NULL value. For memo-backed
// types this gives nullopt; use DecodeMemoRef and MemoValueText instead.
std::optional<std::string> FieldText(const FieldDescriptor& f, const uint8_t* rec);

// Checks what the text of the field relies on (a VarChar's stored length within the field).
// Corruption naming table, slot and field when it fails.
Status CheckFieldValue(const std::string& table, uint64_t slot, const FieldDescriptor& f, const uint8_t* rec);

// A memo-backed field's pointer into the .ADM. False for NULL (block 0).
bool DecodeMemoRef(const FieldDescriptor& f, const uint8_t* rec, uint32_t* block, uint32_t* length);
// The memo bytes as text: NMemo's UTF-16LE narrowed to single bytes, others as stored.
std::string MemoValueText(uint16_t type, const std::string& stored);

// Whether ORDER BY can use the field; memo-backed fields it cannot.
bool IsOrderable(uint16_t type);
// <0, 0 or >0 as record a's value of f sorts before, with or after b's. NULLs come first.
// REQUIRES: IsOrderable(f.type).
int CompareField(const FieldDescriptor& f, const uint8_t* a, const uint8_t* b);

// A literal of a statement.
struct Literal {
  enum class Kind { kInteger, kDecimal, kString, kCurDate };
  Kind kind = Kind::kInteger;
  // Numbers: the digits as written, with a leading '-' when negative ("-12.50").
  // Strings: the value, quotes removed and '' made one quote.
  std::string text;
};

// Encodes value for field f into f.size bytes in *out. InvalidArgument naming table and column
// when the value does not fit the column or the column's type cannot take it.
Status EncodeFieldValue(const std::string& table, const FieldDescriptor& f, const Literal& value,
                        const Clock& now, std::string* out);

// Julian Day Number to "YYYY-MM-DD".
std::string FormatJulianDate(int64_t jdn);

}  // namespace adt

#endif  // ADS_ENGINE_RECORD_FORMAT_H
