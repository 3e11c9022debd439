// bench/adt_bench.cpp
// Times, in one run: an UPDATE of one integer column over 5,000,000 records of 200 bytes
// against a plain sequential read and write of the same file, and SELECT * ... ORDER BY over
// 100,000 records. Usage: adt_bench [folder]  (default: ./adt_bench_data, about 1 GB, removed
// at the end).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ads/engine/database.h"
#include "ads/engine/file_system.h"
#include "ads/engine/testing/adt_fixture.h"

namespace fx = adt::fixture;

namespace {

// The plain copy moves blocks as large as the engine's update does.
#ifndef ADT_BLOCK_BYTES
#define ADT_BLOCK_BYTES (size_t{1} << 20)
#endif
constexpr size_t kPlainBlockBytes = ADT_BLOCK_BYTES;

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Writes a table of n records, streaming: the fixture lays out header and one record, which
// is then repeated with a changing ID.
bool WriteBigTable(const std::string& path, const fx::TableSpec& one, uint32_t n,
                   void (*vary)(std::string* record, uint32_t i)) {
  fx::TableFiles f = fx::EncodeTable(one);
  const uint32_t reclen = static_cast<uint32_t>(f.adt.size() - (400 + 200 * one.fields.size()));
  std::string header = f.adt.substr(0, f.adt.size() - reclen);
  const std::string record = f.adt.substr(header.size());
  for (int b = 0; b < 4; ++b) header[0x18 + b] = static_cast<char>(n >> (8 * b));
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  std::fwrite(header.data(), 1, header.size(), out);
  std::string block;
  for (uint32_t i = 0; i < n; ++i) {
    std::string r = record;
    vary(&r, i);
    block += r;
    if (block.size() >= (4u << 20) || i + 1 == n) {
      std::fwrite(block.data(), 1, block.size(), out);
      block.clear();
    }
  }
  return std::fclose(out) == 0;
}

// Reads the file in blocks and writes each back where it was, then flushes.
double PlainReadWrite(adt::FileSystem* fs, const std::string& path) {
  auto start = std::chrono::steady_clock::now();
  std::unique_ptr<adt::File> f;
  if (!fs->OpenForUpdate(path, &f).ok()) return -1;
  uint64_t size = 0;
  f->Size(&size);
  std::vector<uint8_t> buf(kPlainBlockBytes);
  for (uint64_t off = 0; off < size; off += buf.size()) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(buf.size(), size - off));
    if (!f->ReadAt(off, buf.data(), n).ok() || !f->WriteAt(off, buf.data(), n).ok()) return -1;
  }
  f->Sync();
  return Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "adt_bench_data";
  std::filesystem::create_directories(folder);
  adt::FileSystem* fs = adt::PosixFileSystem();
  adt::Database db(fs, folder);
  adt::Clock now;

  // 5 + 4 + 4 + 187 = 200 bytes a record.
  fx::TableSpec big;
  big.fields = {{"ID", fx::kInteger}, {"N", fx::kInteger}, {"Filler", fx::kCharacter, 187}};
  big.records = {{{fx::Value::Int(0), fx::Value::Int(1), fx::Value::Text("filler")}}};
  const uint32_t kBig = 5000000;
  const std::string big_path = folder + "/BENCH.ADT";
  std::printf("writing %u records of 200 bytes...\n", kBig);
  if (!WriteBigTable(big_path, big, kBig, [](std::string* r, uint32_t i) { std::memcpy(&(*r)[5], &i, 4); })) {
    std::fprintf(stderr, "cannot write %s\n", big_path.c_str());
    return 1;
  }
  // Three rounds of each, alternated, so that a burst of other work on the machine or the
  // kernel's write-back does not decide the ratio; the best of each is compared.
  const double warm = PlainReadWrite(fs, big_path);  // brings the file into the cache for both
  std::vector<double> plain, update;
  for (int round = 0; round < 3; ++round) {
    plain.push_back(PlainReadWrite(fs, big_path));
    auto start = std::chrono::steady_clock::now();
    adt::Status s = db.Execute("Update BENCH Set N = " + std::to_string(17 + round), now);
    update.push_back(Seconds(start));
    if (!s.ok()) {
      std::fprintf(stderr, "update failed: %s\n", s.message().c_str());
      return 1;
    }
  }
  const double best_plain = *std::min_element(plain.begin(), plain.end());
  const double best_update = *std::min_element(update.begin(), update.end());
  std::printf("plain read+write (warm-up %.3f s): %.3f s, %.3f s, %.3f s\n", warm, plain[0], plain[1], plain[2]);
  std::printf("UPDATE one integer column:           %.3f s, %.3f s, %.3f s\n", update[0], update[1], update[2]);
  std::printf("ratio update / plain (best of each): %.2f\n", best_update / best_plain);
  std::filesystem::remove(big_path);

  fx::TableSpec small;
  small.fields = {{"Dataset Name", fx::kCharacter, 40}, {"Data Path", fx::kCharacter, 120}, {"N", fx::kInteger}};
  small.records = {{{fx::Value::Text("x"), fx::Value::Text("C:\\DATA\\"), fx::Value::Int(0)}}};
  const uint32_t kSmall = 100000;
  WriteBigTable(folder + "/MWDBLIST.ADT", small, kSmall, [](std::string* r, uint32_t i) {
    static std::mt19937 rng(42);
    for (int k = 0; k < 12; ++k) (*r)[5 + k] = static_cast<char>('A' + rng() % 26);
    std::memcpy(&(*r)[165], &i, 4);
  });
  auto start = std::chrono::steady_clock::now();
  std::unique_ptr<adt::ResultSet> rs;
  adt::Status s = db.Query("Select *\r\nFrom MWDBLIST\r\nOrder By MWDBLIST.\"Dataset Name\"", &rs);
  const double query = Seconds(start);
  if (!s.ok()) {
    std::fprintf(stderr, "query failed: %s\n", s.message().c_str());
    return 1;
  }
  start = std::chrono::steady_clock::now();
  size_t chars = 0;
  for (size_t r = 0; r < rs->RowCount(); ++r)
    for (size_t c = 0; c < rs->ColumnCount(); ++c) chars += rs->Text(r, c).value_or("").size();
  const double text = Seconds(start);
  std::printf("SELECT * ORDER BY over %zu records: %.3f s (reading every value as text: %.3f s, %zu chars)\n",
              rs->RowCount(), query, text, chars);
  std::filesystem::remove_all(folder);
  return 0;
}
