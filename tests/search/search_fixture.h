// A fresh directory holding the open box TEST, and what the marking tests ask of it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "cardbox/cardbox.h"
#include "search/finder.h"
#include "store/indexfile.h"
#include "store/recordfile.h"
#include "support/box_layer.h"
#include "support/scratch_directory.h"

namespace search {

// Counts the steps of a walk and stops it at a chosen count of cards dealt with.
class RecordingProgress : public WalkMonitor {
 public:
  // With the default of -1 a walk runs to its end: the counts Step accepts start at 0, so none of
  // them equals it.
  explicit RecordingProgress(std::int32_t stopAt = -1) : stopAt_(stopAt) {}
  bool Step(std::int32_t done, std::int32_t total) override {
    EXPECT_GE(done, last_) << "the count of cards dealt with never goes back";
    EXPECT_LE(done, total);
    last_ = done;
    ++steps;
    // False asks the walk to stop. With stopAt 3 the steps at 0, 1 and 2 return true and the step
    // at 3 returns false. The test is for equality, so a count that jumps from 2 to 4 would not
    // stop the walk.
    return done != stopAt_;
  }
  std::int32_t LastDone() const { return last_; }
  int steps = 0;

 private:
  std::int32_t stopAt_;
  std::int32_t last_ = 0;
};

class SearchBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::FreshBoxLayer();
    // Set before the box is opened, so requests made while opening are recorded too. The answer is
    // read from diskHasSpace_ at each call, which lets a test fill the disk halfway through.
    box_.hooks.checkDiskSpace = [this](int kilobytes) {
      spaceAsked_.push_back(kilobytes);
      return diskHasSpace_;
    };
    box_.name = "TEST";
    ASSERT_TRUE(cardbox::OpenBox(box_, card_, OpenRequest()));
  }

  void TearDown() override { cardbox::CloseBox(box_); }

  // No first card is asked for.
  static cardbox::OpenRequest OpenRequest() {
    cardbox::OpenRequest request;
    request.textImportPending = true;
    return request;
  }

  cardbox::BoxFiles& Box() { return box_.files; }

  static cardbox::CardRecord Card(const std::string& word, const std::string& translation = "") {
    cardbox::CardRecord card;
    card.Vokabel = word;
    card.Uebersetzung1 = translation;
    return card;
  }

  void Write(const cardbox::CardRecord& card) {
    cardbox::WriteCard(Box(), card, card.Vokabel, true);
    ASSERT_TRUE(store::StoreOK) << card.Vokabel;
  }
  void WriteAll(const std::vector<std::string>& words) {
    for (const std::string& word : words) Write(Card(word, "t-" + word));
  }

  void Mark(const std::vector<std::string>& words) {
    for (const std::string& word : words) ASSERT_TRUE(cardbox::AddMark(Box(), word)) << word;
  }

  // The marked words in key order, as the mark index holds them.
  std::vector<std::string> Marked() {
    std::vector<std::string> words;
    store::ResetCursor(Box().marks);
    std::int32_t ref = 0;
    std::string key;
    for (;;) {
      store::StepForward(Box().marks, ref, key);
      // The status has to be looked at before the key is used: a failed step marks the end of the
      // index, and its key is no marked word.
      if (!store::StoreOK) break;
      words.push_back(key);
    }
    return words;
  }

  // Collects words from where the box stands now up to the end. Unlike Marked, it resets no cursor
  // first.
  std::vector<std::string> WalkWords() {
    std::vector<std::string> words;
    cardbox::CardRecord card;
    std::string word;
    for (;;) {
      cardbox::NextCard(Box(), card, word);
      if (!store::StoreOK) break;
      words.push_back(word);
    }
    return words;
  }

  void Reopen() {
    cardbox::CloseBox(box_);
    ASSERT_TRUE(cardbox::OpenBox(box_, card_, OpenRequest()));
  }

  // Declared before box_, so the directory exists before the box and is destroyed after it.
  testsupport::ScratchDirectory scratch_{"wl_search"};
  cardbox::Box box_;
  cardbox::CardRecord card_;
  bool diskHasSpace_ = true;
  std::vector<int> spaceAsked_;
};

}  // namespace search
