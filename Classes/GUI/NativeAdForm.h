// The loading overlay of the game scene: a loading picture and animation over the game screen for
// five seconds, leaving room for the host's native ad when one is ready.
#pragma once
#include "GUI/Form.h"

class NativeAdForm : public Form {
public:
    NativeAdForm();
    ~NativeAdForm() override;

    bool init() override;
    // Five seconds after creation: hide the native ad and leave.
    void updateComplete(float dt);
};
