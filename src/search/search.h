// Searching the cards of a box and marking them.
#pragma once

#include "search/areas.h"
#include "search/criteria.h"
#include "search/finder.h"
#include "search/marks.h"
#include "search/matching.h"
