/*
 * Holds an import file's bytes and hands out records from a view of them or of their decoded copy.
 * SetBytes trims the bytes, guesses the encoding and calls Decode, which picks that view and
 * resets both positions; SetEncoding repeats only Decode. ReadSettingLines moves the start of the
 * records past the header, so it must run again after a change of encoding.
 */
#include "exchange/importtext.h"

#include "platform/textlines.h"

namespace exchange {

bool ImportText::Load(const std::string& name) {
  std::string bytes;
  if (!platform::ReadWholeFile(name, bytes)) return false;
  SetBytes(std::move(bytes));
  return true;
}

void ImportText::SetBytes(std::string bytes) {
  bytes_ = std::move(bytes);
  // A zero byte is no text, and a word ending in one would look like a key already in
  // its sorting form.
  if (bytes_.find('\0') != std::string::npos) std::erase(bytes_, '\0');
  text_ = bytes_;
  // Cut before the guess, so that bytes after the mark cannot sway it; without a mark find gives
  // npos and substr keeps everything.
  text_ = text_.substr(0, text_.find(kEndOfFileMark));
  text_ = WithoutByteOrderMark(text_);
  encoding_ = GuessEncoding(text_);
  Decode();
}

bool ImportText::EncodingIsAGuess() const {
  return encoding_ != FileEncoding::kUtf8 && !IsAscii(text_);
}

void ImportText::SetEncoding(FileEncoding encoding) {
  encoding_ = encoding;
  Decode();
}

void ImportText::Decode() {
  // CP437 is read as the file has it; any other encoding from its decoded copy.
  if (encoding_ == FileEncoding::kCp437) {
    decoded_ = DecodedText{};
    records_ = text_;
  } else {
    DecodeText(text_, encoding_, decoded_);
    records_ = decoded_.text;
  }
  recordStart_ = where_ = TextPosition{};
}

std::string_view ImportText::FirstLineBeyondAscii() const {
  std::size_t pos = 0;
  while (pos < text_.size()) {
    const std::string_view line = platform::NextTextLine(text_, pos, platform::LoneCr::kEndsLine);
    if (!IsAscii(line)) return line;
  }
  return {};
}

std::size_t ImportText::RecordsLeftByLineFeeds() const {
  if (AtEnd()) return 0;
  // Starts at one for a last line without a line feed, so "a\nb\n" counts 3 for two records.
  std::size_t lines = 1;
  const std::string_view rest = records_.substr(where_.pos);
  for (std::size_t at = rest.find('\n'); at != std::string_view::npos;
       at = rest.find('\n', at + 1)) {
    ++lines;
  }
  return lines;
}

void ImportText::ReadSettingLines(FileSettings& settings) {
  where_ = TextPosition{};
  while (!AtEnd()) {
    TextPosition next = where_;
    // Leaving before where_ takes next keeps the first line that is no setting unread, as the
    // first record.
    if (!ReadSettingLine(ReadTextLine(records_, decoded_.marks, next), settings)) break;
    where_ = next;
  }
  recordStart_ = where_;
}

std::string_view ImportText::FirstRecordLine() const {
  TextPosition at = recordStart_;
  return ReadTextLine(records_, decoded_.marks, at);
}

void ImportText::ReadRecord(const RecordFormat& format, ColumnRecord& record) {
  ReadImportRecord(records_, decoded_.marks, where_, format, record);
}

}  // namespace exchange
