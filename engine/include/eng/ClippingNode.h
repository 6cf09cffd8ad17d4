// Draws its content (itself and its children) only where its stencil node draws — or, inverted, only
// where it does not. The stencil is any node, positioned in this node's space; clips nest.
#pragma once
#include "eng/Node.h"

namespace eng {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    Node* getStencil() const { return stencil_; }
    void setStencil(Node* stencil);  // retained; not a child
    // Stencil pixels with alpha <= threshold do not count; 1 (the default) counts the whole shape.
    void setAlphaThreshold(float t) { alphaThreshold_ = t; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    ClippingNode();

    Node* stencil_ = nullptr;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

}  // namespace eng
