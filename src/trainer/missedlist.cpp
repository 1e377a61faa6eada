/*
 * Reads the cards of the given words once and then works on that copy in two nested loops. The
 * inner loop draws the list and handles the keys; Enter breaks out of it to show a card, and the
 * outer loop then opens the list window anew. The function returns from inside the inner loop, or
 * at once when no card could be read.
 */
#include "trainer/missedlist.h"

#include <algorithm>

#include "cardform/cardform.h"
#include "platform/cp437.h"
#include "tui/colors.h"
#include "tui/dialogs.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace trainer {

namespace {

namespace key = tui::key;

constexpr int kWordWidth = 30;
constexpr int kWidth = 70;
constexpr int kMostRows = 15;

struct Missed {
  std::string word;
  cardbox::CardRecord card;
};

std::vector<Missed> ReadMissed(session::Session& session, const std::vector<std::string>& words) {
  std::vector<Missed> missed;
  for (const std::string& word : words) {
    Missed entry{word, {}};
    // ReadCard gets a copy, so entry.word keeps the spelling it came with. Inside this loop the
    // name hides the namespace alias key.
    std::string key = word;
    // A card deleted meanwhile (edited on the spot) is left out.
    if (cardbox::ReadCard(session.box.files, entry.card, key, true)) missed.push_back(entry);
  }
  return missed;
}

void Draw(const tui::Window& window, const std::vector<Missed>& missed, int top, int selected) {
  const tui::ColorSettings& c = tui::Colors();
  window.ClearInside();
  // The last inner row stays free for the key line.
  for (int row = 0; row < window.InnerHeight() - 1 && top + row < static_cast<int>(missed.size());
       ++row) {
    const int index = top + row;
    std::string line = " " + MissedLine(missed[index].card);
    // Cuts a long translation and fills a short one, so the selection bar spans the full width.
    line.resize(kWidth, ' ');
    const unsigned char attr =
        index == selected ? tui::Attr(c.abarFore, c.abarBack) : window.Spec().textAttr;
    window.Write(1, row + 1, line, attr);
  }
  window.Write(1, window.InnerHeight(), Cp(" Enter Karte │ W Diese Karten lernen │ Esc Schließen"));
}

void ShowCard(session::Session& session, const cardbox::CardRecord& card) {
  cardform::DrawCardForm(card, session.box.layout.labels);
  tui::WaitKey();
  cardform::CloseCardForm();
}

}  // namespace

std::string MissedLine(const cardbox::CardRecord& card) {
  std::string word = card.Vokabel.substr(0, kWordWidth);
  word.resize(kWordWidth, ' ');
  return word + Cp(" │ ") + cardform::Trimmed(card.Uebersetzung1);
}

MissedChoice ShowMissedList(session::Session& session, const std::vector<std::string>& words) {
  const std::vector<Missed> missed = ReadMissed(session, words);
  if (missed.empty()) return MissedChoice::kClose;
  const int count = static_cast<int>(missed.size());
  const int rows = std::min(count, kMostRows);
  // Both positions live outside the loops, so the list comes back on the same card after Enter.
  int selected = 0;
  int top = 0;
  for (;;) {
    tui::Window window;
    window.Open(tui::CentredBox(kWidth, rows + 1, Cp(" Falsch beantwortet ")));
    for (;;) {
      // Scrolls only as far as needed: with 15 rows, top 0 and selected 20, the lower bound 6 wins
      // and entries 6 to 20 show.
      top = std::clamp(top, std::max(0, selected - rows + 1), selected);
      Draw(window, missed, top, selected);
      const unsigned char k = platform::cp437::UpperLetter(tui::Keys().ReadKey());
      if (k == key::kEsc || k == key::kMouseRightButton) return MissedChoice::kClose;
      if (k == 'W') return MissedChoice::kRepeat;
      if (k == key::kDown) selected = (selected + 1) % count;
      // Adding count first keeps the remainder from going negative: from 0 of 8 cards the bar
      // moves to 7.
      if (k == key::kUp) selected = (selected + count - 1) % count;
      if (k == key::kHome) selected = 0;
      if (k == key::kEnd) selected = count - 1;
      if (k == key::kEnter) break;
    }
    window.Close();
    ShowCard(session, missed[selected].card);
  }
}

}  // namespace trainer
