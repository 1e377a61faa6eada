// A card box header that reaches into the store's inside: the layering check must
// refuse it.
#pragma once

#include "store/detail.h"
#include "store/indexfile.h"
