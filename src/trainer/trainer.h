// The trainer: the training run and the commands of the "Lernen" menu that set it up,
// and the reset of a box's statistics. The comparison of answers (comparison.h), the
// pool of a run (pool.h) and the grades (grades.h) know nothing of the screen.
#pragma once

#include <cstdint>

#include "session/session.h"
#include "trainer/comparison.h"

namespace trainer {

// "Training starten..." (F5): asks the cards of the current box, or only the marked ones,
// in random order and writes every attempt into the card's statistics at once. The
// random draws are seeded from the clock.
void RunTraining(session::Session& session);
// The same with the given seed, so a run can be replayed.
void RunTraining(session::Session& session, std::uint64_t seed);

// "Vergleichsoptionen...": the five switches of the answer comparison.
void ComparisonOptionsDialog(session::Session& session);
// "Artikel/Inf. anpassen...": the 19 words the comparison may leave out.
void EditArticleList(session::Session& session);
// "Notenmaßstab anpassen...": the six thresholds of the grades.
void GradeTableEditor(session::Session& session);
// "Statistik löschen...": every card of the box to 0 right, 0 wrong, asked today.
void ResetStatistics(session::Session& session);

// The comparison switches as the settings hold them.
ComparisonSwitches SwitchesOf(const session::Settings& settings);

}  // namespace trainer
