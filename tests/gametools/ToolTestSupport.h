// The fixtures live in support/ToolStage.h.
#pragma once
#include "support/ToolStage.h"
#include "support/FixtureNamespaces.h"
