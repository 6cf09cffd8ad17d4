// The fixtures live in support/Patient.h.
#pragma once
#include "support/Patient.h"
#include "support/FixtureNamespaces.h"
