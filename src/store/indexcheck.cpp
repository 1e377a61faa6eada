// The integrity walk over an index file: every page is read straight from the file and
// taken apart here, so that no damage it finds can stop the walk or end the program.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "store/detail.h"
#include "store/indexfile.h"
#include "store/pagecache.h"

namespace store {

namespace {

// The least number of items in any page but the root.
constexpr int kHalfPage = kPageItems / 2;

// One item as read from the page. Its child page holds the keys that follow this item and precede
// the next one.
struct CheckedItem {
  std::string key;
  std::int32_t ref = 0;
  std::int32_t child = 0;
  int keyLength = 0;  // as its length byte says
};

struct CheckedPage {
  int count = 0;  // as ItemCount says; items holds them only when it is at most 20
  std::int32_t left = 0;
  std::vector<CheckedItem> items;
};

// Holds the state of a single check. The tree walk and the free chain mark pages in the same
// reached_, so a page used by both is noticed; since nothing is reset, an object is good for one
// Run.
class IndexChecker {
 public:
  // The lower bound of 1 keeps a zero or negative RecordCount from a damaged header from becoming
  // a huge vector size.
  IndexChecker(IndexFile& index, int maxMessages)
      : index_(index),
        maxMessages_(maxMessages),
        pageSize_(PageSize(index.KeyLength)),
        reached_(static_cast<std::size_t>(std::max(index.File.RecordCount, 1)), false) {}

  // Both walks must be over before the last loop, which reports the pages neither of them marked.
  // Where a walk breaks off early, the pages behind that point are reported there as well.
  IndexCheck Run() {
    if (index_.RootPage != 0 && Reach(index_.RootPage, Cp("Kopf"))) {
      WalkPage(index_.RootPage, 1);
    }
    WalkFreeChain();
    for (std::int32_t page = 1; page < index_.File.RecordCount; ++page) {
      if (!reached_[page]) Report(Where(page) + Cp(": weder im Baum noch in der Freikette"));
    }
    return result_;
  }

 private:
  static std::string Where(std::int32_t page) { return Cp("Seite ") + std::to_string(page); }
  static std::string Where(std::int32_t page, int item) {
    return Where(page) + Cp(", Eintrag ") + std::to_string(item);
  }

  // Errors counts on after the message list is full, so it can exceed the number of messages.
  void Report(const std::string& message) {
    ++result_.Errors;
    if (static_cast<int>(result_.Messages.size()) < maxMessages_) {
      result_.Messages.push_back(message);
    }
  }

  // A page referred to from `from`: false (after the report) when it lies outside the
  // file or was reached before.
  bool Reach(std::int32_t page, const std::string& from) {
    // Must come before reached_ is indexed, since page numbers from a damaged file can have any
    // value.
    if (page < 1 || page >= index_.File.RecordCount) {
      Report(from + ": " + Where(page) + Cp(" liegt außerhalb der Datei"));
      return false;
    }
    if (reached_[page]) {
      Report(from + ": " + Where(page) + Cp(" wird zum zweiten Mal erreicht"));
      return false;
    }
    // Marked before the page is walked, so a reference back to a page above is refused instead of
    // followed round in a loop.
    reached_[page] = true;
    return true;
  }

  // Layout: the count in byte 0, the left child in bytes 1 to 4, then the items, each with ref,
  // child, length byte and key. With KeyLength 10 an item takes 19 bytes, so the second one starts
  // at byte 24 and its key at byte 33.
  CheckedPage ReadPage(std::int32_t number) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(pageSize_));
    detail::ReadChecked(index_.File.Handle, static_cast<std::int64_t>(number) * pageSize_,
                        bytes.data(), bytes.size());
    CheckedPage page;
    page.count = bytes[0];
    page.left = detail::GetInt32(&bytes[1]);
    // The count byte can say up to 255, and reading that many items would run past the buffer.
    if (page.count > kPageItems) return page;
    for (int i = 0; i < page.count; ++i) {
      const std::uint8_t* item = &bytes[5 + static_cast<std::size_t>(i) * (index_.KeyLength + 9)];
      CheckedItem checked;
      checked.ref = detail::GetInt32(item);
      checked.child = detail::GetInt32(item + 4);
      checked.keyLength = item[8];
      // The key is cut to its slot, while keyLength keeps the raw length byte for CheckItem to
      // report.
      checked.key.assign(reinterpret_cast<const char*>(item + 9),
                         std::min<int>(checked.keyLength, index_.KeyLength));
      page.items.push_back(std::move(checked));
    }
    return page;
  }

  void CheckCount(std::int32_t number, int count, int depth) {
    // A root may hold a single item: a count of 7 is fine at depth 1 but reported at depth 2.
    const int least = depth == 1 ? 1 : kHalfPage;
    if (count >= least && count <= kPageItems) return;
    Report(Where(number) + Cp(": Anzahl der Einträge ") + std::to_string(count) +
           Cp(", erlaubt sind ") + std::to_string(least) + Cp(" bis ") +
           std::to_string(kPageItems));
  }

  // Depth 0 means that no leaf has been met yet; the first one sets the level all others are
  // measured against.
  void CheckLeafDepth(std::int32_t number, int depth) {
    if (result_.Depth == 0) result_.Depth = depth;
    if (depth == result_.Depth) return;
    Report(Where(number) + Cp(": Blatt auf Ebene ") + std::to_string(depth) +
           Cp(", das erste Blatt liegt auf Ebene ") + std::to_string(result_.Depth));
  }

  // Keys ascend strictly in the order of the walk, which covers the order inside a page
  // and the bounds that the items around a subtree set for it.
  void CheckOrder(const CheckedItem& item, std::int32_t number, int i) {
    // With Duplicates equal keys are ordered by ref: refs 5, 9 pass, 9, 5 are reported. Without it
    // any repeated key is reported.
    if (hasPrevious_ &&
        CompareKeys(previousKey_, previousRef_, item.key, item.ref, index_.Duplicates) >= 0) {
      Report(Where(number, i) + Cp(": Schlüssel nicht in aufsteigender Folge"));
    }
    // Taken over even after a report, so one key that is too high does not condemn all that
    // follow: in 1, 9, 3, 4 only the 3 is reported.
    hasPrevious_ = true;
    previousKey_ = item.key;
    previousRef_ = item.ref;
  }

  void CheckItem(const CheckedItem& item, std::int32_t number, int i, bool leaf) {
    if (item.keyLength > index_.KeyLength) {
      Report(Where(number, i) + Cp(": Schlüssel mit ") + std::to_string(item.keyLength) +
             Cp(" Zeichen, erlaubt sind ") + std::to_string(index_.KeyLength));
    }
    // A stray child in a leaf is only reported; WalkPage does not follow it.
    if (leaf && item.child != 0) {
      Report(Where(number, i) + Cp(": Verweis auf Seite ") + std::to_string(item.child) +
             Cp(" in einem Blatt"));
    } else if (!leaf && item.child == 0) {
      Report(Where(number, i) + Cp(": Verweis auf die Seite dahinter fehlt"));
    }
    CheckOrder(item, number, i);
  }

  void WalkChild(std::int32_t child, const std::string& from, int depth) {
    if (child != 0 && Reach(child, from)) WalkPage(child, depth);
  }

  // Visits the left child, then each item followed by its child. CheckOrder relies on this
  // sequence, because it compares each item with the one visited just before.
  void WalkPage(std::int32_t number, int depth) {
    if (depth > kMaxPathDepth) {
      Report(Where(number) + Cp(": mehr als ") + std::to_string(kMaxPathDepth) + Cp(" Ebenen"));
      return;
    }
    const CheckedPage page = ReadPage(number);
    CheckCount(number, page.count, depth);
    if (page.count > kPageItems) return;  // its items cannot be told apart
    const bool leaf = page.left == 0;
    if (leaf) CheckLeafDepth(number, depth);
    // Entry 0 in a message stands for the left child. In a leaf it is 0 and WalkChild does
    // nothing.
    WalkChild(page.left, Where(number, 0), depth + 1);
    for (int i = 1; i <= page.count; ++i) {
      const CheckedItem& item = page.items[static_cast<std::size_t>(i - 1)];
      ++result_.Items;
      CheckItem(item, number, i, leaf);
      if (!leaf) WalkChild(item.child, Where(number, i), depth + 1);
    }
  }

  // The first four bytes of a free page hold the number of the next one, and -1 ends the chain.
  void WalkFreeChain() {
    std::int32_t count = 0;
    std::string from = Cp("Freikette im Kopf");
    for (std::int32_t page = index_.File.FreeHead; page != -1;) {
      // Stops at a bad link or a page already reached, which also ends a looping chain. The length
      // is then not compared, as the count is incomplete.
      if (!Reach(page, from)) return;
      ++count;
      std::uint8_t link[4];
      detail::ReadChecked(index_.File.Handle, static_cast<std::int64_t>(page) * pageSize_, link,
                          sizeof link);
      from = Cp("Freikette nach ") + Where(page);
      page = detail::GetInt32(link);
    }
    if (count != index_.File.FreeCount) {
      Report(Cp("Freikette: Länge ") + std::to_string(count) + Cp(", im Kopf steht ") +
             std::to_string(index_.File.FreeCount));
    }
  }

  IndexFile& index_;
  int maxMessages_;
  int pageSize_;
  std::vector<bool> reached_;
  IndexCheck result_;
  // Needed because an empty previousKey_ could also be a real key.
  bool hasPrevious_ = false;
  std::string previousKey_;
  std::int32_t previousRef_ = 0;
};

}  // namespace

// Changed pages must be written back first, since the checker reads the file and not the page
// cache.
IndexCheck CheckIndexFile(IndexFile& index, int maxMessages) {
  detail::WriteBackPages(index);
  return IndexChecker(index, maxMessages).Run();
}

}  // namespace store
