// Kartfix: rebuilds one card box whose indexes or free chain were damaged, typically by
// a run that ended without closing the box. Every record of the data file that still
// looks like a card chunk is copied densely into a fresh data file, and the chunk index
// and the card list are built anew from it. Marks are dropped; NAME.INF is not touched;
// the old data file stays as NAME.BAK. The fresh data file is written as NAME.$$$ and
// takes the place of NAME.DAT only when it is complete, so an interrupted repair can
// simply be run again.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cardbox/chunks.h"

namespace repair {

// Kartfix's exit codes.
constexpr int kKartfixDone = 0;        // repaired, or ended without a name
constexpr int kKartfixFailed = 1;      // an error kept it from repairing the box
constexpr int kKartfixUsageError = 2;  // an option or argument it does not take

// Runs the whole program: the warning, the question for the box name (one line read from
// in), or only the banner for a box named on the command line; the repair under the
// box's lock (a box open in Wortlux is refused) and the closing text on out, which counts
// the cards recovered and the records of the old data file that were no card chunk.
// terminal selects colours and the running counters. Returns the exit code; a file error
// half-way ends the process with kKartfixFailed.
int RunKartfix(std::istream& in, std::ostream& out, bool terminal,
               const std::optional<std::string>& box = std::nullopt);

// The program with its command line (argv[1..]): --help and --version answered on out,
// "/NOSTAT" accepted, one box name repaired without a question; an unknown option, a
// second name or one that names no box refused on err with the usage
// (kKartfixUsageError); otherwise RunKartfix.
int KartfixMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err, bool terminal);

// The repair of the box base without the dialogue, for the program that finds a box left
// in the middle of a command; the box must not be open, and the caller holds its lock
// (its NAME.OPN is the caller's to update). False, with the lines Kartfix
// would have shown (CP437) in why, when it does not start (no data file, too little
// space). Whatever is in the way later ends the program as in Kartfix.
bool RepairBox(const std::string& base, std::vector<std::string>& why);

// The box base name for a typed answer: "\" taken as "/", the extension dropped, the name
// part upper-cased as the program names boxes ("test.wlx" and "TEST" give "TEST").
std::string BaseNameFromAnswer(std::string_view answer);

// Whether a record of the old data file is copied: its key sorts after the one-character
// string of code 31 and before that of code 255 (so the header, free records and keys
// that start with a control character or code 255 stay behind), and it is a chunk key
// at all: at most 71 characters, no code 0 (the high bytes of a free-chain link), ending
// in a chunk number.
bool IsChunkRecord(const cardbox::ChunkRecordBytes& record);

}  // namespace repair
