// The training screen: the window over the card form that shows the card being asked,
// the running score and the answer line.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "cardbox/cardrecord.h"
#include "tui/window.h"

namespace trainer {

// What the screen shows; the texts are CP437.
struct TrainingRecord {
  std::string word;
  std::array<std::string, 5> translations;
  std::array<std::string, 7> lines;  // descriptions 1..5, help texts 1 and 2
  std::uint16_t given = 0;
  std::uint16_t right = 0;
  std::uint16_t wrong = 0;
  std::uint16_t percentage = 0;
  int grade = 0;  // 0 until the first answer
  std::string answer;
};

// Which texts of the card the question shows besides the side that is not asked.
struct ShownParts {
  bool descriptions = false;
  bool help1 = false;
  bool help2 = false;
};

// Fills the card's texts into the record. A question hides the asked side behind "?"
// and the parts that are not shown behind dots; a solution shows everything.
void FillFromCard(TrainingRecord& record, const cardbox::CardRecord& card, bool askWord,
                  const ShownParts& shown, bool solution);

// The answer line: column and row of the input field and its width.
constexpr int kAnswerCol = 17;
constexpr int kAnswerRow = 22;
constexpr int kAnswerWidth = 60;

class TrainingScreen {
 public:
  // Opens the window from column 2, row 3 to column 77, row 23 with its labels.
  void Open();
  void Close() { window_.Close(); }
  // Draws the values of the record.
  void Draw(const TrainingRecord& record) const;
  // "   question. Abfrage von  total " in the top frame line at column 27.
  void ShowQuestionNumber(std::int32_t question, std::int32_t total) const;

 private:
  void DrawLabels() const;
  tui::Window window_;
};

}  // namespace trainer
