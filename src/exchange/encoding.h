// The character sets of import and export files. Boxes hold code page 437; text files
// come in UTF-8 (Linux, LibreOffice, flash-card programs), in Windows-1252 (German Excel
// "CSV", Notepad "ANSI") or in code page 437 (DOS). A file that is valid UTF-8 and holds a
// character beyond ASCII is UTF-8 (a byte-order mark at its start is skipped); any other
// is told apart by where its German letters sit: ä ö ü ß Ä Ö Ü are different bytes in
// Windows-1252 and in code page 437.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

enum class FileEncoding { kCp437, kWindows1252, kUtf8 };

// text without a UTF-8 byte-order mark at its start.
std::string_view WithoutByteOrderMark(std::string_view text);

// Whether text is valid UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// Whether every byte of text is below 128, so that all three encodings read it alike.
bool IsAscii(std::string_view text);

// How a file (without its byte-order mark) is to be read: UTF-8 when it is valid UTF-8
// beyond ASCII; otherwise Windows-1252 when more of its German letters stand where
// Windows puts them than where DOS does, else code page 437.
FileEncoding GuessEncoding(std::string_view text);

// A character of decoded text that was not its byte in the file: a character CP437 lacks
// (read as "?" or as a look-alike such as φ for ø), or a control code 1..31 that the file
// wrote as its glyph (§, ¶, ♪ ...). Such a character is text: never a separator, a quote
// or a line end.
struct TextMark {
  std::size_t pos = 0;    // in the decoded text
  char32_t original = 0;  // what the file holds there (U+FFFD for a broken sequence)
  bool replaced = false;  // CP437 has no such character
};

// A file's text in CP437 with its marks in ascending order.
struct DecodedText {
  std::string text;
  std::vector<TextMark> marks;
};

// Decodes text from the given encoding into out (replacing its content). CP437 is taken
// byte for byte; bytes below 128 stay as they are in every encoding.
void DecodeText(std::string_view text, FileEncoding encoding, DecodedText& out);

// How the control codes 1..31 and 127 of CP437 text are written as UTF-8.
enum class ControlCodes {
  kAsBytes,   // as the bytes themselves: tabs and line ends of a file's structure
  kAsGlyphs,  // as the characters the PC shows for them (☺ ... ▼, ⌂): text in a field
};

// CP437 to UTF-8, appended to out. Codes 32..126 stay as they are, codes 128..255
// become the characters the PC shows for them, control codes as asked.
void AppendCp437AsUtf8(std::string_view text, ControlCodes controls, std::string& out);

}  // namespace exchange
