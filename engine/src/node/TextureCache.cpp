/*
 * Maps keys to shared textures and owns one reference per entry. Loaded pictures are stored under
 * their resolved path, so different names for one file share a texture, while added textures use
 * the caller's key. Lookup and removal therefore try the key as given first and resolve it as a
 * file name second. Returned pointers carry no extra reference, so a caller that keeps one must
 * retain it.
 */
#include "eng/TextureCache.h"

#include "eng/FileUtils.h"
#include "eng/Image.h"
#include "eng/Log.h"
#include "base/Memory.h"

namespace eng {

TextureCache* TextureCache::getInstance() {
    static TextureCache* instance = new TextureCache();
    return instance;
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(filename);
    if (full.empty()) {
        ENG_LOGI("TextureCache", "no picture named %s", filename.c_str());
        ENG_ASSERT_LINE();
        return nullptr;
    }
    auto it = textures_.find(full);
    if (it != textures_.end()) return it->second;
    auto* tex = new Texture2D();
    {
        Image image;
        if (!image.initWithFile(full) || !tex->initWithImage(image)) {
            tex->release();
            ENG_ASSERT_LINE();
            return nullptr;
        }
    }
    // The decoded picture (and the decoder's buffers) are gone now; a large one would stay resident.
    if (size_t(tex->getPixelsWide()) * size_t(tex->getPixelsHigh()) * 4 >= detail::kLargeBufferBytes)
        detail::returnFreedMemory();
    textures_.emplace(full, tex);  // the cache keeps the first reference
    return tex;
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (!texture || key.empty()) return;
    // Retained before the old entry is released, so adding the same texture again under its key
    // cannot drop its last reference in between.
    texture->retain();
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        it->second->release();
        it->second = texture;
    } else {
        textures_.emplace(key, texture);
    }
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    std::string full = FileUtils::getInstance()->fullPathForFilename(key);
    if (full.empty()) return nullptr;
    it = textures_.find(full);
    return it != textures_.end() ? it->second : nullptr;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        std::string full = FileUtils::getInstance()->fullPathForFilename(key);
        it = textures_.find(full);
    }
    if (it == textures_.end()) return;
    Texture2D* tex = it->second;
    // Erased before the release, so anything the texture's destructor calls finds no entry
    // pointing at it.
    textures_.erase(it);
    tex->release();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means only this entry holds the texture. One stored under two keys has at
        // least 2 and stays.
        if (it->second->getReferenceCount() == 1) {
            Texture2D* tex = it->second;
            it = textures_.erase(it);
            tex->release();
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // The entries move to a local map first, so destructors triggered below already see an empty
    // cache.
    auto all = std::move(textures_);
    textures_.clear();
    for (auto& [key, tex] : all) tex->release();
}

size_t TextureCache::getTotalBytes() const {
    size_t total = 0;
    for (auto& [key, tex] : textures_) total += tex->getByteSize();
    return total;
}

}  // namespace eng
