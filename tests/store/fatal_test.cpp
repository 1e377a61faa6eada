// Disk errors end the program with exit code 0 after the report; these run in a child.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/cp437.h"
#include "platform/fault_filesystem.h"
#include "platform/halt.h"
#include "store/indexfile.h"
#include "store/keyedtable.h"
#include "store/recordfile.h"
#include "store_fixture.h"

namespace {

using ::testing::ExitedWithCode;

// The report as a pattern: title, code line, then each line of the message box.
std::string ReportPattern(std::uint16_t code) {
  // EXPECT_EXIT searches the child's stderr for this pattern. It is not anchored, so other output
  // may stand around the report. Codes without an explanation add no lines after the code line.
  std::string pattern = "TA E!\n" + std::to_string(code) + ": E!\n";
  for (const std::string& line : store::FatalReportLines(code)) {
    for (const char c : platform::cp437::ToUtf8(line)) {
      // The message text holds characters such as the full stop that mean something in a regular
      // expression. The backslash makes them match only themselves; the bytes of UTF-8 umlauts
      // pass through unchanged.
      if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
      pattern += c;
    }
    pattern += "\n";
  }
  return pattern;
}

// Puts a fault-injecting layer over the real file system, so that a test can make a chosen read,
// write or open fail. Each EXPECT_EXIT statement runs in a child process: faults armed before it
// are in force there, while whatever the child does to memory leaves the fixture as it was.
class FatalTest : public storetest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    posix_ = platform::MakePosixFileSystem();
    faulty_ = std::make_unique<platform::FaultFileSystem>(*posix_);
    platform::SetFs(faulty_.get());
  }
  // Leaves file_ open. Record 0 is the header, so the data records are numbered 1 to records.
  void MakeDataFile(int records) {
    store::MakeRecordFile(file_, "DATA.DAT", 20);
    for (int i = 0; i < records; ++i) store::AddRecord(file_, record_.data());
  }
  // Must stay declared before faulty_, which is built on *posix_. Members are destroyed in reverse
  // order, so the layer goes before the file system under it.
  std::unique_ptr<platform::FileSystem> posix_;
  std::unique_ptr<platform::FaultFileSystem> faulty_;
  store::RecordFile file_;
  // Its 20 bytes match the record length used by MakeDataFile; a longer record length would read
  // and write past the array.
  std::array<std::uint8_t, 20> record_{};
};

TEST(FatalReport, ExplainsOnlyTheThreeCodesWithTheirLines) {
  EXPECT_EQ(store::FatalReportLines(100).size(), 7u);
  EXPECT_EQ(store::FatalReportLines(101).size(), 5u);
  EXPECT_EQ(store::FatalReportLines(4).size(), 5u);
  EXPECT_EQ(store::FatalReportLines(100)[0], "Datenverwaltungsfehler : TAE! 100E!");
  EXPECT_EQ(store::FatalReportLines(100)[1], "");
  EXPECT_EQ(store::FatalReportLines(100)[2],
            Cp("In der ausgewählten Kartei befindet sich ein Fehler, der die Integrität"));
  EXPECT_EQ(store::FatalReportLines(4)[3],
            Cp("sich bitte, daß genügend FILES in der Datei CONFIG.SYS angegben sind"));
  // For these codes the report is the title and the code line alone.
  for (const std::uint16_t code : {1000, 1003, 1005, 2, 31}) {
    EXPECT_TRUE(store::FatalReportLines(code).empty()) << code;
  }
  EXPECT_EQ(store::FatalReportCodeLine(100), "100: E!");
}

TEST_F(FatalTest, ReadingBeyondTheEndReportsCode100) {
  MakeDataFile(3);
  // With three records, 4 is the first number beyond the end.
  EXPECT_EXIT(store::GetRecord(file_, 4, record_.data()), ExitedWithCode(0), ReportPattern(100));
}

class ShortReadTest : public FatalTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ShortReadTest, ReportsCode100WithAndWithoutTheDataBuffer) {
  MakeDataFile(4000);  // the last records lie in a block of the buffer not yet read
  // Closing and reopening drops what the writes left in the buffer, so GetRecord has to go to the
  // disk. Record 3900 starts at byte 3900 * 20 = 78000.
  store::CloseRecordFile(file_);
  // The setting is made while the file is closed, so that the file is opened under it.
  store::SetStoreFlush(GetParam());
  store::OpenRecordFile(file_, "DATA.DAT", 20);
  // Armed after opening, because otherwise the read of the header would use up the fault.
  faulty_->FailNth(platform::FaultOp::kRead, 1, platform::FaultKind::kShort);
  EXPECT_EXIT(store::GetRecord(file_, 3900, record_.data()), ExitedWithCode(0), ReportPattern(100));
}

INSTANTIATE_TEST_SUITE_P(Flush, ShortReadTest, ::testing::Bool());

TEST_F(FatalTest, ShortOrFailedWriteReportsCode101) {
  MakeDataFile(3);
  faulty_->FailNth(platform::FaultOp::kWrite, 1, platform::FaultKind::kShort);
  EXPECT_EXIT(store::PutRecord(file_, 2, record_.data()), ExitedWithCode(0), ReportPattern(101));
  // The first failure ended only the child. Here file_ is still open and its fields are unchanged,
  // so the second kind of failure can use it too.
  faulty_->FailNth(platform::FaultOp::kWrite, 1, platform::FaultKind::kNoSpace);
  EXPECT_EXIT(store::AddRecord(file_, record_.data()), ExitedWithCode(0), ReportPattern(101));
}

// A mapped file takes its disk space a step ahead of its records; when the disk is full,
// the append that finds no room ends in 101 like any failed write, not in a fault on the
// mapping.
TEST_F(FatalTest, FullDiskWhileAMappedFileGrowsReportsCode101) {
  // Has to come before the file is made, so that mapping is already allowed when it is opened.
  faulty_->AllowMapping(true);
  MakeDataFile(3);
  faulty_->FailNth(platform::FaultOp::kWrite, 1, platform::FaultKind::kNoSpace);
  const auto appendMany = [this] {
    // The count only has to be large enough to outgrow the space taken in advance: up to 20
    // million bytes of records. The child ends at the first growth that fails; if the loop ever
    // finished, EXPECT_EXIT would report that the child did not exit.
    for (int i = 0; i < 1000000; ++i) store::AddRecord(file_, record_.data());
  };
  EXPECT_EXIT(appendMany(), ExitedWithCode(0), ReportPattern(101));
}

TEST_F(FatalTest, NoFreeHandleForANewIndexReportsCode4) {
  store::IndexFile index;
  // The error kind matters: running out of handles is what leads to code 4 and its advice about
  // FILES, where other open errors have other codes.
  faulty_->FailNth(platform::FaultOp::kOpen, 1, platform::FaultKind::kError,
                   platform::kTooManyOpenFiles);
  EXPECT_EXIT(store::MakeIndexFile(index, "TEST.WLX", 10, false), ExitedWithCode(0),
              ReportPattern(4));
}

TEST_F(FatalTest, StoreCodesAreShownAsNumbersOnly) {
  // Both files are made and closed first, so that the two openings below find real files whose
  // record length 20 and key length 10 differ from those asked for.
  store::MakeRecordFile(file_, "DATA.DAT", 20);
  store::CloseRecordFile(file_);
  store::IndexFile index;
  store::MakeIndexFile(index, "TEST.WLX", 10, false);
  store::CloseIndexFile(index);
  const auto exitsWith = [](std::uint16_t code) {
    // The closing $ demands that nothing follows the code line, so an explanation box for these
    // codes would fail the test.
    return "TA E!\n" + std::to_string(code) + ": E!\n$";
  };
  EXPECT_EXIT(store::MakeRecordFile(file_, "BIG.DAT", 201), ExitedWithCode(0), exitsWith(1000));
  EXPECT_EXIT(store::MakeRecordFile(file_, "SMALL.DAT", 13), ExitedWithCode(0), exitsWith(1001));
  EXPECT_EXIT(store::MakeIndexFile(index, "LONG.WLX", 72, false), ExitedWithCode(0),
              exitsWith(1002));
  EXPECT_EXIT(store::OpenRecordFile(file_, "DATA.DAT", 30), ExitedWithCode(0), exitsWith(1003));
  EXPECT_EXIT(store::OpenIndexFile(index, "TEST.WLX", 11, false), ExitedWithCode(0),
              exitsWith(1004));
}

// A missing file is an ordinary result that the caller must look up in StoreOK, not a reason to
// halt. The test carries on after both calls, which run in this process.
TEST_F(FatalTest, MissingFilesOnlySetStoreOkFalse) {
  store::IndexFile index;
  store::OpenIndexFile(index, "NONE.WLX", 10, false);
  EXPECT_FALSE(store::StoreOK);
  store::KeyedTable table;
  store::OpenTable(table, "NONE.DAT", 200, "NONE.WLX", 71);
  EXPECT_FALSE(store::StoreOK);
}

// The hook is a plain function without parameters, so it finds the file through this pointer.
store::RecordFile* fileOfHook = nullptr;

void HookThatFailsAgain() {
  std::fprintf(stderr, "hook ran\n");
  std::uint8_t buffer[20];
  // This second failure must end the program from within the hook, so the line after it is never
  // printed.
  store::GetRecord(*fileOfHook, 9, buffer);  // beyond the end again
  std::fprintf(stderr, "hook returned\n");
}

void CountingDisplay(std::uint16_t code) {
  std::fprintf(stderr, "display %u\n", code);
}

void RestoreTerminal() {
  std::fprintf(stderr, "terminal restored\n");
}

TEST_F(FatalTest, ReportThenHookThenCleanupsAndAFailureInTheHookEndsAtOnce) {
  MakeDataFile(1);
  // The hooks are set inside the statement, so they exist only in the child and later tests keep
  // the defaults. The pattern is anchored at both ends: the second failure shows no second report,
  // "hook returned" is missing, and the cleanup still runs, last.
  EXPECT_EXIT(
      {
        store::StoreFatalDisplay = CountingDisplay;
        store::StoreErrorHook = HookThatFailsAgain;
        fileOfHook = &file_;
        platform::AtHalt(RestoreTerminal);
        store::GetRecord(file_, 9, record_.data());
      },
      ExitedWithCode(0), "^display 100\nhook ran\nterminal restored\n$");
}

TEST_F(FatalTest, DamagedFreeChainEndsInTheRepairAdvice) {
  MakeDataFile(3);
  file_.FreeHead = 0;  // would hand out the header
  EXPECT_EXIT(store::NewRecordNumber(file_), ExitedWithCode(0), ReportPattern(100));
  // A number past the three records of the file is refused just like the header's.
  file_.FreeHead = 50;
  EXPECT_EXIT(store::NewRecordNumber(file_), ExitedWithCode(0), ReportPattern(100));
}

TEST_F(FatalTest, DamagedIndexPageEndsInTheRepairAdvice) {
  store::IndexFile index;
  store::MakeIndexFile(index, "TEST.WLX", 10, false);
  std::string key = "a";
  store::InsertKey(index, 1, key);
  store::CloseIndexFile(index);
  {
    // The inner block closes the stream, and so writes the byte out, before the index is opened
    // again.
    std::fstream f("TEST.WLX", std::ios::in | std::ios::out | std::ios::binary);
    // Page 0 is the header, so page 1, the root, starts one page size into the file. Its first
    // byte is the item count.
    f.seekp(store::PageSize(10));
    f.put(static_cast<char>(21));  // more items than a page holds
  }
  // Opening succeeds in spite of the damage; the count is checked only when FindExact reads the
  // page.
  store::OpenIndexFile(index, "TEST.WLX", 10, false);
  std::int32_t ref = 0;
  EXPECT_EXIT(store::FindExact(index, ref, key), ExitedWithCode(0), ReportPattern(100));
}

// Removing from a tree whose inner item leads to an empty page: the page cannot lend its
// last item, and the removal must not write past a page either.
TEST_F(FatalTest, RemovingFromADamagedTreeEndsInTheRepairAdvice) {
  // One byte of count, four for the leftmost child and 20 items of ten bytes: 1 + 4 + 20 * 10 =
  // 205. An item has its child page at byte 4, the key length at 8 and the key at 9.
  constexpr int kPage = 205;  // key length 1
  // The header and pages 1 to 3. Zeros make page 2 an empty page without further work, and give
  // the keys of page 3 no children.
  std::string bytes(4 * kPage, '\0');
  const auto put32 = [&bytes](int at, std::int32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
  };
  put32(0, -1);  // header: no free pages, root page 1, page size 205
  put32(8, 1);
  // 205 fits in one byte, so the higher bytes of the page size stay zero.
  bytes[12] = static_cast<char>(kPage);
  // Page 1: the one key "b" between page 2 (empty) and page 3.
  bytes[kPage] = 1;
  put32(kPage + 1, 2);
  put32(kPage + 5 + 4, 3);
  bytes[kPage + 5 + 8] = 1;
  bytes[kPage + 5 + 9] = 'b';
  // Page 3: ten keys c..l.
  bytes[3 * kPage] = 10;
  for (int i = 0; i < 10; ++i) {
    bytes[3 * kPage + 5 + i * 10 + 8] = 1;
    bytes[3 * kPage + 5 + i * 10 + 9] = static_cast<char>('c' + i);
  }
  // The temporary stream is closed at the end of this statement, so the file is complete before it
  // is opened.
  std::ofstream("DAMAGED.WLX", std::ios::binary) << bytes;
  store::IndexFile index;
  store::OpenIndexFile(index, "DAMAGED.WLX", 1, false);
  ASSERT_TRUE(store::StoreOK);
  std::int32_t ref = 0;
  std::string key = "b";
  // "b" sits in an inner page, so its removal needs the last item of the page to its left to take
  // its place. That is page 2 with a count of 0, and the halt must come before an item in front of
  // its first is touched.
  EXPECT_EXIT(store::RemoveKey(index, ref, key), ExitedWithCode(0), ReportPattern(100));
}

}  // namespace
