// A seeded random run of inserts, removes, lookups and steps against a std::set model,
// with the whole tree checked from its bytes on disk after every batch.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/fault_filesystem.h"
#include "store/indexfile.h"
#include "store_fixture.h"

namespace {

using Entry = std::pair<std::string, std::int32_t>;  // key as stored, reference
using Model = std::set<Entry>;

enum class Files {
  kMapped,         // the data buffer maps the file
  kBlockCopy,      // a file system without mappings: the buffer copies blocks
  kSmallMappings,  // mappings only as long as the file needs: renewed as it grows
};

struct ModelCase {
  int keyLength;
  bool duplicates;
  bool flush;
  Files files;
};

void PrintTo(const ModelCase& c, std::ostream* os) {
  static constexpr const char* kFiles[] = {"mapped", "block copy", "small mappings"};
  *os << "key length " << c.keyLength << (c.duplicates ? ", duplicates" : "")
      << (c.flush ? ", flush" : "") << ", " << kFiles[static_cast<int>(c.files)];
}

// The items of a sound tree in order, read straight from its bytes.
void CollectItems(const storetest::RawIndex& disk, std::int32_t number, std::vector<Entry>& items) {
  const storetest::RawPage page = disk.page(number);
  if (page.left != 0) CollectItems(disk, page.left, items);
  for (const storetest::RawItem& item : page.items) {
    items.push_back({item.key, item.ref});
    if (item.child != 0) CollectItems(disk, item.child, items);
  }
}

class ModelTest : public storetest::StoreTest, public ::testing::WithParamInterface<ModelCase> {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    const ModelCase& c = GetParam();
    const char* fromEnv = std::getenv("WL_STORE_SEED");
    seed_ = fromEnv ? std::strtoul(fromEnv, nullptr, 10)
                    : 1000u * c.keyLength + (c.duplicates ? 7u : 0u);
    random_.seed(seed_);
    store::SetStoreFlush(c.flush);
    if (c.files != Files::kMapped) platform::SetFs(&double_);
    if (c.files == Files::kSmallMappings) double_.AllowMapping(true, 64 << 20);
    MakePool();
  }

  // Keys drawn from a few letters (some above 127), many sharing long prefixes, some
  // longer than the key length so that they are cut.
  void MakePool() {
    const std::string letters = "abmqrstz\x81\x84\x94\xE1";
    const int k = GetParam().keyLength;
    const std::string prefix(std::max(0, k - 6), 'p');
    for (int i = 0; i < 20000; ++i) {
      std::string key = (k > 12 && Chance(70)) ? prefix.substr(0, Below(k)) : "";
      const int extra = (k > 1 ? 2 : 0) + Below(std::min(k, 8) + 2);
      for (int j = 0; j < extra; ++j) key += letters[Below(letters.size())];
      pool_.push_back(key);
    }
  }

  int Below(std::size_t n) { return static_cast<int>(random_() % n); }
  bool Chance(int percent) { return Below(100) < percent; }
  std::string Stored(const std::string& key) const { return key.substr(0, GetParam().keyLength); }
  std::int32_t RandomRef() {
    if (GetParam().duplicates) return Below(600) - 3;  // collisions, zero and negatives
    const std::int32_t extremes[] = {INT32_MIN, INT32_MAX, -1, 0};
    return Chance(2) ? extremes[Below(4)] : static_cast<std::int32_t>(random_());
  }
  // The model's first entry for a key, or end.
  Model::iterator FirstOf(const std::string& stored) {
    auto it = model_.lower_bound({stored, INT32_MIN});
    return it != model_.end() && it->first == stored ? it : model_.end();
  }

  void Insert() {
    std::string key = pool_[Below(pool_.size())];
    const std::int32_t ref = RandomRef();
    const std::string stored = Stored(key);
    const bool expected =
        GetParam().duplicates ? !model_.count({stored, ref}) : FirstOf(stored) == model_.end();
    store::InsertKey(index_, ref, key);
    ASSERT_EQ(store::StoreOK, expected) << "insert " << stored;
    EXPECT_EQ(key, stored);
    if (expected) model_.insert({stored, ref});
  }

  void Remove() {
    std::string key = pool_[Below(pool_.size())];
    std::int32_t ref = RandomRef();
    auto it = model_.lower_bound({Stored(key), INT32_MIN});
    if (Chance(80) && it != model_.end()) {  // mostly something that is there
      key = it->first;
      if (GetParam().duplicates) ref = it->second;
    }
    const std::string stored = Stored(key);
    auto victim = GetParam().duplicates ? model_.find({stored, ref}) : FirstOf(stored);
    const bool expected = victim != model_.end();
    store::RemoveKey(index_, ref, key);
    ASSERT_EQ(store::StoreOK, expected) << "remove " << stored;
    if (expected) {
      EXPECT_EQ(ref, victim->second);
      model_.erase(victim);
    }
  }

  void FindExact() {
    std::string key = pool_[Below(pool_.size())];
    const auto expected = FirstOf(Stored(key));
    std::int32_t ref = 12345;
    store::FindExact(index_, ref, key);
    ASSERT_EQ(store::StoreOK, expected != model_.end()) << "find " << key;
    cursor_ = model_.lower_bound({Stored(key), INT32_MIN});
    if (store::StoreOK) {
      EXPECT_EQ(ref, expected->second);
    }
    // Not found: without duplicates the cursor stands between the items around the key's
    // place; with duplicates the lookup has already stepped onto the next item.
    between_ = !store::StoreOK && !GetParam().duplicates;
    Steps();
  }

  void FindAtLeast() {
    std::string key = pool_[Below(pool_.size())];
    cursor_ = model_.lower_bound({Stored(key), INT32_MIN});
    between_ = false;
    std::int32_t ref = 0;
    store::FindAtLeast(index_, ref, key);
    ASSERT_EQ(store::StoreOK, cursor_ != model_.end());
    if (store::StoreOK) ExpectAt(ref, key);
    Steps();
  }

  void ExpectAt(std::int32_t ref, const std::string& key) {
    ASSERT_NE(cursor_, model_.end());
    EXPECT_EQ(key, cursor_->first);
    EXPECT_EQ(ref, cursor_->second);
  }

  // A few steps either way; the model's end() stands for "no position".
  void Steps() {
    const int steps = Below(Chance(5) ? 300 : 6);
    for (int i = 0; i < steps; ++i) {
      std::int32_t ref = 0;
      std::string key;
      bool expected;
      if (between_) {
        // cursor_ is the item after the gap.
        between_ = false;
        if (Chance(60)) {
          expected = cursor_ != model_.end();
          store::StepForward(index_, ref, key);
        } else {
          expected = cursor_ != model_.begin();
          cursor_ = expected ? std::prev(cursor_) : model_.end();
          store::StepBackward(index_, ref, key);
        }
      } else if (Chance(60)) {
        cursor_ = cursor_ == model_.end() ? model_.begin() : std::next(cursor_);
        expected = cursor_ != model_.end();
        store::StepForward(index_, ref, key);
      } else {
        expected = !model_.empty() && cursor_ != model_.begin();
        cursor_ = expected ? std::prev(cursor_) : model_.end();
        store::StepBackward(index_, ref, key);
      }
      ASSERT_EQ(store::StoreOK, expected) << "step " << i;
      if (expected) ExpectAt(ref, key);
    }
  }

  // inserts percent of the operations insert, removes percent remove, the rest look up
  // and step. Halfway the data buffer is switched over while pages are cached, and back
  // at the end.
  void RunBatch(int operations, int inserts, int removes) {
    const int lookups = (100 - inserts - removes) / 3;
    for (int i = 0; i < operations && !HasFatalFailure(); ++i) {
      if (i == operations / 2) store::SetStoreFlush(!GetParam().flush);
      const int what = Below(100);
      if (what < inserts) {
        Insert();
      } else if (what < inserts + removes) {
        Remove();
      } else if (what < inserts + removes + lookups) {
        FindExact();
      } else if (what < inserts + removes + 2 * lookups) {
        FindAtLeast();
      } else {
        store::ResetCursor(index_);
        cursor_ = model_.end();
        between_ = false;
        Steps();
      }
    }
    store::SetStoreFlush(GetParam().flush);
  }

  // The tree is checked twice: open, as its file will hold it with the pages still
  // cached, and from the file alone after a close; then its items are compared with the
  // model.
  void CheckOnDisk() {
    const store::IndexCheck whileOpen = store::CheckIndexFile(index_);
    ASSERT_EQ(whileOpen.Errors, 0) << storetest::Describe(whileOpen);
    EXPECT_EQ(store::CountKeys(index_), static_cast<std::int32_t>(model_.size()));
    store::CloseIndexFile(index_);
    const storetest::RawIndex disk("M.WLX", GetParam().keyLength);
    EXPECT_EQ(disk.size() % store::PageSize(GetParam().keyLength), 0u);
    store::OpenIndexFile(index_, "M.WLX", GetParam().keyLength, GetParam().duplicates);
    ASSERT_TRUE(store::StoreOK);
    const store::IndexCheck fromFile = store::CheckIndexFile(index_);
    ASSERT_EQ(fromFile.Errors, 0) << storetest::Describe(fromFile);
    maxDepth_ = std::max(maxDepth_, fromFile.Depth);
    std::vector<Entry> items;
    if (disk.header().userValue != 0) CollectItems(disk, disk.header().userValue, items);
    EXPECT_TRUE(std::equal(items.begin(), items.end(), model_.begin(), model_.end()))
        << "tree holds " << items.size() << " items, model " << model_.size();
  }

  std::unique_ptr<platform::FileSystem> posix_ = platform::MakePosixFileSystem();
  platform::FaultFileSystem double_{*posix_};
  int maxDepth_ = 0;
  unsigned long seed_ = 0;
  std::mt19937 random_;
  std::vector<std::string> pool_;
  Model model_;
  Model::iterator cursor_;
  bool between_ = false;
  store::IndexFile index_;
};

TEST_P(ModelTest, AgreesWithTheModelAndKeepsTheTreeSound) {
  SCOPED_TRACE("seed " + std::to_string(seed_) + " (set WL_STORE_SEED to repeat)");
  store::MakeIndexFile(index_, "M.WLX", GetParam().keyLength, GetParam().duplicates);
  cursor_ = model_.end();
  // Grow to four levels, churn, shrink, grow again, then empty the tree, so that roots
  // come and go and freed pages are reused.
  const struct {
    int inserts, removes;
  } batches[] = {{80, 5}, {80, 5}, {80, 5}, {40, 30}, {40, 30}, {10, 70}, {10, 70}, {70, 10}};
  for (const auto& batch : batches) {
    RunBatch(3000, batch.inserts, batch.removes);
    CheckOnDisk();
    if (HasFatalFailure()) return;
  }
  while (!model_.empty() && !HasFatalFailure()) {
    std::string key = model_.begin()->first;
    std::int32_t ref = model_.begin()->second;
    store::RemoveKey(index_, ref, key);
    ASSERT_TRUE(store::StoreOK);
    model_.erase(model_.begin());
  }
  CheckOnDisk();
  store::CloseIndexFile(index_);
  EXPECT_EQ(storetest::RawIndex("M.WLX", GetParam().keyLength).header().userValue, 0);
  // A run that never grew a deep tree would leave the repairs of inner pages untested.
  if (GetParam().keyLength > 1) {
    EXPECT_GE(maxDepth_, 4);
  }
}

INSTANTIATE_TEST_SUITE_P(KeyLengths, ModelTest,
                         ::testing::Values(ModelCase{1, false, false, Files::kMapped},
                                           ModelCase{1, true, true, Files::kMapped},
                                           ModelCase{10, false, true, Files::kMapped},
                                           ModelCase{10, true, false, Files::kBlockCopy},
                                           ModelCase{68, false, false, Files::kMapped},
                                           ModelCase{68, true, true, Files::kMapped},
                                           ModelCase{71, false, true, Files::kMapped},
                                           ModelCase{71, true, false, Files::kBlockCopy},
                                           ModelCase{71, false, false, Files::kMapped},
                                           ModelCase{71, true, false, Files::kSmallMappings}),
                         [](const auto& info) {
                           const char* files = info.param.flush                        ? "Flush"
                                               : info.param.files == Files::kBlockCopy ? "BlockCopy"
                                               : info.param.files == Files::kSmallMappings
                                                   ? "SmallMappings"
                                                   : "Mapped";
                           return "Key" + std::to_string(info.param.keyLength) +
                                  (info.param.duplicates ? "Duplicates" : "Unique") + files;
                         });

}  // namespace
