/*
 * Draws one picture at the widget's content size with its displayed colour and opacity.
 * loadTexture() either swaps in a new picture or, when the cache reports the frame as absent,
 * keeps the name in waitingFor_, and draw() loads it once the frame has turned up.
 */
#include "eng/ui/ImageView.h"

#include "eng/SpriteFrameCache.h"
#include "ui/Picture.h"

namespace eng::ui {

ImageView::ImageView() = default;

ImageView::~ImageView() { detail::assign(picture_, nullptr); }

ImageView* ImageView::create() {
    auto* v = new ImageView();
    if (v->init()) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    ImageView* v = create();
    if (v) (void)v->loadTexture(name, type);
    return v;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    ignoreSize_ = true;
    return true;
}

bool ImageView::loadTexture(const std::string& name, TextureResType type) {
    // A new request cancels an earlier wait. The picture shown so far stays until another one
    // loads.
    waitingFor_.clear();
    if (type == TextureResType::PLIST && SpriteFrameCache::getInstance()->isFrameAbsent(name)) {
        // Its sheet is made resident by the screen that shows this picture (a mode's tools).
        waitingFor_ = name;
        return false;
    }
    Sprite* s = detail::loadPicture(name, type);
    if (!s) return false;
    detail::assign(picture_, s);
    textureName_ = name;
    updateContentSizeFromRenderer();
    return true;
}

bool ImageView::hasTexture() const { return picture_ != nullptr; }

void ImageView::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    // Stretching needs a size other than the picture's own. Turning scale9 off does not restore
    // ignoreSize_.
    if (enabled && ignoreSize_) ignoreContentAdaptWithSize(false);
}

Size ImageView::getVirtualRendererSize() const { return detail::pictureSize(picture_); }

void ImageView::draw(Renderer& renderer, const AffineTransform& world) {
    // The name is passed as a copy, because loadTexture() takes a reference and clears waitingFor_
    // first.
    if (!waitingFor_.empty() && SpriteFrameCache::getInstance()->hasSpriteFrame(waitingFor_))
        (void)loadTexture(std::string(waitingFor_), TextureResType::PLIST);
    if (!picture_) return;
    detail::DrawSpec spec;
    spec.dest = contentSize_;
    spec.scale9 = scale9_;
    spec.capInsets = capInsets_;
    spec.flipX = flipX_;
    spec.flipY = flipY_;
    const Color3B d = getDisplayedColor();
    spec.color = {d.r, d.g, d.b, getDisplayedOpacity()};
    spec.program = program_;
    detail::drawPicture(renderer, world, picture_, spec);
}

}  // namespace eng::ui
