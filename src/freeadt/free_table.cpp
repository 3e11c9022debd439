// src/freeadt/free_table.cpp
#include "free_table.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "ads/engine/coding.h"
#include "ads/engine/table_header.h"

namespace freeadt {

namespace {

using adt::Status;
using adt::TableHeader;

constexpr size_t kHeaderLength = TableHeader::kEncodedLength;

// The header bytes that freeing changes. They are patched in the raw bytes rather than by
// decoding and encoding the header, because EncodeTo zeroes every byte it has no field for, and
// a table must keep those bytes exactly as they are.
constexpr size_t kLayoutOffset = 0x14;
constexpr size_t kDictionaryPathOffset = 0x5C;
constexpr size_t kDictionaryIdOffset = 0x160;
constexpr uint32_t kLayoutFree = 1;
constexpr uint32_t kLayoutBound = 2;
constexpr uint32_t kLayoutAes = 3;

// Side file: magic, the table's size when it was written, the old header, a checksum of all
// that. The size ties it to the table it was made for.
constexpr char kJournalMagic[16] = "FREEADT JOURNAL";  // 15 letters and the NUL
constexpr size_t kJournalSizeOffset = sizeof kJournalMagic;
constexpr size_t kJournalHeaderOffset = kJournalSizeOffset + 8;
constexpr size_t kJournalChecksumOffset = kJournalHeaderOffset + kHeaderLength;
constexpr size_t kJournalLength = kJournalChecksumOffset + 4;

// Slots are scanned in chunks of about this many bytes.
constexpr size_t kScanChunk = 1 << 20;

uint32_t Fnv1a(const uint8_t* p, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

// The header of the free table that the bound header old describes.
void MakeFreeHeader(const uint8_t* old, uint8_t* out) {
  std::memcpy(out, old, kHeaderLength);
  adt::EncodeFixed32(out + kLayoutOffset, kLayoutFree);
  std::memset(out + kDictionaryPathOffset, 0, TableHeader::kDictionaryPathLength);
  adt::EncodeFixed32(out + kDictionaryIdOffset, 0);
}

std::string FileNameOf(const std::string& path) {
  size_t sep = path.find_last_of("\\/:");
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

// The engine's messages begin "Table NAME: " or "Table NAME is"; the tool's lines already name
// the table.
std::string WithoutTablePrefix(const std::string& message, const std::string& table_name) {
  for (const std::string& prefix : {"Table " + table_name + ": ", "Table " + table_name + " "})
    if (message.compare(0, prefix.size(), prefix) == 0) return message.substr(prefix.size());
  return message;
}

Outcome NotTouched(std::string reason) {
  Outcome o;
  o.result = Outcome::Result::kNotTouched;
  o.reason = std::move(reason);
  return o;
}

Outcome WithResult(Outcome::Result result) {
  Outcome o;
  o.result = result;
  return o;
}

// NotSupported naming the first slot that an open transaction holds or that is enciphered, or OK.
Status CheckSlots(adt::TableFile& table) {
  const TableHeader& h = table.header;
  if (h.slots == 0) return Status::OK();
  const uint64_t length = h.record_length;
  const uint64_t per_chunk = length >= kScanChunk ? 1 : kScanChunk / length;
  std::vector<uint8_t> buffer;
  for (uint64_t first = 0; first < h.slots; first += per_chunk) {
    const uint64_t count = std::min<uint64_t>(per_chunk, h.slots - first);
    // A record longer than the chunk is read one status byte at a time.
    const uint64_t bytes = per_chunk == 1 ? 1 : count * length;
    buffer.resize(static_cast<size_t>(bytes));
    Status s = table.file->ReadAt(h.data_offset + first * length, buffer.data(), buffer.size());
    if (!s.ok()) return s;
    for (uint64_t i = 0; i < count; ++i) {
      const uint8_t status = buffer[static_cast<size_t>(i * length)];
      const uint64_t slot = first + i + 1;
      if ((status & adt::kStatusInTransaction) != 0 || status == adt::kStatusAppendedInTransaction)
        return Status::NotSupported("has an open transaction (record " + std::to_string(slot) + ")");
      if ((status & adt::kStatusDeleted) == 0 && (status & adt::kStatusEnciphered) != 0)
        return Status::NotSupported("is encrypted (record " + std::to_string(slot) + " is enciphered)");
    }
  }
  return Status::OK();
}

Status WriteJournal(adt::FileSystem* fs, const std::string& journal, uint64_t table_size,
                    const uint8_t* old_header) {
  uint8_t j[kJournalLength] = {};
  std::memcpy(j, kJournalMagic, sizeof kJournalMagic);
  adt::EncodeFixed64(j + kJournalSizeOffset, table_size);
  std::memcpy(j + kJournalHeaderOffset, old_header, kHeaderLength);
  adt::EncodeFixed32(j + kJournalChecksumOffset, Fnv1a(j, kJournalChecksumOffset));
  std::unique_ptr<adt::File> file;
  Status s = fs->Create(journal, &file);
  if (s.ok()) s = file->WriteAt(0, j, sizeof j);
  if (s.ok()) s = file->Sync();
  file.reset();
  if (!s.ok()) fs->Remove(journal);  // the table has not been written; the side file means nothing
  return s;
}

}  // namespace

std::string JournalPath(const std::string& table_path) { return table_path + ".FRJ"; }

Status RecoverFromJournal(adt::FileSystem* fs, const std::string& table_path) {
  const std::string journal = JournalPath(table_path);
  if (!fs->FileExists(journal)) return Status::OK();

  uint8_t j[kJournalLength];
  bool whole = false;
  {
    std::unique_ptr<adt::File> file;
    uint64_t size = 0;
    Status s = fs->OpenForRead(journal, &file);
    if (s.ok()) s = file->Size(&size);
    if (!s.ok()) return s;
    if (size == kJournalLength && file->ReadAt(0, j, sizeof j).ok())
      whole = std::memcmp(j, kJournalMagic, sizeof kJournalMagic) == 0 &&
              adt::DecodeFixed32(j + kJournalChecksumOffset) == Fnv1a(j, kJournalChecksumOffset);
  }
  // A side file cut short was being written when the run stopped; the table was not touched yet.
  if (!whole) return fs->Remove(journal);

  const std::string name = FileNameOf(journal);
  const uint8_t* old_header = j + kJournalHeaderOffset;
  std::unique_ptr<adt::File> table;
  Status s = fs->OpenForUpdate(table_path, &table);
  if (s.code() == Status::Code::kNotFound)
    return Status::Corruption("a journal of an interrupted run (" + name + ") is left, but the table is gone");
  if (!s.ok()) return s;
  uint64_t size = 0;
  s = table->Size(&size);
  if (!s.ok()) return s;
  uint8_t current[kHeaderLength];
  if (size != adt::DecodeFixed64(j + kJournalSizeOffset) || size < kHeaderLength)
    return Status::Corruption("the journal of an interrupted run (" + name +
                              ") does not fit the table's size; both are left as they are");
  s = table->ReadAt(0, current, sizeof current);
  if (!s.ok()) return s;
  // Whatever the interrupted write got done, each header byte is its old or its new value. Any
  // other byte means the table was changed since, and the old header must not go back over it.
  uint8_t freed[kHeaderLength];
  MakeFreeHeader(old_header, freed);
  for (size_t i = 0; i < kHeaderLength; ++i)
    if (current[i] != old_header[i] && current[i] != freed[i])
      return Status::Corruption("the journal of an interrupted run (" + name +
                                ") does not fit the table's header; both are left as they are");
  if (std::memcmp(current, old_header, kHeaderLength) != 0) {
    s = table->WriteAt(0, old_header, kHeaderLength);
    if (s.ok()) s = table->Sync();
    if (!s.ok()) return s;
  }
  table.reset();
  return fs->Remove(journal);
}

Outcome FreeTable(adt::FileSystem* fs, const std::string& path, const Confirm& confirm) {
  const std::string name = adt::TableNameFromPath(path);
  if (!fs->FileExists(path) && !fs->FileExists(JournalPath(path))) {
    Outcome o = WithResult(Outcome::Result::kNotFound);
    o.reason = "not found";
    return o;
  }

  Status s = RecoverFromJournal(fs, path);
  if (s.code() == Status::Code::kInUse) return NotTouched("in use by another process");
  if (!s.ok()) return NotTouched(s.message());

  adt::TableFile table;
  s = adt::OpenTableFile(fs, path, /*for_update=*/true, &table);
  switch (s.code()) {
    case Status::Code::kOk: break;
    case Status::Code::kInUse: return NotTouched("in use by another process");
    case Status::Code::kNotFound: {
      Outcome o = WithResult(Outcome::Result::kNotFound);
      o.reason = "not found";
      return o;
    }
    case Status::Code::kCorruption: return NotTouched("corrupt: " + WithoutTablePrefix(s.message(), name));
    default: return NotTouched(WithoutTablePrefix(s.message(), name));
  }

  // The raw bytes, not the decoded header: they are what gets written back, patched.
  uint8_t old_header[kHeaderLength];
  s = table.file->ReadAt(0, old_header, sizeof old_header);
  if (!s.ok()) return NotTouched(s.message());

  const TableHeader& h = table.header;
  if (h.layout == kLayoutFree) return WithResult(Outcome::Result::kAlreadyFree);
  if (h.layout == kLayoutAes) return NotTouched("has the AES layout (3), which this tool does not change");
  if (h.layout != kLayoutBound)
    return NotTouched("has unknown layout " + std::to_string(h.layout) + ", which this tool does not change");
  if (h.encrypted()) return NotTouched("is encrypted");
  s = CheckSlots(table);
  if (!s.ok()) return NotTouched(s.message());

  if (confirm && !confirm(name)) return NotTouched("not confirmed");

  uint8_t new_header[kHeaderLength];
  MakeFreeHeader(old_header, new_header);
  const std::string journal = JournalPath(path);
  s = WriteJournal(fs, journal, table.file_size, old_header);
  if (!s.ok()) return NotTouched("the journal could not be written: " + s.message());

  s = table.file->WriteAt(0, new_header, kHeaderLength);
  if (s.ok()) s = table.file->Sync();
  if (!s.ok()) {
    // Put the old header back at once; if even that fails, the side file stays and the next run
    // restores it.
    Status undo = table.file->WriteAt(0, old_header, kHeaderLength);
    if (undo.ok()) undo = table.file->Sync();
    table.file.reset();
    if (!undo.ok())
      return NotTouched("the header could not be written (" + s.message() + "); its old header is kept in " +
                        FileNameOf(journal) + " and the next run puts it back");
    fs->Remove(journal);
    return NotTouched("the header could not be written: " + s.message());
  }
  table.file.reset();
  // The table is free now. A side file that cannot be removed would make the next run put the
  // bound header back and free it again, which ends in the same place.
  fs->Remove(journal);
  return WithResult(Outcome::Result::kFreed);
}

}  // namespace freeadt
