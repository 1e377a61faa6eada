// The card box: card record, sort key form, box files and card operations. Nothing here
// draws; what the program shows around these operations comes through boxhooks.h.
#pragma once

#include "cardbox/boxfiles.h"
#include "cardbox/boxhooks.h"
#include "cardbox/boxnames.h"
#include "cardbox/boxset.h"
#include "cardbox/cardloader.h"
#include "cardbox/cardrecord.h"
#include "cardbox/cardscan.h"
#include "cardbox/cardwalk.h"
#include "cardbox/cardwords.h"
#include "cardbox/chunks.h"
#include "cardbox/layoutfile.h"
#include "cardbox/markindex.h"
#include "cardbox/pool.h"
#include "cardbox/sortkey.h"
