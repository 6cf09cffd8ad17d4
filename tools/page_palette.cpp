// Prepares premultiplied sheet pages for a palette quantizer and back (see palette/PagePalette.h):
//   page_palette --straight IN.png OUT.png            premultiplied RGBA page -> straight RGBA PNG
//   page_palette --premultiply-palette IN.png OUT.png indexed PNG -> the same with a premultiplied palette
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

#include "palette/PagePalette.h"

// Runs one conversion per call, chosen by the first argument, and does the file reading and
// writing around the in-memory helpers. The first mode works on decoded pixels and encodes a new
// PNG; the second edits the encoded bytes, so pixel indices and the other chunks pass through
// unchanged. Exit code 2 means a wrong command line, 1 a failed read, conversion or write.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: page_palette (--straight | --premultiply-palette) IN.png OUT.png\n");
        return 2;
    }
    const std::string mode = argv[1], in = argv[2], out = argv[3];
    if (mode == "--straight") {
        int w = 0, h = 0, n = 0;
        // The last argument forces four channels whatever the file holds, so the buffer is w * h *
        // 4 bytes; n only receives the file's own channel count.
        stbi_uc* pixels = stbi_load(in.c_str(), &w, &h, &n, 4);
        if (!pixels) {
            std::fprintf(stderr, "page_palette: %s: %s\n", in.c_str(), stbi_failure_reason());
            return 1;
        }
        std::vector<uint8_t> rgba(pixels, pixels + size_t(w) * size_t(h) * 4);
        stbi_image_free(pixels);
        molaroo::palette::unpremultiply(rgba);
        if (!stbi_write_png(out.c_str(), w, h, 4, rgba.data(), w * 4)) {
            std::fprintf(stderr, "page_palette: cannot write %s\n", out.c_str());
            return 1;
        }
        return 0;
    }
    if (mode == "--premultiply-palette") {
        std::ifstream file(in, std::ios::binary);
        std::vector<uint8_t> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::string error;
        if (!file.good() && !file.eof()) error = "cannot read the file";
        // A read error skips the call, so its message is kept. OUT is opened only after this
        // succeeds: a rejected PNG leaves an existing OUT untouched.
        if (!error.empty() || !molaroo::palette::premultiplyPalette(png, error)) {
            std::fprintf(stderr, "page_palette: %s: %s\n", in.c_str(), error.c_str());
            return 1;
        }
        std::ofstream o(out, std::ios::binary | std::ios::trunc);
        o.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        if (!o.good()) {
            std::fprintf(stderr, "page_palette: cannot write %s\n", out.c_str());
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "page_palette: unknown mode %s\n", mode.c_str());
    return 2;
}
