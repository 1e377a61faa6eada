// A fresh directory holding the open box TEST in a fresh run, the card form hooks
// installed and a scripted terminal: the setting of every card command test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cardbox/cardbox.h"
#include "cardform/boxselect.h"
#include "cardform/cardedit.h"
#include "session/session.h"
#include "store/recordfile.h"
#include "support/box_layer.h"
#include "support/card_walk.h"
#include "support/scratch_directory.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace cardform {

namespace fs = std::filesystem;

class BoxFixture : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::FreshBoxLayer();
    session_.box.name = "TEST";
    ASSERT_TRUE(OpenCurrentBox(session_));  // empty, and without hooks nothing is asked
    session_.box.hooks = CardFormHooks(session_);
  }

  void TearDown() override {
    cardbox::CloseBox(session_.box);
    CloseCardForm();
  }

  tui::testing::ScriptedTerminal& Term() { return screen_.Term(); }

  // Writes cards with a translation each and shows the first.
  void Fill(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
      CardRecord card;
      card.Vokabel = word;
      card.Uebersetzung1 = "t-" + word;
      card.LetzteAbfrage = "010193";
      cardbox::WriteCard(session_.box.files, card, word, true);
      ASSERT_TRUE(store::StoreOK) << word;
    }
    Show(words.front());
  }

  void Show(const std::string& word) {
    std::string key = word;
    cardbox::ReadCard(session_.box.files, session_.card, key, true);
    ASSERT_TRUE(store::StoreOK) << word;
    DrawCardForm(session_);
  }

  std::vector<std::string> Words() { return testsupport::WordsInWalkingOrder(session_.box.files); }

  CardRecord Stored(const std::string& word) {
    CardRecord card;
    std::string key = word;
    cardbox::ReadCard(session_.box.files, card, key, true);
    EXPECT_TRUE(store::StoreOK) << word;
    return card;
  }

  // Runs a command until the script ends while it waits (at a message box, normally)
  // and gives the screen as it was then (the exception carries it).
  std::string ScreenWhereItWaits(const std::function<void()>& command) {
    std::string dump;
    try {
      command();
      ADD_FAILURE() << "the command did not wait";
    } catch (const tui::testing::ScriptExhausted& stop) {
      dump = stop.what();
    }
    return dump;
  }

  std::string WordOnForm() { return tui::testing::ScreenRowSlice(5, 17, 60); }

  testsupport::ScratchDirectory scratch_{"wl_cardform"};
  session::Session session_;
  const fs::path& dir_ = scratch_.Path();
  tui::testing::ScreenTest screen_;
};

// A second box beside TEST, written without opening it as the current box; the marked
// words get a mark index.
inline void MakeBox(const std::string& base, const std::vector<std::string>& words,
                    const std::vector<std::string>& marked = {}) {
  cardbox::BoxFiles box;
  cardbox::CreateBoxFiles(box, base + ".DAT", base + ".WLX");
  for (const std::string& word : words) {
    CardRecord card;
    card.Vokabel = word;
    card.Uebersetzung1 = "t-" + word;
    cardbox::WriteCard(box, card, word, true);
  }
  if (!marked.empty()) {
    cardbox::OpenMarkIndex(box, base + ".TAG");
    for (const std::string& word : marked) cardbox::AddMark(box, word);
    cardbox::CloseMarkIndex(box);
  }
  cardbox::CloseBoxFiles(box);
}

inline bool Contains(const std::string& haystack, const char* utf8) {
  return haystack.find(utf8) != std::string::npos;
}

}  // namespace cardform
