// src/ads/engine/index_file.h
// Reading of a structural index file (.ADI) as far as the engine needs it: the orders its tag
// directory lists, with their key expressions and FOR conditions. The engine never writes an
// index; it reads one to refuse updates that would leave an order stale.
#ifndef ADS_ENGINE_INDEX_FILE_H
#define ADS_ENGINE_INDEX_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "file_system.h"
#include "status.h"

namespace adt {

struct IndexOrder {
  std::string name;        // upper case, trailing blanks removed
  uint32_t tag_page = 0;   // page of the order's tag header
  uint16_t key_length = 0;
  uint16_t options = 0;    // 0x01 unique, 0x04 custom, 0x08 FOR condition
  bool descending = false;
  std::string expression;
  std::string condition;   // empty when the order has none
};

constexpr size_t kIndexFileHeaderLength = 1024;
constexpr size_t kTagHeaderLength = 1024;
constexpr size_t kTagNameLength = 128;
constexpr size_t kNodeHeaderLength = 12;
constexpr size_t kLeafHeaderLength = 24;
constexpr uint32_t kNoPage = 0xFFFFFFFFu;

// Reads every order of the tag directory. index_name names the file in messages. Anything that
// does not decode with certainty - an unexpected header, a page pointer outside the file, a
// leaf whose layout bytes do not account for the page, a tag header whose lengths do not fit -
// gives Corruption naming the file and the check; nothing is guessed.
Status ReadIndexOrders(File* file, const std::string& index_name, std::vector<IndexOrder>* orders);

// Whether text (an expression or condition) names the field at 1-based position as F<position>
// or by field_name, each as a whole word, without regard to case.
bool TextUsesField(const std::string& text, size_t position, const std::string& field_name);

}  // namespace adt

#endif  // ADS_ENGINE_INDEX_FILE_H
