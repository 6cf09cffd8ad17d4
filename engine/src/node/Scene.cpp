#include "eng/Scene.h"

#include "eng/Director.h"

namespace eng {

Scene::Scene() = default;

Scene* Scene::create() {
    Scene* s = new Scene();
    if (s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool Scene::init() {
    if (!Node::init()) return false;
    // A scene covers the design area; its position is its bottom-left corner.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace eng
