// The integrity check over index files written byte by byte here: a small sound tree,
// then one kind of damage a row.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/fault_filesystem.h"
#include "store/indexfile.h"
#include "store_fixture.h"

namespace {

// Short keys keep the sums small: an item takes 4 + 9 = 13 bytes on disk.
constexpr int kKeyLength = 4;

// On disk an item is its reference, the child page, a length byte and the key bytes. child is the
// page behind the item and stays 0 in a leaf.
struct FixtureItem {
  std::string key;
  std::int32_t ref = 0;
  std::int32_t child = 0;
  int lengthByte = -1;  // -1: the key's own length
};

// left is the page before the first item, 0 in a leaf. A count set by hand changes only the byte
// on disk, so a row can claim 21 items while the vector keeps its ten.
struct FixturePage {
  std::int32_t left = 0;
  std::vector<FixtureItem> items;
  int count = -1;  // ItemCount as written; -1: the number of items
};

// An index file as it lies on disk: the header, tree pages and free pages.
struct Fixture {
  bool duplicates = false;
  std::int32_t root = 1;
  // The chain starts at this page and ends at -1; freeCount has to agree with its length.
  std::int32_t freeHead = 4;
  std::int32_t freeCount = 1;
  // Five records give the pages 1 to 4. A row that adds a page raises this too, since FileOf sizes
  // its buffer by it.
  std::int32_t records = 5;  // header included
  std::map<std::int32_t, FixturePage> pages;
  std::map<std::int32_t, std::int32_t> freeLinks;  // free page, next free page
};

// Least significant byte first; -1 becomes four bytes FF.
void PutInt32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Lays the fixture out in records of one page size, the header as record 0. With keys of 4 a page
// has 5 + 20 * 13 = 265 bytes, so bytes 12 and 13 become 9 and 1.
std::vector<std::uint8_t> FileOf(const Fixture& f) {
  const std::size_t pageSize = store::PageSize(kKeyLength);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(f.records) * pageSize, 0);
  PutInt32(bytes, 0, f.freeHead);
  PutInt32(bytes, 4, f.freeCount);
  PutInt32(bytes, 8, f.root);
  bytes[12] = static_cast<std::uint8_t>(pageSize);
  bytes[13] = static_cast<std::uint8_t>(pageSize >> 8);
  for (const auto& [number, page] : f.pages) {
    const std::size_t base = number * pageSize;
    bytes[base] = static_cast<std::uint8_t>(page.count >= 0 ? page.count : page.items.size());
    PutInt32(bytes, base + 1, page.left);
    for (std::size_t i = 0; i < page.items.size(); ++i) {
      const FixtureItem& item = page.items[i];
      // Count and LeftPage take five bytes, then the slots follow: the second item of page 2
      // starts at 2 * 265 + 5 + 13 = 548.
      const std::size_t at = base + 5 + i * (kKeyLength + 9);
      PutInt32(bytes, at, item.ref);
      PutInt32(bytes, at + 4, item.child);
      bytes[at + 8] =
          static_cast<std::uint8_t>(item.lengthByte >= 0 ? item.lengthByte : item.key.size());
      std::copy(item.key.begin(), item.key.end(), bytes.begin() + at + 9);
    }
  }
  // The link lies where a tree page has its count and part of LeftPage. It is written last, so a
  // page in both maps would lose its count.
  for (const auto& [number, next] : f.freeLinks) PutInt32(bytes, number * pageSize, next);
  return bytes;
}

// Ten keys prefix + "a".."j" with references from ref on.
FixturePage Leaf(const std::string& prefix, std::int32_t ref) {
  FixturePage page;
  for (char c = 'a'; c <= 'j'; ++c) page.items.push_back({prefix + c, ref++});
  return page;
}

// The root "m" over the leaves "aa".."aj" and "na".."nj"; page 4 is free.
Fixture SoundTree() {
  // Both leaves hold 10 items, the least allowed below the root, so taking one away is already
  // damage.
  Fixture f;
  f.pages[1] = {2, {{"m", 100, 3}}};
  f.pages[2] = Leaf("a", 0);
  f.pages[3] = Leaf("n", 10);
  f.freeLinks[4] = -1;
  return f;
}

// A chain of eight pages through LeftPage, one item each.
void EightLevels(Fixture& f) {
  f.pages.clear();
  f.freeLinks.clear();
  f.freeHead = -1;
  f.freeCount = 0;
  f.records = 9;
  for (std::int32_t page = 1; page <= 8; ++page) {
    const std::int32_t left = page < 8 ? page + 1 : 0;
    // The keys fall from h on page 1 to a on page 8, so each left page holds smaller keys than its
    // parent and the key order adds no message.
    f.pages[page] = {left, {{std::string(1, static_cast<char>('i' - page)), page}}};
  }
}

class IndexCheckTest : public storetest::StoreTest {
 protected:
  // Opening has to succeed even for a damaged fixture, as reporting the damage is left to the
  // check. The stream is a temporary, so the file is flushed and closed before OpenIndexFile reads
  // it.
  store::IndexCheck Check(const Fixture& f, int maxMessages = 100) {
    const std::vector<std::uint8_t> bytes = FileOf(f);
    std::ofstream("TEST.WLX", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    store::IndexFile index;
    store::OpenIndexFile(index, "TEST.WLX", kKeyLength, f.duplicates);
    EXPECT_TRUE(store::StoreOK);
    const store::IndexCheck check = store::CheckIndexFile(index, maxMessages);
    store::CloseIndexFile(index);
    return check;
  }
};

// The store's messages are in code page 437, the expected texts in UTF-8.
std::vector<std::string> Utf8(const std::vector<std::string>& messages) {
  std::vector<std::string> utf8;
  for (const std::string& m : messages) utf8.push_back(platform::cp437::ToUtf8(m));
  return utf8;
}

TEST_F(IndexCheckTest, SoundTreeHasNoDamage) {
  const store::IndexCheck check = Check(SoundTree());
  EXPECT_EQ(check.Errors, 0) << storetest::Describe(check);
  EXPECT_EQ(check.Depth, 2);
  EXPECT_EQ(check.Items, 21);
}

// The count of a tree's items sums the pages' item counts; a tree with a loop in it is
// counted to an end all the same.
TEST_F(IndexCheckTest, CountKeysSumsThePagesAndEndsOnALoop) {
  // Writes and opens the file as Check does, but asks CountKeys and leaves StoreOK unchecked.
  const auto count = [](const Fixture& f) {
    const std::vector<std::uint8_t> bytes = FileOf(f);
    std::ofstream("TEST.WLX", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    store::IndexFile index;
    store::OpenIndexFile(index, "TEST.WLX", kKeyLength, f.duplicates);
    const std::int32_t keys = store::CountKeys(index);
    store::CloseIndexFile(index);
    return keys;
  };
  EXPECT_EQ(count(SoundTree()), 21);
  Fixture looped = SoundTree();
  looped.pages[3] = {1, {{"n", 10, 1}}};  // the right child leads back to the root
  // The exact figure is left open. The bound is 21 * 5 = 105, and the call has to return at all.
  EXPECT_LE(count(looped), 21 * looped.records);
}

struct DamageCase {
  // Becomes part of the test's name, so it takes letters and digits only and must not occur twice.
  const char* name;
  std::function<void(Fixture&)> damage;
  std::vector<std::string> messages;  // all of them, unless errors says there are more
  int errors = -1;                    // -1: as many as messages
};

// googletest finds this by argument lookup and prints the name instead of the bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

class DamagedIndexTest : public IndexCheckTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedIndexTest, ReportsEveryDamageWhereItLies) {
  Fixture f = SoundTree();
  GetParam().damage(f);
  const store::IndexCheck check = Check(f);
  const int errors =
      GetParam().errors >= 0 ? GetParam().errors : static_cast<int>(GetParam().messages.size());
  EXPECT_EQ(check.Errors, errors) << storetest::Describe(check);
  // A superset alone would let unexpected messages pass; the exact count above catches them.
  EXPECT_THAT(Utf8(check.Messages), ::testing::IsSupersetOf(GetParam().messages));
}

// Page 3 hangs on the root's only item, so rows that cut or redirect that item leave it unreached.
const char kUnreached3[] = "Seite 3: weder im Baum noch in der Freikette";

// A row names all that follows from its damage. Root 9 in a file of 5 records gives four messages,
// the header's and one each for pages 1 to 3, while page 4 is still found through the free chain.
// The key l in page 3 is in order within its leaf, but smaller than the m above it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedIndexTest,
    ::testing::Values(
        DamageCase{"RootOutsideTheFile",
                   [](Fixture& f) { f.root = 9; },
                   {"Kopf: Seite 9 liegt außerhalb der Datei",
                    "Seite 1: weder im Baum noch in der Freikette",
                    "Seite 2: weder im Baum noch in der Freikette", kUnreached3}},
        DamageCase{"PageReachedTwice",
                   [](Fixture& f) { f.pages[1].items[0].child = 2; },
                   {"Seite 1, Eintrag 1: Seite 2 wird zum zweiten Mal erreicht", kUnreached3}},
        DamageCase{"FreeChainIntoTheTree",
                   [](Fixture& f) { f.freeHead = 3; },
                   {"Freikette im Kopf: Seite 3 wird zum zweiten Mal erreicht",
                    "Seite 4: weder im Baum noch in der Freikette"}},
        DamageCase{"FreeChainOutsideTheFile",
                   [](Fixture& f) { f.freeLinks[4] = 7; },
                   {"Freikette nach Seite 4: Seite 7 liegt außerhalb der Datei"}},
        DamageCase{"FreeCountOtherThanTheChain",
                   [](Fixture& f) { f.freeCount = 2; },
                   {"Freikette: Länge 1, im Kopf steht 2"}},
        DamageCase{"PageNeitherInTheTreeNorFree",
                   [](Fixture& f) {
                     // An empty chain and a count of 0 agree, so page 4 is all there is to report.
                     f.freeHead = -1;
                     f.freeCount = 0;
                   },
                   {"Seite 4: weder im Baum noch in der Freikette"}},
        DamageCase{"TooFewItems",
                   [](Fixture& f) { f.pages[3].items.pop_back(); },
                   {"Seite 3: Anzahl der Einträge 9, erlaubt sind 10 bis 20"}},
        DamageCase{"MoreItemsThanAPageHolds",
                   [](Fixture& f) { f.pages[3].count = 21; },
                   {"Seite 3: Anzahl der Einträge 21, erlaubt sind 10 bis 20"}},
        DamageCase{"EmptyRoot",
                   [](Fixture& f) { f.pages[1].count = 0; },
                   {"Seite 1: Anzahl der Einträge 0, erlaubt sind 1 bis 20", kUnreached3}},
        DamageCase{"ChildReferenceInALeaf",
                   [](Fixture& f) { f.pages[2].items[0].child = 4; },
                   {"Seite 2, Eintrag 1: Verweis auf Seite 4 in einem Blatt"}},
        DamageCase{"ChildReferenceMissingInAnInnerPage",
                   [](Fixture& f) { f.pages[1].items[0].child = 0; },
                   {"Seite 1, Eintrag 1: Verweis auf die Seite dahinter fehlt", kUnreached3}},
        DamageCase{"LeavesOnDifferentLevels",
                   [](Fixture& f) {
                     // Page 3 becomes an inner page on level 2 with its leaves on level 3, while
                     // page 2 stays a leaf on level 2. The keys still rise: m, na to nj, p, pa to
                     // pj.
                     f.pages[3] = {4, {{"p", 20, 5}}};
                     f.pages[4] = Leaf("n", 10);
                     f.pages[5] = Leaf("p", 30);
                     // Page 4 is a leaf now, and a link left here would overwrite its count.
                     f.freeLinks.clear();
                     f.freeHead = -1;
                     f.freeCount = 0;
                     f.records = 6;
                   },
                   {"Seite 3: Anzahl der Einträge 1, erlaubt sind 10 bis 20",
                    "Seite 4: Blatt auf Ebene 3, das erste Blatt liegt auf Ebene 2",
                    "Seite 5: Blatt auf Ebene 3, das erste Blatt liegt auf Ebene 2"}},
        // Besides the depth: six pages below the root with one item, seven items
        // without the page behind them.
        DamageCase{"DeeperThanTheCursorPath", EightLevels, {"Seite 8: mehr als 7 Ebenen"}, 14},
        DamageCase{"KeyLongerThanTheKeyLength",
                   [](Fixture& f) { f.pages[2].items[9].lengthByte = kKeyLength + 1; },
                   {"Seite 2, Eintrag 10: Schlüssel mit 5 Zeichen, erlaubt sind 4"}},
        DamageCase{"KeysOutOfOrderInAPage",
                   [](Fixture& f) { std::swap(f.pages[2].items[2], f.pages[2].items[3]); },
                   {"Seite 2, Eintrag 4: Schlüssel nicht in aufsteigender Folge"}},
        DamageCase{"KeyOutsideTheBoundsOfItsSubtree",
                   [](Fixture& f) { f.pages[3].items[0].key = "l"; },
                   {"Seite 3, Eintrag 1: Schlüssel nicht in aufsteigender Folge"}},
        DamageCase{"EqualKeysWithoutDuplicates",
                   [](Fixture& f) { f.pages[2].items[1].key = "aa"; },
                   {"Seite 2, Eintrag 2: Schlüssel nicht in aufsteigender Folge"}},
        DamageCase{"EqualKeysWithDuplicatesOrderedByReference",
                   [](Fixture& f) {
                     // The references 0 and 1 rise, so the two items aa are in order once equal
                     // keys are allowed.
                     f.duplicates = true;
                     f.pages[2].items[1].key = "aa";
                   },
                   {}},
        DamageCase{"EqualKeysWithDuplicatesAgainstTheirReferences",
                   [](Fixture& f) {
                     f.duplicates = true;
                     // -1 sorts before the reference 0 of the first item.
                     f.pages[2].items[1] = {"aa", -1};
                   },
                   {"Seite 2, Eintrag 2: Schlüssel nicht in aufsteigender Folge"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IndexCheckTest, KeepsTheFirstMessagesAndCountsEveryDamage) {
  Fixture f = SoundTree();
  f.root = 9;
  // The same damage as in RootOutsideTheFile: four errors, of which the limit of 2 keeps the first
  // two messages.
  const store::IndexCheck check = Check(f, 2);
  EXPECT_EQ(check.Errors, 4);
  EXPECT_EQ(Utf8(check.Messages),
            (std::vector<std::string>{"Kopf: Seite 9 liegt außerhalb der Datei",
                                      "Seite 1: weder im Baum noch in der Freikette"}));
}

// An open index is checked as its file will hold it, changes still in the cache included.
TEST_F(IndexCheckTest, OpenIndexIsCheckedWithTheChangesItHasCached) {
  // The store works through copies, and copies through posix, so both have to outlive the index
  // closed at the end.
  const std::unique_ptr<platform::FileSystem> posix = platform::MakePosixFileSystem();
  platform::FaultFileSystem copies(*posix);
  platform::SetFs(&copies);  // no mapping: changed pages stay copies in the cache
  store::IndexFile index;
  store::MakeIndexFile(index, "TEST.WLX", 10, false);
  for (int i = 0; i < 1000; ++i) {
    // 7919 shares no factor with 1000, so the remainders take each value from 0 to 999 once, out
    // of order.
    std::string key = std::to_string(i * 7919 % 1000);
    store::InsertKey(index, i, key);
  }
  // Set to false first, because a check that set it to true would otherwise go unnoticed.
  store::StoreOK = false;
  const store::IndexCheck check = store::CheckIndexFile(index);
  EXPECT_FALSE(store::StoreOK) << "StoreOK is left as it was";
  EXPECT_EQ(check.Errors, 0) << storetest::Describe(check);
  EXPECT_EQ(check.Items, 1000);
  // Two levels hold at most 20 + 21 * 20 = 440 items, so 1000 need a third.
  EXPECT_EQ(check.Depth, 3);
  store::CloseIndexFile(index);
}

}  // namespace
