// src/ads/engine/fuzz/sql_fuzzer.cpp
// Runs arbitrary text as a query and as a script against a small folder of tables.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/engine/database.h"
#include "ads/engine/memory_file_system.h"
#include "ads/engine/sql_parser.h"
#include "ads/engine/testing/adt_fixture.h"

namespace {

// The folder's files, made once; every input gets fresh copies, since scripts write them.
std::vector<std::pair<std::string, std::string>> Files() {
  namespace fx = adt::fixture;
  std::vector<std::pair<std::string, std::string>> files;
  fx::TableSpec t;
  t.fields = {{"Name", fx::kCICharacter, 8}, {"N", fx::kInteger}, {"Amount", fx::kNumeric, 7, 2},
              {"When", fx::kDate}, {"Money", fx::kMoney}, {"D", fx::kDouble}, {"V", fx::kVarChar, 5}};
  // Records may give fewer values than the table has fields: the first gives four of the seven,
  // the second two. Nulls are mixed in, so reading the cells meets both filled and empty fields.
  t.records = {{{fx::Value::Text("a"), fx::Value::Int(1), fx::Value::Real(2.5), fx::Value::Int(2440588)}},
               {{fx::Value::Text("B"), fx::Value::Null()}, true},
               {{fx::Value::Null(), fx::Value::Int(-3), fx::Value::Null(), fx::Value::Null(), fx::Value::Real(1)}}};
  files.emplace_back("d/T.ADT", fx::EncodeTable(t).adt);
  files.emplace_back("d/U.ADT", fx::EncodeTable(t).adt);
  fx::IndexSpec i;
  // F2 is the field at position 2, N. U thus has an order that depends on N, while T holds the
  // same records with no index beside it.
  i.orders = {{"BYN", "F2"}};
  files.emplace_back("d/U.ADI", fx::EncodeIndex(i));
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first input and kept for the life of the process. Each run copies from it, so
  // what one script writes does not reach the next input.
  static const auto* files = new std::vector<std::pair<std::string, std::string>>(Files());
  adt::MemoryFileSystem fs;
  fs.AddFolder("d");
  for (const auto& f : *files) fs.SetFile(f.first, f.second);
  std::string sql(reinterpret_cast<const char*>(data), size);
  std::vector<adt::Statement> statements;
  (void)adt::ParseScript(sql, &statements);
  // db works on fs through a pointer, so fs is declared first and destroyed last.
  adt::Database db(&fs, "d");
  std::unique_ptr<adt::ResultSet> rs;
  if (db.Query(sql, &rs).ok())
    for (size_t r = 0; r < rs->RowCount(); ++r)
      for (size_t c = 0; c < rs->ColumnCount(); ++c) (void)rs->Text(r, c);
  adt::Clock now;
  (void)db.Execute(sql, now);
  return 0;
}
