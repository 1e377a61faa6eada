/*
 * Builds the texts around an import: before it, a question that shows one line of the file decoded
 * both ways and sets the chosen encoding on the ImportText; after it, the closing lines made from
 * the counts. The question changes the text only once a choice is made, and the summary merely
 * turns its arguments into strings.
 */
#include "exchange/importdialogs.h"

#include <optional>

#include "platform/cp437.h"
#include "tui/dialogs.h"

namespace exchange {

namespace {

constexpr std::size_t kSampleBefore = 20;
constexpr std::size_t kSampleLength = 50;

struct EncodingChoice {
  FileEncoding encoding;
  std::string_view name;  // also the label of the choice
};

constexpr EncodingChoice kWindows = {FileEncoding::kWindows1252, "Windows (ANSI)"};
constexpr EncodingChoice kDos = {FileEncoding::kCp437, "DOS (CP 437)"};
constexpr std::size_t kNameWidth = 16;

// A piece of line around its first byte beyond ASCII, read in encoding, for the screen.
std::string SampleIn(std::string_view line, FileEncoding encoding) {
  std::size_t first = 0;
  while (first < line.size() && static_cast<unsigned char>(line[first]) < 0x80) ++first;
  // With the first such byte at index 30 the sample covers bytes 10 to 59. In a line of pure
  // ASCII, first is the line's length, so start stays within the line and substr cannot throw.
  const std::size_t start = first > kSampleBefore ? first - kSampleBefore : 0;
  DecodedText decoded;
  DecodeText(line.substr(start, kSampleLength), encoding, decoded);
  // Tabs and other control codes become blanks after decoding, so each stays one column wide in
  // the dialog.
  for (char& c : decoded.text) {
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  return decoded.text;
}

// "Windows (ANSI):  Käse" for the choice.
std::string SampleLine(const EncodingChoice& choice, std::string_view line) {
  std::string text = std::string(choice.name) + ":";
  // Pads both labels to the same width so that the two samples stand under each other; a label
  // longer than kNameWidth would be cut.
  text.resize(kNameWidth, ' ');
  return text + SampleIn(line, choice.encoding);
}

}  // namespace

bool AskFileEncoding(ImportText& text) {
  const bool windows = text.Encoding() == FileEncoding::kWindows1252;
  const EncodingChoice& guess = windows ? kWindows : kDos;
  const EncodingChoice& other = windows ? kDos : kWindows;
  const std::string_view line = text.FirstLineBeyondAscii();
  const std::vector<std::string> lines = {Cp("Zeichensatz der Importdatei (sie ist kein UTF-8):"),
                                          "",
                                          SampleLine(kWindows, line),
                                          SampleLine(kDos, line),
                                          "",
                                          "Vermutet: " + std::string(guess.name)};
  // The order here fixes the numbers tested below: 1 is the guess, 2 the other encoding, 3 the way
  // back. An answer without a value counts as going back too.
  const std::string choices =
      std::string(guess.name) + "/" + std::string(other.name) + "/" + Cp("Zurück [ESC]/");
  const std::optional<int> answer = tui::AskChoice(lines, choices);
  if (!answer || *answer == 3) return false;
  text.SetEncoding(*answer == 1 ? guess.encoding : other.encoding);
  return true;
}

// The first line is there even for zero cards; each further one appears only when its count is
// above zero or its flag is set.
std::vector<std::string> ImportSummary(const ImportCounts& counts, bool namesLineSkipped) {
  std::vector<std::string> lines = {std::to_string(counts.added) + Cp(" Datensätze importiert!")};
  if (counts.present > 0) {
    lines.push_back(std::to_string(counts.present) +
                    Cp(" Datensätze bereits vorhanden, nicht verändert!"));
  }
  if (counts.sameAfterReplacement > 0) {
    lines.push_back(Cp("Davon nur durch ersetzte Zeichen gleich, nicht importiert:"));
    for (const SameAfterReplacement& same : counts.sameWords) {
      lines.push_back("  Zeile " + std::to_string(same.line) + ": " + same.word);
    }
    // sameWords may hold fewer entries than were counted: with 12 counted and 5 listed, the
    // closing line says 7 more. The cast keeps the list's unsigned size out of the subtraction.
    const long long more =
        counts.sameAfterReplacement - static_cast<long long>(counts.sameWords.size());
    if (more > 0) lines.push_back("  ... und " + std::to_string(more) + " weitere");
  }
  if (counts.replaced > 0) {
    lines.push_back(std::to_string(counts.replaced) +
                    Cp(" Zeichen ohne Gegenstück im DOS-Zeichensatz ersetzt (durch \"?\" o. ä.)!"));
  }
  if (counts.withoutWord > 0) {
    lines.push_back(std::to_string(counts.withoutWord) + Cp(" Zeilen ohne Vokabel übergangen!"));
  }
  if (counts.built.droppedSampleNames > 0) {
    lines.push_back(std::to_string(counts.built.droppedSampleNames) +
                    Cp(" Sample-Namen mit Pfadangabe nicht übernommen!"));
  }
  if (namesLineSkipped) {
    lines.push_back(Cp("Die erste Zeile nennt die Spalten und wurde nicht als Karte gelesen."));
  }
  return lines;
}

}  // namespace exchange
