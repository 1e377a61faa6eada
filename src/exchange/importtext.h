// An import file, read whole, decoded into CP437 and handed out record by record.
#pragma once

#include <string>
#include <string_view>

#include "exchange/encoding.h"
#include "exchange/filesettings.h"
#include "exchange/textformat.h"

namespace exchange {

class ImportText {
 public:
  ImportText() = default;
  // The views into the text would point into the copied-from object.
  ImportText(const ImportText&) = delete;
  ImportText& operator=(const ImportText&) = delete;

  // Reads the file through the file system; false when it cannot be read.
  bool Load(const std::string& name);
  // Takes the file's bytes: zero bytes are dropped, everything from a Ctrl-Z on is cut
  // off (DOS marks the end of a text file so), a UTF-8 byte-order mark is skipped and the
  // encoding guessed. Then it stands at the start.
  void SetBytes(std::string bytes);

  FileEncoding Encoding() const { return encoding_; }
  // Whether the file reads differently in Windows-1252 and in CP437: it is no UTF-8 and
  // holds bytes beyond ASCII.
  bool EncodingIsAGuess() const;
  // Reads the file anew in another encoding; then it stands at the start.
  void SetEncoding(FileEncoding encoding);
  // The first line of the file that holds a byte beyond ASCII, as the file has it.
  std::string_view FirstLineBeyondAscii() const;

  // Reads the header lines of a flash-card program at the start of the file into
  // settings; the records begin after them from now on.
  void ReadSettingLines(FileSettings& settings);
  // The first line of the records, without reading it.
  std::string_view FirstRecordLine() const;

  // Whether every record has been read.
  bool AtEnd() const { return where_.pos >= records_.size(); }
  // How many records are left at most, as far as line feeds tell (a file whose lines
  // end in CR alone holds more): room to keep for them.
  std::size_t RecordsLeftByLineFeeds() const;
  // The next record: one line, or more when a quoted field holds line ends.
  void ReadRecord(const RecordFormat& format, ColumnRecord& record);
  // Back to the first record.
  void Rewind() { where_ = recordStart_; }

 private:
  void Decode();

  std::string bytes_;
  std::string_view text_;
  FileEncoding encoding_ = FileEncoding::kCp437;
  DecodedText decoded_;
  // The text the records are read from: text_ itself in CP437, else decoded_.text.
  std::string_view records_;
  TextPosition recordStart_;
  TextPosition where_;
};

}  // namespace exchange
