// src/ads/engine/index_file.cpp
//
// Leaves of the tag directory are prefix-compressed. Their layout bytes, after the 12-byte node
// header:
//   0x0C u16 free bytes          0x12 u8 duplicate-count mask   0x15 u8 duplicate-count bits
//   0x0E u32 record-number mask  0x13 u8 trailing-count mask    0x16 u8 trailing-count bits
//                                0x14 u8 record-number bits     0x17 u8 bytes per entry
// From 0x18 one packed little-endian entry per key: record number in the low bits, then the
// count of leading bytes shared with the previous key, then the count of trailing blanks. The
// rest of each key is stored from the page end downwards, the first key's last. A leaf is
// accepted only when all of this adds up exactly to the page (free bytes included), so a page
// laid out any other way is refused instead of misread.
#include "index_file.h"

#include <set>

#include "coding.h"

namespace adt {

namespace {

// Decodes the tag directory of an index file into a list of orders. ReadIndexOrders checks the
// file header and starts Walk at the root page; Walk descends through interior pages to the
// leaves, Leaf rebuilds the compressed names, and ReadTagHeader follows each name to its
// expression and condition. The whole descent shares one output list and one set of visited pages,
// which is how order and uniqueness are checked across pages. The first check that fails ends the
// walk, and the caller's list is filled only after a complete one. TextUsesField stands apart and
// searches the decoded texts for a field.
class TagDirectoryReader {
 public:
  TagDirectoryReader(File* file, const std::string& name, uint64_t file_size, uint32_t page_size)
      : file_(file), name_(name), file_size_(file_size), page_size_(page_size) {}

  // Appends the orders below page to out and sets last_key to the greatest name found there, which
  // the parent compares with its own key for this child.
  Status Walk(uint32_t page, int depth, bool is_root, std::string* last_key, std::vector<IndexOrder>* out) {
    if (depth > 16) return Bad("the tag directory is deeper than 16 levels");
    // A page may be entered once only. This stops a child pointer that leads back up the tree, and
    // keeps a page shared by two parents from being read again.
    if (!visited_.insert(page).second) return Bad("tag directory page " + std::to_string(page) + " is reached twice");
    std::vector<uint8_t> node;
    Status s = ReadPage(page, &node);
    if (!s.ok()) return s;
    const uint16_t attributes = DecodeFixed16(&node[0]);
    const uint16_t count = DecodeFixed16(&node[2]);
    // Bit 0 marks the root and must be set there and nowhere else; bit 1 marks a leaf. A root that
    // is also a leaf has the value 3.
    if (((attributes & 1) != 0) != is_root)
      return Bad("tag directory page " + std::to_string(page) + " has root attribute " +
                 std::to_string(attributes & 1) + " where " + (is_root ? "the root" : "a child") + " belongs");
    if ((attributes & ~3u) != 0)
      return Bad("tag directory page " + std::to_string(page) + " has unknown attributes " +
                 std::to_string(attributes));
    if (attributes & 2) return Leaf(page, node, count, last_key, out);

    // An interior entry is the 128-byte key, 4 bytes not used here and the child page, 136 bytes
    // in all. A 512-byte page holds at most three: 12 + 3 * 136 = 420, while a fourth would need
    // 556.
    const size_t entry = kTagNameLength + 4 + 4;
    if (count == 0 || kNodeHeaderLength + size_t{count} * entry > page_size_)
      return Bad("interior page " + std::to_string(page) + " claims " + std::to_string(count) + " keys");
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* e = &node[kNodeHeaderLength + i * entry];
      // Child pages are stored big-endian, unlike the little-endian fields of the node header.
      const uint32_t child = DecodeBigFixed32(e + kTagNameLength + 4);
      std::string child_last;
      s = Walk(child, depth + 1, false, &child_last, out);
      if (!s.ok()) return s;
      std::string key = TrimKey(std::string(reinterpret_cast<const char*>(e), kTagNameLength));
      if (key != child_last)
        return Bad("interior page " + std::to_string(page) + " key " + std::to_string(i + 1) +
                   " is not the last key of its child");
      *last_key = key;
    }
    return Status::OK();
  }

 private:
  Status Bad(const std::string& what) const {
    return Status::Corruption("Index " + name_ + ": " + what);
  }

  Status ReadPage(uint32_t page, std::vector<uint8_t>* out) {
    // Widened before multiplying, since a 32-bit product could wrap round to an offset inside the
    // file. Pages within the first 1024 bytes belong to the file header, so with 512-byte pages
    // the lowest valid page is 2.
    const uint64_t offset = uint64_t{page} * page_size_;
    if (page == kNoPage || offset < kIndexFileHeaderLength || offset + page_size_ > file_size_)
      return Bad("page " + std::to_string(page) + " lies outside the file");
    out->resize(page_size_);
    return file_->ReadAt(offset, out->data(), page_size_);
  }

  // Padding may be blanks or zero bytes. Removing both lets an interior key compare equal to the
  // same name rebuilt from a leaf.
  static std::string TrimKey(std::string k) {
    while (!k.empty() && (k.back() == ' ' || k.back() == '\0')) k.pop_back();
    return k;
  }

  Status Leaf(uint32_t page, const std::vector<uint8_t>& node, uint16_t count, std::string* last_key,
              std::vector<IndexOrder>* out) {
    const std::string where = "leaf page " + std::to_string(page);
    const uint16_t free_bytes = DecodeFixed16(&node[0x0C]);
    const uint32_t rec_mask = DecodeFixed32(&node[0x0E]);
    const uint8_t dup_mask = node[0x12], trail_mask = node[0x13];
    const unsigned rec_bits = node[0x14], dup_bits = node[0x15], trail_bits = node[0x16], per_entry = node[0x17];
    // The mask that a bit count implies: 16 bits give 0xFFFF and 0 bits give 0. The stored masks
    // must equal these.
    auto mask_of = [](unsigned bits) { return bits >= 32 ? 0xFFFFFFFFull : (1ull << bits) - 1; };
    // An entry has at most 8 bytes, so it fits the 64-bit v below, and its three parts must fit
    // the entry: 16 + 8 + 8 bits just fill 4 bytes.
    if (per_entry < 1 || per_entry > 8 || rec_bits < 1 || rec_bits > 32 || dup_bits > 8 || trail_bits > 8 ||
        rec_bits + dup_bits + trail_bits > 8 * per_entry || rec_mask != mask_of(rec_bits) ||
        dup_mask != mask_of(dup_bits) || trail_mask != mask_of(trail_bits))
      return Bad(where + " has layout bytes that do not agree");
    const size_t entries_end = kLeafHeaderLength + size_t{count} * per_entry;
    if (entries_end > page_size_) return Bad(where + " claims " + std::to_string(count) + " keys");

    // Entries grow up from the leaf header while key bytes are taken from the page end downwards;
    // data_end is the lowest key byte consumed so far.
    size_t data_end = page_size_;
    std::string prev;
    for (size_t i = 0; i < count; ++i) {
      uint64_t v = 0;
      for (unsigned b = 0; b < per_entry; ++b) v |= uint64_t{node[kLeafHeaderLength + i * per_entry + b]} << (8 * b);
      const uint32_t recno = static_cast<uint32_t>(v & rec_mask);
      const size_t dup = (v >> rec_bits) & dup_mask;
      const size_t trail = (v >> (rec_bits + dup_bits)) & trail_mask;
      // The first key has no predecessor to share with. Checking the sum here also keeps the
      // subtraction for stored from wrapping below zero.
      if (dup + trail > kTagNameLength || (i == 0 && dup != 0) || dup > prev.size())
        return Bad(where + " key " + std::to_string(i + 1) + " has impossible shared/blank counts");
      // After TRANSDATE, the key TRANSID shares 5 bytes and has 121 trailing blanks, so 128 - 5 -
      // 121 = 2 bytes are stored: "ID".
      const size_t stored = kTagNameLength - dup - trail;
      // Must come before the subtraction, as data_end is unsigned and key bytes may not reach down
      // into the entries.
      if (data_end < entries_end + stored) return Bad(where + " key " + std::to_string(i + 1) + " overruns its entries");
      data_end -= stored;
      std::string key = prev.substr(0, dup);
      key.append(reinterpret_cast<const char*>(&node[data_end]), stored);
      key.append(trail, ' ');
      // Keeps the full 128-byte key, blanks included, because the next key's shared count refers
      // to the padded form.
      prev = key;
      std::string name = TrimKey(key);
      if (name.empty()) return Bad(where + " key " + std::to_string(i + 1) + " is empty");
      for (unsigned char c : name)
        if (c < 0x20 || (c >= 'a' && c <= 'z'))
          return Bad(where + " key " + std::to_string(i + 1) + " is not an upper-case order name");
      // out still holds the orders of earlier leaves, so this compares across page borders too.
      // Equal names are refused as well.
      if (!out->empty() && !(out->back().name < name))
        return Bad("order names are not in ascending order at \"" + name + "\"");
      IndexOrder order;
      order.name = name;
      // In this directory the record number of a key is the page of its order's tag header.
      order.tag_page = recno;
      Status s = ReadTagHeader(&order);
      if (!s.ok()) return s;
      out->push_back(std::move(order));
      *last_key = name;
    }
    // The gap left between entries and key bytes must be the recorded free count. One key "A" in a
    // 512-byte page leaves 511 - 28 = 483.
    if (data_end - entries_end != free_bytes)
      return Bad(where + " free byte count " + std::to_string(free_bytes) + " does not match its keys (" +
                 std::to_string(data_end - entries_end) + ")");
    if (count == 0) last_key->clear();
    return Status::OK();
  }

  Status ReadTagHeader(IndexOrder* order) {
    const std::string where = "tag header of order " + order->name;
    const uint64_t offset = uint64_t{order->tag_page} * page_size_;
    // A tag header takes 1024 bytes whatever the page size, so it spans two pages of 512 bytes.
    if (offset < kIndexFileHeaderLength || offset + kTagHeaderLength > file_size_)
      return Bad(where + " at page " + std::to_string(order->tag_page) + " lies outside the file");
    uint8_t h[kTagHeaderLength];
    Status s = file_->ReadAt(offset, h, sizeof h);
    if (!s.ok()) return s;
    order->key_length = DecodeFixed16(h + 0x0C);
    order->options = h[0x0E];
    order->descending = DecodeFixed16(h + 0x1F6) == 1;
    const size_t cond_len = DecodeFixed16(h + 0x1FA);
    const size_t expr_len = DecodeFixed16(h + 0x1FE);
    // Both lengths count a closing zero byte, so 2 is the shortest usable expression. The two
    // texts share the 512 bytes from 0x200 to the end of the header.
    if (expr_len < 2 || 0x200 + expr_len + cond_len > kTagHeaderLength)
      return Bad(where + " has expression/condition lengths " + std::to_string(expr_len) + "/" +
                 std::to_string(cond_len) + " that do not fit");
    // Accepts a text only if it ends in a zero byte and has no control character before it. Length
    // 0 counts as success and leaves text as it was.
    auto text_at = [&](size_t start, size_t len, std::string* text) {
      if (len == 0) return true;
      if (h[start + len - 1] != 0) return false;
      for (size_t i = start; i + 1 < start + len; ++i)
        if (h[i] < 0x20) return false;
      text->assign(reinterpret_cast<const char*>(h + start), len - 1);
      return true;
    };
    if (!text_at(0x200, expr_len, &order->expression) || order->expression.empty())
      return Bad(where + " has no readable key expression");
    // The condition follows the expression directly: "F1" with its zero byte takes 3 bytes, so the
    // condition starts at 0x203.
    if (!text_at(0x200 + expr_len, cond_len, &order->condition))
      return Bad(where + " has an unreadable FOR condition");
    if ((order->options & 0x08) && order->condition.empty())
      return Bad(where + " is marked as having a FOR condition but holds none");
    return Status::OK();
  }

  File* file_;
  // A reference, so the caller's string must outlive the reader.
  const std::string& name_;
  uint64_t file_size_;
  uint32_t page_size_;
  std::set<uint32_t> visited_;
};

}  // namespace

Status ReadIndexOrders(File* file, const std::string& index_name, std::vector<IndexOrder>* orders) {
  auto bad = [&](const std::string& what) { return Status::Corruption("Index " + index_name + ": " + what); };
  uint64_t size = 0;
  Status s = file->Size(&size);
  if (!s.ok()) return s;
  if (size < kIndexFileHeaderLength) return bad("file size " + std::to_string(size) + " is smaller than its header");
  uint8_t h[kIndexFileHeaderLength];
  s = file->ReadAt(0, h, sizeof h);
  if (!s.ok()) return s;
  const uint32_t root = DecodeFixed32(h);
  const uint16_t mark = DecodeFixed16(h + 0x10);
  const uint16_t page_size = DecodeFixed16(h + 0x12);
  const uint32_t flags = DecodeFixed32(h + 0x18);
  if (mark != 0x0400) return bad("header word at 0x10 is " + std::to_string(mark) + ", not 1024");
  // A power of two shares no bit with the number below it; 1536 & 1535 gives 1024 and is refused.
  if (page_size < 512 || page_size > 8192 || (page_size & (page_size - 1)) != 0)
    return bad("page size " + std::to_string(page_size) + " is not a power of two from 512 to 8192");
  // Reported as NotSupported rather than Corruption, and before a directory page is read.
  if (flags & 0x200) return Status::NotSupported("Index " + index_name + " is encrypted");
  std::vector<IndexOrder> out;
  std::string last;
  TagDirectoryReader reader(file, index_name, size, page_size);
  s = reader.Walk(root, 0, true, &last, &out);
  if (!s.ok()) return s;
  *orders = std::move(out);
  return Status::OK();
}

bool TextUsesField(const std::string& text, size_t position, const std::string& field_name) {
  // Bytes from 0x80 up count as letters, so a name with non-ASCII characters stays one word. The
  // casts to unsigned char matter where char is signed.
  auto word_char = [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
  };
  const std::string f_name = "F" + std::to_string(position);
  size_t i = 0;
  while (i < text.size()) {
    if (!word_char(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() && word_char(static_cast<unsigned char>(text[j]))) ++j;
    // Comparing the whole run of word characters keeps F1 from matching inside F11 or XF1.
    const std::string word = text.substr(i, j - i);
    if (EqualsIgnoreCase(word, f_name) || EqualsIgnoreCase(word, field_name)) return true;
    i = j;
  }
  return false;
}

}  // namespace adt
