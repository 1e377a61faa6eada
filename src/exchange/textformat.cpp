#include "exchange/textformat.h"

#include <algorithm>
#include <charconv>

#include "platform/cp437.h"

namespace exchange {

namespace {

// Reads the records of decoded text. A marked character is text whatever it is; the
// others may be structure: the separator, a quote, a line end.
class RecordReader {
 public:
  RecordReader(std::string_view text, std::span<const TextMark> marks, const RecordFormat& format)
      : text_(text), marks_(marks), format_(format) {}

  void Read(TextPosition& where, ColumnRecord& record) {
    Seek(where.pos);
    record.line = where.line;
    std::size_t i = where.pos;
    for (int column = 1;; ++column) {
      const bool kept = column <= kImportColumns;
      std::string& slot = kept ? record.slots[column] : overflow_;
      std::vector<Replacement>& replaced = kept ? record.replaced[column] : overflowReplaced_;
      slot.clear();
      replaced.clear();
      Field field{slot, replaced};
      i = ReadField(i, where.line, field);
      if (kept && field.tooLong) ++record.tooLongFields;
      record.fields = column;
      if (i < text_.size() && Is(i, format_.separator)) {
        ++i;
        continue;
      }
      i = PastLineEnd(i, where.line);
      break;
    }
    where.pos = i;
  }

  // The line from i without its end; i moves past the end.
  std::string_view Line(TextPosition& where) {
    Seek(where.pos);
    const std::size_t start = where.pos;
    std::size_t i = start;
    while (i < text_.size() && !IsLineEnd(i)) ++i;
    where.pos = PastLineEnd(i, where.line);
    return text_.substr(start, i - start);
  }

 private:
  struct Field {
    std::string& text;
    std::vector<Replacement>& replaced;
    bool tooLong = false;
  };

  void Seek(std::size_t pos) {
    cursor_ = static_cast<std::size_t>(
        std::lower_bound(marks_.begin(), marks_.end(), pos,
                         [](const TextMark& mark, std::size_t p) { return mark.pos < p; }) -
        marks_.begin());
  }

  bool Marked(std::size_t i) {
    while (cursor_ > 0 && marks_[cursor_ - 1].pos >= i) --cursor_;
    while (cursor_ < marks_.size() && marks_[cursor_].pos < i) ++cursor_;
    return cursor_ < marks_.size() && marks_[cursor_].pos == i;
  }
  bool Is(std::size_t i, char c) { return text_[i] == c && !Marked(i); }
  bool IsLineEnd(std::size_t i) { return Is(i, '\r') || Is(i, '\n'); }
  bool EndsField(std::size_t i) {
    return i >= text_.size() || Is(i, format_.separator) || IsLineEnd(i);
  }

  // Past the line end at i (CR LF, LF or a lone CR), counting the line.
  std::size_t PastLineEnd(std::size_t i, long& line) {
    if (i >= text_.size()) return i;
    const bool crlf = Is(i, '\r') && i + 1 < text_.size() && Is(i + 1, '\n');
    ++line;
    return i + (crlf ? 2 : 1);
  }

  // Stores the character c, which stands at source in the text; the field keeps 255.
  void Store(Field& field, char c, std::size_t source) {
    if (field.text.size() >= kMaxFieldLength) return;
    if (Marked(source) && marks_[cursor_].replaced) {
      field.replaced.push_back({field.text.size(), marks_[cursor_].original});
    }
    field.text.push_back(c);
    if (field.text.size() == kMaxFieldLength) field.tooLong = true;
  }

  // Reads the field at i; returns where it ends (at its separator or line end).
  std::size_t ReadField(std::size_t i, long& line, Field& field) {
    if (format_.quotes && i < text_.size() && Is(i, kQuote)) {
      long lines = 0;
      const std::size_t end = ReadQuoted(i, lines, field);
      if (end != std::string_view::npos) {
        line += lines;
        return end;
      }
      field.text.clear();
      field.replaced.clear();
      field.tooLong = false;
    }
    while (!EndsField(i)) {
      const std::size_t run = PlainRun(i, field);
      if (run == 0) {
        Store(field, text_[i], i);
        ++i;
        continue;
      }
      field.text.append(text_.substr(i, run));
      if (field.text.size() == kMaxFieldLength) field.tooLong = true;
      i += run;
    }
    return i;
  }

  // How many characters from i on the field takes as they stand, the way Store takes
  // them one by one: unmarked ones up to the next separator or line end, as many as it
  // has room for.
  std::size_t PlainRun(std::size_t i, const Field& field) {
    if (Marked(i)) return 0;
    const std::size_t nextMark = cursor_ < marks_.size() ? marks_[cursor_].pos : text_.size();
    const std::size_t end =
        std::min({nextMark, text_.size(), i + (kMaxFieldLength - field.text.size())});
    std::size_t j = i;
    while (j < end && text_[j] != format_.separator && text_[j] != '\r' && text_[j] != '\n') ++j;
    return j - i;
  }

  // The quoted field whose opening quote is at start; npos when it was none.
  std::size_t ReadQuoted(std::size_t start, long& lines, Field& field) {
    bool singleQuote = false;
    std::size_t i = start + 1;
    while (i < text_.size()) {
      if (Is(i, kQuote)) {
        if (i + 1 < text_.size() && Is(i + 1, kQuote)) {
          Store(field, kQuote, i);
          i += 2;
          continue;
        }
        if (EndsField(i + 1)) return i + 1;
        singleQuote = true;
      } else if (IsLineEnd(i)) {
        if (singleQuote) return std::string_view::npos;
        Store(field, ' ', i);
        const bool crlf = Is(i, '\r') && i + 1 < text_.size() && Is(i + 1, '\n');
        i += crlf ? 2 : 1;
        ++lines;
        continue;
      }
      Store(field, text_[i], i);
      ++i;
    }
    return std::string_view::npos;
  }

  std::string_view text_;
  std::span<const TextMark> marks_;
  RecordFormat format_;
  std::size_t cursor_ = 0;
  std::string overflow_;
  std::vector<Replacement> overflowReplaced_;
};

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

// Writes one export line in the file's encoding: the file's structure (separators,
// quotes, line end) apart from the texts, whose control codes UTF-8 shows as glyphs.
class LineWriter {
 public:
  LineWriter(std::string& out, const ExportFormat& format) : out_(out), format_(format) {}

  // The next column with a card's text: with quotes every quote doubled, without them the
  // separator replaced (";" by ",", any other by a blank); trailing blanks go.
  void ValueColumn(std::string_view value) {
    value_.clear();
    const char replacement = format_.separator == ';' ? ',' : ' ';
    for (const char c : value) {
      if (format_.quoted) {
        value_.push_back(c);
        if (c == kQuote) value_.push_back(kQuote);
      } else {
        value_.push_back(c == format_.separator ? replacement : c);
      }
    }
    while (!value_.empty() && value_.back() == ' ') value_.pop_back();
    TextColumn(value_);
  }

  // The next column with text as it stands (header names, dates, numbers).
  void TextColumn(std::string_view text) {
    if (columns_++ > 0) Structure(format_.separator);
    if (format_.quoted) Structure(kQuote);
    if (format_.utf8) {
      AppendCp437AsUtf8(text, ControlCodes::kAsGlyphs, out_);
    } else {
      out_ += text;
    }
    if (format_.quoted) Structure(kQuote);
  }

  void EndLine() { out_ += "\r\n"; }

 private:
  void Structure(char c) {
    if (format_.utf8) {
      AppendCp437AsUtf8(std::string_view(&c, 1), ControlCodes::kAsBytes, out_);
    } else {
      out_.push_back(c);
    }
  }

  std::string& out_;
  const ExportFormat& format_;
  int columns_ = 0;
  std::string value_;
};

// The stored date DDMMYY as DD.MM.YY; an empty date gives "..".
std::string DateText(std::string_view date) {
  std::string text;
  for (std::size_t part = 0; part < 3; ++part) {
    if (part > 0) text.push_back('.');
    if (2 * part < date.size()) text += date.substr(2 * part, 2);
  }
  return text;
}

std::string_view NumberText(unsigned number, char (&digits)[8]) {
  const auto result = std::to_chars(digits, digits + sizeof digits, number);
  return std::string_view(digits, static_cast<std::size_t>(result.ptr - digits));
}

// A column name as compared with the export's: upper case, Ü as UE.
std::string FoldedName(std::string_view name) {
  std::string folded;
  for (const char c : platform::cp437::UpperLetters(name)) {
    if (static_cast<unsigned char>(c) == 0x9A) {
      folded += "UE";
    } else {
      folded.push_back(c);
    }
  }
  return folded;
}

}  // namespace

void ReadImportRecord(std::string_view text, std::span<const TextMark> marks, TextPosition& where,
                      const RecordFormat& format, ColumnRecord& record) {
  record.tooLongFields = 0;
  for (int slot = 0; slot < kRecordSlots; ++slot) {
    record.slots[slot].clear();
    record.replaced[slot].clear();
  }
  RecordReader(text, marks, format).Read(where, record);
}

ColumnRecord ReadImportLine(std::string_view line, char separator, bool quotes) {
  ColumnRecord record;
  TextPosition where;
  ReadImportRecord(line, {}, where, RecordFormat{separator, quotes}, record);
  return record;
}

std::string_view ReadTextLine(std::string_view text, std::span<const TextMark> marks,
                              TextPosition& where) {
  return RecordReader(text, marks, RecordFormat{}).Line(where);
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

bool IsUnquotedExportHeader(std::string_view line, char separator) {
  const std::string header = ExportHeaderLine(ExportFormat{separator, false, false});
  return line == std::string_view(header).substr(0, header.size() - 2);
}

bool NamesExportColumns(const ColumnRecord& record) {
  int last = kImportColumns;
  while (last > 0 && record.slots[last].empty()) --last;
  if (last == 0) return false;
  for (int column = 1; column <= last; ++column) {
    if (FoldedName(record.slots[column]) != FoldedName(ExportHeaderTexts()[column - 1])) {
      return false;
    }
  }
  return true;
}

std::string ExportHeaderLine(const ExportFormat& format) {
  std::string line;
  LineWriter writer(line, format);
  for (const std::string& text : ExportHeaderTexts()) writer.TextColumn(text);
  writer.EndLine();
  return line;
}

void AppendExportLine(const cardbox::CardRecord& card, const ExportFormat& format,
                      std::string& out) {
  LineWriter writer(out, format);
  for (const std::string* text : TextColumns(card)) writer.ValueColumn(*text);
  writer.TextColumn(DateText(card.LetzteAbfrage));
  char digits[8];
  writer.TextColumn(NumberText(card.Richtig, digits));
  writer.TextColumn(NumberText(card.Falsch, digits));
  writer.EndLine();
}

}  // namespace exchange
