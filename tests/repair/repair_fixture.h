// A fresh directory per test with helpers to build boxes, run Kartfix and look at files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cardbox/cardbox.h"
#include "platform/cp437.h"
#include "platform/filesystem.h"
#include "repair/kartfix.h"
#include "store/indexfile.h"
#include "store/recordfile.h"
#include "support/box_layer.h"
#include "support/card_walk.h"
#include "support/directory_files.h"
#include "support/scratch_directory.h"

namespace repair {

namespace fs = std::filesystem;

using testsupport::DirectoryContents;
using testsupport::FileNames;

// A card whose fields depend on its number; size 0..2 gives one to three (or more) chunks.
inline cardbox::CardRecord NumberedCard(const std::string& word, int n, int size) {
  cardbox::CardRecord card;
  card.Vokabel = word;
  card.Uebersetzung1 = Cp("Übersetzung ") + std::to_string(n);
  card.Richtig = static_cast<std::uint16_t>(n);
  if (size >= 1) {
    card.Beschreibung1 = std::string(60, static_cast<char>('a' + n % 26));
    card.Beschreibung2 = std::string(55, 'b');
  }
  if (size >= 2) {
    card.Hilfe1 = std::string(60, 'h');
    card.Hilfe3 = std::string(58, 'i');
    card.Zusatz4 = "z" + std::to_string(n);
  }
  return card;
}

class RepairTest : public testing::Test {
 protected:
  void SetUp() override { ResetBoxState(); }

  void TearDown() override {
    cardbox::CloseBox(box_);
    platform::SetFs(nullptr);
  }

  static void ResetBoxState() {
    testsupport::FreshBoxLayer();
    box_ = cardbox::Box{};
    box_.name = "TEST";
    request_.lastCardWord.clear();
    request_.textImportPending = true;  // no empty-box procedure in these tests
  }

  // Opens (or creates) the box base in the current directory.
  static void Open(const std::string& base = "TEST") {
    box_.name = base;
    ASSERT_TRUE(cardbox::OpenBox(box_, card_, request_));
  }

  static std::string RunKartfixWith(const std::string& input, bool terminal = false,
                                    int exitCode = kKartfixDone) {
    cardbox::CloseBox(box_);
    std::istringstream in(input);
    std::ostringstream out;
    EXPECT_EQ(RunKartfix(in, out, terminal), exitCode);
    ResetBoxState();
    return out.str();
  }

  // The words of the open box in walking order.
  static std::vector<std::string> Walk() { return testsupport::WordsInWalkingOrder(box_.files); }

  static int IndexEntries(store::IndexFile& index) {
    store::ResetCursor(index);
    int count = 0;
    std::int32_t ref = 0;
    std::string key;
    for (store::StepForward(index, ref, key); store::StoreOK; store::StepForward(index, ref, key)) {
      ++count;
    }
    return count;
  }

  static bool IsSortedByKey(const std::vector<std::string>& words) {
    return std::is_sorted(words.begin(), words.end(), [](const auto& a, const auto& b) {
      return cardbox::EncodeSortKey(a) < cardbox::EncodeSortKey(b);
    });
  }

  // The box under test, as the program would hold it; static like the helpers above.
  inline static cardbox::Box box_;
  inline static cardbox::CardRecord card_;
  inline static cardbox::OpenRequest request_;

  testsupport::ScratchDirectory scratch_{"wl_repair"};
  const fs::path& dir_ = scratch_.Path();
};

}  // namespace repair
