#include "exchange/importtext.h"

#include "exchange/textformat.h"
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
  std::erase(bytes_, '\0');
  text_ = bytes_;
  text_ = text_.substr(0, text_.find(kEndOfFileMark));
  text_ = WithoutByteOrderMark(text_);
  encoding_ = DetectEncoding(text_);
  pos_ = 0;
}

std::string_view ImportText::NextLine(long long& unmappable) {
  const std::string_view line = platform::NextTextLine(text_, pos_, platform::LoneCr::kEndsLine);
  if (encoding_ == FileEncoding::kCp437) return line;
  Utf8ToCp437(line, converted_, unmappable);
  return converted_;
}

}  // namespace exchange
