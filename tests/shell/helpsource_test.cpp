// The help file's source names its menu topics; the build writes their keys from the
// menu table.
#include "shell/helpsource.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shell/menutable.h"

namespace {

TEST(HelpSource, NamedMenuTopicsGetTheKeyOfTheirPlace) {
  const struct {
    const char* source;
    const char* keyed;
  } cases[] = {
      {"* Menü Datei (und F1 auf dem Schreibtisch)\n",
       "* 1 0 Menü Datei (und F1 auf dem Schreibtisch)\n"},
      {"* Datei > Auswählen...\n", "* 1 1 Datei > Auswählen...\n"},
      {"* Datei > Ende\n", "* 115 Datei > Ende\n"},
      {"* Drucken > Einstellungen für Listendruck\n",
       "* 5 8 Drucken > Einstellungen für Listendruck\n"},
      {"* Sprache > Sample anhören\r\n", "* 7 1 Sprache > Sample anhören\n"},
      {"* Einst. > Info\n", "* 819 Einst. > Info\n"},
      // Dialogs keep their numbers; text lines stay, notes for the source go.
      {"* 9 1 Dialog: Dateiauswahl\n.Titel\nText\n", "* 9 1 Dialog: Dateiauswahl\n.Titel\nText\n"},
      {"# eine Notiz\nVorspann\n# noch eine\n* Menü Karte\nText",
       "Vorspann\n* 2 0 Menü Karte\nText\n"},
  };
  for (const auto& c : cases) {
    const shell::KeyedHelpSource keyed = shell::KeyHelpSource(c.source);
    EXPECT_EQ(keyed.errorLine, 0) << c.source << keyed.error;
    EXPECT_EQ(keyed.text, c.keyed) << c.source;
  }
}

// A name no entry has, a menu topic numbered by hand (it would go wrong as soon as an
// entry is added above it) and a key line without a name fail on their line.
TEST(HelpSource, WrongKeyLinesFailOnTheirLine) {
  const struct {
    const char* source;
    int line;
    const char* error;
  } cases[] = {
      {"Text\n* Datei > Gibt es nicht\n", 2, "no menu title or entry has the topic"},
      {"* Datei > Ende\nText\n* 1 1 Datei > Auswählen...\n", 3, "\"* Datei > Auswählen...\""},
      {"* 1 0\n", 1, "\"* Menü Datei (und F1 auf dem Schreibtisch)\""},
      {"*Datei > Ende\n", 1, "a key line is"},
      {"* Karte > Auswählen...\n", 1, "no menu title or entry"},
  };
  for (const auto& c : cases) {
    const shell::KeyedHelpSource keyed = shell::KeyHelpSource(c.source);
    EXPECT_EQ(keyed.errorLine, c.line) << c.source;
    EXPECT_NE(keyed.error.find(c.error), std::string::npos) << c.source << keyed.error;
    EXPECT_TRUE(keyed.text.empty()) << c.source;
  }
}

// Every title and entry has a topic name of its own, so the name finds its place again.
TEST(HelpSource, EveryMenuPlaceHasATopicNameOfItsOwn) {
  for (int m = 1; m <= shell::MenuCount(); ++m) {
    for (int e = 0; e <= shell::MenuEntryCount(m); ++e) {
      const std::string name = shell::HelpTopicName(m, e);
      const shell::MenuRecord* record = shell::RecordAt(m, e);
      ASSERT_NE(record, nullptr);
      if (record->kind == shell::SlotKind::kSeparator) {
        EXPECT_TRUE(name.empty()) << m << "/" << e;
        continue;
      }
      const std::optional<tui::HelpContext> found = shell::HelpContextNamed(name);
      ASSERT_TRUE(found.has_value()) << name;
      EXPECT_EQ(found->first, m) << name;
      EXPECT_EQ(found->second, e) << name;
    }
  }
}

}  // namespace
