/*
 * Edits the label texts of the box layout in place on the card form, or empties them all after a
 * question. The area editor returns a step that the loop adds to its index, so the exit key
 * decides which area comes next.
 */
#include "cardbox/userlayout.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cardbox/boxfiles.h"
#include "cardbox/cardedit.h"
#include "cardbox/cardform.h"
#include "platform/cp437.h"
#include "tui/dialogs.h"

namespace cardform {

namespace {

constexpr int kLabelWidth = static_cast<int>(cardbox::kLabelWidth);

// Edits one area; the result says where to go next: -1 back, +1 on, 0 stop.
int EditArea(const LabelArea& area) {
  auto& labels = cardbox::BoxLayout.labels;
  std::vector<std::string> lines;
  for (int i = 0; i < area.lines; ++i) {
    lines.push_back(PadTo(labels[static_cast<std::size_t>(area.first + i)], kLabelWidth));
  }
  tui::EditorSpec spec;
  // Area positions count from 1, so column 1 lands on kInnerLeft itself.
  spec.left = kInnerLeft + area.col - 1;
  spec.top = kInnerTop + area.row - 1;
  spec.width = kLabelWidth;
  spec.textAttr = CardAttr();
  const tui::EditExit exit = tui::EditText(lines, spec);
  // The lines go back into the layout before the exit key is looked at, so Esc takes this path
  // too.
  for (int i = 0; i < area.lines; ++i) {
    labels[static_cast<std::size_t>(area.first + i)] =
        WithoutTrailingBlanks(lines[static_cast<std::size_t>(i)].substr(0, kLabelWidth));
  }
  DrawLabelAreas(labels);
  switch (exit) {
    case tui::EditExit::kEscape:
    case tui::EditExit::kF10:
      return 0;
    case tui::EditExit::kUp:
      return -1;
    default:
      return 1;
  }
}

}  // namespace

void EditUserLayout() {
  MenuHidden hidden;
  tui::PushFooter(tui::EditorFooterText());
  RedrawCurrentCard();
  const auto& areas = LabelAreas();
  int index = 0;
  while (index < static_cast<int>(areas.size())) {
    const int step = EditArea(areas[static_cast<std::size_t>(index)]);
    if (step == 0) break;
    // Up in the first area gives 0 - 1, held at 0, so that area is edited again; a step past the
    // last one ends the loop.
    index = std::max(0, index + step);
  }
  tui::PopFooter();
}

void UseStandardLayout() {
  MenuHidden hidden;
  if (tui::AskYesNo(Cp("ACHTUNG: Benutzerlayout durch Standardlayout ersetzen?")) != 1) return;
  if (tui::Cancelled()) return;
  for (std::string& label : cardbox::BoxLayout.labels) label.clear();
  DrawCardForm(cardbox::CurrentCard);
}

}  // namespace cardform
