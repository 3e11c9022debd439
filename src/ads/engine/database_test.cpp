// src/ads/engine/database_test.cpp
// The engine end to end on real files of the platform's file system.
#include "ads/engine/database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "ads/engine/testing/adt_fixture.h"
#include "ads/engine/testing/hex.h"
#include "ads/engine/testing/test_folder.h"

namespace adt {
namespace {

namespace fx = fixture;
using testing::Hex;
using testing::PlatformFileSystem;
using testing::TestFolder;

const char kChooserQuery[] = "Select *\r\nFrom MWDBLIST\r\nOrder By MWDBLIST.\"Dataset Name\"";
const char kUpdateScript[] =
    "Update MWOPT\r\nSet [Data Version Number] = 17;\r\n\r\nUpdate OHWAI\r\nSet [Date Created] = CurDate();\r\n\r\n"
    "Update MWTRN\r\nSet [Statement Number] = 0;";

Clock TestClock() {
  Clock c;
  c.julian_day = fx::JulianDay(2024, 5, 17);
  c.milliseconds = 12 * 3600 * 1000;
  return c;
}

// Every file of the folder with its bytes, to show what a statement changed.
std::map<std::string, std::string> Snapshot(const TestFolder& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder.path()))
    files[e.path().filename().string()] = fx::ReadFileBytes(e.path().string());
  return files;
}

std::vector<std::vector<std::string>> Rows(const ResultSet& rs) {
  std::vector<std::vector<std::string>> rows;
  for (size_t r = 0; r < rs.RowCount(); ++r) {
    rows.emplace_back();
    for (size_t c = 0; c < rs.ColumnCount(); ++c) rows.back().push_back(rs.Text(r, c).value_or("<null>"));
  }
  return rows;
}

TEST(DatabaseTest, ConnectNamesWhatIsWrongWithThePath) {
  TestFolder folder;
  Database ok(PlatformFileSystem(), folder.path() + std::string(1, PlatformFileSystem()->Separator()));
  EXPECT_TRUE(ok.Connect().ok());

  Database missing(PlatformFileSystem(), folder.File("NOPE"));
  Status s = missing.Connect();
  EXPECT_EQ(s.code(), Status::Code::kNotFound);
  EXPECT_NE(s.message().find("does not exist"), std::string::npos) << s.message();

  fx::WriteFileBytes(folder.File("PRACTICE.add"), "x");
  Database dictionary(PlatformFileSystem(), folder.File("PRACTICE.add"));
  s = dictionary.Connect();
  EXPECT_EQ(s.code(), Status::Code::kNotSupported);
  EXPECT_NE(s.message().find("data dictionary"), std::string::npos) << s.message();

  std::unique_ptr<ResultSet> rs;
  s = ok.Query("Select * From NOPE", &rs);
  EXPECT_EQ(s.code(), Status::Code::kNotFound);
  EXPECT_NE(s.message().find("Table NOPE not found"), std::string::npos) << s.message();
}

TEST(DatabaseTest, ChoosersQueryOrdersByDatasetName) {
  TestFolder folder;
  fx::TableSpec t;
  t.fields = {{"Dataset Name", fx::kCharacter, 20}, {"Data Path", fx::kCharacter, 40}, {"Notes", fx::kMemo}};
  auto rec = [](const char* name, const char* path, bool deleted = false) {
    fx::RecordSpec r;
    r.values = {name ? fx::Value::Text(name) : fx::Value::Null(), fx::Value::Text(path), fx::Value::Memo(path)};
    r.deleted = deleted;
    return r;
  };
  t.records = {rec("Zeta", "C:\\Z\\"), rec("alpha", "C:\\A\\"), rec("Beta", " C:\\B1\\"), rec(nullptr, "C:\\N\\"),
               rec("Aaa", "C:\\GONE\\", true), rec("Beta", "C:\\B2\\")};
  ASSERT_TRUE(fx::WriteTable(folder.path(), "mwdblist", t));  // found without regard to case

  Database db(PlatformFileSystem(), folder.path());
  std::unique_ptr<ResultSet> rs;
  Status s = db.Query(kChooserQuery, &rs);
  ASSERT_TRUE(s.ok()) << s.message();
  ASSERT_EQ(rs->ColumnCount(), 3u);
  EXPECT_EQ(rs->ColumnName(0), "Dataset Name");
  EXPECT_EQ(rs->FindColumn("DATA PATH"), 1);
  EXPECT_EQ(rs->FindColumn("Nope"), -1);
  // NULL first; byte order puts upper case before lower; equal keys keep record order.
  const std::vector<std::vector<std::string>> expected = {
      {"<null>", "C:\\N\\", "C:\\N\\"},
      {"Beta", " C:\\B1\\", " C:\\B1\\"},
      {"Beta", "C:\\B2\\", "C:\\B2\\"},
      {"Zeta", "C:\\Z\\", "C:\\Z\\"},
      {"alpha", "C:\\A\\", "C:\\A\\"},
  };
  EXPECT_EQ(Rows(*rs), expected);
}

TEST(DatabaseTest, OrderByKeysDirectionsAndCase) {
  TestFolder folder;
  fx::TableSpec t;
  t.fields = {{"Name", fx::kCICharacter, 8}, {"Amount", fx::kNumeric, 6, 2}, {"When", fx::kDate}};
  t.records = {{{fx::Value::Text("bob"), fx::Value::Real(5), fx::Value::Int(2440590)}},
               {{fx::Value::Text("Al"), fx::Value::Real(10), fx::Value::Int(2440589)}},
               {{fx::Value::Text("BOB"), fx::Value::Real(20), fx::Value::Null()}},
               {{fx::Value::Text("al"), fx::Value::Real(-1), fx::Value::Int(2440588)}}};
  ASSERT_TRUE(fx::WriteTable(folder.path(), "T", t));
  Database db(PlatformFileSystem(), folder.path());
  struct Case {
    const char* sql;
    std::vector<std::string> names;
  } cases[] = {
      {"select * from t order by name", {"Al", "al", "bob", "BOB"}},
      {"select * from t order by [Name] desc, amount", {"bob", "BOB", "al", "Al"}},
      {"select * from t order by t.amount DESC", {"BOB", "Al", "bob", "al"}},
      {"select * from t order by \"When\"", {"BOB", "al", "Al", "bob"}},
      {"SELECT * FROM T;", {"bob", "Al", "BOB", "al"}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<ResultSet> rs;
    Status s = db.Query(c.sql, &rs);
    ASSERT_TRUE(s.ok()) << c.sql << ": " << s.message();
    std::vector<std::string> names;
    for (size_t r = 0; r < rs->RowCount(); ++r) names.push_back(*rs->Text(r, 0));
    EXPECT_EQ(names, c.names) << c.sql;
  }
  std::unique_ptr<ResultSet> rs;
  EXPECT_EQ(db.Query("select * from t order by x.name", &rs).message(),
            "Column x.name: \"x\" is not the statement's table t");
  EXPECT_EQ(db.Query("select * from t order by Nme", &rs).message(), "Column \"Nme\" not found in table T");
  EXPECT_EQ(db.Query("update t set name = 'x'", &rs).code(), Status::Code::kInvalidArgument);
}

// The practice folder of the update script: MWOPT without an index; OHWAI and MWTRN with
// structural indexes whose orders do not use the updated columns.
struct Practice {
  fx::TableSpec mwopt, ohwai, mwtrn;
  fx::IndexSpec ohwai_adi, mwtrn_adi;

  Practice() {
    mwopt.fields = {{"Version Text", fx::kCharacter, 10}, {"Data Version Number", fx::kInteger}};
    mwopt.records = {{{fx::Value::Text("v16"), fx::Value::Int(16)}, false, uint8_t{0x00}},
                     {{fx::Value::Text("old"), fx::Value::Int(3)}, true},
                     {{fx::Value::Text("v15"), fx::Value::Null()}}};
    ohwai.fields = {{"ID", fx::kAutoInc}, {"Name", fx::kCharacter, 12}, {"Date Created", fx::kDate},
                    {"Notes", fx::kMemo}};
    ohwai.next_autoinc = 3;
    ohwai.flags = 0x10;
    ohwai.records = {{{fx::Value::Int(1), fx::Value::Text("Smith"), fx::Value::Int(2450000), fx::Value::Memo("n1")}},
                     {{fx::Value::Int(2), fx::Value::Text("Jones"), fx::Value::Null(), fx::Value::Null()}}};
    ohwai_adi.orders = {{"ID", "F1"}, {"NAME", "UPPER(F2)", "F4 <> ''"}};
    mwtrn.fields = {{"Trans ID", fx::kInteger}, {"Statement Number", fx::kInteger}, {"Amount", fx::kMoney},
                    {"RV", fx::kRowVersion}};
    mwtrn.row_version = 100;
    mwtrn.records = {{{fx::Value::Int(1), fx::Value::Int(44), fx::Value::Real(9.5), fx::Value::Int(98)}},
                     {{fx::Value::Int(2), fx::Value::Int(45), fx::Value::Real(1), fx::Value::Int(99)}, true},
                     {{fx::Value::Int(3), fx::Value::Null(), fx::Value::Real(-2), fx::Value::Int(100)}}};
    mwtrn_adi.orders = {{"TRANSID", "F1", "", true}, {"AMOUNT", "STR(F3)+STR(F1)"}};
  }

  void Write(const TestFolder& folder) const {
    ASSERT_TRUE(fx::WriteTable(folder.path(), "MWOPT", mwopt));
    ASSERT_TRUE(fx::WriteTable(folder.path(), "OHWAI", ohwai));
    ASSERT_TRUE(fx::WriteIndex(folder.path(), "OHWAI", ohwai_adi));
    ASSERT_TRUE(fx::WriteTable(folder.path(), "MWTRN", mwtrn));
    ASSERT_TRUE(fx::WriteIndex(folder.path(), "MWTRN", mwtrn_adi));
  }
};

TEST(DatabaseTest, UpdateScriptWritesWhatTheVendorsEngineWrites) {
  TestFolder folder;
  Practice p;
  p.Write(folder);
  const auto before = Snapshot(folder);
  Database db(PlatformFileSystem(), folder.path());
  Status s = db.Execute(kUpdateScript, TestClock());
  ASSERT_TRUE(s.ok()) << s.message();

  // The same tables as the fixture writes them with the new values: live records with prefix
  // 04 00 00 00 00, flag 0x10, RowVersions from 101 up; deleted slots as they were.
  Practice want;
  want.mwopt.flags = 0x10;
  want.mwopt.records[0].status.reset();
  want.mwopt.records[0].values[1] = fx::Value::Int(17);
  want.mwopt.records[2].values[1] = fx::Value::Int(17);
  want.ohwai.records[0].values[2] = fx::Value::Int(TestClock().julian_day);
  want.ohwai.records[1].values[2] = fx::Value::Int(TestClock().julian_day);
  want.mwtrn.flags = 0x10;
  want.mwtrn.row_version = 102;
  want.mwtrn.records[0].values[1] = fx::Value::Int(0);
  want.mwtrn.records[0].values[3] = fx::Value::Int(101);
  want.mwtrn.records[2].values[1] = fx::Value::Int(0);
  want.mwtrn.records[2].values[3] = fx::Value::Int(102);

  const auto after = Snapshot(folder);
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(Hex(after.at("MWOPT.ADT")), Hex(fx::EncodeTable(want.mwopt).adt));
  EXPECT_EQ(Hex(after.at("OHWAI.ADT")), Hex(fx::EncodeTable(want.ohwai).adt));
  EXPECT_EQ(Hex(after.at("MWTRN.ADT")), Hex(fx::EncodeTable(want.mwtrn).adt));
  for (const char* untouched : {"OHWAI.ADI", "OHWAI.ADM", "MWTRN.ADI"})
    EXPECT_EQ(after.at(untouched), before.at(untouched)) << untouched;

  std::unique_ptr<ResultSet> rs;
  ASSERT_TRUE(db.Query("Select * From OHWAI", &rs).ok());
  EXPECT_EQ(*rs->Text(1, 2), "2024-05-17");
  EXPECT_EQ(*rs->Text(0, 3), "n1");
  EXPECT_FALSE(rs->Text(1, 3).has_value());
}

TEST(DatabaseTest, ModTimeAndTimeStampColumns) {
  TestFolder folder;
  fx::TableSpec t;
  t.fields = {{"Stamp", fx::kTimeStamp}, {"Changed", fx::kModTime}, {"V1", fx::kRowVersion}, {"V2", fx::kRowVersion}};
  t.row_version = 7;
  t.records = {{{fx::Value::Null(), fx::Value::Stamp(2440000, 1), fx::Value::Int(7), fx::Value::Int(7)}}};
  ASSERT_TRUE(fx::WriteTable(folder.path(), "T", t));
  Database db(PlatformFileSystem(), folder.path());
  ASSERT_TRUE(db.Execute("update t set stamp = curdate()", TestClock()).ok());
  fx::TableSpec want = t;
  want.flags = 0x10;
  want.row_version = 8;
  want.records[0].values = {fx::Value::Stamp(TestClock().julian_day, 0),
                            fx::Value::Stamp(TestClock().julian_day, TestClock().milliseconds), fx::Value::Int(8),
                            fx::Value::Int(8)};
  EXPECT_EQ(Hex(fx::ReadFileBytes(folder.File("T.ADT"))), Hex(fx::EncodeTable(want).adt));
}

// Each refusal leaves every file as it was, also the tables of the statements before it.
TEST(DatabaseTest, RefusedScriptsChangeNoFile) {
  struct Case {
    const char* name;
    void (*prepare)(Practice* p, const TestFolder& f);
    const char* sql;  // appended to "Update MWOPT Set [Data Version Number] = 17;"
    Status::Code code;
    const char* message;
  } cases[] = {
      {"bound", [](Practice* p, const TestFolder&) { p->ohwai.layout = 2; }, kUpdateScript,
       Status::Code::kNotSupported, "Table OHWAI is bound to a data dictionary; free it first"},
      {"encrypted", [](Practice* p, const TestFolder&) { p->mwtrn.encryption_type = 3; }, kUpdateScript,
       Status::Code::kNotSupported, "Table MWTRN is encrypted"},
      {"transaction", [](Practice* p, const TestFolder&) { p->mwtrn.records[2].status = 0x84; }, kUpdateScript,
       Status::Code::kNotSupported, "Table MWTRN has an open transaction (record 3)"},
      {"appended in transaction", [](Practice* p, const TestFolder&) { p->mwtrn.records[1].status = 0x11; },
       kUpdateScript, Status::Code::kNotSupported, "Table MWTRN has an open transaction (record 2)"},
      {"stale order", [](Practice* p, const TestFolder&) { p->mwtrn_adi.orders.push_back({"STMT", "F1", "F2 > 0"}); },
       kUpdateScript, Status::Code::kNotSupported,
       "Table MWTRN: order STMT of index file MWTRN.ADI uses column \"Statement Number\" (F2) in its FOR condition"},
      {"stale key", [](Practice* p, const TestFolder&) { p->ohwai_adi.orders.push_back({"CREATED", "DTOS(F3)"}); },
       kUpdateScript, Status::Code::kNotSupported,
       "Table OHWAI: order CREATED of index file OHWAI.ADI uses column \"Date Created\" (F3) in its key expression"},
      {"row version in a key",
       [](Practice* p, const TestFolder&) { p->mwtrn_adi.orders.push_back({"BYVERSION", "F4"}); }, kUpdateScript,
       Status::Code::kNotSupported, "uses column \"RV\" (F4)"},
      {"unreadable index",
       [](Practice*, const TestFolder& f) {
         std::string adi = fx::ReadFileBytes(f.File("MWTRN.ADI"));
         adi[1024 + 0x0C] ^= 1;  // free byte count of the tag directory's leaf
         fx::WriteFileBytes(f.File("MWTRN.ADI"), adi);
       },
       kUpdateScript, Status::Code::kNotSupported, "index file MWTRN.ADI cannot be read with confidence"},
      {"corrupt table",
       [](Practice*, const TestFolder& f) {
         fx::WriteFileBytes(f.File("MWTRN.ADT"), fx::ReadFileBytes(f.File("MWTRN.ADT")) + "x");
       },
       kUpdateScript, Status::Code::kCorruption, "Table MWTRN: file size"},
      {"missing table", [](Practice*, const TestFolder& f) { std::filesystem::remove(f.File("OHWAI.ADT")); },
       kUpdateScript, Status::Code::kNotFound, "Table OHWAI not found in folder"},
      {"missing column", nullptr, "Update MWOPT Set [Data Version Number] = 17; Update MWTRN Set [Statement Numbr] = 0",
       Status::Code::kNotFound, "Column \"Statement Numbr\" not found in table MWTRN"},
      {"value too big", nullptr, "Update MWOPT Set [Data Version Number] = 17; Update MWTRN Set [Statement Number] = 1.5",
       Status::Code::kInvalidArgument, "Value 1.5 does not fit for column \"Statement Number\" of table MWTRN"},
      {"memo column", nullptr, "Update MWOPT Set [Data Version Number] = 17; Update OHWAI Set Notes = 'x'",
       Status::Code::kInvalidArgument, "Column \"Notes\" of table OHWAI has type Memo, which an UPDATE cannot set"},
      {"set twice", nullptr, "Update MWOPT Set [Data Version Number] = 17, MWOPT.[data version number] = 1",
       Status::Code::kInvalidArgument, "set twice"},
      {"syntax", nullptr, "Update MWOPT Set [Data Version Number] = 17; Update MWTRN Set x = 1 Where y = 1",
       Status::Code::kInvalidArgument, "near \"Where\": syntax error"},
      {"select", nullptr, "Update MWOPT Set [Data Version Number] = 17; Select * From MWTRN",
       Status::Code::kInvalidArgument, "UPDATE statements only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestFolder folder;
    Practice p;
    if (c.prepare) c.prepare(&p, folder);
    p.Write(folder);
    if (c.prepare) c.prepare(&p, folder);  // the cases that edit files do so after writing
    const auto before = Snapshot(folder);
    Database db(PlatformFileSystem(), folder.path());
    Status s = db.Execute(c.sql, TestClock());
    EXPECT_EQ(s.code(), c.code) << s.message();
    EXPECT_NE(s.message().find(c.message), std::string::npos) << s.message();
    EXPECT_TRUE(Snapshot(folder) == before);
  }
}

TEST(DatabaseTest, TableOpenForWritingElsewhereIsInUse) {
  TestFolder folder;
  Practice p;
  p.Write(folder);
  const auto before = Snapshot(folder);
  std::unique_ptr<File> writer;
  ASSERT_TRUE(PlatformFileSystem()->OpenForUpdate(folder.File("OHWAI.ADT"), &writer).ok());
  Database db(PlatformFileSystem(), folder.path());
  Status s = db.Execute(kUpdateScript, TestClock());
  EXPECT_EQ(s.code(), Status::Code::kInUse);
  EXPECT_EQ(s.message(), "Table OHWAI is in use by another process");
  // Readers are still welcome while it is held.
  std::unique_ptr<ResultSet> rs;
  EXPECT_TRUE(db.Query("Select * From OHWAI", &rs).ok());
  writer.reset();
  EXPECT_TRUE(Snapshot(folder) == before);
  EXPECT_TRUE(db.Execute(kUpdateScript, TestClock()).ok());
}

TEST(DatabaseTest, NoIndexAndNoRecordsAreFine) {
  TestFolder folder;
  fx::TableSpec t;
  t.fields = {{"N", fx::kInteger}};
  ASSERT_TRUE(fx::WriteTable(folder.path(), "EMPTY", t));
  const std::string before = fx::ReadFileBytes(folder.File("EMPTY.ADT"));
  Database db(PlatformFileSystem(), folder.path());
  ASSERT_TRUE(db.Execute("Update EMPTY Set N = 1;;", TestClock()).ok());
  EXPECT_EQ(fx::ReadFileBytes(folder.File("EMPTY.ADT")), before);
  EXPECT_TRUE(db.Execute("", TestClock()).ok());
}

// More records than one block holds, with deleted slots between them.
TEST(DatabaseTest, LargeTableIsUpdatedAcrossBlocks) {
  TestFolder folder;
  fx::TableSpec t;
  t.fields = {{"ID", fx::kInteger}, {"Filler", fx::kCharacter, 180}, {"N", fx::kInteger}};
  const int n = 30000;  // 6 MB
  for (int i = 0; i < n; ++i)
    t.records.push_back({{fx::Value::Int(i), fx::Value::Text("x"), fx::Value::Int(i)}, i % 7 == 3});
  ASSERT_TRUE(fx::WriteTable(folder.path(), "BIG", t));
  Database db(PlatformFileSystem(), folder.path());
  ASSERT_TRUE(db.Execute("Update BIG Set N = -5", TestClock()).ok());
  fx::TableSpec want = t;
  want.flags = 0x10;
  for (auto& r : want.records)
    if (!r.deleted) r.values[2] = fx::Value::Int(-5);
  EXPECT_TRUE(fx::ReadFileBytes(folder.File("BIG.ADT")) == fx::EncodeTable(want).adt);
  std::unique_ptr<ResultSet> rs;
  ASSERT_TRUE(db.Query("select * from big order by id desc", &rs).ok());
  ASSERT_EQ(rs->RowCount(), size_t{n - n / 7 - (n % 7 > 3 ? 1 : 0)});
  EXPECT_EQ(*rs->Text(0, 0), "29999");
  EXPECT_EQ(*rs->Text(0, 2), "-5");
}

TEST(DatabaseTest, MemoValuesAreReadWhenAsked) {
  TestFolder folder;
  fx::TableSpec t;
  t.fields = {{"M", fx::kMemo}, {"U", fx::kNMemo}, {"B", fx::kBinary}};
  t.memo_block_size = 256;
  t.records = {{{fx::Value::Memo("first"), fx::Value::Memo(std::string("h\0i\0", 4)), fx::Value::Memo("\x01\x02")}},
               {{fx::Value::Memo(std::string(600, 'y')), fx::Value::Null(), fx::Value::Null()}}};
  ASSERT_TRUE(fx::WriteTable(folder.path(), "MEMO", t));
  Database db(PlatformFileSystem(), folder.path());
  std::unique_ptr<ResultSet> rs;
  ASSERT_TRUE(db.Query("select * from memo", &rs).ok());
  EXPECT_EQ(*rs->Text(0, 0), "first");
  EXPECT_EQ(*rs->Text(0, 1), "hi");
  EXPECT_EQ(*rs->Text(0, 2), "\x01\x02");
  EXPECT_EQ(*rs->Text(1, 0), std::string(600, 'y'));
  EXPECT_FALSE(rs->Text(1, 1).has_value());

  std::string adm = fx::ReadFileBytes(folder.File("MEMO.ADM"));
  fx::WriteFileBytes(folder.File("MEMO.ADM"), adm.substr(0, 700));
  Status s = db.Query("select * from memo", &rs);
  EXPECT_EQ(s.code(), Status::Code::kCorruption);
  EXPECT_NE(s.message().find("lies outside MEMO.ADM"), std::string::npos) << s.message();
  std::filesystem::remove(folder.File("MEMO.ADM"));
  EXPECT_EQ(db.Query("select * from memo", &rs).code(), Status::Code::kNotFound);
}

}  // namespace
}  // namespace adt
