// Lines of text files as users have them: ended by CR LF (DOS) or by LF alone (Linux).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What a carriage return that no line feed follows means.
enum class LoneCr {
  kText,      // an ordinary character of the line
  kEndsLine,  // a line end, as DOS text files read it
};

// The line that starts at pos, without its line end; pos moves past the line end. A
// CR LF is one line end, never two. At the end of text the line is empty and pos stays.
std::string_view NextTextLine(std::string_view text, std::size_t& pos,
                              LoneCr loneCr = LoneCr::kText);

// Every line of text; a line end at the very end starts no further line.
std::vector<std::string> SplitTextLines(std::string_view text, LoneCr loneCr = LoneCr::kText);

// The whole content of a file, through Fs(); false when it cannot be opened or read.
bool ReadWholeFile(const std::string& name, std::string& data);

// The lines of a text file (CR LF or LF ends); false when it cannot be read.
bool ReadTextLines(const std::string& name, std::vector<std::string>& lines);

}  // namespace platform
