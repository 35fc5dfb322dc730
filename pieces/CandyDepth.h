#pragma once

// The drawing depth classes of pieces live with the in-game layer orders in core.
#include "core/CandyDepth.h"
