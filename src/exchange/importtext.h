// An import file, read whole and handed out line by line in CP437.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "exchange/encoding.h"

namespace exchange {

class ImportText {
 public:
  // Reads the file through the file system; false when it cannot be read.
  bool Load(const std::string& name);
  // Takes the file's bytes: zero bytes are dropped, everything from a Ctrl-Z on is cut
  // off (DOS marks the end of a text file so), a UTF-8 byte-order mark is skipped and the
  // encoding decided.
  void SetBytes(std::string bytes);

  FileEncoding Encoding() const { return encoding_; }
  // Whether every line has been read.
  bool AtEnd() const { return pos_ >= text_.size(); }
  // The next line without its end (LF, CR LF or a lone CR) in CP437; characters that
  // CP437 lacks became "?" and are added to unmappable. The view holds until the next call.
  std::string_view NextLine(long long& unmappable);
  // Back to the first line.
  void Rewind() { pos_ = 0; }

 private:
  std::string bytes_;
  std::string_view text_;
  std::size_t pos_ = 0;
  FileEncoding encoding_ = FileEncoding::kCp437;
  std::string converted_;
};

}  // namespace exchange
