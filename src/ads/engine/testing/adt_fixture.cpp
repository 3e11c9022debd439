// src/ads/engine/testing/adt_fixture.cpp
#include "adt_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace adt {
namespace fixture {

namespace {

// Writes the low 16 bits, low byte first. Like the other Put helpers it indexes existing bytes and
// never grows the string, so the caller must size the string beforehand.
void Put16(std::string* s, size_t at, uint32_t v) {
  (*s)[at] = static_cast<char>(v & 0xFF);
  (*s)[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string* s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*s)[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put64(std::string* s, size_t at, uint64_t v) {
  for (int i = 0; i < 8; ++i) (*s)[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
// High byte first, unlike Put32. Only the interior directory page uses it, for its page numbers:
// page 5 becomes 00 00 00 05.
void PutBig32(std::string* s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*s)[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}
void PutDouble(std::string* s, size_t at, double d) {
  uint64_t bits;
  // Copies the bit pattern so that Put64 can fix the byte order; 2.5 comes out as 00 00 00 00 00
  // 00 04 40.
  std::memcpy(&bits, &d, 8);
  Put64(s, at, bits);
}

// Gives the stored size in bytes, while f.length counts characters. A length of 0 stands for 10.
// The variable types add a 2-byte length word and the N types use two bytes per character, so an
// NVarChar of 2 takes 2 x 2 + 2 = 6 bytes.
uint16_t FieldSize(const FieldSpec& f) {
  const uint16_t n = f.length ? f.length : 10;
  switch (f.type) {
    case kLogical: return 1;
    case kDate: case kInteger: case kTime: case kAutoInc: return 4;
    case kShortInt: return 2;
    case kDouble: case kTimeStamp: case kCurDouble: case kMoney: case kLongInt: case kRowVersion: case kModTime: return 8;
    // Block number and byte length take 4 bytes each; PutValue leaves the ninth byte zero.
    case kMemo: case kBinary: case kImage: case kNMemo: return 9;
    case kGuid: return 16;
    case kVarChar: case kVarBinary: return static_cast<uint16_t>(n + 2);
    case kNChar: return static_cast<uint16_t>(2 * n);
    case kNVarChar: return static_cast<uint16_t>(2 * n + 2);
    default: return n;
  }
}

uint16_t FieldDecimals(const FieldSpec& f) {
  // Zero means "use the default for the type", so a kDouble cannot be given 0 decimals through the
  // spec.
  if (f.decimals) return f.decimals;
  switch (f.type) {
    case kDouble: return 15;
    case kCurDouble: return 2;
    case kMoney: return 4;
    default: return 0;
  }
}

// Relies on the record being filled with zeros already, and writes only the bytes that differ from
// that.
void PutNull(std::string* r, size_t at, uint16_t type, uint16_t size) {
  switch (type) {
    case kLogical: (*r)[at] = ' '; break;
    // Read as a double this is a tiny negative number, not zero, so a stored 0.0 or -0.0 stays
    // distinct from NULL.
    case kDouble: case kCurDouble: (*r)[at] = 0x20; (*r)[at + 7] = static_cast<char>(0x80); break;
    // The integer types give up their lowest value as the NULL mark, so that value cannot be
    // stored as a number.
    case kInteger: Put32(r, at, 0x80000000u); break;
    case kShortInt: Put16(r, at, 0x8000); break;
    case kTime: Put32(r, at, 0xFFFFFFFFu); break;
    case kMoney: case kLongInt: Put64(r, at, 0x8000000000000000ull); break;
    // The mark is the length word in the last two bytes, so an empty string, with length 0,
    // differs from NULL.
    case kVarChar: case kVarBinary: case kNVarChar: Put16(r, at + size - 2, 0xFFFF); break;
    default: break;  // all zero
  }
}

// Turns each byte into one 16-bit unit and fills the rest with blanks. This suits ASCII text only,
// as a multi-byte UTF-8 character would become several units. "A" in 2 units gives 41 00 20 00.
void PutUtf16(std::string* r, size_t at, const std::string& text, size_t units) {
  for (size_t i = 0; i < units; ++i)
    Put16(r, at + 2 * i, i < text.size() ? static_cast<unsigned char>(text[i]) : 0x20);
}

// Formats numbers with a fixed count of decimals, so -1.5 with 2 gives -1.50. Other kinds return
// their string as it stands, which lets a test store text that is not a number.
std::string NumericText(const Value& v, uint16_t decimals) {
  char buf[64];
  if (v.kind == Value::Kind::kInt)
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v.i));
  else if (v.kind == Value::Kind::kReal)
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v.d);
  else
    return v.s;
  return buf;
}

// Encodes v into r at the field; memo values are appended to *adm at block boundaries.
void PutValue(std::string* r, size_t at, const FieldSpec& f, uint16_t size, const Value& v, std::string* adm,
              uint16_t block_size) {
  if (v.kind == Value::Kind::kNull) return PutNull(r, at, f.type, size);
  // Raw bytes bypass the type's encoding. They are cut at the field size, and a shorter value
  // leaves the rest zero. On a memo field they overwrite the reference itself and add nothing to
  // the memo file.
  if (v.kind == Value::Kind::kBytes) {
    r->replace(at, std::min<size_t>(size, v.s.size()), v.s, 0, std::min<size_t>(size, v.s.size()));
    return;
  }
  switch (f.type) {
    case kLogical:
      (*r)[at] = v.kind == Value::Kind::kInt ? (v.i ? 'T' : 'F') : (v.s.empty() ? ' ' : v.s[0]);
      break;
    case kNumeric: {
      std::string t = NumericText(v, FieldDecimals(f));
      // A number that is too wide loses its last characters: 12345 in a field of 3 becomes 123.
      if (t.size() > size) t = t.substr(0, size);
      // Right-aligned: -1.50 in a field of 6 gets one blank in front. The new text is exactly size
      // bytes long, so the following fields do not move.
      r->replace(at, size, std::string(size - t.size(), ' ') + t);
      break;
    }
    case kCharacter: case kCICharacter: case kRaw: case kOldVarChar: case kCompactDate: {
      std::string t = v.s.substr(0, size);
      r->replace(at, size, t + std::string(size - t.size(), f.type == kRaw ? '\0' : ' '));
      break;
    }
    case kDate: case kInteger: case kAutoInc: case kTime: Put32(r, at, static_cast<uint32_t>(v.i)); break;
    case kShortInt: Put16(r, at, static_cast<uint16_t>(v.i)); break;
    case kLongInt: case kRowVersion: Put64(r, at, static_cast<uint64_t>(v.i)); break;
    case kDouble: case kCurDouble:
      PutDouble(r, at, v.kind == Value::Kind::kReal ? v.d : static_cast<double>(v.i));
      break;
    case kMoney:
      // A real amount is rounded because its product with 10000 may fall just beside a whole
      // number; 12.3456 becomes 123456. Integers are scaled exactly.
      Put64(r, at, static_cast<uint64_t>(v.kind == Value::Kind::kReal ? std::llround(v.d * 10000.0) : v.i * 10000));
      break;
    case kTimeStamp: case kModTime:
      Put32(r, at, static_cast<uint32_t>(v.i));
      Put32(r, at + 4, v.ms);
      break;
    case kVarChar: case kVarBinary: {
      std::string t = v.s.substr(0, size - 2u);
      // Only the text's own bytes are written, so the unused part stays zero instead of blank:
      // "hi" in a field of 4 gives 68 69 00 00 02 00.
      r->replace(at, t.size(), t);
      Put16(r, at + size - 2, static_cast<uint32_t>(t.size()));
      break;
    }
    case kNChar: PutUtf16(r, at, v.s, size / 2u); break;
    case kNVarChar: {
      const size_t units = (size - 2u) / 2;
      PutUtf16(r, at, v.s, units);
      // The count is in units, not bytes, and leaves out the blanks that PutUtf16 added.
      Put16(r, at + size - 2, static_cast<uint32_t>(std::min(units, v.s.size())));
      break;
    }
    case kMemo: case kBinary: case kImage: case kNMemo: {
      // The division is exact because the memo file is a whole number of blocks at this point:
      // EncodeTable rounds its header up, and the padding below restores the rule after each
      // value.
      const size_t block = adm->size() / block_size;
      adm->append(v.s);
      // The outer remainder avoids adding a full block when the size already fits. After "hello"
      // at 512 the size is 517, and with blocks of 8 that takes 3 zeros.
      adm->append((block_size - adm->size() % block_size) % block_size, '\0');
      Put32(r, at, static_cast<uint32_t>(block));
      Put32(r, at + 4, static_cast<uint32_t>(v.s.size()));
      break;
    }
    case kGuid: r->replace(at, std::min<size_t>(16, v.s.size()), v.s.substr(0, 16)); break;
    default: break;
  }
}

}  // namespace

// Counts the year from March, so a leap day falls at its end and the month term needs no special
// case. For 1970-01-01, a is 1, yy is 6769 and mm is 10, which gives 2440588. Divisions must stay
// integer divisions.
int32_t JulianDay(int y, int m, int d) {
  const int a = (14 - m) / 12;
  const int yy = y + 4800 - a;
  const int mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

TableFiles EncodeTable(const TableSpec& spec) {
  std::vector<uint16_t> offsets, sizes;
  // The first field follows the status byte and the 4-byte free-list link.
  uint32_t next = 5;
  bool memo = false, autoinc = false, rowversion = false, modtime = false;
  for (const FieldSpec& f : spec.fields) {
    // An explicit offset can leave a gap or an overlap on purpose; 0 places the field right after
    // the previous one.
    const uint16_t off = f.offset ? f.offset : static_cast<uint16_t>(next);
    offsets.push_back(off);
    sizes.push_back(FieldSize(f));
    next = off + FieldSize(f);
    memo |= f.type == kMemo || f.type == kBinary || f.type == kImage || f.type == kNMemo;
    autoinc |= f.type == kAutoInc;
    rowversion |= f.type == kRowVersion;
    modtime |= f.type == kModTime;
  }
  // Taken from the end of the field listed last, so with explicit offsets that field must also be
  // the one that ends furthest.
  const uint32_t record_length = next + spec.record_padding;
  const uint32_t data_offset = 400 + spec.extension_length + 200 * static_cast<uint32_t>(spec.fields.size());

  TableFiles files;
  std::string& adm = files.adm;
  // Must come before the records are encoded, since PutValue takes block numbers from the memo
  // file's current size.
  if (memo) {
    const size_t header = std::max<size_t>(512, spec.memo_block_size);
    // Rounds up to whole blocks: a block size of 8 keeps 512 bytes, while 300 gives 600.
    adm.assign((header + spec.memo_block_size - 1) / spec.memo_block_size * spec.memo_block_size, '\0');
    adm[6] = static_cast<char>(spec.memo_block_size >> 8);
    adm[7] = static_cast<char>(spec.memo_block_size & 0xFF);
  }

  std::string data;
  uint32_t free_head = 0, free_count = 0, last_free = 0;
  std::vector<std::string> recs;
  for (size_t n = 0; n < spec.records.size(); ++n) {
    const RecordSpec& rs = spec.records[n];
    std::string r(record_length, '\0');
    // An explicit status replaces the byte only. Whether the slot joins the free list still
    // depends on deleted.
    r[0] = static_cast<char>(rs.status ? *rs.status : (rs.deleted ? 0x05 : 0x04));
    for (size_t i = 0; i < spec.fields.size(); ++i)
      PutValue(&r, offsets[i], spec.fields[i], sizes[i], i < rs.values.size() ? rs.values[i] : Value::Null(), &adm,
               spec.memo_block_size);
    recs.push_back(std::move(r));
    // Links deleted slots in rising order, counting from 1. With slots 2 and 5 deleted, the head
    // is 2, slot 2 links to 5, and slot 5 keeps 0 as the end. The link lies in an earlier record,
    // so the records are kept apart until all are built.
    if (rs.deleted) {
      const uint32_t slot = static_cast<uint32_t>(n + 1);
      if (last_free) Put32(&recs[last_free - 1], 1, slot);
      else free_head = slot;
      last_free = slot;
      ++free_count;
    }
  }
  for (const std::string& r : recs) data += r;

  std::string& h = files.adt;
  h.assign(data_offset, '\0');
  std::memcpy(&h[0], "Advantage Table", 15);
  Put32(&h, 0x14, spec.layout);
  Put32(&h, 0x18, static_cast<uint32_t>(spec.records.size()));
  Put32(&h, 0x20, data_offset);
  Put32(&h, 0x24, record_length);
  Put32(&h, 0x28, free_head);
  Put32(&h, 0x30, free_count);
  h[0x4C] = static_cast<char>(spec.encryption_type);
  Put32(&h, 0x50, spec.next_autoinc);
  uint32_t flags = spec.flags;
  // Bits that follow from the field types are added to the spec's flags; the spec cannot clear
  // them.
  if (memo) flags |= 0x01;
  if (autoinc) flags |= 0x02;
  if (rowversion) flags |= 0x20;
  if (modtime) flags |= 0x40;
  Put32(&h, 0x58, flags);
  // The path has 0x160 - 0x5C = 260 bytes. A longer one is cut, so that it cannot run into the
  // dictionary id or lengthen the header.
  h.replace(0x5C, std::min<size_t>(spec.dictionary_path.size(), 0x160 - 0x5C), spec.dictionary_path, 0,
            std::min<size_t>(spec.dictionary_path.size(), 0x160 - 0x5C));
  Put32(&h, 0x160, spec.dictionary_id);
  Put16(&h, 0x164, spec.layout_kind);
  Put16(&h, 0x166, static_cast<uint32_t>(spec.fields.size()));
  Put64(&h, 0x168, spec.row_version);
  Put32(&h, 0x170, spec.extension_length);
  for (size_t i = 0; i < spec.fields.size(); ++i) {
    const size_t d = 400 + spec.extension_length + 200 * i;
    const FieldSpec& f = spec.fields[i];
    // Names are cut at 128 bytes, and the byte before the type code stays zero, so even the
    // longest name is followed by a zero.
    h.replace(d, std::min<size_t>(128, f.name.size()), f.name, 0, std::min<size_t>(128, f.name.size()));
    Put16(&h, d + 129, f.type);
    Put16(&h, d + 131, offsets[i]);
    Put16(&h, d + 135, sizes[i]);
    Put16(&h, d + 139, FieldDecimals(f));
  }
  h += data;
  return files;
}

namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// A tag-directory leaf holding keys (each 128 bytes, blank-padded) with their tag pages.
std::string EncodeLeaf(const std::vector<std::pair<std::string, uint32_t>>& keys, uint16_t page_size, bool root,
                       uint32_t left, uint32_t right) {
  // Fixed-size entries grow up from byte 24 while key text grows down from the end of the page.
  // The caller must pass few enough keys that the two do not meet.
  std::string p(page_size, '\0');
  uint32_t max_page = 1;
  for (const auto& k : keys) max_page = std::max(max_page, k.second);
  // Page numbers get 16 bits, widened in steps of 8 when the largest needs more: page 70000 takes
  // 24. Steps of 8 keep each entry a whole number of bytes.
  unsigned rec_bits = 16;
  while (rec_bits < 32 && (max_page >> rec_bits) != 0) rec_bits += 8;
  const unsigned dup_bits = 8, trail_bits = 8, per_entry = (rec_bits + 16) / 8;
  Put16(&p, 0, root ? 3 : 2);
  Put16(&p, 2, static_cast<uint32_t>(keys.size()));
  Put32(&p, 4, left);
  Put32(&p, 8, right);
  // 32 bits is handled apart because shifting a 32-bit value by 32 is undefined.
  Put32(&p, 0x0E, rec_bits >= 32 ? 0xFFFFFFFFu : (1u << rec_bits) - 1);
  p[0x12] = static_cast<char>(0xFF);
  p[0x13] = static_cast<char>(0xFF);
  p[0x14] = static_cast<char>(rec_bits);
  p[0x15] = static_cast<char>(dup_bits);
  p[0x16] = static_cast<char>(trail_bits);
  p[0x17] = static_cast<char>(per_entry);
  size_t end = page_size;
  std::string prev;
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string& key = keys[i].first;
    size_t trail = 0;
    while (trail < key.size() && key[key.size() - 1 - trail] == ' ') ++trail;
    // Counts the leading bytes shared with the previous key, stopping where the trailing blanks
    // begin so that no byte is counted twice. After ORDER1, the padded key ORDER2 has 5 shared
    // bytes and 122 blanks, so only the "2" is stored.
    size_t dup = 0;
    while (dup < prev.size() && dup + trail < key.size() && key[dup] == prev[dup]) ++dup;
    const size_t stored = key.size() - dup - trail;
    end -= stored;
    p.replace(end, stored, key, dup, stored);
    // Page in the low bits, then the shared count, then the blanks. Page 5 with 5 shared and 122
    // blanks gives 0x7A050005.
    const uint64_t v = keys[i].second | (uint64_t{dup} << rec_bits) | (uint64_t{trail} << (rec_bits + dup_bits));
    for (unsigned b = 0; b < per_entry; ++b) p[24 + i * per_entry + b] = static_cast<char>((v >> (8 * b)) & 0xFF);
    prev = key;
  }
  Put16(&p, 0x0C, static_cast<uint32_t>(end - (24 + keys.size() * per_entry)));
  return p;
}

std::string EmptyLeaf(uint16_t page_size) { return EncodeLeaf({}, page_size, true, 0xFFFFFFFFu, 0xFFFFFFFFu); }

}  // namespace

std::string EncodeIndex(const IndexSpec& spec) {
  const uint16_t ps = spec.page_size;
  // The file header covers 1024 bytes, which is two pages of 512 or one page of 1024 and above.
  const uint32_t header_pages = std::max<uint32_t>(1, 1024 / ps);
  const uint32_t tag_pages = header_pages;  // a tag header is as long as the file header

  std::vector<OrderSpec> orders = spec.orders;
  // Names are converted before sorting because the leaves need their keys in the order of the
  // stored, upper-case form.
  for (OrderSpec& o : orders) o.name = Upper(o.name);
  std::sort(orders.begin(), orders.end(), [](const OrderSpec& a, const OrderSpec& b) { return a.name < b.name; });

  // The directory has at most one interior level, so all leaves must fit in one page with 12 bytes
  // of header and 136 per leaf. A 512-byte page holds 3. Ten orders at one key per leaf are
  // therefore regrouped to 4 per leaf, giving leaves of 4, 4 and 2.
  const size_t max_leaves = (ps - 12u) / 136u;
  size_t per_leaf = spec.keys_per_leaf ? spec.keys_per_leaf : std::max<size_t>(1, orders.size());
  while ((orders.size() + per_leaf - 1) / per_leaf > max_leaves) ++per_leaf;
  const size_t leaves = orders.empty() ? 1 : (orders.size() + per_leaf - 1) / per_leaf;
  const bool interior = leaves > 1;
  const uint32_t dir_root = header_pages;
  const uint32_t first_leaf = interior ? dir_root + 1 : dir_root;
  uint32_t next_page = first_leaf + static_cast<uint32_t>(leaves);

  // Tag pages are assigned before any leaf is written because the leaf entries contain them. With
  // 512-byte pages and one order, the file header is pages 0 and 1, the directory is 2, the tag
  // header is 3 and 4, and its root leaf is 5.
  std::vector<uint32_t> tag_page(orders.size());
  for (size_t i = 0; i < orders.size(); ++i) {
    tag_page[i] = next_page;
    next_page += tag_pages + 1;  // the tag header, then its empty root leaf
  }

  std::string file(size_t{next_page} * ps, '\0');
  Put32(&file, 0, dir_root);
  Put32(&file, 4, 0xFFFFFFFFu);
  Put16(&file, 0x10, 0x0400);
  Put16(&file, 0x12, ps);

  std::string interior_page(ps, '\0');
  Put16(&interior_page, 0, 1);
  Put16(&interior_page, 2, static_cast<uint32_t>(leaves));
  Put32(&interior_page, 4, 0xFFFFFFFFu);
  Put32(&interior_page, 8, 0xFFFFFFFFu);
  for (size_t l = 0; l < leaves; ++l) {
    std::vector<std::pair<std::string, uint32_t>> keys;
    for (size_t i = l * per_leaf; i < orders.size() && i < (l + 1) * per_leaf; ++i) {
      std::string k = orders[i].name.substr(0, 128);
      // Shorter names are padded, so every key has the 128 bytes that the interior entry copies.
      k.resize(128, ' ');
      keys.emplace_back(k, tag_page[i]);
    }
    const uint32_t page = first_leaf + static_cast<uint32_t>(l);
    const uint32_t left = l == 0 ? 0xFFFFFFFFu : page - 1;
    const uint32_t right = l + 1 == leaves ? 0xFFFFFFFFu : page + 1;
    file.replace(size_t{page} * ps, ps, EncodeLeaf(keys, ps, !interior, left, right));
    if (interior) {
      const size_t e = 12 + l * 136;
      // An interior entry carries the last key of its leaf, that key's tag page, and then the
      // leaf's own page. The leaf count is rounded up from the orders, so each leaf here has at
      // least one key.
      interior_page.replace(e, 128, keys.back().first);
      PutBig32(&interior_page, e + 128, keys.back().second);
      PutBig32(&interior_page, e + 132, page);
    }
  }
  if (interior) file.replace(size_t{dir_root} * ps, ps, interior_page);

  for (size_t i = 0; i < orders.size(); ++i) {
    const OrderSpec& o = orders[i];
    const size_t t = size_t{tag_page[i]} * ps;
    const uint32_t root = tag_page[i] + tag_pages;
    Put32(&file, t + 0x00, root);
    Put32(&file, t + 0x04, 0xFFFFFFFFu);
    Put16(&file, t + 0x0C, o.key_length);
    file[t + 0x0E] = static_cast<char>((o.unique ? 0x01 : 0) | (o.condition.empty() ? 0 : 0x08));
    Put16(&file, t + 0x1F6, o.descending ? 1 : 0);
    // Both lengths include a closing zero byte, and 0 means no condition. For the expression NAME
    // the length is 5 and the condition starts at 0x205.
    const size_t cond_len = o.condition.empty() ? 0 : o.condition.size() + 1;
    Put16(&file, t + 0x1FA, static_cast<uint32_t>(cond_len));
    Put16(&file, t + 0x1FE, static_cast<uint32_t>(o.expression.size() + 1));
    file.replace(t + 0x200, o.expression.size(), o.expression);
    if (cond_len) file.replace(t + 0x200 + o.expression.size() + 1, o.condition.size(), o.condition);
    // Each tag gets an empty root leaf, so the index describes its orders but holds no record
    // keys.
    file.replace(size_t{root} * ps, ps, EmptyLeaf(ps));
  }
  return file;
}

namespace {
std::string Join(const std::string& folder, const std::string& name) {
  // An empty folder yields the bare name, relative to the current directory.
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + name;
#ifdef _WIN32
  return folder + "\\" + name;
#else
  return folder + "/" + name;
#endif
}
}  // namespace

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  // Binary mode keeps Windows from expanding 0x0A bytes in the data, which would shift every
  // offset after them.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// A file that cannot be opened gives an empty string, the same result as an empty file.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WriteTable(const std::string& folder, const std::string& name, const TableSpec& spec) {
  TableFiles f = EncodeTable(spec);
  if (!WriteFileBytes(Join(folder, name + ".ADT"), f.adt)) return false;
  // The memo file is written only when a memo-type field gave it a header; without one, writing
  // the table alone counts as success.
  return f.adm.empty() || WriteFileBytes(Join(folder, name + ".ADM"), f.adm);
}

bool WriteIndex(const std::string& folder, const std::string& name, const IndexSpec& spec) {
  return WriteFileBytes(Join(folder, name + ".ADI"), EncodeIndex(spec));
}

}  // namespace fixture
}  // namespace adt
