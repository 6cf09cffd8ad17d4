// The design size now lives with the GUI that uses it; this name still works for older includes.
#pragma once
#include "GUI/DesignSize.h"
