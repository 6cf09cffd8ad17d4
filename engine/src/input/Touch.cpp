/*
 * Tracks one touch: a start sets all three points, later updates keep start_.
 */
#include "eng/Event.h"

namespace eng {

void Touch::setTouchInfo(int id, Vec2 location, bool isStart) {
    id_ = id;
    if (isStart) {
        start_ = previous_ = location_ = location;
    } else {
        previous_ = location_;
        location_ = location;
    }
}

}  // namespace eng
