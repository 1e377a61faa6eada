/*
 * Cuts text into lines with a cursor: NextTextLine returns a view into the caller's text and
 * advances pos, and SplitTextLines repeats that to the end, copying each line. ReadTextLines does
 * the same for a file that ReadWholeFile has loaded.
 */
#include "platform/textlines.h"

#include <algorithm>

#include "platform/filesystem.h"

namespace platform {

std::string_view NextTextLine(std::string_view text, std::size_t& pos, LoneCr loneCr) {
  if (pos >= text.size()) {
    pos = text.size();
    return {};
  }
  const std::string_view rest = text.substr(pos);
  // Two searches for single bytes run much faster than one for either of two.
  std::size_t end = rest.find('\n');
  // npos is the largest value, so min picks whichever end was found. Searching only up to the LF
  // avoids scanning the whole rest for every line.
  if (loneCr == LoneCr::kEndsLine) end = std::min(end, rest.substr(0, end).find('\r'));
  if (end == std::string_view::npos) {
    pos = text.size();
    // A file that ends in CR without LF still ends its last line there.
    return rest.ends_with('\r') ? rest.substr(0, rest.size() - 1) : rest;
  }
  std::size_t after = end + 1;
  std::size_t length = end;
  if (rest[end] == '\r') {
    // With kEndsLine, "ab\r\nc" stops at the CR, end 2; after moves from 3 to 4, so the LF adds no
    // empty line.
    if (after < rest.size() && rest[after] == '\n') ++after;
  } else if (end > 0 && rest[end - 1] == '\r') {
    --length;
  }
  pos += after;
  return rest.substr(0, length);
}

std::vector<std::string> SplitTextLines(std::string_view text, LoneCr loneCr) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) lines.emplace_back(NextTextLine(text, pos, loneCr));
  return lines;
}

bool ReadWholeFile(const std::string& name, std::string& data) {
  FileSystem& fs = Fs();
  FileHandle h = kNoHandle;
  if (fs.Open(name, OpenMode::kRead, h) != kOk) return false;
  const std::int64_t length = fs.Length(h);
  // A negative length gives an empty buffer here and is reported as failure below, once the handle
  // is closed.
  data.assign(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  const IoResult result = fs.Read(h, data.data(), data.size());
  fs.Close(h);
  return length >= 0 && result.error == kOk && result.bytes == data.size();
}

bool ReadTextLines(const std::string& name, std::vector<std::string>& lines) {
  std::string data;
  if (!ReadWholeFile(name, data)) return false;
  lines = SplitTextLines(data);
  return true;
}

}  // namespace platform
