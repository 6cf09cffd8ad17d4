// The fixtures live in support/InProcess.h.
#pragma once
#include "support/InProcess.h"
#include "support/FixtureNamespaces.h"
