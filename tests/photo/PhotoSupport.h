// The fixtures live in support/Screens.h.
#pragma once
#include "support/Screens.h"
#include "support/FixtureNamespaces.h"
