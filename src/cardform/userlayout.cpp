/*
 * Edits or empties the label texts held in the session's box layout. The areas are run as the
 * fields of one form, and each area is a text editor over a run of consecutive labels.
 */
#include "cardform/userlayout.h"

#include <string>
#include <vector>

#include "cardform/cardedit.h"
#include "cardform/cardform.h"
#include "platform/cp437.h"
#include "tui/dialogs.h"
#include "tui/form.h"

namespace cardform {

namespace {

constexpr int kLabelWidth = static_cast<int>(cardbox::kLabelWidth);

// Edits one area of the form.
tui::FieldExit EditArea(LabelLines& labels, const LabelArea& area) {
  std::vector<std::string> lines;
  for (int i = 0; i < area.lines; ++i) {
    lines.push_back(PadTo(labels[static_cast<std::size_t>(area.first + i)], kLabelWidth));
  }
  tui::EditorSpec spec;
  // Area positions count from 1, so column 1 falls on kInnerLeft itself.
  spec.left = kInnerLeft + area.col - 1;
  spec.top = kInnerTop + area.row - 1;
  spec.width = kLabelWidth;
  spec.textAttr = CardAttr();
  const tui::FieldExit exit = tui::FieldExitOf(tui::EditText(lines, spec));
  // Stored before the exit is passed on, so text typed before Esc is kept as well. Cutting and
  // trimming undo the padding from above; lines must still hold area.lines entries, as they are
  // read by index.
  for (int i = 0; i < area.lines; ++i) {
    labels[static_cast<std::size_t>(area.first + i)] =
        WithoutTrailingBlanks(lines[static_cast<std::size_t>(i)].substr(0, kLabelWidth));
  }
  DrawLabelAreas(labels);
  return exit;
}

}  // namespace

void EditUserLayout(Session& session) {
  MenuHidden hidden;
  tui::PushFooter(tui::EditorFooterText());
  RedrawCurrentCard(session);
  const auto& areas = LabelAreas();
  tui::RunForm(static_cast<int>(areas.size()), [&](int index, const tui::FieldOptions&) {
    return EditArea(session.box.layout.labels, areas[static_cast<std::size_t>(index)]);
  });
  tui::PopFooter();
}

void UseStandardLayout(Session& session) {
  MenuHidden hidden;
  // Any answer but Ja leaves the labels untouched.
  if (tui::AskYesNo(Cp("ACHTUNG: Benutzerlayout durch Standardlayout ersetzen?")) !=
      tui::Answer::kJa) {
    return;
  }
  for (std::string& label : session.box.layout.labels) label.clear();
  DrawCardForm(session);
}

}  // namespace cardform
