// The scene-graph node: children with z-order, transform, visibility, opacity and colour (cascading),
// actions and scheduled callbacks. Coordinates are design units, origin bottom-left, y up.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "eng/Ref.h"
#include "eng/Renderer.h"
#include "eng/Types.h"

namespace eng {

class Action;
class Scene;
class GLProgram;
class Scheduler;
class ActionManager;
class EventDispatcher;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    ~Node() override;
    virtual bool init();

    // --- hierarchy -------------------------------------------------------------------------------
    // addChild retains; the child's onEnter runs at once when this node is running.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Removal releases the child; clean-up also stops its actions and scheduled callbacks (recursively).
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();  // with clean-up
    virtual void removeFromParentAndCleanup(bool cleanup);

    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Depth-first search of the whole subtree (this node excluded).
    Node* findDescendantByName(const std::string& name) const;
    // Children sorted by local z-order (stable: equal z keeps order of arrival).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene this node is in, or null.
    Scene* getScene() const;

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    virtual void reorderChild(Node* child, int localZOrder);
    void sortAllChildren();

    // Calls f(node) for every visible node of this subtree in draw order: the children below z 0, the
    // node itself, then the rest (so the node drawn on top comes last). The one order rule that
    // drawing, input and lookups by name share. f must not change the tree.
    template <class F>
    void walkDrawOrder(F&& f) {
        if (!visible_) return;
        sortAllChildren();
        const size_t below = childrenBelowZero(), n = children_.size();
        for (size_t i = 0; i < below; ++i) children_[i]->walkDrawOrder(f);
        f(this);
        for (size_t i = below; i < n; ++i) children_[i]->walkDrawOrder(f);
    }
    // With the children sorted: how many come before the node itself (z below 0).
    size_t childrenBelowZero() const {
        size_t i = 0;
        while (i < children_.size() && children_[i]->localZOrder_ < 0) ++i;
        return i;
    }
    // Changes whenever any node gains or loses a child, is reordered or changes visibility: what a
    // cache of the draw order compares against.
    static uint64_t graphVersion() { return s_graphVersion; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    // A retained user object, and a plain pointer the node does not own.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // --- transform -------------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // Normalised (0..1) point of the content that `position` places.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    // When set, position places the bottom-left corner whatever the anchor (scenes and layers).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScale() const { return scaleX_; }  // scale X (meaningful when X and Y agree)
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    // Content rectangle in the parent's coordinates.
    Rect getBoundingBox() const;

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // --- appearance ------------------------------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // Visible itself and every ancestor visible.
    bool isVisibleInTree() const;
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    // Both on by default: a node's opacity and colour multiply into its children's.
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    // Program used by nodes that draw (null: the default). Retained.
    void setProgram(GLProgram* program);
    GLProgram* getProgram() const { return program_; }

    // --- drawing ---------------------------------------------------------------------------------
    // Draws children with z < 0, then this node, then the others, each with its world transform.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty);
    virtual void draw(Renderer& renderer, const AffineTransform& worldTransform);

    // --- life cycle ------------------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and scheduled callbacks of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- actions ---------------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling ------------------------------------------------------------------------------
    // `repeat` extra runs after the first (REPEAT_FOREVER for ever); interval 0 means every frame.
    void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat,
                  float delay, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame while running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Pauses actions, callbacks and event listeners of this node (done by onExit, undone by onEnter).
    virtual void pause();
    virtual void resume();

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

protected:
    Node();
    void insertChild(Node* child, int z);
    void detachChild(Node* child, size_t index, bool doCleanup);
    void markTransformDirty() { transformDirty_ = true; }

    // What actions and every frame's visit touch comes first, side by side, so stepping and drawing
    // a node reads as few cache lines as possible; the rest follows.
    std::vector<Node*> children_;  // retained
    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    int localZOrder_ = 0;
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;
    bool visible_ = true;
    bool reorderDirty_ = false;
    bool ignoreAnchor_ = false;
    uint8_t realOpacity_ = 255, displayedOpacity_ = 255;
    Color3B realColor_, displayedColor_;
    GLProgram* program_ = nullptr;  // retained

    Node* parent_ = nullptr;  // not owned
    uint32_t orderOfArrival_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;
    Ref* userObject_ = nullptr;
    void* userData_ = nullptr;
    bool cascadeOpacity_ = true, cascadeColor_ = true;
    bool running_ = false;
    bool updateScheduled_ = false;

    static inline uint64_t s_graphVersion = 0;
};

}  // namespace eng
