// The character set of import and export files. Boxes hold code page 437; text files
// today are mostly UTF-8. An import file that is valid UTF-8 and holds a character
// beyond ASCII is read as UTF-8 (a byte-order mark at its start is skipped); anything
// else is taken as CP437 bytes, as DOS wrote them.
#pragma once

#include <string>
#include <string_view>

namespace exchange {

enum class FileEncoding { kCp437, kUtf8 };

// text without a UTF-8 byte-order mark at its start.
std::string_view WithoutByteOrderMark(std::string_view text);

// Whether text is valid UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// How an import file (without its byte-order mark) is to be read.
FileEncoding DetectEncoding(std::string_view text);

// UTF-8 to CP437 into out (replacing its content). Characters that CP437 lacks, and
// bytes that are no UTF-8, become "?" and are added to unmappable. Bytes below 128 stay
// as they are.
void Utf8ToCp437(std::string_view utf8, std::string& out, long long& unmappable);

// CP437 to UTF-8, appended to out: bytes below 128 stay as they are (tabs and line ends
// too), the others become the characters the PC shows for them.
void AppendCp437AsUtf8(std::string_view text, std::string& out);

}  // namespace exchange
