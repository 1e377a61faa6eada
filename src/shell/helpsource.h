// The source of the help file names the topic of a menu title or entry instead of
// numbering it: "* Datei > Auswählen..." or "* Menü Datei (und F1 auf dem Schreibtisch)",
// the names HelpTopicName gives. The build writes the key that follows from the menu
// table in front of the name ("* 1 1 Datei > Auswählen..."), so an entry added or moved
// keeps its topic. Topics of dialogs keep their numbered key; lines starting with "#"
// are notes for the source's reader and stay out of the help file.
#pragma once

#include <string>
#include <string_view>

namespace shell {

struct KeyedHelpSource {
  std::string text{};  // UTF-8, LF line ends; empty when an error was found
  int errorLine = 0;   // 1.. for the first wrong line, 0 when none
  std::string error{};
};

KeyedHelpSource KeyHelpSource(std::string_view source);

}  // namespace shell
