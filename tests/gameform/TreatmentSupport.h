// The fixtures live in support/Treatment.h.
#pragma once
#include "support/Treatment.h"
#include "support/FixtureNamespaces.h"
