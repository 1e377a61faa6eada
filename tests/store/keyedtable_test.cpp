/*
 * Tests a table that pairs a data file of fixed-length records with an index from keys to record
 * numbers. The tests start with the same four records, added as Haus, Hausboot, Baum and Zug and
 * so numbered 1 to 4. Lookups write the key they found back into the argument and leave their
 * outcome in StoreOK.
 */
#include "store/keyedtable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>

#include "store_fixture.h"

namespace {

using Record = std::array<std::uint8_t, 30>;

// Longer text is cut to 30 bytes and shorter text filled up with zeros, so whole records can be
// compared.
Record RecordOf(const std::string& text) {
  Record r{};
  std::memcpy(r.data(), text.data(), std::min(text.size(), r.size()));
  return r;
}

class KeyedTableTest : public storetest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    store::MakeTable(table_, "T.DAT", 30, "T.IDX", 12);
    ASSERT_TRUE(store::StoreOK);
    for (const char* word : {"Haus", "Hausboot", "Baum", "Zug"}) {
      std::string key = word;
      store::AddByKey(table_, RecordOf(word).data(), key);
      ASSERT_TRUE(store::StoreOK) << word;
    }
  }
  void TearDown() override {
    // A test may end with the table closed or not opened again, and then there is nothing to
    // close.
    if (table_.Data.Handle != platform::kNoHandle) store::CloseTable(table_);
    StoreTest::TearDown();
  }
  bool Get(std::string& key, bool exact, Record& out) {
    store::GetByKey(table_, out.data(), key, exact);
    return store::StoreOK;
  }
  store::KeyedTable table_;
};

TEST_F(KeyedTableTest, AddRefusesAnExistingKeyAndWritesNothing) {
  const std::int32_t records = table_.Data.RecordCount;
  std::string key = "Haus";
  store::AddByKey(table_, RecordOf("other").data(), key);
  EXPECT_FALSE(store::StoreOK);
  EXPECT_EQ(table_.Data.RecordCount, records);
  Record r;
  key = "Haus";
  ASSERT_TRUE(Get(key, true, r));
  EXPECT_EQ(r, RecordOf("Haus"));
}

TEST_F(KeyedTableTest, InexactLookupNeedsAKeyThatBeginsWithTheOneAsked) {
  // The keys in order are Baum, Haus, Hausboot, Zug. After Hz comes Zug, which does not begin with
  // it; the empty text begins every key, so the first one is found.
  const struct {
    const char* asked;
    bool found;
    const char* key;
  } cases[] =
      {
          {"Hau", true, "Haus"}, {"Hausb", true, "Hausboot"}, {"B", true, "Baum"},
          {"Hz", false, ""},     {"Zz", false, ""},           {"", true, "Baum"},
          {"aum", false, ""},  // a key that only contains it does not count
      };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    std::string key = c.asked;
    Record r;
    EXPECT_EQ(Get(key, false, r), c.found);
    if (c.found) {
      EXPECT_EQ(key, c.key);
      EXPECT_EQ(r, RecordOf(c.key));
    }
  }
}

TEST_F(KeyedTableTest, DeleteFreesTheRecordForTheNextAdd) {
  std::string key = "Baum";
  store::DeleteByKey(table_, key);
  EXPECT_TRUE(store::StoreOK);
  Record r;
  key = "Baum";
  EXPECT_FALSE(Get(key, true, r));
  key = "Baum";
  store::DeleteByKey(table_, key);
  EXPECT_FALSE(store::StoreOK);
  // Baum was the third record added. The next add takes its number and leaves the chain empty, -1.
  EXPECT_EQ(table_.Data.FreeHead, 3);
  key = "Apfel";
  store::AddByKey(table_, RecordOf("Apfel").data(), key);
  EXPECT_EQ(table_.Data.FreeHead, -1);
  ASSERT_TRUE(Get(key, true, r));
  EXPECT_EQ(r, RecordOf("Apfel"));
}

TEST_F(KeyedTableTest, ReopenedTableFindsItsRecordsAndResetStartsOver) {
  store::CloseTable(table_);
  store::OpenTable(table_, "T.DAT", 30, "T.IDX", 12);
  ASSERT_TRUE(store::StoreOK);
  std::string key = "Zug";
  Record r;
  ASSERT_TRUE(Get(key, true, r));
  // The cursor stands on Zug, the last key, and a step from there would find nothing.
  store::ResetTable(table_);
  std::int32_t ref = 0;
  store::StepForward(table_.Index, ref, key);
  EXPECT_EQ(key, "Baum");
}

// The files the process has open.
int OpenFiles() {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator()));
}

TEST_F(KeyedTableTest, AFailedOpenLeavesNoFileOpen) {
  store::CloseTable(table_);
  std::filesystem::rename("T.IDX", "T.OLD");
  std::filesystem::create_directory("T.IDX");  // there, but no index to open
  const int before = OpenFiles();
  // T.DAT is still intact, so a handle opened for it has to be given back when the index fails.
  store::OpenTable(table_, "T.DAT", 30, "T.IDX", 12);
  EXPECT_FALSE(store::StoreOK);
  EXPECT_EQ(OpenFiles(), before);
  EXPECT_EQ(table_.Data.Handle, platform::kNoHandle);
}

TEST_F(KeyedTableTest, ATableInAFolderThatIsNotThereIsRefusedWithoutEndingTheProgram) {
  store::KeyedTable elsewhere;
  store::MakeTable(elsewhere, "nowhere/N.DAT", 30, "nowhere/N.IDX", 12);
  EXPECT_FALSE(store::StoreOK);
  EXPECT_EQ(elsewhere.Data.Handle, platform::kNoHandle);
  EXPECT_FALSE(std::filesystem::exists("nowhere"));
}

}  // namespace
