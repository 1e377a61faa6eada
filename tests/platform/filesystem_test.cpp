#include "platform/filesystem.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/fault_filesystem.h"
#include "support/scratch_directory.h"

namespace {

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override { fs_ = platform::MakePosixFileSystem(); }
  void Touch(const std::string& name, const std::string& content = "") {
    std::ofstream(name, std::ios::binary) << content;
  }
  testsupport::ScratchDirectory scratch_{"wlfs"};
  std::unique_ptr<platform::FileSystem> fs_;
};

TEST(DosMask, Matching) {
  const struct {
    const char* name;
    const char* mask;
    bool match;
  } cases[] = {{"TEST.WLX", "*.WLX", true},   {"test.wlx", "*.WLX", true},
               {"TEST.WLXX", "*.WLX", false}, {"TEST.DAT", "*.WLX", false},
               {"README", "*.*", true},       {"A.B", "?.B", true},
               {"AB.B", "?.B", false},        {"Haus.txt", "*", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(platform::MatchesDosMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
  }
}

TEST_F(TempDir, ExistingFilesAreFoundInAnyCase) {
  Touch("englisch.wlx", "abc");
  EXPECT_TRUE(fs_->Exists("ENGLISCH.WLX"));
  EXPECT_EQ(fs_->FileSize("Englisch.Wlx"), 3);
  EXPECT_EQ(fs_->Resolve("ENGLISCH.WLX"), "englisch.wlx");
  platform::FileHandle h;
  ASSERT_EQ(fs_->Open("ENGLISCH.WLX", platform::OpenMode::kReadWrite, h), 0);
  char buf[3];
  EXPECT_EQ(fs_->ReadAt(h, 0, buf, 3).bytes, 3u);
  fs_->Close(h);
  // Creating under another case reuses the existing file instead of adding a twin.
  ASSERT_EQ(fs_->Open("ENGLISCH.WLX", platform::OpenMode::kCreate, h), 0);
  fs_->Close(h);
  EXPECT_EQ(fs_->List(".", "*.*", true).size(), 1u);
  EXPECT_EQ(fs_->FileSize("englisch.wlx"), 0);
}

TEST_F(TempDir, MissingFileAndBackslashPaths) {
  platform::FileHandle h;
  EXPECT_EQ(fs_->Open("NOPE.DAT", platform::OpenMode::kRead, h), platform::kFileNotFound);
  std::filesystem::create_directory("sub");
  Touch("sub/A.TXT");
  EXPECT_TRUE(fs_->Exists("sub\\a.txt"));
  EXPECT_EQ(fs_->Rename("sub\\a.txt", "sub/B.TXT"), 0);
  EXPECT_TRUE(fs_->Exists("sub/B.TXT"));
}

TEST_F(TempDir, ListingPutsDirectoriesBesideMatchingFiles) {
  Touch("A.WLX");
  Touch("b.wlx");
  Touch("C.DAT");
  std::filesystem::create_directory("Vokabeln");
  std::set<std::string> names;
  for (const auto& e : fs_->List(".", "*.WLX", true))
    names.insert(e.name + (e.isDirectory ? "/" : ""));
  EXPECT_EQ(names, (std::set<std::string>{"A.WLX", "b.wlx", "Vokabeln/"}));
  EXPECT_EQ(fs_->List(".", "*.WLX", false).size(), 2u);
  EXPECT_GT(fs_->FreeSpace(), 0u);
}

TEST_F(TempDir, FaultsStrikeTheNthCall) {
  platform::FaultFileSystem faulty(*fs_);
  platform::FileHandle h;
  ASSERT_EQ(faulty.Open("X.DAT", platform::OpenMode::kCreate, h), 0);
  const char data[10] = "123456789";
  faulty.FailNth(platform::FaultOp::kWrite, 2, platform::FaultKind::kShort);
  EXPECT_EQ(faulty.WriteAt(h, 0, data, 10).bytes, 10u);
  EXPECT_EQ(faulty.WriteAt(h, 10, data, 10).bytes, 5u);
  EXPECT_EQ(faulty.WriteAt(h, 20, data, 10).bytes, 10u);
  faulty.FailNth(platform::FaultOp::kRead, 1, platform::FaultKind::kError, 100);
  char buf[10];
  EXPECT_EQ(faulty.ReadAt(h, 0, buf, 10).error, 100);
  faulty.FailNth(platform::FaultOp::kWrite, 1, platform::FaultKind::kNoSpace);
  EXPECT_EQ(faulty.WriteAt(h, 0, data, 10).error, platform::kDiskFull);
  EXPECT_EQ(faulty.FreeSpace(), 0u);
  faulty.Disarm();
  faulty.FailNth(platform::FaultOp::kOpen, 1, platform::FaultKind::kError,
                 platform::kTooManyOpenFiles);
  platform::FileHandle h2;
  EXPECT_EQ(faulty.Open("X.DAT", platform::OpenMode::kRead, h2), platform::kTooManyOpenFiles);
  faulty.Close(h);
}

// Writes 2000 bytes under a file size limit of 1000; the exit code tells how it went.
[[noreturn]] void WriteAcrossAFileSizeLimit(platform::FileSystem& fs) {
  std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit {};
  limit.rlim_cur = limit.rlim_max = 1000;
  setrlimit(RLIMIT_FSIZE, &limit);
  platform::FileHandle h = platform::kNoHandle;
  if (fs.Open("BIG.DAT", platform::OpenMode::kCreate, h) != platform::kOk) std::_Exit(1);
  const std::string bytes(2000, 'x');
  const platform::IoResult written = fs.WriteAt(h, 0, bytes.data(), bytes.size());
  std::_Exit(written.error == platform::kDiskFull && written.bytes == 1000 ? 0 : 2);
}

// A file size limit (ulimit -f) is a full disk: with the signal it sends ignored, as the
// programs do, the write that crosses it fails as on a full disk.
TEST_F(TempDir, AFileSizeLimitIsAFullDisk) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(WriteAcrossAFileSizeLimit(*fs_), ::testing::ExitedWithCode(0), "");
}

}  // namespace
