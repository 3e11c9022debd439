// src/ads/AdsQuery_test.cpp
// The connection and query components on real table files.
#include "ads/AdsQuery.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/AdsConnection.h"
#include "ads/AdsErrors.h"
#include "ads/engine/testing/adt_fixture.h"
#include "support/TempFolder.h"

namespace {

using namespace adt::fixture;

const char kPracticeListSql[] = "Order By MWDBLIST.\"Dataset Name\"";

// Four records chosen for their edge cases: trailing and leading spaces, a NULL integer, a deleted
// record and a NULL name. They are stored out of name order so that the sort has work to do.
TableSpec PracticeList() {
  TableSpec t;
  t.fields = {{"Dataset Name", kCharacter, 30}, {"Data Path", kCharacter, 60}, {"Version", kInteger}};
  t.records = {
      {{Value::Text("Zeta"), Value::Text("C:\\ZETA\\  "), Value::Int(8)}},
      {{Value::Text("Alpha"), Value::Text("  C:\\ALPHA\\"), Value::Null()}},
      {{Value::Text("Gone"), Value::Text("C:\\GONE\\")}, /*deleted=*/true},
      {{Value::Null(), Value::Text("C:\\NONAME\\")}},
  };
  return t;
}

class AdsComponentsTest : public ::testing::Test {
 protected:
  // Both components share owner_, because the query finds its connection by name through its
  // owner.
  AdsComponentsTest() : connection_(new ads::TAdsConnection(&owner_)), query_(new ads::TAdsQuery(&owner_)) {
    connection_->SetName("AdsConnectionRootDataPath");
    query_->SetName("MWDBLIST");
    query_->SetDatabaseName("adsconnectionrootdatapath");  // bound without regard to case
    query_->SQL().Add("Select *");
    query_->SQL().Add("From MWDBLIST");
    query_->SQL().Add(kPracticeListSql);
  }

  template <class E>
  std::string MessageOf(const std::function<void()>& fn) {
    // Only exceptions of type E are caught. Another type escapes and fails the test, so the helper
    // checks the class of the error as well as its text.
    try {
      fn();
    } catch (const E& e) {
      return e.Message();
    }
    return "(nothing raised)";
  }

  // Declared before owner_, so the folder is destroyed after it.
  testsupport::TempFolder folder_;
  vcl::TComponent owner_{nullptr};
  ads::TAdsConnection* connection_;
  ads::TAdsQuery* query_;
};

TEST_F(AdsComponentsTest, AnEmptyConnectPathCannotConnect) {
  EXPECT_EQ(MessageOf<ads::AdsConnectionError>([&] { query_->Open(); }),
            "Must specify connection string before getting a server connection.");
  EXPECT_FALSE(connection_->IsConnected());
  EXPECT_FALSE(query_->Active());
}

// The two paths fail in different places: the dictionary name is refused by
// TAdsConnection::Connect itself, the missing folder by the engine. The second SetConnectPath is
// allowed because the first failure left the connection closed.
TEST_F(AdsComponentsTest, ADataDictionaryOrAMissingFolderIsAnEngineError) {
  connection_->SetConnectPath(folder_.Path() + "practice.add");
  EXPECT_NE(MessageOf<ads::EADSDatabaseError>([&] { query_->Open(); }).find("data dictionary"),
            std::string::npos);
  connection_->SetConnectPath(folder_.Path() + "missing\\");
  EXPECT_NE(MessageOf<ads::EADSDatabaseError>([&] { query_->Open(); }), "(nothing raised)");
  EXPECT_FALSE(connection_->IsConnected());
}

// The folder exists but holds no table, so connecting works and the query itself fails. Searching
// backwards from position 0 makes rfind a test for a prefix.
TEST_F(AdsComponentsTest, AFailedStatementNamesTheQuery) {
  connection_->SetConnectPath(folder_.Path());
  std::string message = MessageOf<ads::EADSDatabaseError>([&] { query_->Open(); });
  EXPECT_EQ(message.rfind("MWDBLIST: ", 0), 0u) << message;
}

TEST_F(AdsComponentsTest, ReadsThePracticeListInOrderAsText) {
  ASSERT_TRUE(WriteTable(folder_.Path(), "MWDBLIST", PracticeList()));
  connection_->SetConnectPath(folder_.Path());
  query_->Open();
  ASSERT_TRUE(query_->Active());
  EXPECT_TRUE(connection_->IsConnected());
  // Four records are written and one of them is deleted.
  ASSERT_EQ(query_->RecordCount(), 3);
  // NULLs first, then by name; the deleted record is not there.
  EXPECT_EQ(query_->FieldByName("dataset name")->AsString(), "");
  EXPECT_EQ(query_->FieldByName("DATA PATH")->AsString(), "C:\\NONAME\\");
  query_->Next();
  EXPECT_EQ(query_->FieldByName("Dataset Name")->AsString(), "Alpha");
  // Leading spaces are data and stay, while the trailing spaces of the Zeta path are gone when it
  // is read below.
  EXPECT_EQ(query_->FieldByName("Data Path")->AsString(), "  C:\\ALPHA\\");
  EXPECT_EQ(query_->FieldByName("Version")->AsString(), "");
  query_->Next();
  EXPECT_EQ(query_->FieldByName("Data Path")->AsString(), "C:\\ZETA\\");
  EXPECT_EQ(query_->FieldByName("Version")->AsString(), "8");
  query_->Next();
  EXPECT_TRUE(query_->Eof());

  EXPECT_EQ(MessageOf<vcl::EDatabaseError>([&] { query_->FieldByName("Data Paths"); }),
            "MWDBLIST: Field 'Data Paths' not found");

  // Closing the connection closes the query bound to it.
  connection_->SetIsConnected(false);
  EXPECT_FALSE(query_->Active());
  EXPECT_FALSE(connection_->IsConnected());
  // Closing a closed connection must do nothing.
  connection_->SetIsConnected(false);
}

// The columns come from the table header, not from the records, so a field can still be found by
// name when there are no rows.
TEST_F(AdsComponentsTest, AnEmptyResultReadsAsEmptyText) {
  TableSpec t = PracticeList();
  t.records.clear();
  ASSERT_TRUE(WriteTable(folder_.Path(), "MWDBLIST", t));
  connection_->SetConnectPath(folder_.Path());
  query_->Open();
  EXPECT_TRUE(query_->Eof());
  EXPECT_EQ(query_->FieldByName("Data Path")->AsString(), "");
}

TEST_F(AdsComponentsTest, ExecSqlRunsTheScriptOrSaysWhereItFailed) {
  TableSpec t;
  t.fields = {{"Data Version Number", kInteger}};
  t.records = {{{Value::Int(23)}}, {{Value::Int(24)}}};
  ASSERT_TRUE(WriteTable(folder_.Path(), "MWOPT", t));
  connection_->SetConnectPath(folder_.Path());
  // The new name shows up in the error message checked at the end.
  query_->SetName("updtTables");
  query_->SQL().Clear();
  query_->SQL().Add("Update MWOPT");
  query_->SQL().Add("Set [Data Version Number] = 17;");
  query_->ExecSQL();
  EXPECT_TRUE(connection_->IsConnected());
  std::string bytes = ReadFileBytes(folder_.Path() + "MWOPT.ADT");

  t.records = {{{Value::Int(17)}}, {{Value::Int(17)}}};
  t.flags = 0x10;  // an engine write marks the header
  // Comparing the whole file proves that the update changed both integers and the header flag and
  // left the other bytes alone.
  EXPECT_EQ(bytes, EncodeTable(t).adt);

  // The script now holds a good statement followed by a bad one. The message must carry both
  // prefixes, the script's and the query's, and name the missing table.
  query_->SQL().Add("Update NOSUCH Set X = 1;");
  std::string message = MessageOf<vcl::EDatabaseError>([&] { query_->ExecSQL(); });
  EXPECT_EQ(message.rfind("ERROR IN SCRIPT: updtTables: ", 0), 0u) << message;
  EXPECT_NE(message.find("NOSUCH"), std::string::npos) << message;
}

}  // namespace
