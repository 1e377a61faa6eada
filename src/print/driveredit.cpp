/*
 * Lets the user pick a driver file or edit the printer's active driver. EditDriver asks for a name
 * on a copy, loads that driver, then passes the active one to the settings form, the code grid and
 * the translation table in turn. These change it in place, so the edits are live before the
 * question about saving, which ends in a save, a reload or a return to the earlier copy. An empty
 * number field reads as 0, and each form has its own rule for that and for values out of range.
 * Window positions count from 1, while tui::ReadField takes screen positions.
 */
#include "print/driveredit.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "platform/cp437.h"
#include "platform/datadir.h"
#include "platform/filesystem.h"
#include "print/numberfield.h"
#include "print/print.h"
#include "tui/dialogs.h"
#include "tui/form.h"
#include "tui/keyreader.h"

namespace print {

namespace {

constexpr int kScreenWidth = 80;

// Every field of the editor's forms shows the editor's help on F1.
tui::FieldOptions WithHelp() {
  return {.help = tui::kHelpPrinterDriverEditor};
}

// The walk of the settings form and the translation table: F10 goes on like Enter, as
// their footers offer only ESC.
tui::FormOptions DriverForm() {
  return {.f10Ends = false, .help = tui::kHelpPrinterDriverEditor};
}

// ---- The settings form ----

constexpr int kNameCol = 15, kMarginCol = 43, kTargetCol = 15, kPaperCol = 49;
constexpr int kFirstRow = 1, kTargetRow = 3, kPaperRow = 6, kPerforationRow = 8;
// The entry at index i belongs to Target value i + 1, so the order must follow the enum. The
// number of entries is also the highest target EditSetting accepts.
constexpr const char* kTargetLabels[] = {
    "1. Port 1 (LST1)",       "2. Port 2 (LST2)",           "3. TXT ohne Steuercodes",
    "4. ASC mit Steuercodes", "5. Serieller Port 1 (COM1)", "6. Serieller Port 2 (COM2)",
    "7. System (CUPS)",
};
constexpr int kTargets = static_cast<int>(std::size(kTargetLabels));

std::string Number(int value) {
  return std::to_string(value);
}

// Blanks of the fixed eight columns show as underscores: "LASER" becomes "LASER___".
std::string NameShown(const std::string& name) {
  std::string shown = name.substr(0, std::min(name.size(), kNameWidth));
  shown.resize(kNameWidth, '_');
  return shown;
}

// Pads on the left only, so 6 in width 3 gives two blanks and the digit; a number wider than the
// field is not cut.
std::string RightAligned(int value, int width) {
  std::string digits = Number(value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), ' ');
  return digits;
}

// Repaints the whole form from the driver. EditDriverSettings calls it after each field, so that a
// limited value replaces the digits that were typed.
void DrawSettings(const tui::Window& w, const Driver& d) {
  w.ClearInside();
  w.Write(1, kFirstRow, "Druckername.: " + NameShown(d.name));
  w.Write(30, kFirstRow, "Linker Rand: " + RightAligned(d.leftMargin, 3));
  w.Write(1, kTargetRow, "Druckausgabe: " + Number(d.target));
  for (int i = 0; i < kTargets; ++i) {
    w.Write(1, kTargetRow + 1 + i, Cp(i < kTargets - 1 ? "├─" : "└─") + kTargetLabels[i]);
  }
  // DrawFrame takes screen positions. Around the paper fields the frame covers window columns 35
  // to 56 and rows 3 to 9.
  tui::DrawFrame(w.InnerLeft() + 34, w.InnerTop() + kTargetRow - 1, w.InnerLeft() + 55,
                 w.InnerTop() + kPerforationRow, tui::FrameStyle::kSingle, w.Spec().textAttr);
  w.Write(37, kPaperRow - 2, "Papier-");
  w.Write(37, kPaperRow - 1, Cp("länge in"));
  w.Write(37, kPaperRow, "Zeilen:     " + RightAligned(d.paperLength, 3));
  w.Write(37, kPerforationRow, "Perforation " + RightAligned(d.perforation, 3));
}

std::string UpperName(const std::string& name) {
  return DriverFileBase(platform::cp437::UpperLetters(name));
}

// Edits a copy of the name. A name of which nothing is left as a file name is dropped and the old
// one stays, but the exit is still returned, so the form moves on.
tui::FieldExit EditName(const tui::Window& w, Driver& d, const tui::FieldOptions& options) {
  std::string name = d.name;
  const tui::FieldExit exit = tui::ReadField(
      w.InnerLeft() + kNameCol - 1, w.InnerTop() + kFirstRow - 1, name, "NNNNNNNN", options);
  if (exit != tui::FieldExit::kEscape && !UpperName(name).empty()) d.name = UpperName(name);
  return exit;
}

// Edits field number i (0..4) of the settings form; a target outside 1..7 is asked again.
tui::FieldExit EditSetting(const tui::Window& w, Driver& d, int i,
                           const tui::FieldOptions& options) {
  int value = 0;
  switch (i) {
    case 0:
      return EditName(w, d, options);
    case 1:
      for (;;) {
        // Reloaded on each round, so a refused number does not come back as the field's start
        // value. An empty field gives 0 and is refused too.
        value = d.target;
        const tui::FieldExit exit = EditNumber(w, kTargetCol, kTargetRow, "9", value, options);
        if (exit == tui::FieldExit::kEscape || (value >= 1 && value <= kTargets)) {
          if (exit != tui::FieldExit::kEscape) d.target = static_cast<std::uint8_t>(value);
          return exit;
        }
        tui::Keys().Bell();
      }
    case 2: {
      value = d.leftMargin;
      const tui::FieldExit exit = EditNumber(w, kMarginCol, kFirstRow, "999", value, options);
      // The mask lets three digits through but the driver stores one byte: without the limit 300
      // would wrap to 44. After Esc the value is still the old margin.
      d.leftMargin = static_cast<std::uint8_t>(std::min(value, 255));
      return exit;
    }
    case 3: {
      value = d.paperLength;
      const tui::FieldExit exit = EditNumber(w, kPaperCol, kPaperRow, "999", value, options);
      // The lower limit turns an empty field into 1, so the form never stores a page of 0 lines.
      d.paperLength = static_cast<std::uint8_t>(std::clamp(value, 1, 255));
      return exit;
    }
    default: {
      value = d.perforation;
      const tui::FieldExit exit = EditNumber(w, kPaperCol, kPerforationRow, "999", value, options);
      d.perforation = static_cast<std::uint8_t>(std::min(value, 255));
      return exit;
    }
  }
}

// ---- The control-code grid ----

constexpr int kDotCodeCol = 22;
// Position 0 is the description, 1 the dot code, and 2 to 10 are code bytes 1 to 9.
constexpr int kPositions = 2 + kCodeBytes;  // description, dot code, the code bytes

// Window column of code byte j, counted from 1: three digits and a blank each, so byte 1 starts in
// column 26 and byte 9 in column 58.
int CodeByteCol(int j) {
  return kDotCodeCol + 4 * j;
}

// Builds the row by padding to fixed columns, which must agree with the columns EditCodePosition
// uses for its fields. Bytes not in use become four blanks, so that redrawing the row wipes digits
// that were cleared.
std::string CodeRow(const ControlCode& c) {
  std::string row = c.description;
  row.resize(kDotCodeCol - 1, ' ');
  row += c.dotCode;
  row.resize(CodeByteCol(1) - 1, ' ');
  for (int j = 1; j <= kCodeBytes; ++j) {
    char number[8];
    std::snprintf(number, sizeof number, "%03d ", c.bytes[j - 1]);
    row += j <= c.count ? number : "    ";
  }
  return row;
}

// The position a step back from the start of a row lands on: its last code byte in use.
int LastUsedPosition(const ControlCode& c) {
  // With three bytes in use this is position 4, the third byte; with none it is position 1, the
  // dot code.
  return 1 + c.count;
}

// What a stored code byte means for the cursor in EditControlCodes; it is looked at only when the
// exit was neither Esc nor Up.
enum class After { kNextPosition, kNextRow };

// A typed code byte: 1..255 that byte, 256..998 a 0 byte, 999 clears from here on,
// nothing or 0 leaves the byte as it is.
After StoreCodeByte(ControlCode& c, int j, int value) {
  // With five bytes in use, 999 at byte 3 zeroes bytes 3 to 9 and leaves a count of 2.
  if (value == 999) {
    for (int k = j; k <= kCodeBytes; ++k) c.bytes[k - 1] = 0;
    c.count = static_cast<std::uint8_t>(std::min<int>(c.count, j - 1));
    return After::kNextRow;
  }
  // Enter on the blank field behind the last byte ends the row. Since the cursor passes a byte
  // only after a value was stored there, the bytes in use never have a gap.
  if (value == 0) return After::kNextRow;
  c.bytes[j - 1] = static_cast<std::uint8_t>(value >= 256 ? 0 : value);
  // Overwriting an earlier byte must not shorten the code: with five in use, a new byte 2 keeps
  // the count at 5, while a new byte 6 raises it to 6.
  c.count = static_cast<std::uint8_t>(std::max<int>(c.count, j));
  return j == kCodeBytes ? After::kNextRow : After::kNextPosition;
}

// Edits one position of a row; how the cursor goes on, or Esc / Up.
tui::FieldExit EditCodePosition(const tui::Window& w, ControlCode& c, int row, int pos,
                                After& after) {
  // Holds for the description and the dot code, which lead on to the next position; only a code
  // byte can change it.
  after = After::kNextPosition;
  const int screenRow = w.InnerTop() + row - 1;
  if (pos == 0)
    return tui::ReadField(w.InnerLeft(), screenRow, c.description,
                          std::string(kDescriptionWidth, 'X'), WithHelp());
  if (pos == 1) {
    return tui::ReadField(w.InnerLeft() + kDotCodeCol - 1, screenRow, c.dotCode, "XXX", WithHelp());
  }
  const int j = pos - 1;
  // A 0 byte in use shows as 256, so that Enter keeps it.
  std::string text = j <= c.count ? Number(c.bytes[j - 1] == 0 ? 256 : c.bytes[j - 1]) : "";
  const tui::FieldExit exit =
      tui::ReadField(w.InnerLeft() + CodeByteCol(j) - 1, screenRow, text, "999", WithHelp());
  // On Esc and Up the typed text is dropped and the byte stays as it was.
  if (exit != tui::FieldExit::kEscape && exit != tui::FieldExit::kUp) {
    after = StoreCodeByte(c, j, ValueOf(text));
  }
  return exit;
}

// ---- The translation table ----

constexpr int kTableSide = 16;

// Codes run down the columns: 65 stands in the fifth column, second row, as its character followed
// by the three digits of its output byte.
void DrawTableCell(const tui::Window& w, const Driver& d, int code) {
  char number[8];
  std::snprintf(number, sizeof number, "%03d", d.translation[code]);
  const int col = 4 * (code / kTableSide) + 1;
  const int row = code % kTableSide + 1;
  w.Write(col, row, std::string(1, static_cast<char>(code)) + number);
}

// Edits the translation of one code; a value above 255 is asked again.
tui::FieldExit EditTableCell(const tui::Window& w, Driver& d, int code,
                             const tui::FieldOptions& options) {
  // One column further right than the cell, so that the field covers the digits and not the
  // character.
  const int col = w.InnerLeft() + 4 * (code / kTableSide) + 1;
  const int row = w.InnerTop() + code % kTableSide;
  for (;;) {
    std::string text = Number(d.translation[code]);
    const tui::FieldExit exit = tui::ReadField(col, row, text, "999", options);
    const int value = ValueOf(text);
    if (exit == tui::FieldExit::kEscape) return exit;
    // An emptied field counts as 0 and is stored as output byte 0. A higher number goes round
    // again, starting from the stored value.
    if (value < 256) {
      d.translation[code] = static_cast<std::uint8_t>(value);
      DrawTableCell(w, d, code);
      return exit;
    }
  }
}

// ---- Choosing and saving ----

bool HasDriverFiles() {
  return !platform::Fs().List(".", "*.PRN", false).empty();
}

void ShowCancelledChoice() {
  std::vector<std::string> lines;
  for (const char* line : {"* Sie haben bei der Druckerauswahl ESC gedrückt! *", "",
                           "Wenn Sie auf Anhieb Ihr Druckermodell nicht gefunden haben,",
                           "wird Ihr Druckermodell höchstwahrscheinlich kompatibel zu",
                           "einem der vorhandenen Druckertreiber sein. Bitte schauen Sie",
                           "im Ihrem Druckerhandbuch nach, zu welchem Standard Ihr Drucker",
                           "kompatibel ist und wählen Sie dann entsprechend Ihren Drucker-",
                           "treiber aus. Nadeldrucker sind i.d.R. zu den Epson Druckern",
                           "kompatibel. Laserdrucker zu dem HP LaserJet II."}) {
    lines.push_back(Cp(line));
  }
  tui::ShowMessage(lines);
}

// The settings form's window, in the middle of the desktop.
tui::WindowSpec SettingsWindow() {
  return tui::CentredBox(58, 10);
}

}  // namespace

std::string FooterWithHint(std::string_view text, std::string_view hint) {
  // The hint ends in the last column.
  std::string footer = Cp(text);
  // Converted before it is measured: in CP437 each character is one byte, so size() is the width
  // on screen.
  const std::string end = Cp(hint);
  // The 12 columns of "│ ESC=weiter" pad the text to 68. A longer text is not cut but pushes the
  // hint to the right. The hint itself must fit in 80 columns, as the subtraction is unsigned.
  footer.resize(std::max<std::size_t>(footer.size(), kScreenWidth - end.size()), ' ');
  return footer + end;
}

bool EditDriverSettings(Driver& driver, bool nameOnly) {
  tui::Window w;
  w.Open(SettingsWindow());
  DrawSettings(w, driver);
  if (nameOnly) return EditName(w, driver, WithHelp()) != tui::FieldExit::kEscape;
  tui::RunForm(
      5,
      [&](int i, const tui::FieldOptions& options) {
        const tui::FieldExit exit = EditSetting(w, driver, i, options);
        DrawSettings(w, driver);
        return exit;
      },
      DriverForm());
  return true;
}

// Walks the grid row by row until the last row is left or Esc is pressed. Changes go straight into
// the driver, so Esc keeps what was entered before.
void EditControlCodes(Driver& driver) {
  tui::Window w;
  std::string title = Cp("M/ Drucker Installation: ") + UpperName(driver.name) + " ";
  w.Open(tui::CentredBox(CodeByteCol(kCodeBytes) + 2, kCodeEntries, title));
  for (int row = 1; row <= kCodeEntries; ++row) w.Write(1, row, CodeRow(driver.Code(row)));
  const std::string codesFooter = FooterWithHint("Erfassung der Steuercodes", "│ ESC=weiter");
  const std::string bytesFooter = FooterWithHint(
      "Für die \"0\" geben Sie \"256\" ein. \"999\" löscht ab der akt. Pos.", "│ ESC=weiter");
  int row = 1;
  int pos = 0;
  while (row <= kCodeEntries) {
    // Pushed and popped for every position, because the code bytes need a different hint from the
    // two text fields.
    tui::PushFooter(pos < 2 ? codesFooter : bytesFooter);
    ControlCode& code = driver.Code(row);
    After after = After::kNextPosition;
    const tui::FieldExit exit = EditCodePosition(w, code, row, pos, after);
    tui::PopFooter();
    w.Write(1, row, CodeRow(code));
    if (exit == tui::FieldExit::kEscape) return;
    if (exit == tui::FieldExit::kUp) {
      // Up at the start of row 4 goes to the last byte in use of row 3; at the start of row 1 it
      // stays put.
      if (pos > 0) {
        --pos;
      } else if (row > 1) {
        --row;
        pos = LastUsedPosition(driver.Code(row));
      }
      continue;
    }
    if (after == After::kNextRow || pos + 1 == kPositions) {
      ++row;
      pos = 0;
    } else {
      ++pos;
    }
  }
}

void EditTranslationTable(Driver& driver) {
  tui::Window w;
  w.Open(
      tui::CentredBox(4 * kTableSide, kTableSide, Cp("M/ Zeichensatz-Übersetzungstabelle V2.21")));
  for (int code = 0; code < 256; ++code) DrawTableCell(w, driver, code);
  tui::PushFooter(FooterWithHint("Definition der Zeichensatztabelle", "│ ESC=beendet"));
  tui::RunForm(
      256,
      [&](int code, const tui::FieldOptions& options) {
        return EditTableCell(w, driver, code, options);
      },
      DriverForm());
  DrawTableCell(w, driver, 0);
  tui::PopFooter();
}

void ChooseDriver(Session& session) {
  platform::FileSystem& fs = platform::Fs();
  tui::PushFooter(FooterWithHint("Bitte wählen Sie einen Druckertreiber!", "│ ESC=Abbruch"));
  // Without drivers of its own, the current directory offers the ones that ship with the
  // program; the current directory stays where it was.
  const std::string here = fs.CurrentDirectory();
  // The directory changes only when the current one has no drivers, and the flag is true only if
  // the change worked, so it also tells whether to go back.
  const bool shipped =
      !HasDriverFiles() && fs.ChangeDirectory(platform::ProgramDataDirectory()) == platform::kOk;
  const std::string picked = tui::PickFile("*.PRN", session.settings.narrowFilePicker);
  // The full path has to be put together before going back, while the picker's directory is still
  // the current one.
  const std::string path = fs.CurrentDirectory() + "/" + picked;
  if (shipped) fs.ChangeDirectory(here);
  tui::PopFooter();
  if (picked == tui::kPickCancelled) {
    ShowCancelledChoice();
    return;
  }
  if (picked.empty()) return;
  Printer& printer = ThePrinter();
  // The setting takes the name stored inside the loaded driver, not the name of the picked file; a
  // failed load leaves it alone.
  if (ReportDriverLoad(printer.LoadDriverFile(path))) {
    session.settings.printer = DriverFileBase(printer.ActiveDriver().name);
  }
}

void EditDriver(Session& session) {
  Printer& printer = ThePrinter();
  Driver& driver = printer.ActiveDriver();
  // Copied before the default driver can replace the active one, so that cancelling brings back
  // exactly what was there.
  const Driver before = driver;
  if (DriverFileBase(driver.name).empty()) printer.SetDefaultDriver();
  Driver named = driver;
  tui::PushFooter(
      Cp("Bitte geben Sie den Namen des Druckers ein │ Enter=akt. Drucker │ "
         "ESC=Abbruch"));
  const bool accepted = EditDriverSettings(named, true);
  tui::PopFooter();
  if (!accepted || DriverFileBase(named.name).empty()) {
    driver = before;
    return;
  }
  driver.name = named.name;
  // The result does not stop the editing: a missing file gives no message, which lets the user
  // enter a name that has no driver yet.
  ReportDriverLoad(printer.LoadDriver(driver.name));
  Driver& edited = printer.ActiveDriver();
  tui::PushFooter(FooterWithHint("Erfassung der allgemeinen Druckerdaten", "│ ESC=weiter"));
  EditDriverSettings(edited, false);
  tui::PopFooter();
  EditControlCodes(edited);
  EditTranslationTable(edited);

  // Read again from the edited driver, because the settings form can change the name once more.
  const std::string name = DriverFileBase(edited.name);
  tui::PushFooter(Cp("Möchten Sie den geänderten Druckertreiber speichern?"));
  if (tui::AskYesNo("Codes in \"" + name + ".PRN\"speichern?") == tui::Answer::kJa) {
    if (printer.SaveDriver() != 0) {
      tui::ShowMessage("Druckertreiber konnte nicht gespeichert werden!");
    }
  } else if (printer.LoadDriver(name) != DriverLoad::kLoaded) {
    // A driver that has no file yet goes back to what was active before.
    printer.ActiveDriver() = before;
  }
  tui::PopFooter();
  // The forms or the return to another driver may have changed the target, so the output is opened
  // anew.
  printer.OpenOutput();
  // Only a driver with a file is remembered in the settings; a new one that was not saved leaves
  // the earlier name there.
  if (Printer::DriverFileExists(name)) session.settings.printer = name;
}

}  // namespace print
