// tests/support/Practice.cpp
#include "support/Practice.h"

namespace testsupport {

using namespace adt::fixture;

// Describes the practice tables as specs in memory and writes them to disk, so that tests can work
// out the expected bytes from the same specs. Rolled turns a spec into its state after the
// rollback, one column per call. The rest prepares the surroundings: the practice list, the
// registry value, which is restored on destruction, and the paths of the built programs.
TableSpec MwoptTable(uint32_t layout) {
  TableSpec t;
  t.layout = layout;
  // Only this table names a dictionary; the other two take over just the layout number.
  if (layout == 2) {
    t.dictionary_path = "C:\\RURIZIRI\\DATA\\PRACTICE.ADD";
    t.dictionary_id = 7;
  }
  t.fields = {{"Practice Name", kCharacter, 40},
              {"Data Version Number", kInteger},
              {"Options", kMemo},
              {"Last Opened", kTimeStamp}};
  t.records = {
      {{Value::Text("Riverside"), Value::Int(23), Value::Memo("colour=blue"),
        Value::Stamp(JulianDay(2026, 3, 1), 3600000)}},
      {{Value::Text("old"), Value::Int(11)}, /*deleted=*/true},
  };
  return t;
}

TableSpec OhwaiTable(uint32_t layout) {
  TableSpec t;
  t.layout = layout;
  t.fields = {{"Patient", kCharacter, 30}, {"Date Created", kDate}, {"Notes", kMemo}};
  // The live rows include one with a null date, which the rollback must fill, and the deleted row
  // must keep its own.
  t.records = {
      {{Value::Text("A. Smith"), Value::Int(JulianDay(2025, 12, 24)), Value::Memo("first")}},
      {{Value::Text("B. Jones"), Value::Null(), Value::Null()}},
      {{Value::Text("gone"), Value::Int(JulianDay(2020, 1, 1))}, /*deleted=*/true},
      {{Value::Text("C. Brown"), Value::Int(JulianDay(2026, 1, 2)), Value::Memo("third")}},
  };
  return t;
}

TableSpec MwtrnTable(uint32_t layout) {
  TableSpec t;
  t.layout = layout;
  t.fields = {{"Transaction", kAutoInc}, {"Statement Number", kInteger}, {"Amount", kMoney},
              {"Account", kCICharacter, 12}};
  // The null Statement Number in the third row must become 0 like the others.
  t.records = {
      {{Value::Int(1), Value::Int(1041), Value::Real(12.5), Value::Text("acc-1")}},
      {{Value::Int(2), Value::Int(1042), Value::Real(-3.25), Value::Text("ACC-2")}},
      {{Value::Int(3), Value::Null(), Value::Null(), Value::Null()}},
  };
  // One past the highest Transaction value used above.
  t.next_autoinc = 4;
  return t;
}

// The column must be one of the spec's field names. The spec is taken by value, so the caller's
// copy stays as it was.
TableSpec Rolled(TableSpec spec, const std::string& column, const Value& value) {
  size_t index = 0;
  while (index < spec.fields.size() && spec.fields[index].name != column) ++index;
  for (RecordSpec& r : spec.records) {
    if (r.deleted) continue;
    // A record may list fewer values than there are fields, so it is extended until the column's
    // slot exists.
    if (r.values.size() <= index) r.values.resize(index + 1);
    r.values[index] = value;
  }
  // The expected spec carries this flag bit even if no value changed.
  spec.flags |= 0x10;
  return spec;
}

void WritePracticeTables(const std::string& folder, uint32_t layout) {
  WriteTable(folder, "MWOPT", MwoptTable(layout));
  WriteTable(folder, "OHWAI", OhwaiTable(layout));
  WriteTable(folder, "MWTRN", MwtrnTable(layout));
  IndexSpec index;
  // The orders use the first and fourth fields. Statement Number is the second, so changing it
  // leaves the index valid.
  index.orders = {{"TRANSACTION", "F1"}, {"ACCOUNT", "UPPER(F4)"}};
  WriteIndex(folder, "MWTRN", index);
}

void WritePracticeList(const std::string& root,
                       const std::vector<std::pair<std::string, std::string>>& rows) {
  TableSpec t;
  t.fields = {{"Dataset Name", kCharacter, 40}, {"Data Path", kCharacter, 120},
              {"Version", kInteger}};
  for (const auto& row : rows) t.records.push_back({{Value::Text(row.first), Value::Text(row.second), Value::Int(11)}});
  WriteTable(root, "MWDBLIST", t);
}

int32_t TodayJulian() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return JulianDay(now.wYear, now.wMonth, now.wDay);
}

namespace {
const char kKey[] = "Software\\Ruriziri";
const char kValue[] = "Root Data Path";
}  // namespace

RootDataPathSetting::RootDataPathSetting(const std::string& value) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return;
  }
  DWORD size = 0;
  // With no buffer the call reports only type and size; the second call then fills a buffer of
  // that size.
  if (RegQueryValueExA(key, kValue, nullptr, &old_type_, nullptr, &size) == ERROR_SUCCESS) {
    had_value_ = true;
    old_data_.resize(size);
    RegQueryValueExA(key, kValue, nullptr, &old_type_, reinterpret_cast<BYTE*>(&old_data_[0]), &size);
  }
  // The size of a REG_SZ value includes the terminating zero, hence the added 1.
  RegSetValueExA(key, kValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
}

RootDataPathSetting::~RootDataPathSetting() {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  if (had_value_) {
    // The old bytes go back with their original type, whatever it was.
    RegSetValueExA(key, kValue, 0, old_type_, reinterpret_cast<const BYTE*>(old_data_.data()),
                   static_cast<DWORD>(old_data_.size()));
  } else {
    // Nothing was there before, so the value is removed; the key itself stays.
    RegDeleteValueA(key, kValue);
  }
  RegCloseKey(key);
}

bool CopyFileTo(const std::string& from, const std::string& to) {
  // FALSE lets the copy replace an existing target.
  return CopyFileA(from.c_str(), to.c_str(), FALSE) != FALSE;
}

std::string BuiltProgram(const std::string& name) {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, n);
  // The added 1 keeps the backslash: "C:\out\tests.exe" becomes "C:\out\".
  folder.erase(folder.find_last_of('\\') + 1);
  return folder + name;
}

}  // namespace testsupport
