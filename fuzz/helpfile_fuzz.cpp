// The help file WORTLUX.HLP as a user may have edited it. Besides crashes this checks
// that a file read in pieces of any size gives the same lines as read whole, that the
// viewer never gets more than 99 lines of 50 characters, and that it gets the lines the
// whole-file reading sees for the same key.
//
// Input: one byte for the piece size, then the file's bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "tui/helpfile.h"

namespace {

// The file handed out in pieces of a fixed size.
class PieceLines final : public tui::HelpLineSource {
 public:
  PieceLines(std::string_view text, std::size_t piece) : rest_(text), piece_(piece) {}

 private:
  bool Refill(std::string_view& piece) override {
    if (rest_.empty()) return false;
    piece = rest_.substr(0, piece_);
    rest_.remove_prefix(piece.size());
    return true;
  }
  std::string_view rest_;
  std::size_t piece_;
};

std::vector<std::string> AllLines(tui::HelpLineSource& source) {
  std::vector<std::string> lines;
  for (std::string line; source.Next(line);) lines.push_back(line);
  return lines;
}

// The context numbers of a key, when it is one that HelpTopicKey makes.
bool ContextOf(const std::string& key, int& first, int& second) {
  if (key.size() != 5) return false;
  first = std::atoi(key.substr(1, 2).c_str());
  second = std::atoi(key.substr(3, 2).c_str());
  return tui::HelpTopicKey(first, second) == key;
}

std::vector<std::string> MakeSeeds() {
  std::string longTopic = "\x07* 6 1 Lernen\r\n.Training starten\r\n";
  for (int i = 0; i < 120; ++i) longTopic += "Zeile " + std::to_string(i) + "\r\n";
  return {
      "\x10Vorrede\r\n* 1 0 Datei\r\n.Datei\xff\r\nText\r\n\r\nmehr\r\n* 1 1\r\n.Titel\r\nx\r\n",
      longTopic,
      std::string("\x03* 2 1\n") + std::string(300, 'a') + "\r\n\x1a\r\n",
      "\x01*\r\n.\r\n*12 0\r\n",
  };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteSeedsIfAsked("helpfile", MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t pieceSize = data[0] % 64 + 1;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  tui::HelpTextLines whole(text);
  PieceLines pieces(text, pieceSize);
  if (AllLines(whole) != AllLines(pieces)) fuzz::Finding("pieces read other lines");

  tui::HelpTextLines forIndex(text);
  const std::vector<tui::HelpFileTopic> topics = tui::ReadHelpFile(forIndex);
  std::vector<std::string> seen;
  for (const tui::HelpFileTopic& t : topics) {
    int first = 0, second = 0;
    if (!ContextOf(t.key, first, second)) continue;
    if (std::find(seen.begin(), seen.end(), t.key) != seen.end()) continue;
    seen.push_back(t.key);
    tui::HelpTextLines forViewer(text);
    const auto shown = tui::ReadHelpTopic(forViewer, first, second);
    if (!shown) {
      fuzz::Finding("a topic of the file is not found by its key");
      continue;
    }
    if (shown->lines.size() > tui::kHelpMaxLines) fuzz::Finding("more than 99 lines");
    const std::size_t count = std::min<std::size_t>(t.topic.lines.size(), tui::kHelpMaxLines);
    if (shown->lines.size() != count) fuzz::Finding("the viewer got another number of lines");
    for (std::size_t i = 0; i < shown->lines.size() && i < count; ++i) {
      if (shown->lines[i] != t.topic.lines[i].substr(0, tui::kHelpLineWidth)) {
        fuzz::Finding("the viewer got another line");
      }
    }
  }
  return 0;
}
