// src/ads/engine/sql_parser.h
// The statements the engine runs, read by recursive descent over NextToken's tokens:
//   script     := [statement] { ";" [statement] }
//   statement  := SELECT "*" FROM name [ORDER BY term { "," term }]
//               | UPDATE name SET column "=" value { "," column "=" value }
//   term       := column [ASC | DESC]
//   column     := [name "."] name
//   name       := bare name | [bracketed] | "double quoted"
//   value      := ["-"] integer | ["-"] decimal | 'string' | CurDate "(" ")"
// Keywords and CurDate are matched without regard to case.
#ifndef ADS_ENGINE_SQL_PARSER_H
#define ADS_ENGINE_SQL_PARSER_H

#include <string>
#include <string_view>
#include <vector>

#include "record_format.h"
#include "status.h"

namespace adt {

struct ColumnRef {
  std::string qualifier;  // the table name before the dot, or empty
  std::string name;
};

struct OrderTerm {
  ColumnRef column;
  bool descending = false;
};

struct Assignment {
  ColumnRef column;
  Literal value;
};

struct Statement {
  enum class Kind { kSelect, kUpdate };
  Kind kind = Kind::kSelect;
  std::string table;
  std::vector<OrderTerm> order_by;     // SELECT
  std::vector<Assignment> assignments; // UPDATE
};

// Parses the whole script into *statements (empty statements dropped). On failure gives
// InvalidArgument with `near "X": syntax error` quoting the token where parsing stopped,
// "incomplete input" when the text ended too early, or `unrecognized token: "X"`.
Status ParseScript(std::string_view sql, std::vector<Statement>* statements);

}  // namespace adt

#endif  // ADS_ENGINE_SQL_PARSER_H
