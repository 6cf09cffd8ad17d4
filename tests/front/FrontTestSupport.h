// The fixtures live in support/GameRun.h.
#pragma once
#include "support/GameRun.h"
#include "support/FixtureNamespaces.h"
