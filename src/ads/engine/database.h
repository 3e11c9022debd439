// src/ads/engine/database.h
// The engine's face to the database components: a folder of free tables, the statements the
// program runs on it, and the rows of a query.
#ifndef ADS_ENGINE_DATABASE_H
#define ADS_ENGINE_DATABASE_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "file_system.h"
#include "status.h"

namespace adt {

// The moment a statement runs, as the local clock gives it; CurDate() and ModTime use it.
struct Clock {
  int32_t julian_day = 2440588;   // 2440588 = 1970-01-01
  uint32_t milliseconds = 0;      // since midnight
};

// The rows of a SELECT, read whole when the statement runs.
class ResultSet {
 public:
  virtual ~ResultSet() = default;

  virtual size_t ColumnCount() const = 0;
  // The column's name as the table's field descriptor gives it.
  virtual const std::string& ColumnName(size_t column) const = 0;
  // The first column whose name equals name with a to z compared as A to Z, or -1.
  virtual int FindColumn(const std::string& name) const = 0;

  virtual size_t RowCount() const = 0;
  // The value as text, or nullopt for NULL. Character types come without their trailing blanks
  // (leading blanks stay); numbers in plain decimal; dates as YYYY-MM-DD; times as hh:mm:ss;
  // logicals as "True"/"False"; memo-backed text as stored in the .ADM. Timestamps as
  // "YYYY-MM-DD hh:mm:ss"; Money and doubles without trailing zeros; Unicode text narrowed to
  // single bytes ('?' for what one byte cannot hold).
  // REQUIRES: row < RowCount(), column < ColumnCount().
  virtual std::optional<std::string> Text(size_t row, size_t column) const = 0;
};

class Database {
 public:
  // folder: the connect path, with or without its trailing separator. fs must outlive this.
  Database(FileSystem* fs, std::string folder);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Checks that the folder exists and is a folder of free tables (a path that names a data
  // dictionary, ".ADD", is NotSupported).
  Status Connect();

  // Runs a script that must consist of exactly one SELECT and gives its rows.
  Status Query(const std::string& sql, std::unique_ptr<ResultSet>* result);

  // Runs a script of UPDATE statements separated by ';'. The whole script is parsed and every
  // table, column and value resolved - the tables opened for update, denying other writers -
  // before the first byte is written; a failure there changes no file.
  Status Execute(const std::string& sql, const Clock& now);

 private:
  FileSystem* fs_;
  std::string folder_;
};

}  // namespace adt

#endif  // ADS_ENGINE_DATABASE_H
