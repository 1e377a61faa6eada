/*
 * Drives the index functions and compares the outcome with the raw bytes read back through
 * RawIndex, so the tests see the tree on disk and not only what the store reports. IndexTest keeps
 * one index and its key length; its helpers make, change, close and reopen it, and the store calls
 * leave their result in StoreOK. Tests of the disk image mostly close the index first, since the
 * root number and the cached copies are written then. Others read the file while the index is
 * open, to pin down when a page gets there with the data buffer on or off.
 */
#include "store/indexfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "store/pagecache.h"
#include "store_fixture.h"

namespace {

using storetest::OpenFileBytes;
using storetest::RawIndex;

// Leading zeros make the order of the texts that of the numbers up to 999, which the expected
// ranges rely on.
std::string Key(int i) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "k%03d", i);
  return buffer;
}

std::vector<std::string> Keys(const std::vector<storetest::RawItem>& items) {
  std::vector<std::string> keys;
  for (const auto& item : items) keys.push_back(item.key);
  return keys;
}

std::vector<std::string> KeyRange(int from, int to) {
  std::vector<std::string> keys;
  for (int i = from; i <= to; ++i) keys.push_back(Key(i));
  return keys;
}

class IndexTest : public storetest::StoreTest {
 protected:
  // Keeps the key length for RawIndex and Reopen, which both have to be told it.
  void Make(int keyLength = 10, bool duplicates = false) {
    keyLength_ = keyLength;
    store::MakeIndexFile(index_, "TEST.WLX", keyLength, duplicates);
    ASSERT_TRUE(store::StoreOK);
  }
  // The key comes by value because InsertKey writes it back, cut to the key length or changed by
  // the hooks.
  bool Insert(std::string key, std::int32_t ref) {
    store::InsertKey(index_, ref, key);
    return store::StoreOK;
  }
  // Without duplicates the reference takes no part in the comparison, so 0 removes a key whatever
  // its reference. With duplicates it picks the item.
  bool Remove(std::string key, std::int32_t ref = 0) {
    store::RemoveKey(index_, ref, key);
    return store::StoreOK;
  }
  void InsertRange(int from, int to) {
    for (int i = from; i <= to; ++i) ASSERT_TRUE(Insert(Key(i), i));
  }
  // Closes the index and reads what reached the disk.
  RawIndex CloseAndRead() {
    store::CloseIndexFile(index_);
    return RawIndex("TEST.WLX", keyLength_);
  }
  // Relies on Duplicates keeping its value in the closed index_.
  void Reopen() { store::OpenIndexFile(index_, "TEST.WLX", keyLength_, index_.Duplicates); }
  // Ends when a step finds nothing more, so StoreOK is false afterwards.
  std::vector<std::string> WalkForward() {
    std::vector<std::string> keys;
    store::ResetCursor(index_);
    std::int32_t ref = 0;
    std::string key;
    for (store::StepForward(index_, ref, key); store::StoreOK;
         store::StepForward(index_, ref, key)) {
      keys.push_back(key);
    }
    return keys;
  }

  store::IndexFile index_;
  int keyLength_ = 10;
};

// What a program killed after a checkpoint leaves: the file as it is while still open.
TEST_F(IndexTest, ACheckpointedIndexOpensWholeWithoutBeingClosed) {
  // Once with pages mapped from the file, once with copies that the checkpoint has to write out.
  for (const bool flush : {false, true}) {
    SCOPED_TRACE(flush ? "without data buffer" : "with data buffer");
    store::SetStoreFlush(flush);
    Make();
    InsertRange(1, 300);
    // Takes out 43 of the 300 keys. The first leaf holds just 10, so removing k001 already forces
    // a repair between pages.
    for (int i = 1; i <= 300; i += 7) ASSERT_TRUE(Remove(Key(i)));
    store::CheckpointIndexFile(index_);
    std::filesystem::copy_file("TEST.WLX", "KILLED.WLX",
                               std::filesystem::copy_options::overwrite_existing);
    // Walked before k001 goes back in, so the list matches the moment of the copy.
    const std::vector<std::string> keys = WalkForward();
    EXPECT_TRUE(Insert(Key(1), 1)) << "the index is still in use";
    store::IndexFile killed;
    store::OpenIndexFile(killed, "KILLED.WLX", keyLength_, false);
    ASSERT_TRUE(store::StoreOK);
    // k001 is back in index_ by now, so both comparisons also need that insertion to leave the
    // root and the free chain as they were.
    EXPECT_EQ(killed.RootPage, index_.RootPage);
    EXPECT_EQ(killed.File.FreeHead, index_.File.FreeHead);
    EXPECT_EQ(store::CheckIndexFile(killed).Errors, 0);
    // WalkForward works on index_, so the copy takes its place for one walk and is swapped back
    // before both are closed.
    std::swap(killed, index_);
    EXPECT_EQ(WalkForward(), keys);
    std::swap(killed, index_);
    store::CloseIndexFile(killed);
    store::CloseIndexFile(index_);
  }
}

TEST_F(IndexTest, EmptyIndexHasNothingToStepOrFind) {
  Make();
  std::int32_t ref = 0;
  std::string key = "a";
  store::StepForward(index_, ref, key);
  EXPECT_FALSE(store::StoreOK);
  store::StepBackward(index_, ref, key);
  EXPECT_FALSE(store::StoreOK);
  store::FindAtLeast(index_, ref, key);
  EXPECT_FALSE(store::StoreOK);
  store::FindExact(index_, ref, key);
  EXPECT_FALSE(store::StoreOK);
  EXPECT_FALSE(Remove("a"));
  store::CloseIndexFile(index_);
}

TEST_F(IndexTest, TheTwentyFirstKeySplitsTheRootIntoTwoLeaves) {
  Make();
  InsertRange(1, 20);
  {
    // Twenty items fill one page, which is leaf and root at once. userValue in the header is the
    // root's page number.
    const RawIndex disk = CloseAndRead();
    EXPECT_EQ(disk.header().userValue, 1);
    EXPECT_EQ(disk.page(1).items.size(), 20u);
  }
  Reopen();
  // With k021 there are 21 items: the 11th moves up into a new root and ten stay on each side.
  InsertRange(21, 21);
  const RawIndex disk = CloseAndRead();
  const std::int32_t root = disk.header().userValue;
  const storetest::RawPage rootPage = disk.page(root);
  ASSERT_EQ(rootPage.items.size(), 1u);
  EXPECT_EQ(rootPage.items[0].key, Key(11));
  EXPECT_EQ(rootPage.items[0].ref, 11);
  EXPECT_EQ(Keys(disk.page(rootPage.left).items), KeyRange(1, 10));
  EXPECT_EQ(Keys(disk.page(rootPage.items[0].child).items), KeyRange(12, 21));
}

// Where the new key falls decides which item moves up in a split.
TEST_F(IndexTest, SplitPassesUpTheMiddleOfTheTwentyOneItems) {
  for (const int newKey : {1, 19, 21, 23, 41}) {
    SCOPED_TRACE(newKey);
    Make();
    for (int i = 2; i <= 40; i += 2) ASSERT_TRUE(Insert(Key(i), i));  // one full page
    ASSERT_TRUE(Insert(Key(newKey), newKey));
    std::vector<int> all;
    for (int i = 2; i <= 40; i += 2) all.push_back(i);
    // Puts the new key in its sorted place, so all[10] is the item that moves up: k020 for 1 and
    // 19, the new key itself for 21, k022 for 23 and 41.
    all.insert(std::lower_bound(all.begin(), all.end(), newKey), newKey);
    const RawIndex disk = CloseAndRead();
    const storetest::RawPage root = disk.page(disk.header().userValue);
    ASSERT_EQ(root.items.size(), 1u);
    EXPECT_EQ(root.items[0].key, Key(all[10]));
    std::vector<std::string> left, right;
    for (int i = 0; i < 10; ++i) left.push_back(Key(all[i]));
    for (int i = 11; i < 21; ++i) right.push_back(Key(all[i]));
    EXPECT_EQ(Keys(disk.page(root.left).items), left);
    EXPECT_EQ(Keys(disk.page(root.items[0].child).items), right);
  }
}

// Two leaves under a root of one item; the leaf that loses a key borrows from its
// sibling when that has 11 or more, and merges with it when it has exactly 10.
struct UnderflowCase {
  const char* name;
  std::string extra;  // key added to make the sibling hold 11 ("" = none)
  int removed;        // key removed from the leaf of 10
  std::vector<std::string> rootKeys;
  std::vector<std::string> leftKeys;
  std::vector<std::string> rightKeys;  // empty: merged into one root leaf
};

void PrintTo(const UnderflowCase& c, std::ostream* os) {
  *os << c.name;
}

class UnderflowTest : public IndexTest, public ::testing::WithParamInterface<UnderflowCase> {};

// Borrowing goes through the root: when k001 is removed, k011 comes down into the left leaf and
// k012 moves up. Merging joins the 9 items left, the root's one and the sibling's 10 into a page
// of exactly 20, and the emptied root is freed as well.
TEST_P(UnderflowTest, RepairsByBorrowingOrMerging) {
  const UnderflowCase& c = GetParam();
  Make();
  InsertRange(1, 21);  // root [11], leaves 1..10 and 12..21
  if (!c.extra.empty()) {
    ASSERT_TRUE(Insert(c.extra, 99));
  }
  ASSERT_TRUE(Remove(Key(c.removed)));
  const RawIndex disk = CloseAndRead();
  const storetest::RawPage root = disk.page(disk.header().userValue);
  EXPECT_EQ(Keys(root.items), c.rootKeys);
  if (c.rightKeys.empty()) {
    // Left page 0 shows that the root is a leaf.
    EXPECT_EQ(root.left, 0);
    EXPECT_EQ(disk.header().freeCount, 2);  // the other leaf and the old root
  } else {
    EXPECT_EQ(Keys(disk.page(root.left).items), c.leftKeys);
    EXPECT_EQ(Keys(disk.page(root.items[0].child).items), c.rightKeys);
    // Borrowing only moves items, so no page is given up.
    EXPECT_EQ(disk.header().freeCount, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Leaves, UnderflowTest,
    ::testing::Values(
        UnderflowCase{"BorrowFromRight", Key(22), 1, {Key(12)}, KeyRange(2, 11), KeyRange(13, 22)},
        UnderflowCase{"MergeWithRight", "", 1, KeyRange(2, 21), {}, {}},
        // k0105 sorts between k010 and k011: the left leaf holds 11.
        UnderflowCase{"BorrowFromLeft", "k0105", 21, {"k0105"}, KeyRange(1, 10), KeyRange(11, 20)},
        UnderflowCase{"MergeWithLeft", "", 21, KeyRange(1, 20), {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IndexTest, FindAtLeastBeyondTheLastKeyFailsAndResetsTheCursor) {
  Make();
  InsertRange(1, 30);
  std::int32_t ref = 0;
  std::string key = "k999";
  store::FindAtLeast(index_, ref, key);
  EXPECT_FALSE(store::StoreOK);
  // Depth 0 is the state after a reset, so the next step forward gives the first key.
  EXPECT_EQ(index_.PathDepth, 0);
  store::StepForward(index_, ref, key);
  EXPECT_EQ(key, Key(1));

  key = "k0155";  // between k015 and k016
  store::FindAtLeast(index_, ref, key);
  EXPECT_TRUE(store::StoreOK);
  EXPECT_EQ(key, Key(16));
  EXPECT_EQ(ref, 16);
  store::StepForward(index_, ref, key);
  EXPECT_EQ(key, Key(17));
  store::CloseIndexFile(index_);
}

TEST_F(IndexTest, StepsWalkEveryKeyBothWaysAndWrapAfterTheEnd) {
  Make();
  // Enough keys for three levels, inserted out of order.
  std::vector<int> order;
  // 601 is prime, so the remainders take each value from 1 to 600 once and never 0: 337, 73, 410
  // and so on. Two levels would end at 440 keys.
  for (int i = 1; i <= 600; ++i) order.push_back((i * 337) % 601);
  for (int i : order) ASSERT_TRUE(Insert(Key(i), i));
  EXPECT_EQ(WalkForward(), KeyRange(1, 600));

  std::vector<std::string> backwards;
  std::int32_t ref = 0;
  std::string key;
  store::ResetCursor(index_);
  for (store::StepBackward(index_, ref, key); store::StoreOK;
       store::StepBackward(index_, ref, key)) {
    backwards.push_back(key);
  }
  std::vector<std::string> expected = KeyRange(1, 600);
  std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(backwards, expected);

  // The step past the last key fails and leaves the cursor as after a reset, so the one after it
  // starts again at k001.
  key = Key(600);
  store::FindExact(index_, ref, key);
  store::StepForward(index_, ref, key);
  EXPECT_FALSE(store::StoreOK);
  store::StepForward(index_, ref, key);
  EXPECT_TRUE(store::StoreOK);
  EXPECT_EQ(key, Key(1));
  store::CloseIndexFile(index_);
}

// A lookup that found nothing leaves the cursor in the gap where the key would be: a
// step either way gives the neighbour on that side.
TEST_F(IndexTest, StepsFromAFailedLookupGiveTheNeighboursOfTheGap) {
  Make();
  // In rising order the first split sends k022 up, so the gap at 21 lies between k020, the last
  // item of the first leaf, and an item of the page above.
  for (int i = 2; i <= 600; i += 2) ASSERT_TRUE(Insert(Key(i), i));
  const struct {
    int missing;
    int before;  // 0: none
    int after;   // 0: none
  } cases[] = {{1, 0, 2}, {21, 20, 22}, {201, 200, 202}, {599, 598, 600}, {601, 600, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    for (const bool back : {true, false}) {
      std::int32_t ref = 0;
      std::string key = Key(c.missing);
      // Looked up anew for each direction, since a step moves the cursor out of the gap.
      store::FindExact(index_, ref, key);
      ASSERT_FALSE(store::StoreOK);
      back ? store::StepBackward(index_, ref, key) : store::StepForward(index_, ref, key);
      const int expected = back ? c.before : c.after;
      EXPECT_EQ(store::StoreOK, expected != 0);
      if (expected) {
        EXPECT_EQ(ref, expected);
      }
    }
  }
  store::CloseIndexFile(index_);
}

TEST_F(IndexTest, KeysAreCutToTheKeyLengthBeforeComparison) {
  Make(3);
  std::string key = "abcd";
  store::InsertKey(index_, 1, key);
  EXPECT_TRUE(store::StoreOK);
  EXPECT_EQ(key, "abc");
  // Cut to abc as well, and so refused as a key already there.
  key = "abcx";
  store::InsertKey(index_, 2, key);
  EXPECT_FALSE(store::StoreOK);
  std::int32_t ref = 0;
  key = "abcz";
  store::FindExact(index_, ref, key);
  EXPECT_TRUE(store::StoreOK);
  EXPECT_EQ(ref, 1);
  EXPECT_EQ(key, "abc");
  store::CloseIndexFile(index_);
}

TEST_F(IndexTest, KeysCompareAsUnsignedBytesPrefixFirst) {
  EXPECT_LT(store::CompareKeys("ab", 0, "abc", 0, false), 0);
  EXPECT_LT(store::CompareKeys("z", 0, "\x84", 0, false), 0);  // a-umlaut after z
  EXPECT_EQ(store::CompareKeys("a", 5, "a", 2, false), 0);
  // With duplicates the reference decides between equal keys.
  EXPECT_GT(store::CompareKeys("a", 5, "a", 2, true), 0);
  // The difference of these two references does not fit 32 bits, so they have to be compared and
  // not subtracted.
  EXPECT_LT(store::CompareKeys("a", INT32_MIN, "a", INT32_MAX, true), 0);
}

TEST_F(IndexTest, DuplicatesAreOrderedByReferenceAndRemovedOneByOne) {
  Make(10, true);
  for (const std::int32_t ref : {30, 10, 20}) ASSERT_TRUE(Insert("same", ref));
  // An item is the pair of key and reference, so only the same pair is refused.
  EXPECT_FALSE(Insert("same", 20));
  ASSERT_TRUE(Insert("other", 5));
  std::int32_t ref = 0;
  std::string key = "same";
  // Among equal keys the exact lookup lands on the smallest reference, not on the one inserted
  // first.
  store::FindExact(index_, ref, key);
  EXPECT_TRUE(store::StoreOK);
  EXPECT_EQ(ref, 10);
  store::StepForward(index_, ref, key);
  EXPECT_EQ(ref, 20);
  EXPECT_TRUE(Remove("same", 20));
  EXPECT_FALSE(Remove("same", 20));
  key = "same";
  store::FindExact(index_, ref, key);
  store::StepForward(index_, ref, key);
  EXPECT_EQ(ref, 30);
  // A prefix is no exact match, even with same as the next key after it.
  key = "sam";
  store::FindExact(index_, ref, key);
  EXPECT_FALSE(store::StoreOK);
  store::CloseIndexFile(index_);
}

std::string Upper(const std::string& key) {
  std::string out = key;
  // toupper is undefined for negative values other than EOF, so bytes above 127 have to go in as
  // unsigned.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}
std::string Bracketed(const std::string& key) {
  return "<" + key + ">";
}

TEST_F(IndexTest, KeysPassTheHooksOnTheWayInAndOut) {
  // The index stores what the encode hook returns, cut to the key length, and callers get back
  // what the decode hook makes of it. <HAUS> is longer than 4 characters, so the key is not cut
  // again on the way out.
  store::KeyEncodeHook = Upper;
  store::KeyDecodeHook = Bracketed;
  Make(4);
  std::string key = "haus";
  store::InsertKey(index_, 1, key);
  EXPECT_EQ(key, "<HAUS>");
  std::int32_t ref = 0;
  key = "HAUSBOOT";
  store::FindExact(index_, ref, key);
  EXPECT_TRUE(store::StoreOK);
  EXPECT_EQ(key, "<HAUS>");
  const RawIndex disk = CloseAndRead();
  EXPECT_EQ(disk.page(1).items[0].key, "HAUS");
}

// Pages are in the mapped file at once (the copies of the cache without the data buffer
// are tested below), the root number only at close.
TEST_F(IndexTest, RootNumberReachesTheDiskOnlyAtClose) {
  Make();
  InsertRange(1, 5);
  EXPECT_EQ(RawIndex("TEST.WLX", keyLength_).header().userValue, 0);
  const RawIndex after = CloseAndRead();
  EXPECT_EQ(after.header().userValue, 1);
  EXPECT_EQ(Keys(after.page(1).items), KeyRange(1, 5));
}

TEST_F(IndexTest, ByteLayoutOfASmallIndex) {
  Make(3);
  ASSERT_TRUE(Insert("b", 2));
  ASSERT_TRUE(Insert("a", 1));
  ASSERT_TRUE(Insert("cdef", 3));
  store::CloseIndexFile(index_);

  // Two records of 5 + 20 * 12 = 245 bytes. What is not copied in below must be zero on disk, the
  // unused slots included.
  std::vector<std::uint8_t> expected(2 * 245, 0);
  // Free head -1, free count 0, root 1 and page size 245.
  const std::vector<std::uint8_t> header = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 0, 0, 245, 0};
  std::copy(header.begin(), header.end(), expected.begin());
  // An item is its reference, the child page, the key's length and three key bytes, padded with
  // zeros. The items lie in key order although b went in first, and cdef is cut to cde.
  const std::vector<std::uint8_t> page = {3,           // items
                                          0, 0, 0, 0,  // LeftPage
                                          1, 0, 0, 0, 0, 0, 0, 0, 1, 'a', 0,   0,
                                          2, 0, 0, 0, 0, 0, 0, 0, 1, 'b', 0,   0,
                                          3, 0, 0, 0, 0, 0, 0, 0, 3, 'c', 'd', 'e'};
  std::copy(page.begin(), page.end(), expected.begin() + 245);
  EXPECT_EQ(storetest::FileBytes("TEST.WLX"), expected);
}

TEST_F(IndexTest, IndexOpenedAgainSeesEverything) {
  Make(68, true);
  // Each of the 50 keys gets six references. The removals below take two of the six, 100 items in
  // all.
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(Insert(Key(i % 50), i));
  store::CloseIndexFile(index_);
  Reopen();
  ASSERT_TRUE(store::StoreOK);
  EXPECT_EQ(WalkForward().size(), 300u);
  for (int i = 0; i < 300; i += 3) ASSERT_TRUE(Remove(Key(i % 50), i));
  store::CloseIndexFile(index_);
  Reopen();
  EXPECT_EQ(WalkForward().size(), 200u);
  store::CloseIndexFile(index_);
}

// Without the data buffer the cache holds copies of ten pages; the eleventh evicts the
// least recently used one, which is written only then.
TEST_F(IndexTest, PageCacheWritesBackTheLeastRecentlyUsedPageOnReuse) {
  // Switched before Make, so the pages are copies from the start.
  store::SetStoreFlush(true);
  Make(68);
  std::vector<std::int32_t> numbers;
  for (int i = 0; i < 10; ++i) {
    store::detail::Page p = store::detail::TakeNewPage(index_);
    p.SetCount(1);
    p.Set(1, store::detail::MakeItem(Key(i), i, 0));
    store::detail::MarkUpdated(p);
    numbers.push_back(p.Number());
  }
  const std::size_t pageSize = store::PageSize(68);
  OpenFileBytes("TEST.WLX", pageSize);         // nothing but the header written yet
  store::detail::GetPage(index_, numbers[0]);  // page 1 is now the most recent
  store::detail::TakeNewPage(index_);          // evicts page 2
  RawIndex disk(OpenFileBytes("TEST.WLX", 3 * pageSize), 68);
  // Page 2 went to the third record while page 1 is still only in the cache, so the record of page
  // 1 reads as empty.
  EXPECT_EQ(disk.itemCount(1), 0);
  EXPECT_EQ(disk.page(2).items[0].key, Key(1));
  // Page 2 comes back from the disk as it was written.
  EXPECT_EQ(store::detail::GetPage(index_, 2).At(1).Key(), Key(1));
  store::CloseIndexFile(index_);
  // Page 1 was used again above and so stayed in the cache until the close wrote it.
  EXPECT_EQ(RawIndex("TEST.WLX", 68).page(1).items[0].key, Key(0));
}

class MappedPageTest : public IndexTest, public ::testing::WithParamInterface<int> {};

// In a mapped file the cache holds the file's own bytes, so a change is on disk at once.
// When the mapping goes (the data buffer switched off), the page goes on as a copy that
// is written back as usual.
TEST_P(MappedPageTest, ChangesReachTheFileAtOnce) {
  Make(GetParam());
  store::detail::Page p = store::detail::TakeNewPage(index_);
  p.SetCount(1);
  p.Set(1, store::detail::MakeItem(Key(1), 1, 0));
  store::detail::MarkUpdated(p);
  const std::size_t pageSize = store::PageSize(keyLength_);
  EXPECT_EQ(RawIndex(OpenFileBytes("TEST.WLX", 2 * pageSize), keyLength_).page(1).items[0].key,
            Key(1));
  // p stays usable across the switch. The item set next goes into the copy, so the file keeps k001
  // until the close writes k002.
  store::SetStoreFlush(true);
  p.Set(1, store::detail::MakeItem(Key(2), 2, 0));
  store::detail::MarkUpdated(p);
  EXPECT_EQ(RawIndex("TEST.WLX", keyLength_).page(1).items[0].key, Key(1));
  store::CloseIndexFile(index_);
  EXPECT_EQ(RawIndex("TEST.WLX", keyLength_).page(1).items[0].key, Key(2));
}

// Item slots of 19, 77 and 80 bytes, in pages of 385, 1545 and 1605.
INSTANTIATE_TEST_SUITE_P(KeyLengths, MappedPageTest, ::testing::Values(10, 68, 71));

// Fills the bytes of a page's free item slots (after its items) on disk with a pattern.
void MarkFreeSlotsOnDisk(const std::string& name, int keyLength, std::int32_t page) {
  std::vector<std::uint8_t> bytes = storetest::FileBytes(name);
  const std::size_t size = store::PageSize(keyLength);
  const std::size_t base = page * size;
  // Five items with keys of 10 use 5 + 5 * 19 = 100 bytes, so the bytes 100 to 384 of the page get
  // the pattern.
  const std::size_t used = 5 + bytes[base] * static_cast<std::size_t>(keyLength + 9);
  std::fill(bytes.begin() + base + used, bytes.begin() + base + size, 0xAB);
  std::ofstream(name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> PageBytes(const std::string& name, int keyLength, std::int32_t page) {
  const std::vector<std::uint8_t> bytes = storetest::FileBytes(name);
  const std::size_t size = store::PageSize(keyLength);
  return {bytes.begin() + page * size, bytes.begin() + (page + 1) * size};
}

class FreeSlotTest : public IndexTest, public ::testing::WithParamInterface<int> {};

// A page comes back from the disk with whatever its free slots held, and a changed page
// is written back with those bytes untouched: only the items in use are the cache's.
TEST_P(FreeSlotTest, FreeSlotBytesSurviveLoadAndWriteBack) {
  Make(GetParam());
  InsertRange(1, 5);
  store::CloseIndexFile(index_);
  MarkFreeSlotsOnDisk("TEST.WLX", keyLength_, 1);
  const std::vector<std::uint8_t> marked = PageBytes("TEST.WLX", keyLength_, 1);
  Reopen();
  // k006 sorts last and goes into the first free slot, so no other item moves.
  ASSERT_TRUE(Insert(Key(6), 6));
  store::CloseIndexFile(index_);
  const std::vector<std::uint8_t> after = PageBytes("TEST.WLX", keyLength_, 1);
  const std::size_t stride = keyLength_ + 9;
  EXPECT_EQ(after[0], 6);
  // Starts at byte 1, as the count in byte 0 went from 5 to 6, and covers LeftPage and the first
  // five items. The sixth slot is checked by its key and the rest for the pattern.
  EXPECT_TRUE(std::equal(after.begin() + 1, after.begin() + 5 + 5 * stride, marked.begin() + 1));
  EXPECT_EQ(RawIndex("TEST.WLX", keyLength_).page(1).items.back().key, Key(6));
  EXPECT_TRUE(
      std::equal(after.begin() + 5 + 6 * stride, after.end(), marked.begin() + 5 + 6 * stride));
}

INSTANTIATE_TEST_SUITE_P(KeyLengths, FreeSlotTest, ::testing::Values(10, 68, 71));

}  // namespace
