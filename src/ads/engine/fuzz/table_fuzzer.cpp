// src/ads/engine/fuzz/table_fuzzer.cpp
// Opens arbitrary bytes as a table (with a memo file and a structural index beside it), reads
// every record as text in an ORDER BY, and updates it. Nothing may crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "ads/engine/database.h"
#include "ads/engine/memory_file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input holds the table, then optionally "\n--ADM--\n" and the memo file, then
  // "\n--ADI--\n" and the index file.
  std::string in(reinterpret_cast<const char*>(data), size);
  std::string adt = in, adm, adi;
  size_t m = adt.find("\n--ADM--\n");
  if (m != std::string::npos) {
    adm = adt.substr(m + 9);
    adt.resize(m);
  }
  size_t i = adm.find("\n--ADI--\n");
  if (i != std::string::npos) {
    adi = adm.substr(i + 9);
    adm.resize(i);
  }
  adt::MemoryFileSystem fs;
  fs.AddFolder("d");
  fs.SetFile("d/T.ADT", adt);
  if (!adm.empty()) fs.SetFile("d/T.ADM", adm);
  if (!adi.empty()) fs.SetFile("d/T.ADI", adi);
  adt::Database db(&fs, "d");
  std::unique_ptr<adt::ResultSet> rs;
  adt::Status s = db.Query("select * from t", &rs);
  if (s.ok()) {
    size_t budget = 100000;
    for (size_t r = 0; r < rs->RowCount() && budget; ++r)
      for (size_t c = 0; c < rs->ColumnCount() && budget; ++c, --budget) (void)rs->Text(r, c);
    for (size_t c = 0; c < rs->ColumnCount() && c < 4; ++c) {
      std::unique_ptr<adt::ResultSet> sorted;
      (void)db.Query("select * from t order by [" + rs->ColumnName(c) + "] desc", &sorted);
      adt::Clock now;
      (void)db.Execute("update t set [" + rs->ColumnName(c) + "] = 1", now);
      (void)db.Execute("update t set [" + rs->ColumnName(c) + "] = 'x'", now);
    }
  }
  return 0;
}
