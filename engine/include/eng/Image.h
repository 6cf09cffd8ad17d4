// A decoded picture in memory: 8-bit RGBA, rows top to bottom.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "eng/Types.h"

namespace eng {

class Image {
public:
    // PNG or JPEG through FileUtils (search paths, size limit). Logs and returns false on failure.
    [[nodiscard]] bool initWithFile(const std::string& filename);
    [[nodiscard]] bool initWithImageData(const uint8_t* data, size_t size);
    [[nodiscard]] bool initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied);
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::vector<uint8_t>& getData() const { return data_; }
    std::vector<uint8_t>& getData() { return data_; }
    bool isPremultiplied() const { return premultiplied_; }
    void premultiplyAlpha();
    // Decodes PNG/JPEG data straight into texture pixels of `format`, premultiplying unless the data
    // already is. Touches no shared state (no log, no files), so it may run on any thread. Null on
    // success, else the reason.
    [[nodiscard]] static const char* decodePixels(const uint8_t* data, size_t size, bool premultiplied,
                                                  PixelFormat format, std::vector<uint8_t>& out, int& w, int& h);
    // Writes a PNG (atomically: temp file and rename). Premultiplied data is written straight.
    [[nodiscard]] bool saveToPNG(const std::string& fullPath, std::string* error = nullptr) const;
    // Writes a JPEG for a .jpg or .jpeg name (over black: JPEG has no alpha), else a PNG; atomically.
    // On failure the reason goes to *error when given, else to the log.
    [[nodiscard]] bool saveToFile(const std::string& fullPath, std::string* error = nullptr) const;
    // The same as a new file only (FileUtils::writeNewFile): never over an existing file, and only under
    // a picture name. May run on any thread when `error` is given.
    [[nodiscard]] bool saveToNewFile(const std::string& fullPath, std::string* error = nullptr) const;
    // A file name ending in .png, .jpg or .jpeg (any case) after at least one other character.
    static bool isPictureName(std::string_view path);

    // Refuses pictures wider or higher than this (pixels).
    static constexpr int kMaxSide = 8192;

private:
    // Decodes an encoded picture into this image; what names the source in the failure line.
    [[nodiscard]] bool initWithEncoded(const uint8_t* data, size_t size, const char* what);
    // Writes to fullPath in the format formatName's extension names.
    [[nodiscard]] bool save(const std::string& fullPath, const std::string& formatName, std::string* error = nullptr,
                            bool newFile = false) const;

    int width_ = 0, height_ = 0;
    bool premultiplied_ = false;
    std::vector<uint8_t> data_;
};

}  // namespace eng
