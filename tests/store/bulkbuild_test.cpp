// The bottom-up build of an index: the tree it writes passes the integrity check and
// holds exactly the keys given, for sizes around every boundary of one, two and three
// levels, and goes on working as a tree built by insertion does.
#include "store/bulkbuild.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/indexfile.h"
#include "store_fixture.h"

namespace {

constexpr int kKeyLength = 12;

class BulkBuildTest : public storetest::StoreTest {
 protected:
  // count keys "k000000", "k000002", ... (even numbers, so odd ones fit between), each
  // with its number as the reference.
  static std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (int n = 0; n < count; ++n) {
      std::string key = std::to_string(2 * n);
      keys.push_back("k" + std::string(6 - key.size(), '0') + key);
    }
    return keys;
  }
  static std::vector<store::BulkItem> Items(const std::vector<std::string>& keys) {
    std::vector<store::BulkItem> items;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      items.push_back({keys[i], static_cast<std::int32_t>(2 * i)});
    }
    return items;
  }

  // Every key in order with its reference, walked with the cursor.
  std::vector<std::pair<std::string, std::int32_t>> Walk() {
    std::vector<std::pair<std::string, std::int32_t>> walked;
    store::ResetCursor(index_);
    std::int32_t ref = 0;
    std::string key;
    for (store::StepForward(index_, ref, key); store::StoreOK;
         store::StepForward(index_, ref, key)) {
      walked.emplace_back(key, ref);
    }
    return walked;
  }

  void ExpectSound(std::int64_t items) {
    const store::IndexCheck check = store::CheckIndexFile(index_);
    EXPECT_EQ(check.Errors, 0) << storetest::Describe(check);
    EXPECT_EQ(check.Items, items);
  }

  store::IndexFile index_;
};

TEST_F(BulkBuildTest, BuildsASoundTreeOfExactlyTheKeysAtEverySize) {
  // One page up to 20; two levels from 21 (10 + 1 + 10) to 440; three levels from 441.
  const std::pair<int, int> sizes[] = {{0, 0},  {1, 1},   {20, 1},  {21, 2},  {22, 2},  {41, 2},
                                       {42, 2}, {440, 2}, {441, 3}, {442, 3}, {5000, 3}};
  for (const auto& [count, depth] : sizes) {
    SCOPED_TRACE(count);
    store::MakeIndexFile(index_, "BULK.IDX", kKeyLength, false);
    const std::vector<std::string> keys = Keys(count);
    ASSERT_TRUE(store::BuildIndex(index_, Items(keys)));
    ExpectSound(count);
    EXPECT_EQ(store::CheckIndexFile(index_).Depth, depth);
    const auto walked = Walk();
    ASSERT_EQ(walked.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(walked[i].first, keys[i]);
      EXPECT_EQ(walked[i].second, static_cast<std::int32_t>(2 * i));
    }
    for (std::size_t i = 0; i < keys.size(); i += 97) {
      std::int32_t ref = -1;
      std::string key = keys[i];
      store::FindExact(index_, ref, key);
      EXPECT_TRUE(store::StoreOK) << keys[i];
      EXPECT_EQ(ref, static_cast<std::int32_t>(2 * i));
    }
    store::CloseIndexFile(index_);
    // The root reached the header: the file opens as any other index.
    store::OpenIndexFile(index_, "BULK.IDX", kKeyLength, false);
    ExpectSound(count);
    store::CloseIndexFile(index_);
  }
}

TEST_F(BulkBuildTest, TheBuiltTreeTakesInsertionsAndRemovalsLikeAnyOther) {
  store::MakeIndexFile(index_, "BULK.IDX", kKeyLength, false);
  const std::vector<std::string> keys = Keys(3000);
  ASSERT_TRUE(store::BuildIndex(index_, Items(keys)));
  // Odd numbers fall between the built keys, into full pages that must split.
  for (int n = 1; n < 6000; n += 6) {
    std::string key = std::to_string(n);
    key = "k" + std::string(6 - key.size(), '0') + key;
    store::InsertKey(index_, n, key);
    ASSERT_TRUE(store::StoreOK) << key;
  }
  for (std::size_t i = 0; i < keys.size(); i += 2) {
    std::int32_t ref = 0;
    std::string key = keys[i];
    store::RemoveKey(index_, ref, key);
    ASSERT_TRUE(store::StoreOK) << key;
  }
  ExpectSound(3000 + 1000 - 1500);
  store::CloseIndexFile(index_);
}

TEST_F(BulkBuildTest, AnIndexThatHadKeysKeepsItsFreePagesInTheFreeChain) {
  store::MakeIndexFile(index_, "BULK.IDX", kKeyLength, false);
  for (std::string key : Keys(300)) store::InsertKey(index_, 1, key);
  for (std::string key : Keys(300)) {
    std::int32_t ref = 0;
    store::RemoveKey(index_, ref, key);
  }
  ASSERT_EQ(index_.RootPage, 0);
  ASSERT_GT(index_.File.FreeCount, 0);
  const std::int32_t freePages = index_.File.FreeCount;
  ASSERT_TRUE(store::BuildIndex(index_, Items(Keys(700))));
  EXPECT_EQ(index_.File.FreeCount, freePages);
  ExpectSound(700);
  store::CloseIndexFile(index_);
}

TEST_F(BulkBuildTest, RefusesWhatWouldNotMakeASoundTreeAndChangesNothing) {
  const std::string tooLong(kKeyLength + 1, 'x');
  const std::vector<std::vector<store::BulkItem>> refused = {
      {{"b", 1}, {"a", 2}},      // descending
      {{"a", 1}, {"a", 2}},      // a key twice
      {{"a", 1}, {tooLong, 2}},  // longer than the key length
  };
  for (const auto& items : refused) {
    store::MakeIndexFile(index_, "BULK.IDX", kKeyLength, false);
    EXPECT_FALSE(store::BuildIndex(index_, items));
    EXPECT_EQ(index_.RootPage, 0);
    EXPECT_EQ(index_.File.RecordCount, 1);
    store::CloseIndexFile(index_);
  }
  // With duplicates a key may come twice, ordered by its references.
  store::MakeIndexFile(index_, "BULK.IDX", kKeyLength, true);
  EXPECT_TRUE(store::BuildIndex(index_, std::vector<store::BulkItem>{{"a", 1}, {"a", 2}}));
  ExpectSound(2);
  store::CloseIndexFile(index_);
  // An index that holds keys is never built over.
  store::MakeIndexFile(index_, "BULK.IDX", kKeyLength, false);
  std::string key = "a";
  store::InsertKey(index_, 1, key);
  EXPECT_FALSE(store::BuildIndex(index_, std::vector<store::BulkItem>{{"b", 1}}));
  ExpectSound(1);
  store::CloseIndexFile(index_);
}

}  // namespace
