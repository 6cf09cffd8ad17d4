// Textures by file name, loaded once.
#pragma once
#include <string>
#include <unordered_map>

#include "eng/Texture2D.h"

namespace eng {

class TextureCache {
public:
    static TextureCache* getInstance();
    // Null (and one assertion line) when the file is missing or does not decode.
    Texture2D* addImage(const std::string& filename);
    // Registers a texture made in code under a key.
    void addTexture(const std::string& key, Texture2D* texture);
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    // Drops textures nobody else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    // Bytes of pixel memory of the cached textures.
    size_t getTotalBytes() const;
    // Textures the cache holds now.
    size_t getTextureCount() const { return textures_.size(); }

private:
    std::unordered_map<std::string, Texture2D*> textures_;  // retained, keyed by full path
};

}  // namespace eng
