#include "exchange/textformat.h"

#include <algorithm>
#include <charconv>

#include "platform/cp437.h"

namespace exchange {

namespace {

// Whether c, read after prev, is the separator that ends a field.
bool EndsField(char c, char prev, char separator, bool quoted) {
  return c == separator && (!quoted || prev == kQuote);
}

std::string_view WithoutQuotes(std::string_view field) {
  if (field.starts_with(kQuote)) field.remove_prefix(1);
  if (field.ends_with(kQuote)) field.remove_suffix(1);
  return field;
}

// The text columns of a card in export order: the 18 importable fields, then the four
// additional fields as the card form edits them, column by column.
std::array<const std::string*, 22> TextColumns(const cardbox::CardRecord& card) {
  return {&card.Vokabel,       &card.Uebersetzung1, &card.Uebersetzung2, &card.Uebersetzung3,
          &card.Uebersetzung4, &card.Uebersetzung5, &card.Beschreibung1, &card.Beschreibung2,
          &card.Beschreibung3, &card.Beschreibung4, &card.Beschreibung5, &card.Hilfe1,
          &card.Hilfe2,        &card.Hilfe3,        &card.Hilfe4,        &card.Hilfe5,
          &card.Soundblaster,  &card.Voicemaker,    &card.Zusatz1,       &card.Zusatz3,
          &card.Zusatz2,       &card.Zusatz4};
}

// Without quotes a separator inside the value would split it: ";" becomes ",", any other
// separator a blank. Trailing blanks go after that.
void AppendValue(std::string& out, std::string_view value, const ExportFormat& format) {
  const std::size_t start = out.size();
  if (format.quoted) {
    out += value;
  } else {
    const char replacement = format.separator == ';' ? ',' : ' ';
    for (const char c : value) out.push_back(c == format.separator ? replacement : c);
  }
  while (out.size() > start && out.back() == ' ') out.pop_back();
}

// The stored date DDMMYY as DD.MM.YY; an empty date gives "..".
void AppendDate(std::string& out, std::string_view date) {
  for (std::size_t part = 0; part < 3; ++part) {
    if (part > 0) out.push_back('.');
    if (2 * part < date.size()) out += date.substr(2 * part, 2);
  }
}

void AppendNumber(std::string& out, unsigned number) {
  char digits[8];
  const auto result = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, result.ptr);
}

void AppendColumn(std::string& out, int column, const ExportFormat& format,
                  const auto& appendValue) {
  if (column > 0) out.push_back(format.separator);
  if (format.quoted) out.push_back(kQuote);
  appendValue();
  if (format.quoted) out.push_back(kQuote);
}

}  // namespace

bool IsQuotedFile(std::string_view firstLine, char separator) {
  const char marker[] = {kQuote, separator, kQuote};
  return firstLine.substr(0, kMaxFieldLength).find(std::string_view(marker, 3)) !=
         std::string_view::npos;
}

std::string_view ReadImportField(std::string_view line, std::size_t& pos, char separator,
                                 bool quoted, bool& tooLong) {
  tooLong = false;
  const std::size_t start = pos;
  std::size_t count = 0;
  if (!quoted) {
    // Every separator ends the field: one search finds where.
    const std::size_t end = std::min(line.find(separator, start), line.size());
    count = std::min(end - start, kMaxFieldLength);
    tooLong = count == kMaxFieldLength;
    pos = std::min(end + 1, line.size());
    return line.substr(start, count);
  }
  char prev = ' ';
  while (pos < line.size()) {
    const char c = line[pos++];
    if (EndsField(c, prev, separator, quoted)) break;
    prev = c;
    if (++count < kMaxFieldLength) continue;
    tooLong = true;
    while (pos < line.size()) {
      const char rest = line[pos++];
      if (EndsField(rest, prev, separator, quoted)) break;
      prev = rest;
    }
    break;
  }
  return WithoutQuotes(line.substr(start, count));
}

ColumnRecord ReadImportLine(std::string_view line, char separator, bool quoted) {
  ColumnRecord record;
  std::size_t pos = 0;
  for (int column = 1; column <= kImportColumns; ++column) {
    bool tooLong = false;
    record.slots[column] = ReadImportField(line, pos, separator, quoted, tooLong);
    if (tooLong) ++record.tooLongFields;
    if (pos >= line.size()) break;
  }
  return record;
}

const std::array<std::string, kExportColumns>& ExportHeaderTexts() {
  static const std::array<std::string, kExportColumns> texts = [] {
    std::array<std::string, kExportColumns> t;
    int column = 0;
    t[column++] = "VOKABEL";
    for (int i = 1; i <= 5; ++i) t[column++] = Cp("ÜBERSETZUNG") + std::to_string(i);
    for (int i = 1; i <= 5; ++i) t[column++] = "BESCHREIBUNG" + std::to_string(i);
    for (int i = 1; i <= 5; ++i) t[column++] = "HILFE" + std::to_string(i);
    t[column++] = "SOUNDBLASTER";
    t[column++] = "VOICEMAKER";
    for (int i = 1; i <= 4; ++i) t[column++] = "ZUSATZ" + std::to_string(i);
    t[column++] = "LETZTEABFRAGE";
    t[column++] = "RICHTIG";
    t[column++] = "FALSCH";
    return t;
  }();
  return texts;
}

std::string ExportHeaderLine(const ExportFormat& format) {
  std::string line;
  const auto& texts = ExportHeaderTexts();
  for (int column = 0; column < kExportColumns; ++column) {
    AppendColumn(line, column, format, [&] { line += texts[column]; });
  }
  return line + "\r\n";
}

void AppendExportLine(const cardbox::CardRecord& card, const ExportFormat& format,
                      std::string& out) {
  int column = 0;
  for (const std::string* text : TextColumns(card)) {
    AppendColumn(out, column++, format, [&] { AppendValue(out, *text, format); });
  }
  AppendColumn(out, column++, format, [&] { AppendDate(out, card.LetzteAbfrage); });
  AppendColumn(out, column++, format, [&] { AppendNumber(out, card.Richtig); });
  AppendColumn(out, column++, format, [&] { AppendNumber(out, card.Falsch); });
  out += "\r\n";
}

}  // namespace exchange
