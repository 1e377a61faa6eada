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
  } cases[] = {{"TEST.WLX", "*.WLX", true},
               {"test.wlx", "*.WLX", true},
               {"TEST.WLXX", "*.WLX", false},
               {"TEST.DAT", "*.WLX", false},
               {"README", "*.*", true},
               {"A.B", "?.B", true},
               {"AB.B", "?.B", false},
               {"Haus.txt", "*", true},
               {"karten.csv", "*.TXT;*.CSV;*.TSV", true},
               {"LISTE.Tsv", "*.TXT;*.CSV;*.TSV", true},
               {"liste.csv.bak", "*.TXT;*.CSV;*.TSV", false},
               {"a.txt", "*.CSV;", false}};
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
  // Creating under another case replaces the existing file instead of adding a twin.
  ASSERT_EQ(fs_->CreateFresh("ENGLISCH.WLX", h), 0);
  fs_->Close(h);
  EXPECT_EQ(fs_->List(".", "*.*", true).size(), 1u);
  EXPECT_EQ(fs_->FileSize("englisch.wlx"), 0);
}

// Names typed in the program are code page 437 ("\x9a" is Ü): new files get UTF-8 names,
// and a file is found under its name in either encoding and case.
TEST(DiskSpelling, TypedPartsBecomeUtf8AndUtf8PartsStay) {
  const struct {
    const char* path;
    const char* spelt;
  } cases[] = {
      {"\x9a" "BER.DAT", "\xc3\x9c" "BER.DAT"},
      {"STRA\xe1" "E.TXT", "STRA\xc3\x9f" "E.TXT"},
      {"\xc3\x9c" "bungen/K\x84SE.WLX", "\xc3\x9c" "bungen/K\xc3\xa4SE.WLX"},
      {"/home/user/ENGLISCH.DAT", "/home/user/ENGLISCH.DAT"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::DiskSpelling(c.path), c.spelt) << c.path;
}

TEST_F(TempDir, NamesWithUmlautsAreUtf8OnDiskAndFoundInEitherEncoding) {
  platform::FileHandle h;
  ASSERT_EQ(fs_->CreateFresh("\x9a" "BER.DAT", h), 0);
  fs_->Close(h);
  EXPECT_TRUE(std::filesystem::exists("\xc3\x9c" "BER.DAT"));
  EXPECT_FALSE(std::filesystem::exists("\x9a" "BER.DAT"));
  EXPECT_TRUE(fs_->Exists("\x9a" "BER.DAT"));
  EXPECT_TRUE(fs_->Exists("\x81" "ber.dat"));          // ü in code page 437
  EXPECT_TRUE(fs_->Exists("\xc3\xbc" "ber.dat"));      // ü in UTF-8
  ASSERT_EQ(fs_->Rename("\x9a" "BER.DAT", "M\x9a" "LL.DAT"), 0);
  EXPECT_TRUE(std::filesystem::exists("M\xc3\x9c" "LL.DAT"));

  // A file copied from DOS media keeps its code page 437 name and is found by it, by its
  // UTF-8 spelling and in lower case; replacing it keeps its name.
  Touch("K\x8e" "SE.WLX", "abc");
  EXPECT_EQ(fs_->Resolve("K\x8e" "SE.WLX"), "K\x8e" "SE.WLX");
  EXPECT_EQ(fs_->Resolve("K\xc3\x84" "SE.WLX"), "K\x8e" "SE.WLX");
  EXPECT_EQ(fs_->Resolve("k\x84" "se.wlx"), "K\x8e" "SE.WLX");
  Touch("k\x84" "se.tag");
  EXPECT_EQ(fs_->Resolve("K\x8e" "SE.TAG"), "k\x84" "se.tag");
  ASSERT_EQ(fs_->CreateFresh("K\x8e" "SE.WLX", h), 0);
  fs_->Close(h);
  EXPECT_EQ(fs_->List(".", "*.WLX", false).size(), 1u);

  // A name with characters code page 437 lacks is matched byte for byte, letters A..Z
  // without case: "Á" is not "Ú".
  Touch("\xc3\x81.TXT");
  EXPECT_FALSE(fs_->Exists("\xc3\x9a.TXT"));
  EXPECT_TRUE(fs_->Exists("\xc3\x81.txt"));
}

std::string Content(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A link planted under the name of a file the program makes is replaced by the new file:
// the place it pointed to keeps its bytes, and renaming the new file over another name
// leaves a plain file there too.
TEST_F(TempDir, AFreshFileReplacesALinkInsteadOfWritingThroughIt) {
  std::filesystem::create_directory("outside");
  Touch("outside/secret", "keep");
  std::filesystem::create_symlink("outside/secret", "BOX.INF.TMP");
  std::filesystem::create_symlink("outside/secret", "BOX.INF");
  std::filesystem::create_symlink("outside/nothing", "dangling.tmp");
  platform::FileHandle h = platform::kNoHandle;
  ASSERT_EQ(fs_->CreateFresh("BOX.INF.TMP", h), platform::kOk);
  EXPECT_EQ(fs_->Write(h, "new", 3).bytes, 3u);
  fs_->Close(h);
  ASSERT_EQ(fs_->RenameOver("BOX.INF.TMP", "BOX.INF"), platform::kOk);
  ASSERT_EQ(fs_->CreateFresh("DANGLING.TMP", h), platform::kOk);
  fs_->Close(h);
  EXPECT_EQ(Content("outside/secret"), "keep");
  EXPECT_FALSE(std::filesystem::exists("outside/nothing"));
  for (const char* name : {"BOX.INF", "dangling.tmp"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(name))) << name;
  }
  EXPECT_EQ(Content("BOX.INF"), "new");
  EXPECT_EQ(platform::ReplaceFileContents(*fs_, "BOX.INF", "newer"), platform::kOk);
  EXPECT_EQ(Content("outside/secret"), "keep");
}

// What is no plain file or link is never removed to make room: a folder or a device of
// that name refuses the creation.
TEST_F(TempDir, AFreshFileNeverRemovesAFolderOrADevice) {
  std::filesystem::create_directory("BOX.TAG.TMP");
  std::filesystem::create_symlink("/dev/null", "device");
  platform::FileHandle h = platform::kNoHandle;
  EXPECT_EQ(fs_->CreateFresh("BOX.TAG.TMP", h), platform::kAccessDenied);
  EXPECT_TRUE(std::filesystem::is_directory("BOX.TAG.TMP"));
  EXPECT_EQ(fs_->CreateFresh("/dev/null", h), platform::kAccessDenied);
  EXPECT_TRUE(std::filesystem::exists("/dev/null"));
}

// A box file that is a link may be written when it leads to a file in its own folder (a
// box whose files were linked to another name); one that leads elsewhere is refused.
// Reading follows any link, as before.
TEST_F(TempDir, WritingFollowsALinkOnlyWithinItsFolder) {
  std::filesystem::create_directory("outside");
  Touch("outside/OTHER.DAT", "outside");
  Touch("REAL.DAT", "inside");
  std::filesystem::create_symlink("REAL.DAT", "NEAR.DAT");
  std::filesystem::create_symlink("outside/OTHER.DAT", "FAR.DAT");
  std::filesystem::create_symlink("../wlfs-missing/X.DAT", "GONE.DAT");
  platform::FileHandle h = platform::kNoHandle;
  ASSERT_EQ(fs_->Open("NEAR.DAT", platform::OpenMode::kReadWrite, h), platform::kOk);
  EXPECT_EQ(fs_->WriteAt(h, 0, "IN", 2).bytes, 2u);
  fs_->Close(h);
  EXPECT_EQ(Content("REAL.DAT"), "INside");
  EXPECT_EQ(fs_->Open("FAR.DAT", platform::OpenMode::kReadWrite, h), platform::kAccessDenied);
  EXPECT_EQ(fs_->Open("GONE.DAT", platform::OpenMode::kReadWrite, h), platform::kAccessDenied);
  ASSERT_EQ(fs_->Open("FAR.DAT", platform::OpenMode::kRead, h), platform::kOk);
  fs_->Close(h);
  EXPECT_EQ(Content("outside/OTHER.DAT"), "outside");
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
  ASSERT_EQ(faulty.CreateFresh("X.DAT", h), 0);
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
  // A creation is an open: the same fault strikes it, and no file is made.
  faulty.FailNth(platform::FaultOp::kOpen, 1, platform::FaultKind::kError, platform::kDiskFull);
  EXPECT_EQ(faulty.CreateFresh("Y.DAT", h2), platform::kDiskFull);
  EXPECT_FALSE(std::filesystem::exists("Y.DAT"));
  EXPECT_EQ(faulty.Calls(platform::FaultOp::kOpen), 3);
  faulty.Close(h);
}

// Writes 2000 bytes under a file size limit of 1000; the exit code tells how it went.
[[noreturn]] void WriteAcrossAFileSizeLimit(platform::FileSystem& fs) {
  std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit {};
  limit.rlim_cur = limit.rlim_max = 1000;
  setrlimit(RLIMIT_FSIZE, &limit);
  platform::FileHandle h = platform::kNoHandle;
  if (fs.CreateFresh("BIG.DAT", h) != platform::kOk) std::_Exit(1);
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
