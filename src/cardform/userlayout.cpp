#include "cardform/userlayout.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cardform/cardedit.h"
#include "cardform/cardform.h"
#include "platform/cp437.h"
#include "tui/dialogs.h"

namespace cardform {

namespace {

constexpr int kLabelWidth = static_cast<int>(cardbox::kLabelWidth);

// Edits one area; the result says where to go next: -1 back, +1 on, 0 stop.
int EditArea(LabelLines& labels, const LabelArea& area) {
  std::vector<std::string> lines;
  for (int i = 0; i < area.lines; ++i) {
    lines.push_back(PadTo(labels[static_cast<std::size_t>(area.first + i)], kLabelWidth));
  }
  tui::EditorSpec spec;
  spec.left = kInnerLeft + area.col - 1;
  spec.top = kInnerTop + area.row - 1;
  spec.width = kLabelWidth;
  spec.textAttr = CardAttr();
  const tui::EditExit exit = tui::EditText(lines, spec);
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

void EditUserLayout(Session& session) {
  MenuHidden hidden;
  tui::PushFooter(tui::EditorFooterText());
  RedrawCurrentCard(session);
  const auto& areas = LabelAreas();
  int index = 0;
  while (index < static_cast<int>(areas.size())) {
    const int step = EditArea(session.box.layout.labels, areas[static_cast<std::size_t>(index)]);
    if (step == 0) break;
    index = std::max(0, index + step);
  }
  tui::PopFooter();
}

void UseStandardLayout(Session& session) {
  MenuHidden hidden;
  if (tui::AskYesNo(Cp("ACHTUNG: Benutzerlayout durch Standardlayout ersetzen?")) !=
      tui::Answer::kJa) {
    return;
  }
  for (std::string& label : session.box.layout.labels) label.clear();
  DrawCardForm(session);
}

}  // namespace cardform
