// A store header that reaches up into the card box: the layering check must refuse it.
#pragma once

#include "cardbox/boxfiles.h"
