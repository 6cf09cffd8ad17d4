#include "GUI/Game/GameStateTrace.h"

void writeGameScreenState(rapidjson::Writer<rapidjson::StringBuffer>&) {}
