// Log lines a thread other than the main one holds until the main thread writes them (the trace and
// its sink belong to the main thread).
#pragma once
#include <string>
#include <vector>

#include "eng/Log.h"

namespace eng::detail {

struct HeldLogLine {
    LogPriority prio;
    std::string tag, msg;
};

// From now on this thread's lines go to `into` (null: written again).
void holdLogLines(std::vector<HeldLogLine>* into);
// Writes held lines as if they were logged now, on the calling thread.
void writeHeldLogLines(const std::vector<HeldLogLine>& lines);

}  // namespace eng::detail
