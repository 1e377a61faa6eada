/*
 * Shows the walks' progress in the footer, asks for the mark action, colours found parts on the
 * card form and runs the choice bar at a hit. Footers are pushed and popped in pairs: DrawHitBar's
 * is popped by AskAtHit, that of RemainingMarksMonitor by its destructor. One table of labels
 * serves both the drawing of the bar and the mouse clicks on it.
 */
#include "search/screen.h"

#include <algorithm>

#include "cardform/cardform.h"
#include "platform/cp437.h"
#include "tui/colors.h"
#include "tui/footer.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/linelist.h"
#include "tui/screen.h"

namespace search {

namespace {

constexpr char kBothWays = 29;  // ↔

unsigned char FooterAttr() {
  return tui::Attr(tui::Colors().fussFore, tui::Colors().fussBack);
}

unsigned char FooterHotAttr() {
  return tui::Attr(tui::Colors().pullChar, tui::Colors().fussBack);
}

// Offsets count from 0 within the field and are clipped to its width: in a field 28 wide, start 25
// and length 6 colour offsets 25 to 27. A start beyond the width, npos included, paints nothing.
void Paint(const cardform::FieldSpot& spot, std::size_t start, std::size_t length) {
  const auto width = static_cast<std::size_t>(spot.width);
  for (std::size_t i = start; i < std::min(start + length, width); ++i) {
    tui::Scr().SetAttr(spot.col + static_cast<int>(i), spot.row, FoundAttr());
  }
}

const std::string& DeletionFooter() {
  static const std::string text = Cp("Markierte Karten in dieser Datei:                   │ ");
  return text;
}

// The labels of the choice bar at a hit, each starting with its hot letter.
struct HitLabel {
  const char* text;
  HitChoice choice;
};
// The labels are used without Cp and measured in bytes, so they must stay plain ASCII for the
// columns to fit. The keys in AskAtHit are not taken from this table.
constexpr HitLabel kHitLabels[] = {
    {"Weitersuchen", HitChoice::kSearchOn},
    {"Markieren an/aus", HitChoice::kToggleMark},
    {"Abbrechen", HitChoice::kEnd},
};
constexpr int kHitBarStart = 19;  // the first label's column, behind "Karte gefunden"
// Must equal the width of the separator that DrawHitBar puts between the labels.
constexpr int kHitLabelGap = 3;   // " │ "

// The first column of every label.
std::vector<int> HitLabelColumns() {
  // Gives 19, 34 and 53: "Weitersuchen" has 12 characters, so the second label starts at 19 + 12 +
  // 3.
  std::vector<int> columns;
  int col = kHitBarStart;
  for (const HitLabel& label : kHitLabels) {
    columns.push_back(col);
    col += static_cast<int>(std::string_view(label.text).size()) + kHitLabelGap;
  }
  return columns;
}

void DrawHitBar() {
  std::string text = Cp(" Karte gefunden ║ ");
  // Columns count from 1, so 18 characters put the first label at column 19.
  text.resize(kHitBarStart - 1, ' ');
  for (const HitLabel& label : kHitLabels) text += std::string(label.text) + Cp(" │ ");
  // Cuts off the separator after the last label.
  tui::PushFooter(text.substr(0, text.size() - 3));
  for (int col : HitLabelColumns()) tui::Scr().SetAttr(col, tui::kFooterRow, FooterHotAttr());
}

// A click on a label of the bar chooses it; anywhere else it searches on.
HitChoice ClickedChoice() {
  const tui::MouseState& mouse = tui::Keys().Mouse();
  if (mouse.row != tui::kFooterRow) return HitChoice::kSearchOn;
  const std::vector<int> columns = HitLabelColumns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const int width = static_cast<int>(std::string_view(kHitLabels[i].text).size());
    // The end is exclusive: "Markieren an/aus" takes columns 34 to 49, and a click on the gap
    // behind it searches on.
    if (mouse.col >= columns[i] && mouse.col < columns[i] + width) return kHitLabels[i].choice;
  }
  return HitChoice::kSearchOn;
}

}  // namespace

// Catches up in single steps. A count reported again, as CardFinder does for undecided cards, adds
// none and only asks whether to stop.
bool FooterMonitor::Step(std::int32_t done, std::int32_t) {
  while (progress_.Done() < done) progress_.Step();
  return !progress_.StopRequested();
}

RemainingMarksMonitor::RemainingMarksMonitor(cardbox::BoxFiles& box)
    : checkpoints_(box, tui::Keys().Clock()) {
  tui::PushFooter(DeletionFooter());
}

RemainingMarksMonitor::~RemainingMarksMonitor() {
  // Flushed while the footer is still up, before it is popped.
  pacer_.Flush();
  tui::PopFooter();
}

bool RemainingMarksMonitor::Step(std::int32_t done, std::int32_t total) {
  checkpoints_.Step();
  const int col = static_cast<int>(DeletionFooter().size()) + 1;
  // The count goes right behind the footer text. The padding wipes old digits when the number gets
  // shorter, as from 1000 to 999.
  tui::Scr().Write(col, tui::kFooterRow, cardform::PadTo(std::to_string(total - done), 8),
                   FooterAttr());
  pacer_.Tick();
  return !stop_.StopRequested();
}

std::optional<MarkAction> AskMarkAction() {
  static const std::vector<std::string> lines = {
      Cp("Zurück                       [ESC]"),
      "-",
      Cp("Markierungen |setzen              "),
      Cp("Markierungen |aufheben            "),
      Cp("Markierungen |invertieren (an") + kBothWays + Cp("aus) "),
  };
  // Lines count from 1 and the "-" line counts too, so 3 is "setzen", the line selected at first.
  // A line added above would shift the cases below.
  int selected = 3;
  switch (tui::ChooseLine(lines, selected, Cp("Gefundene Karten wie Bearbeiten?"))) {
    case 3:
      return MarkAction::kSet;
    case 4:
      return MarkAction::kClear;
    case 5:
      return MarkAction::kToggle;
    default:
      return std::nullopt;
  }
}

unsigned char FoundAttr() {
  return tui::Attr(tui::Colors().abarFore, tui::Colors().abarBack);
}

void HighlightFound(SearchArea area, const std::vector<Occurrence>& found) {
  // Each part's field number is an index into this list, so the parts must come from a match over
  // the same area's fields in the same order.
  const std::span<const AreaField> fields = AreaFields(area);
  for (const Occurrence& part : found) {
    Paint(cardform::SpotOf(fields[static_cast<std::size_t>(part.field)].member), part.start,
          part.length);
  }
}

void HighlightWordPart(std::size_t start, std::size_t length) {
  Paint(cardform::SpotOf(&cardbox::CardRecord::Vokabel), start, length);
}

HitChoice AskAtHit() {
  DrawHitBar();
  const unsigned char key = tui::Keys().ReadKey();
  // Popped before the key is judged, so every choice leaves the old footer. A click can still be
  // placed, as its columns are computed from the labels.
  tui::PopFooter();
  switch (key) {
    case 'm':
    case 'M':
      return HitChoice::kToggleMark;
    case 'a':
    case 'A':
    case tui::key::kEsc:
    case tui::key::kMouseRightButton:
      return HitChoice::kEnd;
    case tui::key::kMouseLeftButton:
      // The mouse position counts only if the mouse really sent this key code.
      return tui::Keys().LastKeyFromMouse() ? ClickedChoice() : HitChoice::kSearchOn;
    default:
      return HitChoice::kSearchOn;
  }
}

}  // namespace search
