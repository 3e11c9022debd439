// src/common/Tolvane_test.cpp
#include "common/Tolvane.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "vcl/SysUtils.h"
#include "support/TempFolder.h"

namespace {

// Checks the shared path, listing and registry routines against the real Windows calls. The path
// tests run tables of input and expected text. The listing tests fill a temporary folder and use
// MessageCounter to see whether a listing let pending messages through. The registry tests write
// one value under the current user's key, and that key is deleted before and after each of them.
struct PathCase {
  const char* path;
  const char* expected;
};

TEST(ExtractFolder, TakesEverythingUpToTheLastBackslashOrColon) {
  // A forward slash is no separator, so "C:/a/b/file.txt" is cut after its colon, and
  // "a/b/file.txt" has no folder at all.
  const PathCase cases[] = {
      {"", ""},
      {"MWOPT.ADT", ""},
      {"C:\\DATA\\", "C:\\DATA\\"},
      {"C:", "C:"},
      {"C:MWOPT.ADT", "C:"},
      {"C:\\a\\b\\c\\file.txt", "C:\\a\\b\\c\\"},
      {"C:/a/b/file.txt", "C:"},
      {"a/b/file.txt", ""},
      {"C:\\My Data\\\xE9t\xE9\\Fichier.TXT", "C:\\My Data\\\xE9t\xE9\\"},
      {"\\\\server\\share\\x", "\\\\server\\share\\"},
      {"C:\\a\\\\", "C:\\a\\\\"},
      {"C:\\a:b", "C:\\a:"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(ExtractFolder(c.path), c.expected) << "path: " << c.path;
    // The folder part and the file-name part give the path back.
    std::string folder = ExtractFolder(c.path);
    EXPECT_EQ(std::string(c.path).substr(0, folder.size()), folder);
  }
}

TEST(ExtractFolder, PassesOverTheSecondByteOfADoubleByteCharacter) {
  // In code page 932, 0x95 0x5C is one character whose second byte has a backslash's value.
  const PathCase cases[] = {
      {"C:\\dir\\\x95\x5C", "C:\\dir\\"},
      {"C:\\dir\\\x95\x5C" "file", "C:\\dir\\"},
      {"C:\\\x95\x5C\\x", "C:\\\x95\x5C\\"},
      // Two lead-byte values make one character; the backslash after them is a separator.
      {"C:\\\x81\x81\\x", "C:\\\x81\x81\\"},
      // Three: the last lead byte pairs with the backslash.
      {"C:\\\x81\x81\x81\\x", "C:\\"},
      {"\x95\x5C", ""},
  };
  for (const PathCase& c : cases) {
    // The code page is passed in, so the result does not hang on the machine's own ANSI code page.
    EXPECT_EQ(ExtractFolderForCodePage(c.path, 932), c.expected) << "path: " << c.path;
  }
  // Without double-byte support every byte stands for itself.
  EXPECT_EQ(ExtractFolderForCodePage("C:\\dir\\\x95\x5C" "file", 0), "C:\\dir\\\x95\\");
}

TEST(ProgramFolder, IsTheFolderOfTheRunningProgramInItsOwnCase) {
  char path[MAX_PATH * 2];
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  ASSERT_GT(length, 0u);
  std::string reported(path, length);
  std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  EXPECT_EQ(reported.substr(0, folder.size()), folder);
  // No backslash follows the folder part, so the cut was made at the last one and not at an
  // earlier one.
  EXPECT_EQ(reported.find('\\', folder.size()), std::string::npos);
}

TEST(NormalizeFolder, AddsOneBackslashAndUpperCasesAsciiLetters) {
  // A closing forward slash does not count as a backslash, so "c:/data/" gets one added. A
  // trailing blank is kept, and 0xE9 stays as it is because only a to z change.
  const PathCase cases[] = {
      {"", ""},
      {"c:\\data\\", "C:\\DATA\\"},
      {"c:\\data", "C:\\DATA\\"},
      {"c:", "C:\\"},
      {"c:/data/", "C:/DATA/\\"},
      {"c:\\data ", "C:\\DATA \\"},
      {"c:\\\xe9t\xe9-1_2", "C:\\\xe9T\xe9-1_2\\"},
      {"\\\\", "\\\\"},
      // Single bytes only: a lead byte followed by 0x5C at the end gets no second backslash.
      {"c:\\\x95\x5C", "C:\\\x95\x5C"},
  };
  for (const PathCase& c : cases) EXPECT_EQ(NormalizeFolder(c.path), c.expected) << c.path;
}

// Counts the messages that reach a plain window of the test, to see when the listing lets
// pending messages through.
class MessageCounter {
 public:
  // HWND_MESSAGE makes a message-only window: it is never shown, yet it receives what is posted to
  // it.
  MessageCounter() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &MessageCounter::Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TolvaneTestCounter";
    // The class stays registered after the first counter, so for later ones this call fails and
    // the earlier registration serves.
    RegisterClassA(&wc);
    hwnd_ = CreateWindowA("TolvaneTestCounter", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                          wc.hInstance, nullptr);
  }
  ~MessageCounter() {
    DestroyWindow(hwnd_);
    MSG msg;
    // Empties the thread's queue without dispatching, so nothing left over reaches the next test's
    // listing.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
    count_ = 0;
  }
  // Posting only queues the message; the count rises when something on this thread dispatches it.
  void Post() { PostMessageA(hwnd_, kPing, 0, 0); }
  int Count() const { return count_; }

 private:
  static constexpr UINT kPing = WM_APP + 7;
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kPing) {
      ++count_;
      return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  // Static because the window procedure has no object to reach. Counters therefore share it, and
  // tests must use one at a time; the destructor sets it back to 0.
  static int count_;
  HWND hwnd_;
};
int MessageCounter::count_ = 0;

std::vector<std::string> Items(const vcl::TStringList& list) { return list.Items(); }

bool Contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

class ListFolderFilesTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so every test starts with its own folder and
  // list.
  testsupport::TempFolder folder_;
  vcl::TStringList list_;
};

TEST_F(ListFolderFilesTest, ListsDotFirstThenTheFilesUpperCasedButNoFolders) {
  folder_.WriteFile("mwopt.adt", "x");
  folder_.WriteFile("Notes.txt", "x");
  folder_.WriteFile("\xe9t\xe9.doc", "x");
  folder_.WriteFile("noext", "x");
  folder_.MakeFolder("sub");
  folder_.MakeFolder("qzfix0");
  folder_.WriteFile("hidden.txt", "x", FILE_ATTRIBUTE_HIDDEN);
  folder_.WriteFile("readonly.txt", "x", FILE_ATTRIBUTE_READONLY);
  // The system attribute matters for the first entry only. Here "." comes first, so this file is
  // still listed.
  folder_.WriteFile("system.txt", "x", FILE_ATTRIBUTE_SYSTEM);

  ListFolderFiles(folder_.Path() + "*.*", list_);
  std::vector<std::string> names = Items(list_);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names[0], ".");
  EXPECT_FALSE(Contains(names, ".."));
  EXPECT_FALSE(Contains(names, "SUB"));
  EXPECT_FALSE(Contains(names, "QZFIX0"));
  for (const char* name : {"MWOPT.ADT", "NOTES.TXT", "\xe9T\xe9.DOC", "NOEXT", "HIDDEN.TXT",
                           "READONLY.TXT", "SYSTEM.TXT"}) {
    EXPECT_TRUE(Contains(names, name)) << name;
  }
  // "." and the seven files; ".." and the two folders are left out.
  EXPECT_EQ(names.size(), 8u);
}

TEST_F(ListFolderFilesTest, AnEmptyFolderGivesDotAlone) {
  // The old item shows that the list is emptied before it is filled.
  list_.Add("old");
  ListFolderFiles(folder_.Path() + "*.*", list_);
  EXPECT_EQ(Items(list_), std::vector<std::string>{"."});
}

TEST_F(ListFolderFilesTest, AMissingFolderEmptiesTheListAndProcessesNothing) {
  MessageCounter counter;
  counter.Post();
  list_.Add("old");
  ListFolderFiles(folder_.Path() + "missing\\*.*", list_);
  EXPECT_EQ(list_.Count(), 0);
  // The search never opens, so the routine returns before its loop and the posted message stays
  // queued.
  EXPECT_EQ(counter.Count(), 0);
}

TEST_F(ListFolderFilesTest, ProcessesPendingMessagesAfterLaterEntriesOnly) {
  folder_.WriteFile("one.txt", "x");
  folder_.WriteFile("two.txt", "x");
  {
    // A search that reports a single entry lets nothing through.
    MessageCounter counter;
    counter.Post();
    ListFolderFiles(folder_.Path() + "one.txt", list_);
    EXPECT_EQ(Items(list_), std::vector<std::string>{"ONE.TXT"});
    EXPECT_EQ(counter.Count(), 0);
  }
  {
    MessageCounter counter;
    counter.Post();
    ListFolderFiles(folder_.Path() + "*.txt", list_);
    EXPECT_EQ(list_.Count(), 2);
    // "*.txt" does not match ".", so the two files are the only entries. Messages are processed
    // after the second, and the one posted message arrives.
    EXPECT_EQ(counter.Count(), 1);
  }
}

TEST_F(ListFolderFilesTest, AFolderAsFirstEntryIsListedUnlessItIsASystemEntry) {
  folder_.MakeFolder("sub");
  // A mask without wildcards finds the folder itself. As the first entry it is not tested for
  // being a folder.
  ListFolderFiles(folder_.Path() + "sub", list_);
  EXPECT_EQ(Items(list_), std::vector<std::string>{"SUB"});

  folder_.WriteFile("sys.txt", "x", FILE_ATTRIBUTE_SYSTEM);
  ListFolderFiles(folder_.Path() + "sys.txt", list_);
  EXPECT_EQ(list_.Count(), 0);
}

}  // namespace

namespace {

// The product's registry key, set up by each test and put back afterwards.
class RootDataPathTest : public ::testing::Test {
 protected:
  static constexpr const char* kKey = "Software\\Ruriziri";

  // When the key does not exist the call just returns an error, which is ignored; either way the
  // test starts without the key.
  void SetUp() override { RegDeleteTreeA(HKEY_CURRENT_USER, kKey); }
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kKey); }

  // Stores type and bytes exactly as given, so tests can make values with a missing NUL, an inner
  // NUL or no data. A failed ASSERT leaves only this helper, not the calling test.
  void SetValue(DWORD type, const std::string& data) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "Root Data Path", 0, type, reinterpret_cast<const BYTE*>(data.data()),
                             static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  std::string ErrorOf() {
    try {
      GetRootDataPath();
    } catch (const vcl::ERegistryException& e) {
      return e.Message();
    }
    // Differs from any expected message, so a missing exception shows up as a failed comparison.
    return "(nothing raised)";
  }
};

TEST_F(RootDataPathTest, GivesTheTextAsStoredUpToItsFirstNul) {
  struct Case {
    DWORD type;
    std::string data;
    std::string expected;
  };
  // The explicit lengths carry the NULs into the data: "C:\A", NUL, "C:\B", NUL is 4 + 1 + 4 + 1 =
  // 10 bytes, of which the first 4 come back. The REG_EXPAND_SZ row shows that %APPDATA% is
  // returned unexpanded.
  const Case cases[] = {
      {REG_SZ, std::string("c:\\Ruriziri\\Data \0", 19), "c:\\Ruriziri\\Data "},
      {REG_SZ, std::string("C:\\DATA", 7), "C:\\DATA"},  // stored without its NUL
      {REG_EXPAND_SZ, std::string("%APPDATA%\\Ruriziri\\\0", 20), "%APPDATA%\\Ruriziri\\"},
      {REG_SZ, std::string("C:\\A\0C:\\B\0", 10), "C:\\A"},
      {REG_SZ, std::string("\0", 1), ""},
      {REG_SZ, std::string(), ""},
      {REG_DWORD, std::string(), ""},  // size 0 wins over the type
  };
  for (const Case& c : cases) {
    SetValue(c.type, c.data);
    EXPECT_EQ(GetRootDataPath(), c.expected) << c.expected;
  }
}

TEST_F(RootDataPathTest, AValueThatIsNotTextRaises) {
  SetValue(REG_DWORD, std::string("\x01\x00\x00\x00", 4));
  EXPECT_EQ(ErrorOf(), "Invalid data type for 'Root Data Path'");
  // REG_MULTI_SZ is refused although it holds text.
  SetValue(REG_MULTI_SZ, std::string("C:\\A\0\0", 6));
  EXPECT_EQ(ErrorOf(), "Invalid data type for 'Root Data Path'");
  SetValue(REG_BINARY, std::string("C:", 2));
  EXPECT_EQ(ErrorOf(), "Invalid data type for 'Root Data Path'");
}

TEST_F(RootDataPathTest, AMissingKeyOrValueGivesEmptyTextAndCreatesNothing) {
  EXPECT_EQ(GetRootDataPath(), "");
  HKEY key;
  // Opening must fail here, which proves that the read above did not create the key.
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);

  SetValue(REG_SZ, std::string("C:\\X\\", 6));
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  // Leaves the key in place without its value, the second way for the setting to be missing.
  RegDeleteValueA(key, "Root Data Path");
  RegCloseKey(key);
  EXPECT_EQ(GetRootDataPath(), "");
}

TEST_F(RootDataPathTest, EachCallReadsTheValueAfresh) {
  SetValue(REG_SZ, std::string("C:\\ONE\\", 8));
  EXPECT_EQ(GetRootDataPath(), "C:\\ONE\\");
  // Overwrites the value between two calls; a result kept from the first call would still give
  // "C:\ONE\".
  SetValue(REG_SZ, std::string("C:\\TWO\\", 8));
  EXPECT_EQ(GetRootDataPath(), "C:\\TWO\\");
}

}  // namespace
