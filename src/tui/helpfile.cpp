#include "tui/helpfile.h"

#include <cstdio>
#include <limits>

namespace tui {

namespace {

constexpr std::size_t kMaxLineLength = 255;
constexpr unsigned char kTitlePad = 255;  // may close a title line

// Drops the CR of a CR LF line end and cuts the line to its longest length.
bool FinishLine(std::string& line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
  return true;
}

bool IsKeyLine(const std::string& line) {
  return !line.empty() && line[0] == '*';
}

// Reads the lines after a key line into topic, up to the next key line (left in next)
// or the end of the file (next empty), or until maxLines text lines are in.
// Returns the number of title lines seen.
int ReadTopicBody(HelpLineSource& lines, HelpTopic& topic, std::size_t maxLines,
                  std::string& next) {
  next.clear();
  int titleLines = 0;
  std::string line;
  while (topic.lines.size() < maxLines && lines.Next(line)) {
    if (IsKeyLine(line)) {
      next = line;
      break;
    }
    if (!line.empty() && line[0] == '.') {
      topic.title = line.substr(1);
      if (!topic.title.empty() && static_cast<unsigned char>(topic.title.back()) == kTitlePad) {
        topic.title.pop_back();
      }
      ++titleLines;
    } else {
      topic.lines.push_back(line);
    }
  }
  return titleLines;
}

}  // namespace

std::string HelpTopicKey(int first, int second) {
  char key[16];
  std::snprintf(key, sizeof key, "*%2d%2d", first, second);
  return key;
}

bool HelpLineSource::Next(std::string& line) {
  line.clear();
  bool any = false;
  while (!ended_) {
    if (piece_.empty() && !Refill(piece_)) {
      ended_ = true;
      break;
    }
    const std::size_t end = piece_.find('\n');
    const std::string_view part = piece_.substr(0, end);
    // One character more than is kept, so that a CR behind a full line is seen.
    if (line.size() <= kMaxLineLength) {
      line.append(part.substr(0, kMaxLineLength + 1 - line.size()));
    }
    any = any || !part.empty();
    if (end == std::string_view::npos) {
      piece_ = {};
      continue;
    }
    piece_.remove_prefix(end + 1);
    return FinishLine(line);
  }
  return any && FinishLine(line);
}

bool HelpTextLines::Refill(std::string_view& piece) {
  if (given_) return false;
  given_ = true;
  piece = text_;
  return true;
}

std::optional<HelpTopic> ReadHelpTopic(HelpLineSource& lines, int first, int second) {
  const std::string key = HelpTopicKey(first, second);
  std::string line;
  while (lines.Next(line)) {
    if (line.compare(0, kHelpKeyLength, key) != 0 || line.size() < key.size()) continue;
    HelpTopic topic;
    std::string next;
    ReadTopicBody(lines, topic, kHelpMaxLines, next);
    for (std::string& text : topic.lines) {
      if (text.size() > kHelpLineWidth) text.resize(kHelpLineWidth);
    }
    return topic;
  }
  return std::nullopt;
}

std::vector<HelpFileTopic> ReadHelpFile(HelpLineSource& lines) {
  std::vector<HelpFileTopic> topics;
  std::string keyLine;
  while (lines.Next(keyLine) && !IsKeyLine(keyLine)) {
  }
  while (IsKeyLine(keyLine)) {
    HelpFileTopic entry;
    entry.key = keyLine.substr(0, kHelpKeyLength);
    entry.titleLines =
        ReadTopicBody(lines, entry.topic, std::numeric_limits<std::size_t>::max(), keyLine);
    topics.push_back(std::move(entry));
  }
  return topics;
}

}  // namespace tui
