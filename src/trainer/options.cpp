// The settings of the trainer that have a dialog of their own: the comparison switches,
// the words the comparison leaves out and the grade table. The last two belong to the
// box and are written with it.
#include <algorithm>
#include <string>
#include <vector>

#include "cardform/cardform.h"
#include "platform/cp437.h"
#include "trainer/trainer.h"
#include "trainer/trainingscreen.h"
#include "tui/colors.h"
#include "tui/dialogs.h"
#include "tui/form.h"
#include "tui/linelist.h"
#include "tui/screen.h"

namespace trainer {

namespace {

using session::Session;

constexpr int kTickColumn = 35;  // the tick follows each switch line at this column
constexpr char kTick = '\xFB';   // √

// One line of the comparison dialog: its label, the setting it flips and the sense in which that
// setting is shown.
struct SwitchLine {
  const char* text;
  session::TrainingSwitch which;
  bool inverted;  // the byte says the opposite of the line
};

// The order counts: the dialog finds the entry by the position of the chosen line, so OptionLines
// has to list the entries in just this order.
constexpr SwitchLine kSwitchLines[] = {
    {"Groß- u. Kleinschreibung beachten", session::kMatchCase, false},
    {"Infinitive und Artikel beachten", session::kIgnoreArticlesOff, true},
    {"Umlaute (ÄäÖöÜüß) beachten", session::kMatchUmlauts, false},
    {"Wortzwischenräume beachten", session::kMatchSpaces, false},
    {"Akzente beachten", session::kMatchAccents, false},
};

std::vector<std::string> OptionLines(const session::Settings& settings) {
  std::vector<std::string> lines = {Cp("Zurück                        [ESC]"), "-"};
  for (const SwitchLine& line : kSwitchLines) {
    // For an inverted line a set switch gives true != true and no tick, a cleared one gives false
    // != true and a tick.
    const bool ticked = settings.Training(line.which) != line.inverted;
    lines.push_back(cardform::PadTo(Cp(line.text), kTickColumn) + (ticked ? kTick : ' '));
  }
  return lines;
}

unsigned char MessageColours() {
  const tui::ColorSettings& c = tui::Colors();
  return tui::Attr(c.msgwFore, c.msgwBack);
}

// ---- The grade table ----

constexpr int kGradeLeft = 40, kGradeTop = 5, kGradeRight = 66, kGradeBottom = 12;
// A screen column, because the labels are written straight to the screen and not through the
// window.
constexpr int kGradeLabelCol = 42;
constexpr int kGradeValueCol = 20;  // window column of the values

// The blanks before the percent sign leave room for the value, which is written over the label
// afterwards.
constexpr const char* kGradeLabels[] = {
    "Sehr gut.....(1)      %", "Gut..........(2)      %", "Befriedigend.(3)      %",
    "Ausreichend..(4)      %", "Mangelhaft...(5)      %", "Ungenügend...(6)      %",
};

// ---- The article list ----

constexpr int kArticleLeft = 27, kArticleTop = 3, kArticleRight = 50, kArticleBottom = 23;

}  // namespace

void ComparisonOptionsDialog(Session& session) {
  cardform::MenuHidden hidden;
  int selected = 1;
  for (;;) {
    // The lines are built again on every pass, so the ticks show the switch just flipped.
    const int chosen = tui::ChooseLine(OptionLines(session.settings), selected);
    if (chosen <= 1) return;
    const SwitchLine& line = kSwitchLines[chosen - 3];
    // The change goes straight into the settings; leaving the dialog takes nothing back.
    session.settings.SetTraining(line.which, !session.settings.Training(line.which));
  }
}

void GradeTableEditor(Session& session) {
  cardform::MenuHidden hidden;
  tui::Window window;
  window.Open(tui::PlacedWindow(kGradeLeft, kGradeTop, kGradeRight, kGradeBottom,
                                tui::FrameStyle::kDouble, MessageColours()));
  // A reference, not a copy: an edited value lands directly in the layout of the open box.
  cardbox::GradeTable& grades = session.box.layout.grades;
  // Turns a window column that counts from 1 into a screen column, hence the minus 1.
  const int valueCol = window.InnerLeft() + kGradeValueCol - 1;
  for (int i = 0; i < static_cast<int>(cardbox::kGradeCount); ++i) {
    const int row = kGradeTop + 1 + i;
    tui::Scr().Write(kGradeLabelCol, row, Cp(kGradeLabels[i]), MessageColours());
    tui::Scr().Write(valueCol, row, cardform::RightAligned(grades[static_cast<std::size_t>(i)], 3),
                     MessageColours());
  }
  tui::RunForm(static_cast<int>(cardbox::kGradeCount),
               [&](int i, const tui::FieldOptions& options) {
                 std::uint16_t& value = grades[static_cast<std::size_t>(i)];
                 const tui::FieldExit exit =
                     tui::ReadWordField(valueCol, kGradeTop + 1 + i, value, "999", options);
                 // Writes the value again after the field is left, so that it stands right-aligned
                 // in the message colours whatever the field left on the screen.
                 tui::Scr().Write(valueCol, kGradeTop + 1 + i, cardform::RightAligned(value, 3),
                                  MessageColours());
                 return exit;
               });
}

void EditArticleList(Session& session) {
  cardform::MenuHidden hidden;
  tui::Window window;
  window.Open(tui::PlacedWindow(kArticleLeft, kArticleTop, kArticleRight, kArticleBottom,
                                tui::FrameStyle::kDouble, MessageColours()));
  cardbox::ArticleList& articles = session.box.layout.articles;
  // The words are edited in a copy with one line per slot. The loop at the end reads a line for
  // every slot, so the editor must not leave fewer lines than that.
  std::vector<std::string> lines(articles.begin(), articles.end());
  tui::EditorSpec editor;
  editor.left = window.InnerLeft() + 1;
  editor.top = window.InnerTop();
  editor.width = static_cast<int>(cardbox::kArticleWidth);
  editor.textAttr = MessageColours();
  editor.standalone = true;
  tui::PushFooter(tui::EditorFooterText());
  // The result is not looked at, so the lines are taken over whichever way the editor was left.
  tui::EditText(lines, editor);
  tui::PopFooter();
  // Each word ends in one blank, as the comparison has always stored them.
  for (std::size_t i = 0; i < articles.size(); ++i) {
    // Stripping first keeps blanks from piling up over repeated edits. An empty line becomes a
    // single blank, and a word that fills the whole width has its blank cut off again.
    articles[i] =
        (cardform::WithoutTrailingBlanks(lines[i]) + " ").substr(0, cardbox::kArticleWidth);
  }
}

}  // namespace trainer
