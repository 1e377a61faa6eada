/*
 * Turns a card into the rows of the training screen and paints them at fixed screen cells.
 * FillFromCard puts the card's texts into a TrainingRecord, hiding what the question must not give
 * away, and leaves the score and the answer to the caller; Draw then paints the whole record. Open
 * has to run first, since Draw and ShowQuestionNumber write straight to the screen and not through
 * the window.
 */
#include "trainer/trainingscreen.h"

#include "cardform/cardform.h"
#include "platform/cp437.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace trainer {

namespace {

constexpr int kLeft = 2, kTop = 3, kRight = 77, kBottom = 23;
constexpr int kValueCol = 17;
// Columns 17 to 76, so a full value ends right before the frame at column 77.
constexpr int kValueWidth = 60;
constexpr int kScoreBoxLeft = 7;
constexpr char kHidden = '\x07';  // a dot: a part the question does not show

unsigned char TextAttr() {
  return cardform::CardAttr();
}

void Put(int col, int row, const std::string& text) {
  tui::Scr().Write(col, row, text, TextAttr());
}

// Padded to the full width so that a short value wipes out a longer one left in its row.
void PutValue(int row, const std::string& text) {
  Put(kValueCol, row, cardform::PadTo(text, kValueWidth));
}

// A frame line across the window: "├───┤".
void Separator(int row) {
  Put(kLeft, row, "\xC3" + std::string(kRight - kLeft - 1, '\xC4') + "\xB4");
}

// The dots fill the row whatever the text is, so a hidden text gives away neither its length nor
// whether it is empty.
std::string Hidden(const std::string& text, bool shown) {
  return shown ? text : std::string(kValueWidth, kHidden);
}

}  // namespace

void FillFromCard(TrainingRecord& record, const cardbox::CardRecord& card, bool askWord,
                  const ShownParts& shown, bool solution) {
  const std::string asked(kValueWidth, '?');
  record.word = !solution && askWord ? asked : card.Vokabel;
  const std::array<const std::string*, 5> translations = {&card.Uebersetzung1, &card.Uebersetzung2,
                                                          &card.Uebersetzung3, &card.Uebersetzung4,
                                                          &card.Uebersetzung5};
  for (std::size_t i = 0; i < translations.size(); ++i) {
    // All five rows turn to question marks, empty translations too, so the question does not tell
    // how many there are.
    record.translations[i] = !solution && !askWord ? asked : *translations[i];
  }
  const std::array<const std::string*, 5> descriptions = {&card.Beschreibung1, &card.Beschreibung2,
                                                          &card.Beschreibung3, &card.Beschreibung4,
                                                          &card.Beschreibung5};
  for (std::size_t i = 0; i < descriptions.size(); ++i) {
    record.lines[i] = Hidden(*descriptions[i], solution || shown.descriptions);
  }
  record.lines[5] = Hidden(card.Hilfe1, solution || shown.help1);
  record.lines[6] = Hidden(card.Hilfe2, solution || shown.help2);
}

void TrainingScreen::Open() {
  window_.Open(
      tui::PlacedWindow(kLeft, kTop, kRight, kBottom, tui::FrameStyle::kSingle, TextAttr()));
  // Comes after the window, because the separators replace cells of its frame at columns 2 and 77.
  DrawLabels();
}

void TrainingScreen::DrawLabels() const {
  Put(3, 4, Cp("Vokabel......."));
  Put(3, 5, Cp("Übersetzungen."));
  Separator(10);
  Put(3, 11, Cp("Beschreibung.."));
  Put(3, 16, Cp("1. Hilfetext.."));
  Put(3, 17, Cp("2. Hilfetext.."));
  Put(kScoreBoxLeft, 18, Cp("┌──────────────┬───────────────┬──────────────┬─────────┬────────┐"));
  Put(kScoreBoxLeft, 19, Cp("│ Anzahl       │ Richtig      √│ Falsch      f│ Note    │     %  │"));
  Put(kScoreBoxLeft, 20, Cp("└──────────────┴───────────────┴──────────────┴─────────┴────────┘"));
  Separator(21);
  Put(3, 22, Cp("Ihre Eingabe.."));
}

void TrainingScreen::Draw(const TrainingRecord& record) const {
  PutValue(4, record.word);
  for (int i = 0; i < 5; ++i) PutValue(5 + i, record.translations[static_cast<std::size_t>(i)]);
  for (int i = 0; i < 7; ++i) PutValue(11 + i, record.lines[static_cast<std::size_t>(i)]);
  Put(17, 19, cardform::RightAligned(record.given, 4));
  Put(32, 19, cardform::RightAligned(record.right, 4));
  Put(47, 19, cardform::RightAligned(record.wrong, 4));
  // Grade 0 means nothing is graded yet; blanks then take the place of grade and percentage.
  const bool graded = record.grade != 0;
  Put(61, 19, graded ? std::to_string(record.grade) : " ");
  Put(66, 19, graded ? cardform::RightAligned(record.percentage, 3) : "   ");
  PutValue(kAnswerRow, record.answer);
}

void TrainingScreen::ShowQuestionNumber(std::int32_t question, std::int32_t total) const {
  // 7 + 14 + 6 + 1 characters cover columns 27 to 54; the fixed widths let the next number
  // overwrite the last one.
  Put(27, kTop,
      cardform::RightAligned(question, 7) + ". Abfrage von " + cardform::RightAligned(total, 6) +
          " ");
}

}  // namespace trainer
