// What the import asks and tells beyond the column form: the character set of a file
// that is no UTF-8, and the closing message.
#pragma once

#include <string>
#include <vector>

#include "exchange/importtext.h"
#include "exchange/transfer.h"

namespace exchange {

// Shows how the file's first line beyond ASCII reads in Windows-1252 and in CP437, the
// guess as the first choice, and reads the file in the one chosen. False when the user
// went back (Esc, "Zurück").
bool AskFileEncoding(ImportText& text);

// The lines of the closing message: the cards imported, those already there, the
// characters replaced, the words that only the replacement made equal (the first few by
// line), lines without a word, sample names left out; namesLineSkipped tells that the
// first line was read as the column names without the user's word.
std::vector<std::string> ImportSummary(const ImportCounts& counts, bool namesLineSkipped);

}  // namespace exchange
