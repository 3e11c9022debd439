// src/ads/engine/database.cpp
#include "database.h"

#include <algorithm>
#include <cstring>

#include "coding.h"
#include "index_file.h"
#include "record_format.h"
#include "sql_parser.h"
#include "table_header.h"

namespace adt {

namespace {

// Tables are streamed in blocks of whole records, so memory stays flat however large the table.
// The status scan before an update reads only one byte a record: its blocks are small enough to
// stay in the processor's cache, which makes that pass several times cheaper than the update
// pass itself.
#ifndef ADT_BLOCK_BYTES
#define ADT_BLOCK_BYTES (size_t{1} << 20)
#endif
#ifndef ADT_SCAN_BLOCK_BYTES
#define ADT_SCAN_BLOCK_BYTES (size_t{64} << 10)
#endif
// An upper bound for a block, except that a single record longer than this still makes a block of
// its own.
constexpr size_t kBlockBytes = ADT_BLOCK_BYTES;
constexpr size_t kScanBlockBytes = ADT_SCAN_BLOCK_BYTES;

// Adds the file system's separator unless the folder already ends in a slash of either kind, so
// "C:\DATA" and "C:\DATA\" lead to the same file.
std::string JoinPath(const FileSystem* fs, const std::string& folder, const std::string& name) {
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder + name;
  return folder + fs->Separator() + name;
}

// The path of the entry of folder whose name equals name without regard to a-z case, in
// *path. NotFound when there is none; NotSupported when several differ only in case (a POSIX
// folder may hold both), since writing either could be the wrong one.
Status FindInFolder(FileSystem* fs, const std::string& folder, const std::string& name, std::string* path) {
  std::vector<std::string> names;
  Status s = fs->ListFolder(folder, &names);
  if (!s.ok()) return s;
  std::string found;
  for (const std::string& n : names) {
    if (!EqualsIgnoreCase(n, name)) continue;
    // The search runs through the whole listing instead of stopping at the first match, since a
    // second match is what reveals the ambiguity.
    if (!found.empty())
      return Status::NotSupported("Folder " + folder + " holds both " + found + " and " + n +
                                  ", which differ only in case");
    found = n;
  }
  if (found.empty()) return Status::NotFound(name + " not found in folder " + folder);
  *path = JoinPath(fs, folder, found);
  return Status::OK();
}

// Calls fn(first_slot, block, slot_count, block_offset) for successive blocks of whole records;
// first_slot is 1-based. Stops at fn's first failure and gives it.
template <typename Fn>
Status ForEachBlock(TableFile& t, size_t block_bytes, std::vector<uint8_t>* buffer, Fn fn) {
  // The record length must not be zero, because the block size is divided by it.
  const uint64_t reclen = t.header.record_length;
  // With records of 200 bytes and blocks of 1,048,576 bytes this gives 5242 records, or 1,048,400
  // bytes. The lower limit of 1 covers records longer than a block and keeps the loop's step above
  // zero for an empty table, where the loop does not run at all.
  const uint64_t per_block =
      std::max<uint64_t>(1, std::min<uint64_t>(t.header.slots, block_bytes / reclen));
  buffer->resize(static_cast<size_t>(per_block * reclen));
  for (uint64_t slot = 0; slot < t.header.slots; slot += per_block) {
    // The last block may be shorter: 5,000,000 slots at 5242 a block leave 4374 for block 954.
    const uint64_t n = std::min<uint64_t>(per_block, t.header.slots - slot);
    const uint64_t offset = t.header.data_offset + slot * reclen;
    Status s = t.file->ReadAt(offset, buffer->data(), static_cast<size_t>(n * reclen));
    if (!s.ok()) return s;
    s = fn(slot + 1, buffer->data(), static_cast<size_t>(n), offset);
    if (!s.ok()) return s;
  }
  return Status::OK();
}

Status CheckQualifier(const std::string& table, const ColumnRef& col) {
  if (!col.qualifier.empty() && !EqualsIgnoreCase(col.qualifier, table))
    return Status::InvalidArgument("Column " + col.qualifier + "." + col.name + ": \"" + col.qualifier +
                                   "\" is not the statement's table " + table);
  return Status::OK();
}

// Gives the column's 1-based position, so callers index fields with position - 1; 0 from FindField
// means no such column. An empty qualifier is accepted, and any other must equal the table name as
// the statement wrote it.
Status ResolveColumn(const TableFile& t, const std::string& statement_table, const ColumnRef& col,
                     size_t* position) {
  Status s = CheckQualifier(statement_table, col);
  if (!s.ok()) return s;
  *position = t.FindField(col.name);
  if (*position == 0) return Status::NotFound("Column \"" + col.name + "\" not found in table " + t.name);
  return Status::OK();
}

// Holds the live records as raw bytes and turns a value into text only when it is asked for.
// Sorting permutes rows and leaves records and memos in slot order, so both are reached through
// the record index and not through the row number.
class TableResultSet : public ResultSet {
 public:
  std::vector<FieldDescriptor> fields;
  size_t record_length = 0;
  std::vector<uint8_t> records;                                  // live records, in slot order
  std::vector<uint32_t> rows;                                    // row -> record index
  std::vector<std::vector<std::optional<std::string>>> memos;    // per field, per record (memo fields only)

  size_t ColumnCount() const override { return fields.size(); }
  const std::string& ColumnName(size_t column) const override { return fields[column].name; }
  // Positions here are 0-based, unlike those of TableFile::FindField, and -1 means not found.
  int FindColumn(const std::string& name) const override {
    for (size_t i = 0; i < fields.size(); ++i)
      if (EqualsIgnoreCase(fields[i].name, name)) return static_cast<int>(i);
    return -1;
  }
  size_t RowCount() const override { return rows.size(); }
  std::optional<std::string> Text(size_t row, size_t column) const override {
    const uint32_t rec = rows[row];
    const FieldDescriptor& f = fields[column];
    if (IsMemoBacked(f.type)) {
      const std::optional<std::string>& m = memos[column][rec];
      if (!m) return std::nullopt;
      return MemoValueText(f.type, *m);
    }
    return FieldText(f, &records[size_t{rec} * record_length]);
  }
};

// Reads the memo values of every memo-backed field of the live records into result->memos.
Status LoadMemos(FileSystem* fs, const std::string& folder, const TableFile& t, TableResultSet* result) {
  // One list per field, so that memos can be indexed by column; the lists of fields without memos
  // stay empty.
  result->memos.assign(t.fields.size(), {});
  bool any = false;
  for (const FieldDescriptor& f : t.fields) any = any || IsMemoBacked(f.type);
  if (!any) return Status::OK();
  const size_t live = result->records.size() / t.header.record_length;

  std::unique_ptr<File> adm;
  uint64_t adm_size = 0;
  uint32_t block_size = 0;
  const std::string adm_name = t.name + ".ADM";
  for (size_t c = 0; c < t.fields.size(); ++c) {
    const FieldDescriptor& f = t.fields[c];
    if (!IsMemoBacked(f.type)) continue;
    // Checked before any record is looked at, so such a field is refused even when the table has
    // no live records.
    if (f.size != 9 || (f.decimals & 0x1000))
      return Status::NotSupported("Table " + t.name + ": field \"" + f.name +
                                  "\" holds compressed memo values, which this engine does not read");
    result->memos[c].resize(live);
    for (size_t r = 0; r < live; ++r) {
      uint32_t block = 0, length = 0;
      // A record without a memo reference keeps its empty optional, which Text gives back as NULL.
      if (!DecodeMemoRef(f, &result->records[r * t.header.record_length], &block, &length)) continue;
      // The memo file is opened at the first reference that needs it. A table whose memo fields
      // are all NULL can therefore be read without one.
      if (!adm) {
        std::string path;
        Status s = FindInFolder(fs, folder, adm_name, &path);
        if (s.ok()) s = fs->OpenForRead(path, &adm);
        if (s.ok()) s = adm->Size(&adm_size);
        if (!s.ok()) return Status::NotFound("Table " + t.name + ": memo file " + adm_name + ": " + s.message());
        uint8_t h[8];
        if (adm_size < sizeof h) return Status::Corruption("Memo file " + adm_name + " is shorter than its header");
        s = adm->ReadAt(0, h, sizeof h);
        if (!s.ok()) return s;
        block_size = DecodeBigFixed16(h + 6);
        // This also rules out a block size of zero, which would put every memo at offset 0.
        if (block_size < 8)
          return Status::Corruption("Memo file " + adm_name + ": block size " + std::to_string(block_size) +
                                    " is below 8");
      }
      // The product is taken in 64 bits: block 70,000,000 with blocks of 512 bytes starts at
      // 35,840,000,000, far beyond 32 bits. The block size comes from 16 bits, so the offset stays
      // below 2^48 and adding the length below cannot overflow.
      const uint64_t offset = uint64_t{block} * block_size;
      if (offset < 8 || offset + length > adm_size)
        return Status::Corruption("Table " + t.name + ", field \"" + f.name + "\": memo at block " +
                                  std::to_string(block) + " length " + std::to_string(length) +
                                  " lies outside " + adm_name);
      // A reference of length 0 yields an empty string, which stays distinct from NULL.
      std::string value(length, '\0');
      if (length > 0) {
        Status s = adm->ReadAt(offset, &value[0], length);
        if (!s.ok()) return s;
      }
      result->memos[c][r] = std::move(value);
    }
  }
  return Status::OK();
}

// One UPDATE, resolved against its table.
struct PreparedUpdate {
  // This and the field pointers below point into an OpenTable owned by Execute, which must outlive
  // the update.
  TableFile* table = nullptr;
  std::vector<std::pair<const FieldDescriptor*, std::string>> values;  // field, encoded bytes
  // Columns the engine fills itself on each live record, whether or not the statement names them.
  std::vector<const FieldDescriptor*> row_versions;
  std::vector<const FieldDescriptor*> mod_times;
};

struct OpenTable {
  TableFile file;
  // Counted by Execute's status scan before the first write. ApplyUpdate needs it to reserve row
  // versions in the header.
  uint64_t live_records = 0;
};

// Refuses the update when the table's structural index has an order that one of the fields
// the update changes takes part in (positions are 1-based).
Status CheckIndexes(FileSystem* fs, const std::string& folder, const TableFile& t,
                    const std::vector<size_t>& changed) {
  const std::string adi_name = t.name + ".ADI";
  std::string path;
  Status s = FindInFolder(fs, folder, adi_name, &path);
  // Without an index file there is no order that could go stale.
  if (s.code() == Status::Code::kNotFound) return Status::OK();
  std::unique_ptr<File> file;
  if (s.ok()) s = fs->OpenForRead(path, &file);
  std::vector<IndexOrder> orders;
  if (s.ok()) s = ReadIndexOrders(file.get(), adi_name, &orders);
  // Any other failure refuses the update, including index files whose names differ only in case,
  // because it is then unknown which columns the orders use.
  if (!s.ok())
    return Status::NotSupported("Table " + t.name + ": index file " + adi_name +
                                " cannot be read with confidence, so the update is refused (" + s.message() + ")");
  for (const IndexOrder& o : orders) {
    for (size_t pos : changed) {
      const FieldDescriptor& f = t.fields[pos - 1];
      const bool in_key = TextUsesField(o.expression, pos, f.name);
      if (in_key || TextUsesField(o.condition, pos, f.name))
        return Status::NotSupported("Table " + t.name + ": order " + o.name + " of index file " + adi_name +
                                    " uses column \"" + f.name + "\" (F" + std::to_string(pos) + ") in its " +
                                    (in_key ? "key expression" : "FOR condition") +
                                    "; the update would leave that order stale, so it is refused");
    }
  }
  return Status::OK();
}

// Writes one prepared update over every live record of its table.
Status ApplyUpdate(const PreparedUpdate& u, const Clock& now, uint64_t live_records, std::vector<uint8_t>* buffer) {
  TableFile& t = *u.table;
  // With no live record the file is left untouched, header included.
  if (live_records == 0) return Status::OK();
  // The header goes first: should a write below fail, the RowVersion high-water mark is already
  // past every value a record may have been given.
  uint8_t flags[4], version[8];
  const uint32_t new_flags = t.header.flags | kFlagWritten;
  // Records receive the values after the old mark. With a mark of 100 and 3 live records the
  // header gets 103 and the records get 101, 102 and 103.
  uint64_t next_version = t.header.row_version;
  const uint64_t new_version = u.row_versions.empty() ? next_version : next_version + live_records;
  Status s;
  if (new_flags != t.header.flags) {
    EncodeFixed32(flags, new_flags);
    s = t.file->WriteAt(TableHeader::kFlagsOffset, flags, sizeof flags);
    if (!s.ok()) return s;
    t.header.flags = new_flags;
  }
  if (new_version != t.header.row_version) {
    EncodeFixed64(version, new_version);
    s = t.file->WriteAt(TableHeader::kRowVersionOffset, version, sizeof version);
    if (!s.ok()) return s;
    // The header in memory follows the file, so a second statement on the same table goes on from
    // the new mark.
    t.header.row_version = new_version;
  }
  const size_t reclen = t.header.record_length;
  uint8_t mod_time[8];
  // The day number fills the first four bytes and the milliseconds of the day the last four, both
  // little-endian.
  EncodeFixed32(mod_time, static_cast<uint32_t>(now.julian_day));
  EncodeFixed32(mod_time + 4, now.milliseconds);
  static const uint8_t kPrefix[kRecordPrefixLength] = {kStatusWritten, 0, 0, 0, 0};

  s = ForEachBlock(t, kBlockBytes, buffer, [&](uint64_t first_slot, uint8_t* block, size_t count, uint64_t offset) {
    // lo and hi enclose the bytes of this block that really changed; these start values stand for
    // an empty range.
    size_t lo = SIZE_MAX, hi = 0;
    auto put = [&](uint8_t* rec, size_t at, const uint8_t* bytes, size_t n) {
      // Equal bytes do not widen the range, so rewriting a value that is already there costs no
      // write. If only four bytes at offset 9 of the third 200-byte record change, lo is 409 and
      // hi is 413.
      if (std::memcmp(rec + at, bytes, n) == 0) return;
      std::memcpy(rec + at, bytes, n);
      const size_t start = static_cast<size_t>(rec - block) + at;
      lo = std::min(lo, start);
      hi = std::max(hi, start + n);
    };
    for (size_t i = 0; i < count; ++i) {
      uint8_t* rec = block + i * reclen;
      Status st = CheckSlotWritable(t.name, first_slot + i, rec[0]);
      if (!st.ok()) return st;
      // Deleted records keep their bytes and use up no row version, in line with the live count
      // that reserved the range.
      if (rec[0] & kStatusDeleted) continue;
      put(rec, 0, kPrefix, sizeof kPrefix);
      for (const auto& v : u.values)
        put(rec, v.first->offset, reinterpret_cast<const uint8_t*>(v.second.data()), v.second.size());
      if (!u.row_versions.empty()) {
        uint8_t rv[8];
        // Incremented before use, since the old mark may already belong to a record. All
        // RowVersion columns of one record get the same value.
        EncodeFixed64(rv, ++next_version);
        for (const FieldDescriptor* f : u.row_versions) put(rec, f->offset, rv, sizeof rv);
      }
      for (const FieldDescriptor* f : u.mod_times) put(rec, f->offset, mod_time, sizeof mod_time);
    }
    if (lo >= hi) return Status::OK();
    // One write covers the whole span from the first to the last changed byte, including unchanged
    // bytes between them, which go back as they were read.
    return t.file->WriteAt(offset + lo, block + lo, hi - lo);
  });
  if (!s.ok()) return s;
  return t.file->Sync();
}

}  // namespace

Database::Database(FileSystem* fs, std::string folder) : fs_(fs), folder_(std::move(folder)) {}
Database::~Database() = default;

// Checks the path and keeps nothing open. Query and Execute call it again on each run, so a folder
// that has disappeared since is reported there.
Status Database::Connect() {
  if (AsciiUpperString(folder_).find(".ADD") != std::string::npos)
    return Status::NotSupported("The connect path " + folder_ +
                                " names a data dictionary (.ADD); this engine opens folders of free tables only");
  if (!fs_->FolderExists(folder_)) return Status::NotFound("The folder " + folder_ + " does not exist");
  return Status::OK();
}

// Parses the statement, resolves its ORDER BY columns, copies the live records, sorts their
// indices and then loads the memos. *result is assigned only when all of this has succeeded.
Status Database::Query(const std::string& sql, std::unique_ptr<ResultSet>* result) {
  std::vector<Statement> statements;
  Status s = ParseScript(sql, &statements);
  if (!s.ok()) return s;
  if (statements.size() != 1 || statements[0].kind != Statement::Kind::kSelect)
    return Status::InvalidArgument("A query must consist of exactly one SELECT statement");
  const Statement& st = statements[0];
  s = Connect();
  if (!s.ok()) return s;

  std::string path;
  s = FindInFolder(fs_, folder_, st.table + ".ADT", &path);
  if (s.code() == Status::Code::kNotFound)
    return Status::NotFound("Table " + st.table + " not found in folder " + folder_);
  if (!s.ok()) return s;
  TableFile t;
  s = OpenTableFile(fs_, path, false, &t);
  if (!s.ok()) return s;
  if (t.header.encrypted()) return Status::NotSupported("Table " + t.name + " is encrypted; this engine does not read it");

  std::vector<std::pair<const FieldDescriptor*, bool>> order;
  // Resolved before the scan, so a wrong ORDER BY column fails without reading a single record.
  for (const OrderTerm& term : st.order_by) {
    size_t pos = 0;
    s = ResolveColumn(t, st.table, term.column, &pos);
    if (!s.ok()) return s;
    const FieldDescriptor& f = t.fields[pos - 1];
    if (!IsOrderable(f.type))
      return Status::InvalidArgument("Column \"" + f.name + "\" of table " + t.name + " has type " +
                                     FieldTypeName(f.type) + ", which ORDER BY cannot use");
    order.emplace_back(&f, term.descending);
  }

  auto rs = std::make_unique<TableResultSet>();
  rs->fields = t.fields;
  rs->record_length = t.header.record_length;
  const size_t reclen = t.header.record_length;
  std::vector<uint8_t> buffer;
  s = ForEachBlock(t, kBlockBytes, &buffer, [&](uint64_t first_slot, uint8_t* block, size_t count, uint64_t) {
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* rec = block + i * reclen;
      // Comes before the other checks, so damaged bytes in a deleted record do not fail the query.
      if (rec[0] & kStatusDeleted) continue;
      // The header may not show encryption that a single record does, so the status byte is tested
      // too.
      if (rec[0] & kStatusEnciphered)
        return Status::NotSupported("Table " + t.name + " is encrypted (record " + std::to_string(first_slot + i) +
                                    " is enciphered); this engine does not read it");
      for (const FieldDescriptor& f : t.fields) {
        // Values are checked while the slot number is still known for the message; sorting and
        // Text later work on bytes that passed.
        Status st2 = CheckFieldValue(t.name, first_slot + i, f, rec);
        if (!st2.ok()) return st2;
      }
      // The record is copied because the next block overwrites the buffer.
      rs->records.insert(rs->records.end(), rec, rec + reclen);
    }
    return Status::OK();
  });
  if (!s.ok()) return s;
  const size_t live = rs->records.size() / reclen;
  // Rows are stored as 32-bit record indices.
  if (live > UINT32_MAX) return Status::NotSupported("Table " + t.name + " has too many records for a query");
  rs->rows.resize(live);
  for (size_t i = 0; i < live; ++i) rs->rows[i] = static_cast<uint32_t>(i);
  if (!order.empty()) {
    // Taken after the last insert, since a growing vector would have moved the bytes.
    const uint8_t* base = rs->records.data();
    // The stable sort keeps records with equal keys in slot order. Live records Zeta, Alpha and
    // NULL, with indices 0, 1 and 2, end up as rows 2, 1, 0 when sorted by name.
    std::stable_sort(rs->rows.begin(), rs->rows.end(), [&](uint32_t a, uint32_t b) {
      for (const auto& o : order) {
        int c = CompareField(*o.first, base + size_t{a} * reclen, base + size_t{b} * reclen);
        // A tie moves on to the next term. Both directions compare strictly, as the sort requires.
        if (c != 0) return o.second ? c > 0 : c < 0;
      }
      return false;
    });
  }
  s = LoadMemos(fs_, folder_, t, rs.get());
  if (!s.ok()) return s;
  *result = std::move(rs);
  return Status::OK();
}

// Works in three passes: prepare all statements, scan the status bytes of all tables, then write.
// Nothing here can undo a write, so whatever can be refused is refused in the first two passes.
Status Database::Execute(const std::string& sql, const Clock& now) {
  std::vector<Statement> statements;
  Status s = ParseScript(sql, &statements);
  if (!s.ok()) return s;
  for (const Statement& st : statements)
    if (st.kind != Statement::Kind::kUpdate)
      return Status::InvalidArgument("A script run by Execute may hold UPDATE statements only (found a SELECT on " +
                                     st.table + ")");
  if (statements.empty()) return Status::OK();
  s = Connect();
  if (!s.ok()) return s;

  // Everything is opened, resolved and checked before the first write.
  std::vector<std::unique_ptr<OpenTable>> tables;
  std::vector<PreparedUpdate> updates;
  for (const Statement& st : statements) {
    std::string path;
    // The path carries the name as the folder lists it, so statements that spell one table in
    // different case share a single OpenTable below.
    s = FindInFolder(fs_, folder_, st.table + ".ADT", &path);
    if (s.code() == Status::Code::kNotFound)
      return Status::NotFound("Table " + st.table + " not found in folder " + folder_);
    if (!s.ok()) return s;
    OpenTable* table = nullptr;
    for (auto& ot : tables)
      if (ot->file.path == path) table = ot.get();
    if (!table) {
      // Held by unique_ptr so that its address, which the prepared updates keep, survives growth
      // of the vector.
      auto ot = std::make_unique<OpenTable>();
      s = OpenTableFile(fs_, path, true, &ot->file);
      if (!s.ok()) return s;
      s = CheckTableWritable(ot->file);
      if (!s.ok()) return s;
      table = ot.get();
      tables.push_back(std::move(ot));
    }
    TableFile& t = table->file;
    PreparedUpdate u;
    u.table = &t;
    std::vector<size_t> changed;
    for (const Assignment& a : st.assignments) {
      size_t pos = 0;
      s = ResolveColumn(t, st.table, a.column, &pos);
      if (!s.ok()) return s;
      // Compared by position, which also catches the same column written in different case or with
      // a qualifier.
      if (std::find(changed.begin(), changed.end(), pos) != changed.end())
        return Status::InvalidArgument("Column \"" + t.fields[pos - 1].name + "\" of table " + t.name +
                                       " is set twice in one statement");
      std::string bytes;
      // The value is encoded once and the same bytes go into each live record.
      s = EncodeFieldValue(t.name, t.fields[pos - 1], a.value, now, &bytes);
      if (!s.ok()) return s;
      changed.push_back(pos);
      u.values.emplace_back(&t.fields[pos - 1], std::move(bytes));
    }
    for (size_t i = 0; i < t.fields.size(); ++i) {
      if (t.fields[i].type == kRowVersion) u.row_versions.push_back(&t.fields[i]);
      if (t.fields[i].type == kModTime) u.mod_times.push_back(&t.fields[i]);
      // Columns the engine fills itself count as changed too, so an index order on one of them
      // refuses the update.
      if (t.fields[i].type == kRowVersion || t.fields[i].type == kModTime) changed.push_back(i + 1);
    }
    s = CheckIndexes(fs_, folder_, t, changed);
    if (!s.ok()) return s;
    updates.push_back(std::move(u));
  }
  std::vector<uint8_t> buffer;
  for (auto& ot : tables) {
    OpenTable* table = ot.get();
    // One scan per table is enough even for several statements, because an update neither deletes
    // nor adds records and the live count holds for them all.
    s = ForEachBlock(table->file, kScanBlockBytes, &buffer, [&](uint64_t first_slot, uint8_t* block, size_t count, uint64_t) {
      for (size_t i = 0; i < count; ++i) {
        const uint8_t status = block[i * table->file.header.record_length];
        Status st = CheckSlotWritable(table->file.name, first_slot + i, status);
        if (!st.ok()) return st;
        if (!(status & kStatusDeleted)) ++table->live_records;
      }
      return Status::OK();
    });
    if (!s.ok()) return s;
  }

  // Updates run in script order, and each reads its table from the file again, so a later
  // statement works on what an earlier one wrote.
  for (const PreparedUpdate& u : updates) {
    uint64_t live = 0;
    for (auto& ot : tables)
      if (&ot->file == u.table) live = ot->live_records;
    s = ApplyUpdate(u, now, live, &buffer);
    if (!s.ok()) return s;
  }
  return Status::OK();
}

}  // namespace adt
