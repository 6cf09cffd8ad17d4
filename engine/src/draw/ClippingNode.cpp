/*
 * Draws its subtree clipped by the shape of a stencil node. The stencil is retained but is not a
 * child, so enter, exit, cleanup and visit are each passed on to it here. In visit the renderer
 * calls must keep their order: mask, stencil, content, subtree, end.
 */
#include "eng/ClippingNode.h"

namespace eng {

ClippingNode::ClippingNode() = default;

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* n = new ClippingNode();
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    n->setStencil(stencil);
    n->autorelease();
    return n;
}

ClippingNode::~ClippingNode() {
    if (stencil_) {
        if (stencil_->isRunning()) stencil_->onExit();
        stencil_->release();
    }
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) return;
    // Retained before the old stencil is released, because that release could otherwise free the
    // new one, for instance when it belongs to the old one's tree.
    if (stencil) stencil->retain();
    if (stencil_) {
        if (stencil_->isRunning()) stencil_->onExit();
        stencil_->release();
    }
    stencil_ = stencil;
    // The stencil is not a child, but it lives with this node (actions, scheduled callbacks).
    if (stencil_ && isRunning() && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    // The check keeps a stencil that is already running from being entered twice.
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) {
    if (!isVisible()) return;
    if (!stencil_ || !stencil_->isVisible()) {
        // Nothing to clip with: everything is outside the stencil.
        if (inverted_) Node::visit(renderer, parentTransform, parentDirty);
        return;
    }
    // The stencil is placed in this node's space, as a child would be.
    AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    renderer.beginClipMask(inverted_, alphaThreshold_);
    stencil_->visit(renderer, world, true);
    renderer.beginClipContent();
    Node::visit(renderer, parentTransform, parentDirty);
    renderer.endClip();
}

}  // namespace eng
