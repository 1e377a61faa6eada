// The help file the program ships: CP437 with CR LF line ends, one topic for every
// context the program passes to F1, and every topic fits the viewer (50 characters a
// line, 99 lines) so that nothing of it is cut off.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "session/settings.h"
#include "shell/menutree.h"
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

// What F1 can ask for: every menu title (also F1 on the desktop), every entry that is
// not a separator, and the dialogs with a context of their own.
std::map<std::string, std::string> ContextsPassedToF1() {
  shell::BuildMenu(session::Settings{});
  std::map<std::string, std::string> contexts;
  for (int m = 1; m <= shell::MenuCount(); ++m) {
    contexts[tui::HelpTopicKey(m, 0)] = "menu " + std::to_string(m);
    for (int e = 1; e <= shell::MenuEntryCount(m); ++e) {
      if (shell::IsSeparator(m, e)) continue;
      contexts[tui::HelpTopicKey(m, e)] = Utf8(shell::MenuEntryText(m, e));
    }
  }
  for (const tui::HelpContext c : tui::kDialogHelpContexts) {
    contexts[tui::HelpTopicKey(c.first, c.second)] = "a dialog";
  }
  return contexts;
}

TEST(ShippedHelpFileTest, EveryContextPassedToF1HasATopicAndNoTopicIsStray) {
  std::set<std::string> keys;
  for (const tui::HelpFileTopic& t : ShippedTopics()) keys.insert(t.key);
  const auto contexts = ContextsPassedToF1();
  for (const auto& [key, what] : contexts) {
    EXPECT_TRUE(keys.count(key)) << "no topic \"" << key << "\" for " << what;
  }
  for (const std::string& key : keys) {
    EXPECT_TRUE(contexts.count(key)) << "topic \"" << key << "\" belongs to nothing";
  }
}

// A dialog's topic is reachable only where the program passes its context: every named
// dialog context is used somewhere in the program besides its definition.
TEST(ShippedHelpFileTest, EveryDialogContextIsPassedSomewhere) {
  const std::filesystem::path source = WORTLUX_SOURCE_DIR "/src";
  const auto read = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string header = read(source / "tui/help.h");
  const std::regex definition(R"(inline constexpr HelpContext (kHelp\w+)\{)");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(header.begin(), header.end(), definition);
       it != std::sregex_iterator(); ++it) {
    names.insert((*it)[1]);
  }
  EXPECT_EQ(names.size(), std::size(tui::kDialogHelpContexts));
  std::set<std::string> used;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
    if (!entry.is_regular_file() || entry.path() == source / "tui/help.h") continue;
    const std::string text = read(entry.path());
    for (const std::string& name : names) {
      if (text.find(name) != std::string::npos) used.insert(name);
    }
  }
  EXPECT_EQ(used, names);
}

}  // namespace
