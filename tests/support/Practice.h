// tests/support/Practice.h
// Practice data for the end-to-end tests: a root data folder with the practice list MWDBLIST,
// practice folders with the three tables the rollback updates, the registry value that points
// at the root, and the program folder with Parvello.exe and a FREEADT.EXE beside it.
#ifndef TESTS_SUPPORT_PRACTICE_H
#define TESTS_SUPPORT_PRACTICE_H

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "ads/engine/testing/adt_fixture.h"

namespace testsupport {

// The three tables of a practice folder, as the fixture writes them. Each has a few other
// columns around the one the rollback sets, and a deleted slot.
adt::fixture::TableSpec MwoptTable(uint32_t layout = 1);
adt::fixture::TableSpec OhwaiTable(uint32_t layout = 1);
adt::fixture::TableSpec MwtrnTable(uint32_t layout = 1);
// The same tables as the rollback leaves them: the three columns set (the date to today).
adt::fixture::TableSpec Rolled(adt::fixture::TableSpec spec, const std::string& column,
                               const adt::fixture::Value& value);

// Writes MWOPT, OHWAI and MWTRN (with an MWTRN.ADI whose orders do not use
// [Statement Number]) into folder.
void WritePracticeTables(const std::string& folder, uint32_t layout = 1);

// Writes the practice list: rows of (Dataset Name, Data Path).
void WritePracticeList(const std::string& root,
                       const std::vector<std::pair<std::string, std::string>>& rows);

// Today's Julian day by the local clock.
int32_t TodayJulian();

// Sets HKEY_CURRENT_USER\Software\Ruriziri\Root Data Path (REG_SZ) for the life of the object,
// and puts back what was there before.
class RootDataPathSetting {
 public:
  explicit RootDataPathSetting(const std::string& value);
  ~RootDataPathSetting();
  RootDataPathSetting(const RootDataPathSetting&) = delete;
  RootDataPathSetting& operator=(const RootDataPathSetting&) = delete;

 private:
  bool had_value_ = false;
  DWORD old_type_ = 0;
  std::string old_data_;
};

// Copies a file; false on failure.
bool CopyFileTo(const std::string& from, const std::string& to);

// Where the built programs are: the folder of the running test program.
std::string BuiltProgram(const std::string& name);

}  // namespace testsupport

#endif  // TESTS_SUPPORT_PRACTICE_H
