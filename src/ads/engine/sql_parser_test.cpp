// src/ads/engine/sql_parser_test.cpp
#include "ads/engine/sql_parser.h"

#include <gtest/gtest.h>

namespace adt {
namespace {

TEST(SqlParserTest, TheChoosersQuery) {
  std::vector<Statement> st;
  ASSERT_TRUE(ParseScript("Select *\r\nFrom MWDBLIST\r\nOrder By MWDBLIST.\"Dataset Name\"", &st).ok());
  ASSERT_EQ(st.size(), 1u);
  EXPECT_EQ(st[0].kind, Statement::Kind::kSelect);
  EXPECT_EQ(st[0].table, "MWDBLIST");
  ASSERT_EQ(st[0].order_by.size(), 1u);
  EXPECT_EQ(st[0].order_by[0].column.qualifier, "MWDBLIST");
  EXPECT_EQ(st[0].order_by[0].column.name, "Dataset Name");
  EXPECT_FALSE(st[0].order_by[0].descending);
}

TEST(SqlParserTest, TheUpdateScript) {
  const std::string sql =
      "Update MWOPT\r\nSet [Data Version Number] = 17;\r\n\r\nUpdate OHWAI\r\nSet [Date Created] = CurDate();\r\n"
      "\r\nUpdate MWTRN\r\nSet [Statement Number] = 0;";
  std::vector<Statement> st;
  ASSERT_TRUE(ParseScript(sql, &st).ok());
  ASSERT_EQ(st.size(), 3u);
  const char* tables[] = {"MWOPT", "OHWAI", "MWTRN"};
  const char* columns[] = {"Data Version Number", "Date Created", "Statement Number"};
  const char* values[] = {"17", "CurDate()", "0"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(st[i].kind, Statement::Kind::kUpdate);
    EXPECT_EQ(st[i].table, tables[i]);
    ASSERT_EQ(st[i].assignments.size(), 1u);
    EXPECT_EQ(st[i].assignments[0].column.name, columns[i]);
    EXPECT_EQ(st[i].assignments[0].value.text, values[i]);
  }
  EXPECT_EQ(st[1].assignments[0].value.kind, Literal::Kind::kCurDate);
}

TEST(SqlParserTest, TheGrammarsCorners) {
  std::vector<Statement> st;
  ASSERT_TRUE(ParseScript("select * from t order by a desc, [b c] ASC, \"d\"\"e\";;", &st).ok());
  ASSERT_EQ(st[0].order_by.size(), 3u);
  EXPECT_TRUE(st[0].order_by[0].descending);
  EXPECT_EQ(st[0].order_by[1].column.name, "b c");
  EXPECT_FALSE(st[0].order_by[1].descending);
  EXPECT_EQ(st[0].order_by[2].column.name, "d\"e");

  ASSERT_TRUE(ParseScript("UPDATE t SET t.a = -1.50, b = 'it''s', c = curdate ( ), d=-7", &st).ok());
  ASSERT_EQ(st[0].assignments.size(), 4u);
  EXPECT_EQ(st[0].assignments[0].column.qualifier, "t");
  EXPECT_EQ(st[0].assignments[0].value.kind, Literal::Kind::kDecimal);
  EXPECT_EQ(st[0].assignments[0].value.text, "-1.50");
  EXPECT_EQ(st[0].assignments[1].value.text, "it's");
  EXPECT_EQ(st[0].assignments[2].value.kind, Literal::Kind::kCurDate);
  EXPECT_EQ(st[0].assignments[3].value.text, "-7");

  ASSERT_TRUE(ParseScript(" \r\n ; ", &st).ok());
  EXPECT_TRUE(st.empty());
}

TEST(SqlParserTest, ErrorsQuoteWhereParsingStopped) {
  struct Case {
    const char* sql;
    const char* message;
  } cases[] = {
      {"Select * From", "incomplete input"},
      {"Update MWOPT Set [Data Version Number] =", "incomplete input"},
      {"Update MWOPT Set x = 1 where y = 2", "near \"where\": syntax error"},
      {"Select a From t", "near \"a\": syntax error"},
      {"Delete From t", "near \"Delete\": syntax error"},
      {"Update t Set x = 1 Update u Set y = 2", "near \"Update\": syntax error"},
      {"Update t Set x = 'abc", "unrecognized token: \"'abc\""},
      {"Update t Set [x = 1", "unrecognized token: \"[x = 1\""},
      {"Update t Set x = 17abc", "unrecognized token: \"17abc\""},
      {"Update t Set x = - 'a'", "near \"'a'\": syntax error"},
      {"Update t Set x = Now()", "near \"Now\": syntax error"},
      {"Update t Set x = CurDate(", "incomplete input"},
      {"Select * From t Order x", "near \"x\": syntax error"},
      {"Select * From t Order By t.", "incomplete input"},
      {"Update Set x = 1", "near \"Set\": syntax error"},
      {"Update t Set [] = 1", "near \"[]\": syntax error"},
      {"Update t Set x = 1 # 2", "unrecognized token: \"#\""},
  };
  for (const Case& c : cases) {
    std::vector<Statement> st;
    Status s = ParseScript(c.sql, &st);
    EXPECT_EQ(s.code(), Status::Code::kInvalidArgument) << c.sql;
    EXPECT_EQ(s.message(), c.message) << c.sql;
  }
}

}  // namespace
}  // namespace adt
