// The help file "WORTLUX.HLP": CP437 text lines ended by CR LF. A topic starts with a key
// line whose first five characters are the topic key ("*", then the two context numbers
// right-aligned in two characters each: "* 3 5" for the context 3, 5; whatever follows
// them on the key line is a comment). The lines up to the next line starting with "*" are
// the topic: a line starting with "." is its title, every other line a text line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tui {

constexpr int kHelpKeyLength = 5;
// The viewer shows this many characters of a text line and this many lines of a topic.
constexpr int kHelpLineWidth = 50;
constexpr int kHelpMaxLines = 99;

// The key of a context; numbers of 0..99 give five characters.
std::string HelpTopicKey(int first, int second);

struct HelpTopic {
  std::string title;               // without the "." (a trailing character 255 removed)
  std::vector<std::string> lines;  // the text lines in order
};

// Supplies the lines of a help file one after another, line ends (LF or CR LF) removed.
// Lines longer than 255 characters are cut there, as the DOS program read them. Every
// other byte is text: code 26 is the arrow "→", not an end of file. Subclasses hand out
// the file in pieces.
class HelpLineSource {
 public:
  virtual ~HelpLineSource() = default;
  // The next line; false at the end.
  bool Next(std::string& line);

 protected:
  // The next piece of the file (any length); false at its end.
  virtual bool Refill(std::string_view& piece) = 0;

 private:
  std::string_view piece_;
  bool ended_ = false;
};

// The lines of a help file held in memory (tests, the fuzzer).
class HelpTextLines final : public HelpLineSource {
 public:
  // The text must outlive the reader.
  explicit HelpTextLines(std::string_view text) : text_(text) {}
  explicit HelpTextLines(std::string&&) = delete;

 private:
  bool Refill(std::string_view& piece) override;
  std::string_view text_;
  bool given_ = false;
};

// Reads from the start until the key line of the context, then the topic as the viewer
// shows it: at most 99 text lines, each cut to 50 characters. nullopt when the file has
// no such key line.
std::optional<HelpTopic> ReadHelpTopic(HelpLineSource& lines, int first, int second);

// Every topic of a help file as it stands, lines uncut and uncounted (for checking a help
// file): the key (the first five characters of the key line), the title lines seen and
// the text lines.
struct HelpFileTopic {
  std::string key;
  int titleLines = 0;
  HelpTopic topic;
};
std::vector<HelpFileTopic> ReadHelpFile(HelpLineSource& lines);

}  // namespace tui
