// The commands of the menus "Suchen" and "Markieren" that search the cards and mark
// them, and "+" and "-" on the desktop. Each hides an open pull-down menu while it asks,
// and leaves the current card's mark sign and the footer's counts drawn as they are.
#pragma once

#include "search/areas.h"
#include "session/session.h"

namespace search {

using session::Session;

// The part of the word: every card whose word holds the term (28 characters, letter case
// ignored). Showing: each hit becomes current in turn with the found part highlighted,
// and the choice bar asks how to go on. Marking: the mark action chosen first is applied
// to every hit.
void SearchWordPart(Session& session, bool marking);
// The term search over an area with the term dialog, likewise.
void SearchTerms(Session& session, SearchArea area, bool marking);

// The menu entries of both.
void ShowWordPartHits(Session& session);     // Suchen 2
void ShowTranslationHits(Session& session);  // Suchen 3
void ShowExplanationHits(Session& session);  // Suchen 4
void MarkWordPartHits(Session& session);     // Markieren 4
void MarkTranslationHits(Session& session);  // Markieren 5
void MarkExplanationHits(Session& session);  // Markieren 6

// A new run forgets the terms of the searches before (they are kept between searches).
void ForgetSearchTerms();

void MarkCurrentCard(Session& session);    // Markieren 1, "+"
void UnmarkCurrentCard(Session& session);  // Markieren 2, "-"
// Markieren 7: the mark action on every card that names a sample of the kind chosen.
void MarkBySampleFiles(Session& session);
// Markieren 8: marks every card inside the ranges of the statistics window.
void MarkByStatistics(Session& session);

// Removes every mark; with the question "Alle <n> Markierungen entfernen?".
void ClearAllMarks(Session& session, bool ask);
void ClearAllMarksCommand(Session& session);  // Markieren 10
// Marks every card, after the disk space check; with the question "Alle Karten der Datei
// Markieren?".
void MarkAll(Session& session, bool ask);
void MarkAllCommand(Session& session);  // Markieren 11
// Markieren 12: turns every mark over.
void InvertMarks(Session& session);
// Markieren 15: deletes the marked cards; when every card is marked the box starts
// afresh, empty, and asks for its first card.
void DeleteMarkedCards(Session& session);

}  // namespace search
