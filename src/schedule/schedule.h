// The learning plan: when each card of a box is due (FSRS-6), kept in NAME.LRN beside the
// box, and the day's pool, numbers and reports drawn from it. It knows nothing of the
// screen; the trainer and the command line use it.
#pragma once

#include "schedule/cardschedule.h"
#include "schedule/fsrs.h"
#include "schedule/learnfile.h"
#include "schedule/plan.h"
#include "schedule/rating.h"
#include "schedule/report.h"
