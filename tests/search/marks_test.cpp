/*
 * Runs setting, toggling, clearing, inverting and deleting of marks against a card box supplied by
 * the fixture. A test writes cards, marks some of them, runs one operation and then compares the
 * mark index with markedCount, which have to stay in step. Several tests reopen the box to see
 * that the result was stored and not just held in memory. The number given to RecordingProgress is
 * how many cards a walk gets through before it is told to stop.
 */
#include "search/marks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "platform/fault_filesystem.h"
#include "search/criteria.h"
#include "search/search_fixture.h"

namespace search {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

class MarksTest : public SearchBoxTest {};

// The count follows real changes only: it goes 1, 1, 0, 1, 0, 0 over the six calls. A kKept result
// must leave it alone, or setting a mark twice would count the card twice.
TEST_F(MarksTest, MarkingAMarkedCardLeavesTheCount) {
  WriteAll({"Abend", "Haben"});
  MarkSpace space;
  EXPECT_EQ(ApplyMark(Box(), "Abend", MarkAction::kSet, space), MarkChange::kChanged);
  EXPECT_EQ(ApplyMark(Box(), "Abend", MarkAction::kSet, space), MarkChange::kKept);
  EXPECT_EQ(Box().markedCount, 1);
  EXPECT_EQ(ApplyMark(Box(), "Abend", MarkAction::kToggle, space), MarkChange::kChanged);
  EXPECT_EQ(ApplyMark(Box(), "Haben", MarkAction::kToggle, space), MarkChange::kChanged);
  EXPECT_EQ(ApplyMark(Box(), "Haben", MarkAction::kClear, space), MarkChange::kChanged);
  EXPECT_EQ(ApplyMark(Box(), "Haben", MarkAction::kClear, space), MarkChange::kKept);
  EXPECT_EQ(Box().markedCount, 0);
  EXPECT_TRUE(Marked().empty());
}

TEST_F(MarksTest, WordPartMarksAbendAndHaben) {
  WriteAll({"Abend", "Haben", "Tag", "abgeben"});
  Mark({"Haben"});
  RecordingProgress progress;
  const MarkWalk set = MarkCards(Box(), WordPartTest("ab"), MarkAction::kSet, progress);
  EXPECT_EQ(set.end, WalkEnd::kComplete);
  EXPECT_EQ(set.changed, 2) << "Haben was marked before";
  // Key order ignores case: abgeben comes before Haben, although plain byte order would put the
  // capital first.
  EXPECT_EQ(Marked(), (Words{"Abend", "abgeben", "Haben"}));
  EXPECT_EQ(Box().markedCount, 3);
  EXPECT_EQ(progress.LastDone(), 4) << "every card is dealt with and reported";

  RecordingProgress again;
  const MarkWalk toggled = MarkCards(Box(), WordPartTest("AB"), MarkAction::kToggle, again);
  EXPECT_EQ(toggled.end, WalkEnd::kComplete);
  EXPECT_EQ(toggled.changed, 3);
  EXPECT_TRUE(Marked().empty());
}

// The cards are written out of order on purpose, so that the result tells key order from writing
// order. Marks made before the stop stay; nothing is rolled back.
TEST_F(MarksTest, StoppedWalkKeepsTheMarksOfTheCardsBeforeTheStop) {
  WriteAll({"d-ab", "a-ab", "c-ab", "b-ab", "e-ab"});
  RecordingProgress progress(3);
  const MarkWalk walk = MarkCards(Box(), WordPartTest("ab"), MarkAction::kSet, progress);
  EXPECT_EQ(walk.end, WalkEnd::kStopped);
  EXPECT_EQ(walk.changed, 3);
  EXPECT_EQ(Marked(), (Words{"a-ab", "b-ab", "c-ab"})) << "the first three in key order";
}

TEST_F(MarksTest, RefusedDiskSpaceEndsTheWalkBeforeAnyMark) {
  WriteAll({"Abend", "Haben"});
  diskHasSpace_ = false;
  RecordingProgress progress;
  EXPECT_EQ(MarkCards(Box(), WordPartTest("ab"), MarkAction::kSet, progress).end,
            WalkEnd::kNoSpace);
  EXPECT_TRUE(Marked().empty());
  // A single request shows that the walk gives up at the first refusal and does not ask again for
  // the second card.
  EXPECT_EQ(spaceAsked_, std::vector<int>{10});
}

TEST_F(MarksTest, OneSpaceCheckStandsForABatchOfMarks) {
  std::vector<std::string> words;
  for (int n = 0; n < 70; ++n) words.push_back("w" + std::to_string(100 + n));
  WriteAll(words);
  RecordingProgress progress;
  EXPECT_EQ(MarkCards(Box(), WordPartTest("w"), MarkAction::kSet, progress).end,
            WalkEnd::kComplete);
  EXPECT_EQ(Box().markedCount, 70);
  // With equal batches, three requests for 70 marks mean that one request covers between 24 and 34
  // marks.
  EXPECT_EQ(spaceAsked_, (std::vector<int>{10, 10, 10}));
}

TEST_F(MarksTest, ClearAllMarksLeavesAnEmptyMarkIndex) {
  WriteAll({"a", "b"});
  Mark({"a", "b"});
  cardbox::ClearMarks(Box());
  EXPECT_EQ(Box().markedCount, 0);
  Reopen();
  EXPECT_EQ(Box().markedCount, 0);
  EXPECT_FALSE(cardbox::IsMarked(Box(), "a"));
}

TEST_F(MarksTest, MarkAllCopiesTheCardListAndLastsOverReopen) {
  WriteAll({"eins", "zwei", "drei"});
  Mark({"zwei"});
  // Drops requests recorded so far, so that the list holds only the one from MarkEveryCardFits.
  spaceAsked_.clear();
  ASSERT_TRUE(MarkEveryCardFits(Box()));
  // The space needed is the size of the card list file, widened to 64 bits before the
  // multiplication. It is rounded up to whole kilobytes with one more added: 2048 bytes ask for 3,
  // and 2049 bytes ask for 4.
  const std::int64_t listBytes = std::int64_t{Box().cards.File.RecordCount} * store::PageSize(68);
  EXPECT_EQ(spaceAsked_, std::vector<int>{static_cast<int>((listBytes + 1023) / 1024 + 1)});
  ASSERT_TRUE(MarkEveryCard(Box()));
  EXPECT_EQ(Box().markedCount, 3);
  EXPECT_EQ(Marked(), (Words{"drei", "eins", "zwei"}));
  EXPECT_FALSE(fs::exists("TEST.TAG.TMP"));
  EXPECT_EQ(WalkWords(), (Words{"drei", "eins", "zwei"})) << "the card list is open again";
  Reopen();
  EXPECT_EQ(Box().markedCount, 3);
  cardbox::CardRecord card;
  std::string word = "eins";
  cardbox::ReadCard(Box(), card, word, true);
  EXPECT_EQ(card.Markierung, "*");
}

TEST_F(MarksTest, MarkAllThatCannotWriteItsFileLeavesTheMarks) {
  WriteAll({"eins", "zwei", "drei"});
  Mark({"zwei"});
  // The wrapper is built on the current file system before it is installed itself. The check on
  // MarkEveryCard has to stay an EXPECT: an ASSERT would leave the test early, skip the reset and
  // keep a pointer to the destroyed local object installed.
  platform::FaultFileSystem faults(platform::Fs());
  platform::SetFs(&faults);
  faults.FailNth(platform::FaultOp::kOpen, 2, platform::FaultKind::kError);  // the new file
  EXPECT_FALSE(MarkEveryCard(Box()));
  platform::SetFs(nullptr);
  EXPECT_EQ(Marked(), Words{"zwei"});
  EXPECT_EQ(Box().markedCount, 1);
  EXPECT_FALSE(fs::exists("TEST.TAG.TMP"));
  EXPECT_EQ(WalkWords(), (Words{"drei", "eins", "zwei"}));
}

// Equal counts prove nothing: with marks on a, b and gone there are 3 marks and 3 cards, yet c is
// unmarked. Once c is marked there are 4 marks for 3 cards and the answer is true, so the cards
// themselves have to be looked up.
TEST_F(MarksTest, EveryCardMarkedLooksBeyondTheCounts) {
  WriteAll({"a", "b", "c"});
  Mark({"a", "b"});
  EXPECT_FALSE(EveryCardMarked(Box()));
  Mark({"gone"});  // a mark without a card makes the counts equal
  EXPECT_EQ(Box().markedCount, Box().cardCount);
  EXPECT_FALSE(EveryCardMarked(Box()));
  Mark({"c"});
  EXPECT_TRUE(EveryCardMarked(Box()));
}

struct InvertCase {
  const char* name;
  Words marked;
  Words inverted;
};

void PrintTo(const InvertCase& c, std::ostream* os) {
  *os << c.name;
}

// The fixture is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class InvertTest : public SearchBoxTest, public testing::WithParamInterface<InvertCase> {};

TEST_P(InvertTest, EveryMarkTurnsOver) {
  WriteAll({"a", "b", "c", "d", "e"});
  Mark(GetParam().marked);
  RecordingProgress progress;
  EXPECT_EQ(InvertMarkIndex(Box(), progress), WalkEnd::kComplete);
  EXPECT_EQ(Marked(), GetParam().inverted);
  EXPECT_EQ(Box().markedCount, static_cast<std::int32_t>(GetParam().inverted.size()));
  EXPECT_FALSE(fs::exists("TEST.TAG.TMP"));
  Reopen();
  EXPECT_EQ(Marked(), GetParam().inverted);
}

// The two extreme rows cover an index that ends up empty and one that starts out empty.
INSTANTIATE_TEST_SUITE_P(
    Table, InvertTest,
    testing::Values(InvertCase{"Some", {"b", "d"}, {"a", "c", "e"}},
                    InvertCase{"AllButOne", {"a", "b", "d", "e"}, {"c"}},
                    InvertCase{"AllMarkedClears", {"a", "b", "c", "d", "e"}, {}},
                    InvertCase{"NoneMarkedMarksAll", {}, {"a", "b", "c", "d", "e"}}),
    [](const testing::TestParamInfo<InvertCase>& info) { return std::string(info.param.name); });

// Two steps turn a off and b on. The walk never reaches d, which keeps its old mark, so the count
// is 2 again.
TEST_F(MarksTest, StoppedInversionLeavesTheLaterCardsAsTheyWere) {
  WriteAll({"a", "b", "c", "d", "e"});
  Mark({"a", "d"});
  RecordingProgress progress(2);
  EXPECT_EQ(InvertMarkIndex(Box(), progress), WalkEnd::kStopped);
  EXPECT_EQ(Marked(), (Words{"b", "d"}));
  EXPECT_EQ(Box().markedCount, 2);
}

// The marks a and z have no card and lie before the first and behind the last one. Inversion goes
// by cards, so it carries both over unchanged while b loses its mark and d, f and g gain one.
TEST_F(MarksTest, InversionKeepsMarksWithoutACard) {
  WriteAll({"b", "d", "f", "g"});
  Mark({"a", "b", "z"});
  RecordingProgress progress;
  EXPECT_EQ(InvertMarkIndex(Box(), progress), WalkEnd::kComplete);
  EXPECT_EQ(Marked(), (Words{"a", "d", "f", "g", "z"}));
}

// Three marks remove only two cards, so cardCount must drop per deleted card and not by
// markedCount. The mark without a card is cleared as well.
TEST_F(MarksTest, DeleteMarkedCardsTakesOnlyTheMarkedOnes) {
  WriteAll({"a", "b", "c", "d"});
  Mark({"b", "d", "gone"});
  RecordingProgress progress;
  EXPECT_EQ(DeleteMarkedCardRecords(Box(), progress), WalkEnd::kComplete);
  EXPECT_EQ(WalkWords(), (Words{"a", "c"}));
  EXPECT_EQ(Box().cardCount, 2) << "a mark without a card takes no card from the count";
  EXPECT_EQ(Box().markedCount, 0);
  EXPECT_TRUE(Marked().empty());
}

// The one step takes b out together with its mark, so cards, marks and both lists still agree
// after the stop.
TEST_F(MarksTest, StoppedDeletionKeepsTheRest) {
  WriteAll({"a", "b", "c", "d"});
  Mark({"b", "c", "d"});
  RecordingProgress progress(1);
  EXPECT_EQ(DeleteMarkedCardRecords(Box(), progress), WalkEnd::kStopped);
  EXPECT_EQ(WalkWords(), (Words{"a", "c", "d"}));
  EXPECT_EQ(Marked(), (Words{"c", "d"}));
  EXPECT_EQ(Box().cardCount, 3);
}

}  // namespace
}  // namespace search
