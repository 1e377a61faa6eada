// The two forms of the searches: the term dialog and the ranges of the marking by
// statistics. Both edit a copy and give it back only when the user finished the form.
#pragma once

#include "search/areas.h"
#include "search/criteria.h"
#include "search/matching.h"

namespace search {

// The term dialog: 12 rows "suche ... und ... oder", the case and whole-word switches and
// the help text, titled for the area. Enter or Down go to the next field, Up to the one
// before, F10 (or Enter on the last switch) starts the search; the switches flip with
// the blank bar, the arrows left and right, "J" and "N". False for Esc.
bool EditTermQuery(TermQuery& query, SearchArea area);

// The window "M/Markieren nach Statistik": from and to of the percentage of right
// answers, of the number of queries and of the date of the last query; an empty field
// does not limit. Bad values (a percentage above 100, a date the calendar does not know,
// a range that ends before it begins) are named and edited again. False for Esc.
bool EditStatisticsRanges(StatisticsRanges& ranges);

}  // namespace search
