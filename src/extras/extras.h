// The extras of the program: the calendar and the pause game.
#pragma once

#include "extras/calendar.h"
#include "extras/novatris.h"
