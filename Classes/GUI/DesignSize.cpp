#include "GUI/DesignSize.h"

float DEFAULT_W = 380.0f;
float DEFAULT_H = 500.0f;
float SCALE_W = 380.0f / 640.0f;
float SCALE_H = 500.0f / 960.0f;

void computeDesignSize(float w, float h) {
    // A window without area keeps the values it had rather than dividing by zero.
    if (!(w > 0.0f) || !(h > 0.0f)) return;
    float r = w / h;
    if (r > 0.6666667f) {
        DEFAULT_H = 960.0f;
        DEFAULT_W = r * 960.0f;
    } else {
        DEFAULT_W = 640.0f;
        DEFAULT_H = (h / w) * 640.0f;
    }
    SCALE_W = DEFAULT_W / 640.0f;
    SCALE_H = DEFAULT_H / 960.0f;
}
