// A run on a fresh box in a scratch directory, with a scripted terminal: the setting of
// every screen test of the trainer. A Look() in the key script keeps a copy of the
// screen (and of which temporary files exist) while the program waits there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cardbox/cardbox.h"
#include "cardform/cardform.h"
#include "platform/cp437.h"
#include "session/session.h"
#include "store/recordfile.h"
#include "support/box_layer.h"
#include "support/scratch_directory.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace trainer {

namespace key = tui::key;

struct Look {
  std::string screen;
  bool poolFile = false;
  bool numberFile = false;
};

inline std::vector<Look>& Looks() {
  static std::vector<Look> looks;
  return looks;
}

inline void TakeLook() {
  Looks().push_back({tui::testing::ScreenDump(), std::filesystem::exists("TEST.ABF"),
                     std::filesystem::exists("WL2TEMP.$$$")});
}

inline bool Shows(const std::string& screen, const std::string& utf8) {
  return screen.find(utf8) != std::string::npos;
}

class TrainingTest : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::FreshBoxLayer();
    session_.box.name = "TEST";
    ASSERT_TRUE(cardbox::OpenBox(session_.box, session_.card,
                                 {.lastCardWord = {}, .textImportPending = true}));
    // Plain comparison, one direction, no sound: each test switches on what it needs.
    session_.settings.SetTraining(session::kIgnoreArticlesOff, false);
    session_.settings.SetTraining(session::kSoundSignals, false);
    session_.settings.SetTraining(session::kHideWrongAnswers, false);
    session_.settings.attempts = 1;
    Looks().clear();
    tui::Keys().SetTickHook(&TakeLook);
  }

  void TearDown() override {
    cardform::CloseCardForm();
    cardbox::CloseBox(session_.box);
  }

  void Add(const std::string& word, const std::string& translation) {
    cardbox::CardRecord card;
    card.Vokabel = Cp(word);
    card.Uebersetzung1 = Cp(translation);
    card.LetzteAbfrage = "010193";
    cardbox::WriteCard(session_.box.files, card, card.Vokabel, true);
    ASSERT_TRUE(store::StoreOK) << word;
  }

  // The card form with the first card, as the desktop shows it between commands.
  void ShowFirstCard() {
    std::string word;
    cardbox::NextCard(session_.box.files, session_.card, word);
    cardform::DrawCardForm(session_);
  }

  cardbox::CardRecord Stored(const std::string& word) {
    cardbox::CardRecord card;
    std::string key = Cp(word);
    cardbox::ReadCard(session_.box.files, card, key, true);
    EXPECT_TRUE(store::StoreOK) << word;
    return card;
  }

  tui::testing::ScriptedTerminal& Term() { return screen_.Term(); }
  // A script step that takes one look at the waiting program.
  tui::testing::ScriptedTerminal& Look() { return Term().Wait(100); }
  // Types an answer and sends it.
  void Answer(const std::string& utf8) { Term().Type(utf8).Key(key::kEnter); }

  // The last look that shows the text ("" when none did).
  std::string LookWith(const std::string& utf8) const {
    for (auto it = Looks().rbegin(); it != Looks().rend(); ++it) {
      if (Shows(it->screen, utf8)) return it->screen;
    }
    return {};
  }

  testsupport::ScratchDirectory scratch_{"wl_training"};
  tui::testing::ScreenTest screen_;
  session::Session session_;
};

}  // namespace trainer
