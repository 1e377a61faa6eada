// Whole boxes on disk: whether their files are all there, deleting and renaming them
// together (a rename refused part-way finished by a second one), and other boxes opened
// for a while.
#include "cardbox/boxset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cardbox/cardbox.h"
#include "platform/cp437.h"
#include "platform/fault_filesystem.h"
#include "store/recordfile.h"
#include "support/card_walk.h"
#include "support/directory_files.h"
#include "support/scratch_directory.h"

namespace cardbox {
namespace {

namespace fs = std::filesystem;

using testsupport::DirectoryContents;
using testsupport::FileNames;
using testsupport::WriteFileBytes;
using Names = std::set<std::string>;

// Fixture giving each test a scratch directory of its own. The tests create and remove files by
// bare name, such as "ALT.VO2", and list them through dir_, so they depend on the scratch
// directory being the working directory.
class BoxSetTest : public testing::Test {
 protected:
  void SetUp() override {
    store::StoreInit();
    InstallSortKeyHooks();
  }

  // Runs before the members are destroyed, so the platform layer no longer points at faults_ when
  // that object goes away.
  void TearDown() override { platform::SetFs(nullptr); }

  // The system refuses the nth rename from now.
  void RefuseRename(int nth) {
    // Counting starts at 1: nth = 1 refuses the very next rename. A repeated call installs the
    // same object again and arms a new refusal.
    platform::SetFs(&faults_);
    faults_.FailNth(platform::FaultOp::kRename, nth, platform::FaultKind::kError,
                    platform::kAccessDenied);
  }

  // The box ALT with three cards, "Birne" marked, and its layout file.
  void MakeAlt() {
    Box box;
    box.name = "ALT";
    CardRecord current;
    // The cards are written from inside OpenBox, through the hook for an empty box. The lambda
    // refers to box, which outlives that call. The directory must hold no ALT box beforehand, or
    // the hook has no reason to run.
    box.hooks.runEmptyBoxProcedure = [&] {
      for (const char* word : {"Apfel", "Birne", "Kirsche"}) {
        CardRecord card;
        card.Vokabel = word;
        WriteCard(box.files, card, word, true);
      }
    };
    ASSERT_TRUE(OpenBox(box, current));
    MarkCard(box.files, "Birne");
    CloseBox(box);
  }

  // The contents the directory should have after a complete rename. It reads the files as they are
  // now, so it has to be called before the rename starts.
  std::map<std::string, std::string> RenamedContents(const std::string& from,
                                                     const std::string& to) {
    std::map<std::string, std::string> renamed;
    for (const auto& [name, bytes] : DirectoryContents(dir_)) {
      // rfind with position 0 tests for a prefix: "ALT.DAT" becomes "NEU" + ".DAT". A name like
      // "ALTE.DAT" would be changed too, so such files must not be present.
      renamed[name.rfind(from, 0) == 0 ? to + name.substr(from.size()) : name] = bytes;
    }
    return renamed;
  }

  // Wraps the file system in force when the fixture is built, which is before RefuseRename
  // installs this object.
  platform::FaultFileSystem faults_{platform::Fs()};
  testsupport::ScratchDirectory scratch_{"wl_boxset"};
  // Refers into scratch_ and so has to be declared after it.
  const fs::path& dir_ = scratch_.Path();
};

TEST_F(BoxSetTest, MissingCardFilesNameTheDamageOnly) {
  MakeAlt();
  EXPECT_TRUE(MissingCardFiles("ALT").empty());
  EXPECT_TRUE(MissingCardFiles("NEU").empty()) << "no box at all is no damage";
  EXPECT_FALSE(AnyCardFile("NEU"));
  fs::remove("ALT.VO2");
  fs::remove("ALT.DAT");
  // The vector comparison checks the order as well: ALT.DAT comes first although ALT.VO2 was
  // removed first.
  EXPECT_EQ(MissingCardFiles("ALT"), (std::vector<std::string>{"ALT.DAT", "ALT.VO2"}));
  EXPECT_TRUE(AnyCardFile("ALT"));
}

TEST_F(BoxSetTest, DeletingTakesWhateverFilesTheBoxHasAndNothingElse) {
  MakeAlt();
  // ALT.OPN goes with the box. ALT.TXT shares its base name but stays, and ALTE.DAT shows that a
  // common prefix is not enough to be deleted.
  WriteFileBytes("ALT.OPN", "1");
  WriteFileBytes("ALT.TXT", "export");
  WriteFileBytes("ALTE.DAT", "another box");
  std::string failed;
  EXPECT_EQ(DeleteBoxFiles("ALT", failed), platform::kOk);
  EXPECT_EQ(FileNames(dir_), (Names{"ALT.TXT", "ALTE.DAT"}));

  // Without marks and layout, and in lower case as from a DOS disk.
  MakeAlt();
  fs::remove("ALT.TAG");
  fs::remove("ALT.INF");
  // After the two removals these are the files left of the box, so deleting "ALT" has to find all
  // of them by their lower-case names.
  for (const char* ext : {"DAT", "WLX", "VO2"}) {
    fs::rename(std::string("ALT.") + ext, std::string("alt.") + ext);
  }
  EXPECT_EQ(DeleteBoxFiles("ALT", failed), platform::kOk);
  EXPECT_EQ(FileNames(dir_), (Names{"ALT.TXT", "ALTE.DAT"}));
}

TEST_F(BoxSetTest, WhatStandsInTheWayOfARename) {
  struct Case {
    const char* name;
    std::vector<const char*> removed;  // files of ALT taken away first
    std::vector<const char*> made;     // files of NEU made first
    RenameCheck expected;
    // Compared in this order; filled for kDamaged alone.
    std::vector<std::string> missing;
  };
  // In each kTargetExists row some extension exists under both names; in the last one it is INF,
  // because ALT.INF was not removed. Files of NEU whose ALT counterparts are gone count as already
  // moved, so the box is neither damaged nor blocked.
  const Case cases[] = {
      {"whole box, free name", {}, {}, RenameCheck::kReady, {}},
      {"without marks and layout", {"ALT.TAG", "ALT.INF"}, {}, RenameCheck::kReady, {}},
      {"the new name is a box", {}, {"NEU.WLX"}, RenameCheck::kTargetExists, {}},
      {"marks of the new name left over", {}, {"NEU.TAG"}, RenameCheck::kTargetExists, {}},
      {"card list missing", {"ALT.VO2"}, {}, RenameCheck::kDamaged, {"ALT.VO2"}},
      {"data and card list missing",
       {"ALT.DAT", "ALT.VO2"},
       {},
       RenameCheck::kDamaged,
       {"ALT.DAT", "ALT.VO2"}},
      // A rename that stopped after the data file and the card list.
      {"part-way: moved files under the new name",
       {"ALT.DAT", "ALT.VO2"},
       {"NEU.DAT", "NEU.VO2"},
       RenameCheck::kReady,
       {}},
      {"part-way, but a file under both names",
       {"ALT.DAT"},
       {"NEU.DAT", "NEU.INF"},
       RenameCheck::kTargetExists,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one directory, so leftovers of the previous case would change the result.
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
    MakeAlt();
    for (const char* name : c.removed) fs::remove(name);
    // One byte will do, as the expected results depend on which names exist.
    for (const char* name : c.made) WriteFileBytes(name, "x");
    std::vector<std::string> missing;
    EXPECT_EQ(CheckRenameBox("ALT", "NEU", missing), c.expected);
    EXPECT_EQ(missing, c.missing);
  }
}

// The system refuses the nth rename. The files before it carry the new name, the chunk
// index still the old one, so the box is still offered under its old name, and a second
// rename finishes the job with every byte where it belongs.
TEST_F(BoxSetTest, ARenameRefusedPartWayIsFinishedByRenamingAgain) {
  // The order in which the files must move, with the chunk index last.
  const std::vector<std::string> order = {"NEU.DAT", "NEU.VO2", "NEU.TAG", "NEU.INF", "NEU.WLX"};
  for (int refused = 1; refused <= static_cast<int>(order.size()); ++refused) {
    SCOPED_TRACE(refused);
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
    MakeAlt();
    // Taken while the box is still whole under its old name.
    const auto expected = RenamedContents("ALT", "NEU");
    // Armed after MakeAlt, so that the count covers just the renames made by RenameBoxFiles.
    RefuseRename(refused);
    std::vector<std::string> moved;
    std::string failed;
    EXPECT_EQ(RenameBoxFiles("ALT", "NEU", moved, failed), platform::kAccessDenied);
    // moved holds new names, failed the old one. With refused = 3, moved is NEU.DAT and NEU.VO2,
    // and failed is "ALT" + ".TAG".
    EXPECT_EQ(moved, std::vector<std::string>(order.begin(), order.begin() + refused - 1));
    EXPECT_EQ(failed, "ALT" + order[refused - 1].substr(3));
    EXPECT_TRUE(fs::exists("ALT.WLX"));

    std::vector<std::string> missing;
    ASSERT_EQ(CheckRenameBox("ALT", "NEU", missing), RenameCheck::kReady);
    EXPECT_EQ(RenameBoxFiles("ALT", "NEU", moved, failed), platform::kOk);
    // moved still held the first run's names when passed in, yet lists just the second run's
    // files: for refused = 3, NEU.TAG, NEU.INF and NEU.WLX.
    EXPECT_EQ(moved, std::vector<std::string>(order.begin() + refused - 1, order.end()));
    EXPECT_EQ(DirectoryContents(dir_), expected);
  }
}

TEST_F(BoxSetTest, AnotherBoxOpensForAWhileOrIsMadeOnlyWhenAsked) {
  std::vector<std::string> why;
  BoxFiles box;
  EXPECT_FALSE(OpenCardFiles(box, "NEU", false, why));
  EXPECT_EQ(why, (std::vector<std::string>{Cp("Die Kartei \"NEU\" gibt es nicht.")}));
  // The refused open must not leave even an empty file behind.
  EXPECT_TRUE(FileNames(dir_).empty());

  ASSERT_TRUE(OpenCardFiles(box, "NEU", true, why));
  CloseBoxFiles(box);
  // A newly made box has neither marks nor layout file.
  EXPECT_EQ(FileNames(dir_), (Names{"NEU.DAT", "NEU.VO2", "NEU.WLX"}));

  fs::remove("NEU.VO2");
  const auto before = DirectoryContents(dir_);
  // Permission to make a box covers a missing one, not one with some files left. The earlier text
  // in why must be gone afterwards.
  EXPECT_FALSE(OpenCardFiles(box, "NEU", true, why));
  EXPECT_FALSE(box.filesOpen);
  EXPECT_EQ(why, DamagedBoxLines("NEU", {"NEU.VO2"}));
  EXPECT_EQ(DirectoryContents(dir_), before) << "a damaged box is not made afresh";
}

TEST_F(BoxSetTest, MarksAreReadFromAnotherBoxWithoutMakingAMarkFile) {
  MakeAlt();
  BoxFiles box;
  std::vector<std::string> why;
  ASSERT_TRUE(OpenCardFiles(box, "ALT", false, why));
  // The mark index is opened on top of the open card files and closed before them.
  ASSERT_TRUE(OpenMarkIndexToRead(box, "ALT.TAG"));
  EXPECT_TRUE(IsMarked(box, "Birne"));
  EXPECT_FALSE(IsMarked(box, "Apfel"));
  CloseMarkIndex(box);
  CloseBoxFiles(box);

  fs::remove("ALT.TAG");
  ASSERT_TRUE(OpenCardFiles(box, "ALT", false, why));
  EXPECT_FALSE(OpenMarkIndexToRead(box, "ALT.TAG"));
  // Asking for a mark without an open mark index is allowed and answers no.
  EXPECT_FALSE(IsMarked(box, "Birne"));
  CloseBoxFiles(box);
  // Checked after closing, so a mark file written as late as the close would be noticed too.
  EXPECT_FALSE(fs::exists("ALT.TAG"));
}

}  // namespace
}  // namespace cardbox
