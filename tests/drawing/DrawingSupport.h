// The fixtures live in support/Drawing.h.
#pragma once
#include "support/Drawing.h"
#include "support/FixtureNamespaces.h"
