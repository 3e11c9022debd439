// src/freeadt/free_table.h
// Freeing one table: a table bound to a data dictionary (layout 2) gets the header of a free
// table (layout 1, no dictionary path, no dictionary id); nothing else in the file changes.
//
// Crash safety: the header is rewritten under a journal. Before the table is written, its old
// 400 header bytes go to a side file beside it (JournalPath), which is flushed; then the new
// header is written in place with one write and flushed; then the side file is removed. A side
// file found later means a run stopped somewhere in between: RecoverFromJournal puts the old
// header back before anything else is done with the table. A side file that is not whole (its
// own write was cut short) is simply removed: the table is written only after the side file is
// complete and flushed, so it was not touched yet.
#ifndef FREEADT_FREE_TABLE_H
#define FREEADT_FREE_TABLE_H

#include <functional>
#include <string>

#include "ads/engine/file_system.h"
#include "ads/engine/status.h"

namespace freeadt {

struct Outcome {
  enum class Result {
    kFreed,        // was bound, is free now
    kAlreadyFree,  // was free; the file was not written
    kNotTouched,   // left as it was; reason says why
    kNotFound,     // no such file
  };
  Result result = Result::kNotTouched;
  std::string reason;  // for kNotTouched and kNotFound

  // Whether the table is free once the tool is done with it.
  bool free_afterwards() const { return result == Result::kFreed || result == Result::kAlreadyFree; }
};

// Asked with the table's name (upper case, no extension) once every check has passed, while the
// table is held open; true lets the rewrite go ahead.
using Confirm = std::function<bool(const std::string& table_name)>;

// The side file that guards the header rewrite of the table at table_path.
std::string JournalPath(const std::string& table_path);

// Puts back the header saved in the side file of table_path, if there is one, and removes the
// side file. OK when there was none or when it was restored; InUse when another process holds
// the table for writing; Corruption when the side file does not fit the table (then both are
// left as they are, for a person to look at).
adt::Status RecoverFromJournal(adt::FileSystem* fs, const std::string& table_path);

// Recovers from a side file, then frees the table at path if it is bound and passes every
// check (the engine's open checks, not encrypted, no open transaction, known layout). The table
// is held open for update, denying other writers, from the checks to the end of the rewrite.
Outcome FreeTable(adt::FileSystem* fs, const std::string& path, const Confirm& confirm);

}  // namespace freeadt

#endif  // FREEADT_FREE_TABLE_H
