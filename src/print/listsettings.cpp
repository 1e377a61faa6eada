// "Einstellungen für Listendruck": narrow print, the word column and the line length.
#include <algorithm>

#include "platform/cp437.h"
#include "print/numberfield.h"
#include "print/print.h"
#include "tui/colors.h"
#include "tui/dialogs.h"
#include "tui/form.h"
#include "tui/keyreader.h"

namespace print {

namespace {

// The answer sits in the gap of the label drawn in the same row: columns 33 to 36, just before the
// bracket.
constexpr int kNarrowCol = 33, kNarrowRow = 1;
constexpr int kWordCol = 18, kWordRow = 3;
constexpr int kLineCol = 47, kLineRow = 7;

// Paints the form from the settings. ListPrintSettings calls it before each field, so a limited
// value from the previous field shows in its final form.
void DrawListSettings(const tui::Window& w, const session::Settings& s) {
  w.ClearInside();
  w.Write(1, kNarrowRow,
          "Listendruck mit Schmalschrift:      (Druckertreibereinstellungen Beachten)");
  w.Write(kNarrowCol, kNarrowRow, s.listPrintCondensed ? "Ja  " : "Nein");
  w.Write(1, kWordRow, Cp("─ Vokabellänge:"));
  w.Write(kWordCol, kWordRow, std::to_string(s.listPrintWordLen));
  w.Write(23, kWordRow, "Minimum 10 Zeichen, Maximum 60 Zeichen");
  w.Write(1, kLineRow, Cp("─ Gesamtlänge einer Druckzeile in Zeichen:"));
  w.Write(kLineCol, kLineRow, std::to_string(s.listPrintLineLen));
  w.Write(1, kLineRow + 1,
          "80 Zeichen bei Normalschrift, je nach Drucker auch weniger (z.B. Laser)");
  w.Write(1, kLineRow + 2,
          "132 Zeichen bei Schmalschrift, je nach Drucker auch weniger (z.B. Laser)");
  w.Write(1, kLineRow + 4,
          Cp("Beachten Sie, für den Listendruck auch die sonstigen Einstellungen des"));
  w.Write(1, kLineRow + 5,
          Cp("Druckertreibers wie z.B. linker- und rechter Rand oder die Papierlänge."));
}

// Ja or Nein by the first letter typed; anything else is asked again.
tui::FieldExit EditYesNo(const tui::Window& w, bool& yes, const tui::FieldOptions& options) {
  for (;;) {
    // Set anew on each round, so a refused answer is replaced by the stored one.
    std::string text = yes ? "Ja" : "Nein";
    const tui::FieldExit exit = tui::ReadField(
        w.InnerLeft() + kNarrowCol - 1, w.InnerTop() + kNarrowRow - 1, text, "AAAA", options);
    if (exit == tui::FieldExit::kEscape) return exit;
    // An empty field gives 0, which matches neither letter and is asked again. Only the first
    // letter counts, in either case: "j" and "Jein" both mean Ja.
    const unsigned char first = text.empty() ? 0 : platform::cp437::UpperLetter(text[0]);
    if (first == 'J' || first == 'N') {
      yes = first == 'J';
      return exit;
    }
    tui::Keys().Bell();
  }
}

tui::FieldExit EditListSetting(const tui::Window& w, session::Settings& s, int field,
                               const tui::FieldOptions& options) {
  int value = 0;
  tui::FieldExit exit = tui::FieldExit::kEnter;
  switch (field) {
    case 0:
      return EditYesNo(w, s.listPrintCondensed, options);
    case 1:
      value = s.listPrintWordLen;
      exit = EditNumber(w, kWordCol, kWordRow, "99", value, options);
      // Numbers outside the range are moved to its nearer end without asking again: 75 becomes 60,
      // and an empty field, read as 0, becomes 10.
      s.listPrintWordLen = static_cast<std::uint8_t>(std::clamp(value, 10, 60));
      return exit;
    default:
      value = s.listPrintLineLen;
      exit = EditNumber(w, kLineCol, kLineRow, "999", value, options);
      // The upper limit is what the byte can hold: 999 becomes 255 instead of wrapping, and an
      // empty field becomes 1.
      s.listPrintLineLen = static_cast<std::uint8_t>(std::clamp(value, 1, 255));
      return exit;
  }
}

}  // namespace

void ListPrintSettings(Session& session) {
  // A reference, so each accepted field changes the session at once; Esc in a later field does not
  // take earlier ones back.
  session::Settings& s = session.settings;
  tui::Window w;
  w.Open(tui::PlacedWindow(2, 10, 79, 23, tui::FrameStyle::kDouble,
                           tui::Attr(tui::Colors().msgwFore, tui::Colors().msgwBack),
                           Cp("Einstellungen für Listendruck")));
  tui::RunForm(3,
               [&](int field, const tui::FieldOptions& options) {
                 DrawListSettings(w, s);
                 return EditListSetting(w, s, field, options);
               },
               {.f10Ends = false});
}

}  // namespace print
