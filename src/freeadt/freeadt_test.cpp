// src/freeadt/freeadt_test.cpp
// FREEADT.EXE run as a process under Wine on real table files in a folder of the test's own;
// its stdout comes through a pipe, and the files are compared byte for byte before and after.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ads/engine/testing/adt_fixture.h"
#include "ads/os/win32_file_system.h"
#include "free_table.h"
#include "support/TempFolder.h"

namespace {

using adt::fixture::EncodeTable;
using adt::fixture::ReadFileBytes;
using adt::fixture::TableSpec;
using adt::fixture::Value;
using adt::fixture::WriteFileBytes;

// The tests write a small encoded table into the fixture's folder, start the tool through RunTool,
// and check its output, its exit code and the bytes left on disk. BoundTable supplies the starting
// table and Freed derives the wanted result from it by patching bytes, without help from the
// tool's own code. An interrupted run is made inside the test process: FreeTable is called with a
// CrashingFileSystem, and the damaged table and side file it leaves behind are the input of the
// real run that follows.
struct ToolRun {
  // Starts at a value that matches none of the expected codes 0, 1 and 2, so a tool that did not
  // start cannot pass for one that did.
  DWORD exit_code = 0xFFFFFFFF;
  std::string out;  // stdout, without carriage returns
  std::string err;
};

// Reads until the pipe breaks, which happens when the last write handle is closed. The caller must
// have closed its own copy of the write end first, or this waits forever.
std::string ReadAll(HANDLE h) {
  std::string s;
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) s.append(buf, got);
  return s;
}

// Starts FREEADT.EXE with params appended to its name, as the rollback does, with input on its
// stdin, and waits for it.
ToolRun RunTool(const std::string& params, const std::string& input = "") {
  // TRUE makes the pipe handles inheritable, which the child needs to use them as its standard
  // handles.
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
  HANDLE out_r, out_w, err_r, err_w, in_r, in_w;
  CreatePipe(&out_r, &out_w, &sa, 1 << 16);
  CreatePipe(&err_r, &err_w, &sa, 1 << 16);
  CreatePipe(&in_r, &in_w, &sa, 1 << 16);
  // The test's own ends are taken out of inheritance again. If the child inherited the write end
  // of its own stdin, it would hold that pipe open itself and wait for input that cannot come.
  SetHandleInformation(out_r, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(err_r, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(in_w, HANDLE_FLAG_INHERIT, 0);
  DWORD put = 0;
  // The input is written before a reader exists, so it has to fit the 64 KB pipe buffer.
  if (!input.empty()) WriteFile(in_w, input.data(), static_cast<DWORD>(input.size()), &put, nullptr);
  // Closing the write end now gives the tool end of file after the input, or at once when the
  // input is empty.
  CloseHandle(in_w);

  STARTUPINFOA si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = in_r;
  si.hStdOutput = out_w;
  si.hStdError = err_w;
  PROCESS_INFORMATION pi = {};
  std::string command = std::string(FREEADT_EXE) + params;
  // CreateProcessA takes a non-const command line, hence a writable copy with its own terminating
  // null.
  std::vector<char> line(command.begin(), command.end());
  line.push_back('\0');
  ToolRun r;
  const BOOL started = CreateProcessA(FREEADT_EXE, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &si, &pi);
  // The child has its own copies by now. Without closing these, ReadAll would still see a writer
  // after the tool had ended.
  CloseHandle(out_w);
  CloseHandle(err_w);
  CloseHandle(in_r);
  EXPECT_TRUE(started) << "cannot start " << FREEADT_EXE << ": error " << GetLastError();
  if (started) {
    // stdout is drained to its end before stderr is looked at, so what the tool writes to stderr
    // must fit the 64 KB buffer of its pipe.
    r.out = ReadAll(out_r);
    r.err = ReadAll(err_r);
    // Both pipes have ended here, so the process is normally about to exit. If it still runs after
    // 60 seconds, the exit code read next is STILL_ACTIVE (259), which no test expects.
    WaitForSingleObject(pi.hProcess, 60000);
    GetExitCodeProcess(pi.hProcess, &r.exit_code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
  CloseHandle(out_r);
  CloseHandle(err_r);
  std::string clean;
  for (char c : r.out)
    if (c != '\r') clean += c;
  r.out = clean;
  return r;
}

// A small table with live and deleted records, bound to a dictionary, with stray non-zero
// bytes where the header and a descriptor have no known field: a rewrite that re-encodes the
// header instead of patching it would lose them.
std::string BoundTable() {
  TableSpec t;
  t.fields = {{"ID", adt::fixture::kInteger}, {"Name", adt::fixture::kCharacter, 20}};
  for (const char* name : {"Smith", "Jones", "Brown"}) {
    adt::fixture::RecordSpec r;
    r.values = {Value::Int(static_cast<int64_t>(t.records.size() + 1)), Value::Text(name)};
    t.records.push_back(r);
  }
  // Index 1 is the second record, so a deleted slot lies between two live ones.
  t.records[1].deleted = true;
  t.layout = 2;
  t.flags = 0x10;
  t.dictionary_path = "C:\\PRACTICE\\DATA\\PRACTICE.ADD";
  t.dictionary_id = 0x01020304;
  t.next_autoinc = 77;
  std::string bytes = EncodeTable(t).adt;
  // 0x1C and 0x17F lie in the 400-byte header but outside the ranges that Freed changes; 400 + 197
  // lies past the header, among the field descriptors.
  bytes[0x1C] = '\x5A';
  bytes[0x17F] = '\x11';
  bytes[400 + 197] = '\x42';
  return bytes;
}

// What freeing must make of a table: layout 1, path and id cleared, all else as it was.
std::string Freed(std::string bytes) {
  // The layout is a 32-bit little-endian number at 0x14, so 1 is stored as 01 00 00 00.
  bytes[0x14] = 1;
  bytes[0x15] = bytes[0x16] = bytes[0x17] = 0;
  // The end is exclusive: 0x5C to 0x163 are cleared, 264 bytes. On a table that is free already
  // this changes nothing, so Freed can be applied twice.
  std::fill(bytes.begin() + 0x5C, bytes.begin() + 0x164, '\0');
  return bytes;
}

// Writes v with the low byte first, whatever the byte order of the host: 9 at 0x14 becomes 09 00
// 00 00. The string must already reach to at + 4.
void Put32(std::string* s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*s)[at + i] = static_cast<char>(v >> (8 * i));
}

// The status byte of 1-based slot n of a table from BoundTable().
size_t SlotStatusOffset(const std::string& table, int n) {
  // Two bytes of the data offset and one byte of the record length are enough for this small
  // table. A fixture with records of 256 bytes or more would need more bytes read here.
  const uint32_t data = static_cast<uint8_t>(table[0x20]) | (static_cast<uint8_t>(table[0x21]) << 8);
  const uint32_t length = static_cast<uint8_t>(table[0x24]);
  // The status is the first byte of a slot. If the data began at 800 and records were 29 bytes
  // long, slot 3 would give 800 + 2 * 29 = 858.
  return data + (n - 1) * length;
}

// Each test gets a fixture object of its own, and with it a separate folder, so table names can be
// reused between tests.
class FreeAdtTest : public ::testing::Test {
 protected:
  // Path() ends with a separator, so the name is simply appended. Loops call this again with the
  // same name and count on the earlier content being replaced.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_.Path() + name;
    EXPECT_TRUE(WriteFileBytes(path, bytes));
    return path;
  }
  testsupport::TempFolder dir_;
};

// The index and memo files get filler content, since they are only compared and need not be valid.
TEST_F(FreeAdtTest, BoundTableIsFreedAndNothingElseChanges) {
  const std::string before = BoundTable();
  const std::string table = Write("MWOPT.ADT", before);
  Write("MWOPT.ADI", std::string(1024, '\x07'));
  Write("MWOPT.ADM", std::string(512, '\x09'));

  ToolRun r = RunTool(" -y " + table);
  EXPECT_EQ(r.out, "MWOPT.ADT: freed\n");
  EXPECT_EQ(r.exit_code, 0u);
  EXPECT_EQ(ReadFileBytes(table), Freed(before));
  EXPECT_EQ(ReadFileBytes(dir_.Path() + "MWOPT.ADI"), std::string(1024, '\x07'));
  EXPECT_EQ(ReadFileBytes(dir_.Path() + "MWOPT.ADM"), std::string(512, '\x09'));
  EXPECT_FALSE(adt::Win32FileSystem()->FileExists(freeadt::JournalPath(table)));

  // A second run finds it free and does not write it.
  r = RunTool(" -y " + table);
  EXPECT_EQ(r.out, "MWOPT.ADT: already free\n");
  EXPECT_EQ(r.exit_code, 0u);
  EXPECT_EQ(ReadFileBytes(table), Freed(before));
}

// Tables the tool must leave byte for byte as they are, and the reason it gives.
TEST_F(FreeAdtTest, TablesThatAreNotFreedStayByteForByte) {
  // The lambdas capture nothing and so convert to plain function pointers. Each one spoils a fresh
  // BoundTable in one respect, so the reason printed can come from that change alone.
  struct Case {
    const char* what;
    void (*change)(std::string*);
    const char* line;  // what follows "OHWAI.ADT: "
    DWORD exit_code;
  };
  const Case cases[] = {
      {"free", [](std::string* t) { *t = Freed(*t); }, "already free", 0},
      {"encryption type", [](std::string* t) { (*t)[0x4C] = 3; }, "not touched: is encrypted", 1},
      {"records encrypted", [](std::string* t) { (*t)[0x58] |= 0x04; }, "not touched: is encrypted", 1},
      {"descriptors encrypted", [](std::string* t) { (*t)[0x58] |= 0x08; }, "not touched: is encrypted", 1},
      {"enciphered record", [](std::string* t) { (*t)[SlotStatusOffset(*t, 3)] = 0x06; },
       "not touched: is encrypted (record 3", 1},
      {"record in a transaction", [](std::string* t) { (*t)[SlotStatusOffset(*t, 3)] = '\x84'; },
       "not touched: has an open transaction (record 3)", 1},
      {"blank record of a transaction", [](std::string* t) { (*t)[SlotStatusOffset(*t, 1)] = 0x11; },
       "not touched: has an open transaction (record 1)", 1},
      {"AES layout", [](std::string* t) { Put32(t, 0x14, 3); }, "not touched: has the AES layout", 1},
      {"unknown layout", [](std::string* t) { Put32(t, 0x14, 9); }, "not touched: has unknown layout 9", 1},
      {"size does not fit", [](std::string* t) { t->push_back('\0'); }, "not touched: corrupt: file size", 1},
      {"no signature", [](std::string* t) { (*t)[0] = 'X'; }, "not touched: corrupt: the signature", 1},
      {"shorter than a header", [](std::string* t) { t->resize(100); }, "not touched: corrupt: file size 100", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = BoundTable();
    c.change(&bytes);
    const std::string table = Write("OHWAI.ADT", bytes);
    const ToolRun r = RunTool(" -y " + table);
    // 11 is the length of "OHWAI.ADT: ". Only the start of the line is compared, because some
    // reasons go on with details, such as the sizes of a corrupt file.
    EXPECT_EQ(r.out.substr(0, 11 + std::strlen(c.line)), std::string("OHWAI.ADT: ") + c.line) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(ReadFileBytes(table), bytes);
    // A table that is refused, or free already, must not leave a side file, or the next run would
    // take it for an interrupted one.
    EXPECT_FALSE(adt::Win32FileSystem()->FileExists(freeadt::JournalPath(table)));
  }
}

TEST_F(FreeAdtTest, TableHeldOpenForWritingIsNotTouched) {
  const std::string before = BoundTable();
  const std::string table = Write("MWTRN.ADT", before);
  // The handle has write access and shares reading only, so the tool's attempt to open the table
  // for update meets a sharing violation.
  HANDLE writer = CreateFileA(table.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  ToolRun r = RunTool(" -y " + table);
  // Closed before the checks, so that neither reading the file back nor the second run meets this
  // handle.
  CloseHandle(writer);
  EXPECT_EQ(r.out, "MWTRN.ADT: not touched: in use by another process\n");
  EXPECT_EQ(r.exit_code, 1u);
  EXPECT_EQ(ReadFileBytes(table), before);

  r = RunTool(" -y " + table);
  EXPECT_EQ(r.out, "MWTRN.ADT: freed\n");
  EXPECT_EQ(r.exit_code, 0u);
}

TEST_F(FreeAdtTest, FolderWithTrailingBackslashFreesEveryTableInIt) {
  const std::string bound = BoundTable();
  std::string encrypted = bound;
  // One table that cannot be freed turns the exit code into 1, but the table sorted after it must
  // still be handled.
  encrypted[0x4C] = 2;
  Write("MWOPT.ADT", bound);
  Write("ohwai.adt", Freed(bound));  // found without regard to case
  Write("MWTRN.Adt", encrypted);
  Write("MWOPT.ADI", "index");
  Write("NOTES.TXT", "not a table");
  dir_.MakeFolder("OLD.ADT");  // a folder, not a table

  // As the rollback gives it: upper case, with the trailing backslash.
  std::string folder = dir_.Path();
  // The cast to unsigned char matters: toupper is undefined for the negative values that a plain
  // char can hold.
  for (char& c : folder) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ToolRun r = RunTool(" -y " + folder);
  EXPECT_EQ(r.out,
            "MWOPT.ADT: freed\n"
            "MWTRN.Adt: not touched: is encrypted\n"
            "ohwai.adt: already free\n");
  EXPECT_EQ(r.exit_code, 1u);
  EXPECT_EQ(ReadFileBytes(dir_.Path() + "MWOPT.ADT"), Freed(bound));
  EXPECT_EQ(ReadFileBytes(dir_.Path() + "MWTRN.Adt"), encrypted);
  EXPECT_EQ(ReadFileBytes(dir_.Path() + "MWOPT.ADI"), "index");

  // With the encrypted one gone every table is free afterwards.
  DeleteFileA((dir_.Path() + "MWTRN.Adt").c_str());
  r = RunTool(" -y " + folder);
  EXPECT_EQ(r.out, "MWOPT.ADT: already free\nohwai.adt: already free\n");
  EXPECT_EQ(r.exit_code, 0u);
}

// A missing table is reported by its file name, a missing folder by the path as it was given. The
// trailing backslash is what marks NOSUCH as a folder, since nothing on disk can tell. A folder
// without tables counts as success, because no table in it is left bound.
TEST_F(FreeAdtTest, MissingPathsAndBadArguments) {
  ToolRun r = RunTool(" -y " + dir_.Path() + "NOPE.ADT");
  EXPECT_EQ(r.out, "NOPE.ADT: not found\n");
  EXPECT_EQ(r.exit_code, 1u);

  r = RunTool(" -y " + dir_.Path() + "NOSUCH\\");
  EXPECT_EQ(r.out, dir_.Path() + "NOSUCH\\: not found\n");
  EXPECT_EQ(r.exit_code, 1u);

  r = RunTool(" -y " + dir_.Path());
  EXPECT_EQ(r.out, dir_.Path() + ": no tables\n");
  EXPECT_EQ(r.exit_code, 0u);

  const std::string table = Write("MWOPT.ADT", BoundTable());
  // In turn: no arguments, no path, an unknown switch in place of -y, an unknown switch after it,
  // and two paths. In the last three the table named exists, so the byte comparison shows that it
  // was not freed before the error was noticed.
  for (const std::string& params : {std::string(""), std::string(" -y"), " -x " + table, " -y -q " + table,
                                    " -y " + table + " " + table}) {
    SCOPED_TRACE(params);
    r = RunTool(params);
    EXPECT_EQ(r.exit_code, 2u);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("usage: FREEADT"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFileBytes(table), BoundTable());
  }
}

// The empty answer stands for a closed stdin, which must count as no. The question goes to stderr,
// so stdout can be compared as a whole.
TEST_F(FreeAdtTest, WithoutYesTheToolAsksFirst) {
  struct Case {
    const char* answer;
    const char* line;
    DWORD exit_code;
    bool freed;
  };
  for (const Case& c : {Case{"y\n", "MWOPT.ADT: freed\n", 0, true},
                        Case{"n\n", "MWOPT.ADT: not touched: not confirmed\n", 1, false},
                        Case{"", "MWOPT.ADT: not touched: not confirmed\n", 1, false}}) {
    SCOPED_TRACE(c.answer);
    const std::string table = Write("MWOPT.ADT", BoundTable());
    const ToolRun r = RunTool(" " + table, c.answer);
    EXPECT_EQ(r.out, c.line);
    EXPECT_NE(r.err.find("Free table MWOPT? [y/N]"), std::string::npos) << r.err;
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(ReadFileBytes(table), c.freed ? Freed(BoundTable()) : BoundTable());
  }
}

// A file system whose table file takes only the first torn_after bytes of the header write and
// then fails every write, as if the machine stopped in the middle of it.
class CrashingFileSystem : public adt::FileSystem {
 public:
  CrashingFileSystem(std::string table, size_t torn_after) : table_(std::move(table)), torn_after_(torn_after) {}

  adt::Status OpenForUpdate(const std::string& path, std::unique_ptr<adt::File>* file) override {
    adt::Status s = real_->OpenForUpdate(path, file);
    // The path is compared as an exact string, so a test must pass FreeTable the same spelling as
    // the constructor. The wrapper takes over the real file, and *file then owns the wrapper.
    if (s.ok() && path == table_) file->reset(new CrashingFile(std::move(*file), torn_after_));
    return s;
  }
  adt::Status ListFolder(const std::string& f, std::vector<std::string>* n) override { return real_->ListFolder(f, n); }
  bool FolderExists(const std::string& f) override { return real_->FolderExists(f); }
  bool FileExists(const std::string& p) override { return real_->FileExists(p); }
  adt::Status OpenForRead(const std::string& p, std::unique_ptr<adt::File>* f) override { return real_->OpenForRead(p, f); }
  adt::Status Create(const std::string& p, std::unique_ptr<adt::File>* f) override { return real_->Create(p, f); }
  adt::Status Replace(const std::string& a, const std::string& b) override { return real_->Replace(a, b); }
  adt::Status Remove(const std::string& p) override { return real_->Remove(p); }
  char Separator() const override { return '\\'; }

 private:
  class CrashingFile : public adt::File {
   public:
    CrashingFile(std::unique_ptr<adt::File> f, size_t torn_after) : f_(std::move(f)), torn_after_(torn_after) {}
    adt::Status Size(uint64_t* size) override { return f_->Size(size); }
    adt::Status ReadAt(uint64_t o, void* b, size_t n) override { return f_->ReadAt(o, b, n); }
    adt::Status WriteAt(uint64_t o, const void* d, size_t n) override {
      if (!crashed_) {
        crashed_ = true;
        // For a header write of 400 bytes, torn_after 100 writes the first 100, 0 writes nothing,
        // and 400 writes the lot.
        const size_t part = n < torn_after_ ? n : torn_after_;
        if (part > 0) f_->WriteAt(o, d, part);
      }
      // Failure is reported even when the bytes were written in full, so the caller cannot tell
      // how far the write got.
      return adt::Status::IOError("the machine stopped");
    }
    adt::Status Sync() override { return f_->Sync(); }

   private:
    std::unique_ptr<adt::File> f_;
    size_t torn_after_;
    bool crashed_ = false;
  };

  adt::FileSystem* real_ = adt::Win32FileSystem();
  std::string table_;
  size_t torn_after_;
};

TEST_F(FreeAdtTest, NextRunRestoresTheHeaderOfAnInterruptedRunThenFreesTheTable) {
  // Nothing of the new header written; part of it (a torn header); all of it, only the side
  // file's removal missing.
  for (size_t torn_after : {size_t{0}, size_t{100}, size_t{400}}) {
    SCOPED_TRACE(torn_after);
    const std::string before = BoundTable();
    const std::string table = Write("MWOPT.ADT", before);
    CrashingFileSystem crashing(table, torn_after);
    // The empty Confirm is what main passes for -y: nothing is asked.
    const freeadt::Outcome o = freeadt::FreeTable(&crashing, table, nullptr);
    ASSERT_EQ(o.result, freeadt::Outcome::Result::kNotTouched);
    const std::string journal = freeadt::JournalPath(table);
    ASSERT_TRUE(adt::Win32FileSystem()->FileExists(journal)) << o.reason;
    if (torn_after == 400) {
      EXPECT_EQ(ReadFileBytes(table), Freed(before));
    } else if (torn_after == 100) {
      // The first 100 bytes hold the new layout number but only 8 bytes of the cleared path, which
      // starts at 0x5C (92). The result is neither the old header nor the new one.
      EXPECT_NE(ReadFileBytes(table), before);
    }

    const ToolRun r = RunTool(" -y " + table);
    // With torn_after 400 the table already looked free before this run. The answer "freed"
    // instead of "already free" shows that the old header was put back first.
    EXPECT_EQ(r.out, "MWOPT.ADT: freed\n");
    EXPECT_EQ(r.exit_code, 0u);
    EXPECT_EQ(ReadFileBytes(table), Freed(before));
    EXPECT_FALSE(adt::Win32FileSystem()->FileExists(journal));
  }
}

// Recovery comes before the question, so a refusal leaves the table whole and bound, not torn.
TEST_F(FreeAdtTest, SideFileIsRestoredEvenWhenTheAnswerIsNo) {
  const std::string before = BoundTable();
  const std::string table = Write("MWOPT.ADT", before);
  CrashingFileSystem crashing(table, 100);
  freeadt::FreeTable(&crashing, table, nullptr);
  ASSERT_NE(ReadFileBytes(table), before);  // torn

  const ToolRun r = RunTool(" " + table, "n\n");
  EXPECT_EQ(r.out, "MWOPT.ADT: not touched: not confirmed\n");
  EXPECT_EQ(ReadFileBytes(table), before);
  EXPECT_FALSE(adt::Win32FileSystem()->FileExists(freeadt::JournalPath(table)));
}

TEST_F(FreeAdtTest, SideFilesThatCannotBeTrusted) {
  const std::string before = BoundTable();

  // Cut short: it was being written when the run stopped, so the table was never touched.
  std::string table = Write("MWOPT.ADT", before);
  // Twelve bytes are far too few to hold the 400 saved header bytes, so the side file cannot be
  // whole.
  Write("MWOPT.ADT.FRJ", "FREEADT JOUR");
  ToolRun r = RunTool(" -y " + table);
  EXPECT_EQ(r.out, "MWOPT.ADT: freed\n");
  EXPECT_EQ(ReadFileBytes(table), Freed(before));
  EXPECT_FALSE(adt::Win32FileSystem()->FileExists(freeadt::JournalPath(table)));

  // Whole, but the table was changed after the interrupted run: the old header must not go
  // back over it, and both files stay for a person to look at.
  table = Write("OHWAI.ADT", before);
  CrashingFileSystem crashing(table, 100);
  freeadt::FreeTable(&crashing, table, nullptr);
  std::string changed = ReadFileBytes(table);
  // BoundTable sets this number to 77. The byte lies before the cleared range, so it differs from
  // the saved header in a way that a torn write cannot explain.
  changed[0x50] = 99;  // next AutoInc, which freeing never touches
  ASSERT_TRUE(WriteFileBytes(table, changed));
  const std::string journal = ReadFileBytes(freeadt::JournalPath(table));
  r = RunTool(" -y " + table);
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(r.out.rfind("OHWAI.ADT: not touched: the journal of an interrupted run (OHWAI.ADT.FRJ) does not fit", 0), 0u)
      << r.out;
  EXPECT_EQ(r.exit_code, 1u);
  EXPECT_EQ(ReadFileBytes(table), changed);
  EXPECT_EQ(ReadFileBytes(freeadt::JournalPath(table)), journal);
}

}  // namespace
