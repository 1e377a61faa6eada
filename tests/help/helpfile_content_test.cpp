// The help file the program ships: CP437 with CR LF line ends, one topic for every
// context the program passes to F1, and every topic fits the viewer (50 characters a
// line, 99 lines) so that nothing of it is cut off.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tui/help.h"
#include "tui/helpfile.h"

namespace {

std::string ShippedHelpFile() {
  std::ifstream in(std::string(WORTLUX_TEST_DATA_DIR) + "/" + tui::kHelpFileName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<tui::HelpFileTopic> ShippedTopics() {
  static const std::string file = ShippedHelpFile();
  tui::HelpTextLines lines(file);
  return tui::ReadHelpFile(lines);
}

std::string Utf8(const std::string& cp437) {
  return platform::cp437::ToUtf8(cp437);
}

TEST(ShippedHelpFileTest, IsCodePage437WithCrLfLineEnds) {
  const std::string file = ShippedHelpFile();
  ASSERT_FALSE(file.empty());
  for (std::size_t i = 0; i < file.size(); ++i) {
    if (file[i] == '\n') {
      ASSERT_TRUE(i > 0 && file[i - 1] == '\r') << "bare LF at byte " << i;
    }
    if (file[i] == '\r') {
      ASSERT_TRUE(i + 1 < file.size() && file[i + 1] == '\n') << "bare CR at byte " << i;
    }
  }
  EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
  EXPECT_NE(file.find(Cp("Übersetzungen")), std::string::npos) << "not code page 437";
}

TEST(ShippedHelpFileTest, EveryTopicFitsTheViewer) {
  const auto topics = ShippedTopics();
  ASSERT_FALSE(topics.empty());
  std::set<std::string> keys;
  for (const tui::HelpFileTopic& t : topics) {
    EXPECT_TRUE(keys.insert(t.key).second) << "topic \"" << t.key << "\" twice";
    EXPECT_EQ(t.titleLines, 1) << "topic \"" << t.key << "\" needs one title line";
    // "M/ " + title + " " within the frame of the 53 columns wide window.
    EXPECT_LE(t.topic.title.size(), 49u) << t.key << ": " << Utf8(t.topic.title);
    EXPECT_FALSE(t.topic.title.empty()) << t.key;
    EXPECT_LE(t.topic.lines.size(), static_cast<std::size_t>(tui::kHelpMaxLines))
        << "topic \"" << t.key << "\" has " << t.topic.lines.size() << " lines";
    EXPECT_FALSE(t.topic.lines.empty()) << t.key;
    if (!t.topic.lines.empty()) {
      EXPECT_FALSE(t.topic.lines.back().empty()) << t.key << " ends in a blank line";
    }
    for (const std::string& line : t.topic.lines) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(tui::kHelpLineWidth))
          << t.key << ": \"" << Utf8(line) << "\" has " << line.size() << " characters";
      EXPECT_TRUE(line.empty() || line.back() != ' ') << t.key << ": \"" << Utf8(line) << "\"";
    }
  }
}

TEST(ShippedHelpFileTest, EveryDialogWithItsOwnContextHasATopic) {
  std::set<std::string> keys;
  for (const tui::HelpFileTopic& t : ShippedTopics()) keys.insert(t.key);
  for (const tui::HelpContext c : tui::kDialogHelpContexts) {
    EXPECT_TRUE(keys.count(tui::HelpTopicKey(c.first, c.second)))
        << "no topic for the dialog context " << c.first << ", " << c.second;
  }
}

}  // namespace
