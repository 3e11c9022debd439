// tests/e2e/Rollback_test.cpp
// Rollbacks of practice folders from end to end: the built program worked from outside, the
// disk checked afterwards byte for byte.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/ParvelloSession.h"
#include "support/Practice.h"

namespace e2e {
namespace {

using namespace adt::fixture;
using testsupport::FindChild;

// Each test builds practice folders under a temporary root that the registry setting points at,
// drives the built program through a session, and then compares tables, backup folders and the
// tool's log with what is expected. The expected table bytes come from the same fixture encoder
// that wrote the input, so a comparison also covers headers and deleted slots. Where a test uses
// the chooser, the practice list has to be on disk before the session opens it. After a rollback
// that runs through, the completion box is answered first, because it marks the moment when the
// disk can be inspected.
const char kToolMissing[] = "FREEADT.EXE was not found in the currentr program directory.";
const char kBlankInPath[] =
    "The data path has spaces in the name. FreeADT will not free the database tables. Rollback "
    "was aborted.";
const char kNotMoved[] = "File was not moved. ";

// The cast to unsigned char, here and in Lower, keeps a character above 127 from reaching the C
// function as a negative int, for which its behaviour is undefined.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return s;
}
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return s;
}

// Holds a file open the way another program would.
class HeldFile {
 public:
  // The share argument decides what others may still do with the file: 0 refuses every further
  // open, FILE_SHARE_READ refuses writing. Neither grants delete sharing, so the file cannot be
  // moved while the object lives. OPEN_EXISTING fails on a missing file instead of creating one,
  // so tests check ok() before relying on the hold.
  HeldFile(const std::string& path, DWORD access, DWORD share)
      : handle_(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~HeldFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

class RollbackTest : public ::testing::Test {
 protected:
  RollbackTest() : setting_(work_.Path()) {}

  // A practice folder with the three tables; its path with the trailing backslash.
  std::string MakePractice(const std::string& name, uint32_t layout = 1) {
    // The tests append file names directly to the returned path, so the backslash has to be part
    // of it.
    std::string folder = work_.MakeFolder(name) + "\\";
    testsupport::WritePracticeTables(folder, layout);
    return folder;
  }

  // The expected bytes use the default layout 1, so this fits only folders made with that layout.
  // Memo and index files are not compared.
  void ExpectTablesUntouched(const std::string& folder) {
    EXPECT_EQ(ReadFileBytes(folder + "MWOPT.ADT"), EncodeTable(testsupport::MwoptTable()).adt);
    EXPECT_EQ(ReadFileBytes(folder + "OHWAI.ADT"), EncodeTable(testsupport::OhwaiTable()).adt);
    EXPECT_EQ(ReadFileBytes(folder + "MWTRN.ADT"), EncodeTable(testsupport::MwtrnTable()).adt);
  }

  // The three columns set in every live record, and no other byte of the files changed.
  void ExpectTablesRolledBack(const std::string& folder) {
    // Deleted records keep their old value: in MWOPT the live row goes from 23 to 17 while the
    // deleted one stays at 11.
    TableSpec mwopt = testsupport::Rolled(testsupport::MwoptTable(), "Data Version Number", Value::Int(17));
    TableSpec ohwai = testsupport::Rolled(testsupport::OhwaiTable(), "Date Created",
                                          Value::Int(testsupport::TodayJulian()));
    TableSpec mwtrn = testsupport::Rolled(testsupport::MwtrnTable(), "Statement Number", Value::Int(0));
    EXPECT_EQ(ReadFileBytes(folder + "MWOPT.ADT"), EncodeTable(mwopt).adt);
    EXPECT_EQ(ReadFileBytes(folder + "MWOPT.ADM"), EncodeTable(mwopt).adm);
    EXPECT_EQ(ReadFileBytes(folder + "OHWAI.ADT"), EncodeTable(ohwai).adt);
    EXPECT_EQ(ReadFileBytes(folder + "OHWAI.ADM"), EncodeTable(ohwai).adm);
    // MWTRN has no memo column, so there is no .ADM file to compare.
    EXPECT_EQ(ReadFileBytes(folder + "MWTRN.ADT"), EncodeTable(mwtrn).adt);
  }

  // The order of these two members matters: setting_ is built from work_.Path(), so work_ must be
  // declared first. On the way out the registry value is put back before the folder object is
  // destroyed.
  testsupport::TempFolder work_;
  testsupport::RootDataPathSetting setting_;
};

TEST_F(RollbackTest, ChosenPracticeIsRolledBackWithEachToolRunAwaited) {
  // The second practice is the control: its tables must stay as written, and its index serves as
  // the reference for the chosen folder's index.
  std::string other = MakePractice("ALPHA");
  std::string folder = MakePractice("riverside");
  // The first two files are expected to stay in place, the next two to move into the backup
  // folder.
  work_.WriteFile("riverside\\mwlock.lok", "lock");
  work_.WriteFile("riverside\\mwsec.adi", "index");
  work_.WriteFile("riverside\\notes.txt", "notes");
  work_.WriteFile("riverside\\OLD REPORT.DOC", "report");
  // With numbers 0 and 1 taken, the backup must go to qzfix2. The empty qzfix1 shows that an
  // existing folder is not reused even when nothing is in it.
  work_.MakeFolder("riverside\\qzfix0");
  work_.WriteFile("riverside\\qzfix0\\EARLIER.TXT", "earlier");
  work_.MakeFolder("riverside\\qzfix1");
  // The chooser gives the path in lower case and without its backslash.
  std::string chosen = Lower(folder.substr(0, folder.size() - 1));
  testsupport::WritePracticeList(work_.Path(), {{"Riverside", chosen}, {"Alpha", other}});
  // The tool is expected to receive the path in upper case and with its backslash, although the
  // list holds neither.
  const std::string data = Upper(folder);

  ParvelloSession session(work_, Tool::kStub);
  // A process gets its environment when it is created, so the delay must be set before Start. The
  // 600 ms between a run's start and end lines make an overlap with the next run show up in the
  // log.
  SetEnvironmentVariableA("FREEADT_STUB_DELAY_MS", "600");
  ASSERT_NE(session.Start(), nullptr);
  session.ClickRollback();
  ASSERT_NE(session.Process().WaitForWindow("Choose A Practice"), nullptr);
  session.Screenshot("chooser");
  // The index counts in the chooser's order, not in the order of the rows written above, where
  // Riverside comes first.
  ASSERT_TRUE(session.Choose(1));  // Alpha, then Riverside
  ASSERT_TRUE(session.Answer(kCompleted, nullptr, 30000)) << ::testing::PrintToString(session.OpenBoxes());
  EXPECT_TRUE(session.WaitRollbackEnabled());

  // The runs, in order, each ended before the next began and before the update.
  EXPECT_EQ(ToolRuns(session.ToolLog()),
            (std::vector<std::string>{"start [ -y " + data + "MWOPT.ADT]", "end [ -y " + data + "MWOPT.ADT]",
                                      "start [ -y " + data + "OHWAI.ADT]", "end [ -y " + data + "OHWAI.ADT]",
                                      "start [ -y " + data + "]", "end [ -y " + data + "]"}));
  std::vector<unsigned long long> times = ToolTimes(session.ToolLog());
  // Three runs with a start and an end stamp each give six. The check is fatal because
  // times.back() below needs a non-empty list.
  ASSERT_EQ(times.size(), 6u);
  EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
  // The last stamp is the end of the third run, so a write time no earlier than that places the
  // update after all the tool runs.
  EXPECT_GE(WriteTime(folder + "MWTRN.ADT"), times.back());

  ExpectTablesRolledBack(folder);
  // The index orders do not use the column that the rollback sets, so the index must still equal
  // the one of the untouched practice.
  EXPECT_EQ(ReadFileBytes(folder + "MWTRN.ADI"), ReadFileBytes(other + "MWTRN.ADI"));
  EXPECT_EQ(FolderNames(folder + "qzfix2\\"), (std::vector<std::string>{"NOTES.TXT", "OLD REPORT.DOC"}));
  EXPECT_EQ(FolderNames(folder + "qzfix0\\"), std::vector<std::string>{"EARLIER.TXT"});
  EXPECT_TRUE(FolderNames(folder + "qzfix1\\").empty());
  EXPECT_TRUE(FileExists(folder + "mwlock.lok"));
  EXPECT_TRUE(FileExists(folder + "mwsec.adi"));
  EXPECT_FALSE(FileExists(folder + "notes.txt"));
  ExpectTablesUntouched(other);
  EXPECT_EQ(session.CloseMain(), 0u);
}

TEST_F(RollbackTest, ACancelledChoiceChangesNothing) {
  std::string folder = MakePractice("RIVERSIDE");
  testsupport::WritePracticeList(work_.Path(), {{"Riverside", folder}});
  for (Tool tool : {Tool::kStub, Tool::kMissing}) {
    // Each pass gets a program folder of its own, so the stub from the first pass cannot be found
    // in the second. The practice data stays in work_, where the registry setting points.
    testsupport::TempFolder program_place;
    ParvelloSession session(program_place, tool);
    ASSERT_NE(session.Start(), nullptr);
    session.ClickRollback();
    ASSERT_TRUE(session.Choose(0, "&Cancel"));
    // The message about the missing tool is expected even though the choice was cancelled.
    if (tool == Tool::kMissing) {
      EXPECT_TRUE(session.Answer(kToolMissing));
    } else {
      // There is no event to wait for when nothing should happen, so a box gets half a second to
      // appear before its absence is checked.
      Sleep(500);
      EXPECT_TRUE(session.OpenBoxes().empty()) << ::testing::PrintToString(session.OpenBoxes());
    }
    EXPECT_TRUE(session.WaitRollbackEnabled());
    EXPECT_FALSE(FolderExists(folder + "qzfix0"));
    ExpectTablesUntouched(folder);
  }
}

TEST_F(RollbackTest, ABlankInTheDataPathAbortsBeforeAnythingChanges) {
  std::string folder = MakePractice("RIVER SIDE");
  testsupport::WritePracticeList(work_.Path(), {{"Riverside", folder}});
  ParvelloSession session(work_, Tool::kStub);
  ASSERT_TRUE(session.StartRollback(0));
  EXPECT_TRUE(session.Answer(kBlankInPath));
  EXPECT_TRUE(session.WaitRollbackEnabled());
  EXPECT_FALSE(FolderExists(folder + "qzfix0"));
  ExpectTablesUntouched(folder);

  // The same from the browse way.
  testsupport::Click(session.Control("Browse for Database folder"));
  // The same session goes on, so this also shows that the first abort left the program usable. No
  // practice is chosen here: the blank comes in through the folder of the picked file.
  session.ClickRollback();
  ASSERT_TRUE(session.Browse(folder + "MWOPT.ADT"));
  EXPECT_TRUE(session.Answer(kBlankInPath));
  EXPECT_FALSE(FolderExists(folder + "qzfix0"));
}

TEST_F(RollbackTest, BackupNumbersFillGapsAndASecondRollbackTakesTheNext) {
  std::string folder = MakePractice("RIVERSIDE");
  // Folders 0 and 2 leave 1 as the gap. The first rollback takes 1, and the second finds 0 to 2 in
  // use and takes 3.
  work_.MakeFolder("RIVERSIDE\\qzfix0");
  work_.MakeFolder("RIVERSIDE\\qzfix2");
  work_.WriteFile("RIVERSIDE\\A.TXT", "a");
  testsupport::WritePracticeList(work_.Path(), {{"Riverside", folder}});
  ParvelloSession session(work_, Tool::kStub);
  ASSERT_NE(session.Start(), nullptr);

  session.ClickRollback();
  ASSERT_TRUE(session.Choose(0));
  ASSERT_TRUE(session.Answer(kCompleted, nullptr, 30000)) << ::testing::PrintToString(session.OpenBoxes());
  EXPECT_EQ(FolderNames(folder + "qzfix1\\"), std::vector<std::string>{"A.TXT"});

  // The connection left open by the first update is closed before the second one.
  work_.WriteFile("RIVERSIDE\\B.TXT", "b");
  // The button has to be enabled again before the second click can start anything.
  ASSERT_TRUE(session.WaitRollbackEnabled());
  session.ClickRollback();
  ASSERT_TRUE(session.Choose(0));
  ASSERT_TRUE(session.Answer(kCompleted, nullptr, 30000)) << ::testing::PrintToString(session.OpenBoxes());
  EXPECT_EQ(FolderNames(folder + "qzfix3\\"), std::vector<std::string>{"B.TXT"});
  // Setting the same values twice gives the same bytes, so the expectation for one rollback also
  // holds after two.
  ExpectTablesRolledBack(folder);
  // Two rollbacks of three runs each, with a start and an end line per run, make 12 entries.
  EXPECT_EQ(ToolRuns(session.ToolLog()).size(), 12u);
}

TEST_F(RollbackTest, AFileNamedLikeTheBackupFolderStopsTheMovesAndIsReported) {
  std::string folder = MakePractice("RIVERSIDE");
  // A plain file occupies the first backup name, so a folder of that name cannot be created.
  work_.WriteFile("RIVERSIDE\\qzfix0", "not a folder");
  work_.WriteFile("RIVERSIDE\\notes.txt", "n");
  testsupport::WritePracticeList(work_.Path(), {{"Riverside", folder}});
  ParvelloSession session(work_, Tool::kStub);
  ASSERT_TRUE(session.StartRollback(0));
  std::string text;
  ASSERT_TRUE(session.Answer(kNotMoved, &text));
  // The order in which the folder's files are taken is not assumed, so either name is accepted in
  // the report.
  EXPECT_TRUE(text == kNotMoved + Upper(folder) + "QZFIX0" || text == kNotMoved + Upper(folder) + "NOTES.TXT")
      << text;
  // The completion box still follows the report, although the empty log shows that no tool ran and
  // the tables are unchanged.
  ASSERT_TRUE(session.Answer(kCompleted));
  EXPECT_TRUE(session.WaitRollbackEnabled());
  EXPECT_TRUE(ToolRuns(session.ToolLog()).empty());
  ExpectTablesUntouched(folder);
  EXPECT_TRUE(FileExists(folder + "notes.txt"));
}

TEST_F(RollbackTest, AFolderWhollyOnTheKeepListGetsAnEmptyBackupFolder) {
  std::string folder = MakePractice("RIVERSIDE");
  testsupport::WritePracticeList(work_.Path(), {{"Riverside", folder}});
  ParvelloSession session(work_, Tool::kStub);
  ASSERT_TRUE(session.StartRollback(0));
  ASSERT_TRUE(session.Answer(kCompleted, nullptr, 30000)) << ::testing::PrintToString(session.OpenBoxes());
  // The backup folder is expected even though there was nothing to put in it, and the tool runs
  // and the update still take place.
  EXPECT_TRUE(FolderExists(folder + "qzfix0"));
  EXPECT_TRUE(FolderNames(folder + "qzfix0\\").empty());
  EXPECT_EQ(ToolRuns(session.ToolLog()).size(), 6u);
  ExpectTablesRolledBack(folder);
}

TEST_F(RollbackTest, OnlyTheFirstOfTwoFilesThatCannotBeMovedIsReported) {
  std::string folder = MakePractice("RIVERSIDE");
  work_.WriteFile("RIVERSIDE\\A.TXT", "a");
  work_.WriteFile("RIVERSIDE\\B.TXT", "b");
  // Share mode 0 on both files makes each move fail, whichever file is tried first.
  HeldFile a(folder + "A.TXT", GENERIC_READ, 0);
  HeldFile b(folder + "B.TXT", GENERIC_READ, 0);
  ASSERT_TRUE(a.ok() && b.ok());
  testsupport::WritePracticeList(work_.Path(), {{"Riverside", folder}});
  ParvelloSession session(work_, Tool::kStub);
  ASSERT_TRUE(session.StartRollback(0));
  std::string text;
  ASSERT_TRUE(session.Answer(kNotMoved, &text));
  EXPECT_TRUE(text == kNotMoved + Upper(folder) + "A.TXT" || text == kNotMoved + Upper(folder) + "B.TXT") << text;
  // Completion is the next box expected after the one report, with none for the second file.
  ASSERT_TRUE(session.Answer(kCompleted));
  EXPECT_TRUE(session.WaitRollbackEnabled());
  EXPECT_TRUE(ToolRuns(session.ToolLog()).empty());
  ExpectTablesUntouched(folder);
}

TEST_F(RollbackTest, AnUpdateThatFailsThreeTimesShowsOneErrorAndLeavesTheControlsDisabled) {
  std::string folder = MakePractice("RIVERSIDE");
  testsupport::WritePracticeList(work_.Path(), {{"Riverside", folder}});
  // Sharing only reading makes every further open for writing fail while writer lives, and it
  // lives to the end of the test, so retries fail as well.
  HeldFile writer(folder + "MWTRN.ADT", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
  ASSERT_TRUE(writer.ok());
  ParvelloSession session(work_, Tool::kStub);
  ASSERT_TRUE(session.StartRollback(0));
  std::string text;
  ASSERT_TRUE(session.Answer("ERROR IN SCRIPT: ", &text, 30000)) << ::testing::PrintToString(session.OpenBoxes());
  // Searching backwards from position 0 can match only at the start, so this checks the prefix.
  EXPECT_EQ(text.rfind("ERROR IN SCRIPT: updtTables: ", 0), 0u) << text;
  EXPECT_NE(text.find("MWTRN"), std::string::npos) << text;
  // A second of quiet shows that the failed attempts do not each bring up a box of their own.
  Sleep(1000);
  EXPECT_TRUE(session.OpenBoxes().empty()) << ::testing::PrintToString(session.OpenBoxes());
  EXPECT_FALSE(session.RollbackEnabled());
  // This includes MWOPT and OHWAI, which nothing held open: a failure on MWTRN must leave no table
  // changed.
  ExpectTablesUntouched(folder);
  EXPECT_EQ(session.CloseMain(), 0u);
}

TEST_F(RollbackTest, AToolStartThatTheShellRefusesIsShownAndTheRollbackGoesOn) {
  std::string folder = MakePractice("RIVERSIDE");
  testsupport::WritePracticeList(work_.Path(), {{"Riverside", folder}});
  ParvelloSession session(work_, Tool::kNotAProgram);
  ASSERT_TRUE(session.StartRollback(0));
  // Each of the three tool starts is refused separately and shows a box that must be dismissed
  // before the rollback goes on.
  for (int run = 0; run < 3; ++run) {
    HWND box = nullptr;
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
          for (HWND w : session.Process().TopWindows()) {
            if (w != session.Main() && testsupport::WindowText(w) == kTitle) box = w;
          }
          return box != nullptr;
        },
        20000));
    // The box was found by title alone, so its text is checked to make sure that the rollback has
    // not completed early.
    EXPECT_EQ(testsupport::MessageText(box).find("Process Completed"), std::string::npos) << run;
    testsupport::Click(FindChild(box, "Button", "OK"));
    // Without this wait the next pass could find the same box again and count it twice.
    ASSERT_TRUE(session.Process().WaitForWindowGone(box));
  }
  ASSERT_TRUE(session.Answer(kCompleted, nullptr, 30000)) << ::testing::PrintToString(session.OpenBoxes());
  // The tables were written with layout 1, so the update succeeds although no tool has run on
  // them.
  ExpectTablesRolledBack(folder);
}

TEST_F(RollbackTest, TheBrowseWayTakesTheFolderOfThePickedFile) {
  std::string folder = MakePractice("BROWSED");
  work_.WriteFile("BROWSED\\notes.txt", "n");
  ParvelloSession session(work_, Tool::kStub);
  ASSERT_NE(session.Start(), nullptr);
  testsupport::Click(session.Control("Browse for Database folder"));
  session.ClickRollback();
  // No practice list is written for this test, so the folder can only come from the picked file.
  ASSERT_TRUE(session.Browse(folder + "MWOPT.ADT"));
  ASSERT_TRUE(session.Answer(kCompleted, nullptr, 30000)) << ::testing::PrintToString(session.OpenBoxes());
  EXPECT_EQ(FolderNames(folder + "qzfix0\\"), std::vector<std::string>{"NOTES.TXT"});
  ExpectTablesRolledBack(folder);
}

TEST_F(RollbackTest, OurFreeAdtFreesBoundTablesBeforeTheUpdate) {
  std::string folder = MakePractice("BOUND", /*layout=*/2);
  testsupport::WritePracticeList(work_.Path(), {{"Bound", folder}});
  // The tables start with layout 2, but the final check encodes layout 1. The bytes can agree only
  // if the headers were converted as well as the columns updated.
  ParvelloSession session(work_, Tool::kOurs);
  ASSERT_TRUE(session.StartRollback(0));
  ASSERT_TRUE(session.Answer(kCompleted, nullptr, 30000)) << ::testing::PrintToString(session.OpenBoxes());
  // Freed (the header as a free table's) and updated.
  ExpectTablesRolledBack(folder);
}

}  // namespace
}  // namespace e2e
