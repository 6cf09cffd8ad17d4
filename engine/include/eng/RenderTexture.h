// An off-screen picture: nodes drawn between begin() and end() land in its texture, through a target
// the Director's renderer made (on GL an FBO with a depth-stencil attachment; without a GPU, the
// colour of its last clear, which read-back gives). The texture is stored bottom row first, as GL draws it:
// getSprite() is flipped so it shows upright, and a plain sprite of getTexture() shows it upside down.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eng/Image.h"
#include "eng/Node.h"
#include "eng/Renderer.h"

namespace eng {

class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    // width x height design units at pixelScale pixels a unit (0, or anything above it: the content
    // scale; Director::getWindowPixelScale() for a picture the size the window shows it). Without
    // `stencil` it takes no depth-stencil buffer, and clipping nodes drawn into it are not clipped.
    // Null for a size below 1 or beyond the largest texture, or when the Director has no renderer.
    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888,
                                 float pixelScale = 0, bool stencil = true);
    ~RenderTexture() override;
    bool initWithSize(int width, int height, PixelFormat format, float pixelScale = 0, bool stencil = true);

    // Draws go to this texture until end(); the pass uses the Director's renderer.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Clears the whole texture (inside or outside a pass).
    void clear(float r, float g, float b, float a);
    // Inside a pass: draws the node and its children with the node's own transform from the design
    // origin (its parent's transform is not applied).
    void drawNode(Node* node);

    Sprite* getSprite() const { return sprite_; }
    Texture2D* getTexture() const { return texture_; }
    PixelFormat getPixelFormat() const { return format_; }

    // The picture as shown upright: RGBA8 (premultiplied), rows top to bottom.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    // The same as an image (straight alpha), or null when it cannot be read.
    std::unique_ptr<Image> newImage();
    // Writes a PNG (a JPEG for a .jpg or .jpeg name); a relative name goes into the writable
    // directory. Atomic; false on failure, with the reason in *error when given (else in the log).
    [[nodiscard]] bool saveToFile(const std::string& name, std::string* error = nullptr);
    // The same as a new file only, never over an existing one (Image::saveToNewFile).
    [[nodiscard]] bool saveToNewFile(const std::string& name, std::string* error = nullptr);

    int getPixelsWide() const { return pixelsW_; }
    int getPixelsHigh() const { return pixelsH_; }
    // Pixels a design unit.
    float getPixelScale() const { return scale_; }

    // Shows the sprite (centred on this node) when the node is in a scene.
    void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) override;

protected:
    RenderTexture();
    [[nodiscard]] bool save(const std::string& name, std::string* error, bool newFile);

    Texture2D* texture_ = nullptr;  // retained
    Sprite* sprite_ = nullptr;      // retained, not a child
    PixelFormat format_ = PixelFormat::RGBA8888;
    int width_ = 0, height_ = 0, pixelsW_ = 0, pixelsH_ = 0;
    float scale_ = 1;
    TargetHandle target_;  // made by the Director's renderer; another renderer refuses it
    Renderer* passRenderer_ = nullptr;  // the renderer of the open pass, if any
};

}  // namespace eng
