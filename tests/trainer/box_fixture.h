// A fresh box TEST in a scratch directory, opened as the current box, for the trainer's
// tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cardbox/cardbox.h"
#include "store/recordfile.h"
#include "support/box_layer.h"
#include "support/scratch_directory.h"

namespace trainer {

// SetUp starts the store afresh and only then opens TEST; TearDown closes the box while the
// directory still exists. The order of the members matters: dir_ comes first, so the scratch
// directory is the current one before the box is made and is removed only after box_ is gone.
class BoxFixture : public testing::Test {
 protected:
  BoxFixture() : dir_("trainer") {}

  void SetUp() override {
    testsupport::FreshBoxLayer();
    box_.name = "TEST";
    ASSERT_TRUE(OpenTheBox());
  }

  void TearDown() override { cardbox::CloseBox(box_); }

  bool OpenTheBox() {
    return static_cast<bool>(
        cardbox::OpenBox(box_, current_, {.lastCardWord = {}, .textImportPending = true}));
  }

  void AddCards(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
      cardbox::CardRecord card;
      card.Vokabel = word;
      card.Uebersetzung1 = "t-" + word;
      cardbox::WriteCard(box_.files, card, word, true);
      // The outcome of the write is read from the global StoreOK. A failed ASSERT here leaves
      // AddCards only, so the calling test runs on.
      ASSERT_TRUE(store::StoreOK) << word;
    }
  }

  std::string FileBytes(const std::string& name) const {
    std::ifstream in(dir_.Path() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_.Path() / name); }

  testsupport::ScratchDirectory dir_;
  cardbox::Box box_;
  cardbox::CardRecord current_;
};

}  // namespace trainer
