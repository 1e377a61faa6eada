// From a menu choice or a direct key to the command that owns it.
#pragma once

#include "session/session.h"
#include "shell/menutable.h"

namespace shell {

// Runs the entry's command, checkpoints the box (cardbox::Checkpoint) and brings up to
// date what the command changed (its effects in the menu table).
void DispatchCommand(Session& session, EntryId id);
// The same for an entry that works on a card, on the card given (nothing for others).
void DispatchCommandOnCard(Session& session, EntryId id, cardbox::CardRecord& card);

// The key hook of the menu: runs the command of a direct key (F2, PgDn, Alt-V, ...)
// whatever entry is highlighted, or the procedure of a key that has one of its own (F1,
// F3, F5, Alt-X, Alt-F4, "!", """).
void HandleDirectKey(Session& session, unsigned char key);

}  // namespace shell
