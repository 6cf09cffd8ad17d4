// Sprite frames by name, from sheet files (.plist + PNG pages; format in assets/FORMAT-sheets.md),
// and which sheets are resident.
//
// Residency: the shared sheets plus the sheets of every open layer (a scene, a popup or a screen
// inside a scene, each under its own layer name) are resident; setting a layer loads and uploads what
// it names at once, and sheets no layer names any more are released at the next frame start (after a
// pending scene change has taken effect, so the leaving screen never draws a frame without them).
// Sheets loaded directly (addSpriteFramesWithFile) and never named by a layer stay until removed.
//
// Sheets may be decoded ahead on a worker thread (preloadSheets); loading one then only installs what
// the worker made (textures, frames, upload) on the calling thread. A layer may also name the sheets
// of the screens that usually follow it (setLayerAhead): those not resident are decoded on the worker
// and held as pixels while the layer names them, and one released while a layer still expects it (a
// picker closed and opened again, a sheet the next scene shares with the last) is decoded again on the
// worker, so entering a screen only installs.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "eng/SpriteFrame.h"

namespace eng {

struct DecodedSheet;
class SheetPreloader;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    // Loads every frame of the sheet once (a second call is a no-op). False, with one error line naming
    // the file, when the sheet or its pages are missing or broken; frames of a page that loads still count.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same for sheet text already in memory; `plistPath` names the sheet and its folder holds the pages.
    bool addSpriteFramesWithData(const void* data, size_t size, const std::string& plistPath);
    bool isSheetLoaded(const std::string& plist) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when no frame has that name: one line naming frame and sheet when the frame belongs to a
    // sheet that is not resident, else one line and an assertion line.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const;
    // Removes the sheet's frames; its textures go with the last sprite that holds one.
    void removeSpriteFramesFromFile(const std::string& plist);
    // Removes every frame, forgets every layer and drops what the worker has decoded.
    void removeSpriteFrames();

    // --- residency -------------------------------------------------------------------------------
    // The sheets every screen shares; they are loaded when a layer is next set (or by the caller).
    void setSharedSheets(const std::vector<std::string>& plists);
    // Makes `plists` the sheets of `layer`: loads and uploads those not resident now; sheets no layer
    // (nor the shared list) names any more are released at the next frame start.
    void setLayerSheets(const std::string& layer, const std::vector<std::string>& plists);
    // The sheets the screens after `layer` draw: decoded ahead on the worker when not resident, and
    // again when released while expected (set replaces the layer's list, add appends to it). Cleared
    // with the layer.
    void setLayerAhead(const std::string& layer, const std::vector<std::string>& plists);
    void addLayerAhead(const std::string& layer, const std::vector<std::string>& plists);
    // Closes a layer (its sheets and its ahead list); what only it named is released at the next frame start.
    void clearLayer(const std::string& layer);
    // Releases now what no layer names (normally run at the next frame start by the two above).
    void releaseUnnamedSheets();
    // The loaded sheets, as full paths, sorted.
    std::vector<std::string> getLoadedSheets() const;
    // Reads only the frame names of sheets that are not resident (no pages), so that a frame of one
    // is known to be there once its sheet is: a layout picture in it can wait for its sheet.
    void indexSheets(const std::vector<std::string>& plists);
    // True when `name` is a frame of an indexed or released sheet that is not resident now.
    bool isFrameAbsent(const std::string& name) const { return !frames_.count(name) && releasedFrames_.count(name); }
    // True when the sheet was indexed and has not been loaded since.
    bool isSheetIndexed(const std::string& plist) const;

    // --- decoding ahead --------------------------------------------------------------------------
    // Decodes these sheets' pages on a worker thread, in order; loading one of them later waits for
    // the worker if it is not done yet and only installs the result.
    void preloadSheets(const std::vector<std::string>& plists);
    // How many sheets loading has decoded on the calling thread, and how many it took from the worker.
    struct DecodeCounts {
        uint64_t onCaller = 0, fromWorker = 0;
    };
    DecodeCounts getDecodeCounts() const { return decodes_; }
    // Decodes a sheet (plist and pages, by full path) into CPU pixels. Touches no shared state, so it
    // runs on any thread; problems are kept in the result and logged when it is installed.
    static std::unique_ptr<DecodedSheet> decodeSheet(const std::string& plistFullPath);

private:
    SpriteFrameCache();
    bool install(const std::string& full, DecodedSheet& sheet);
    void releaseSheet(const std::string& full);
    void scheduleRelease();
    std::string fullPath(const std::string& plist) const;

    std::unordered_map<std::string, SpriteFrame*> frames_;  // retained
    std::unordered_map<std::string, std::unordered_set<std::string>> framesBySheet_;
    std::unordered_map<std::string, std::vector<Texture2D*>> pagesBySheet_;  // not retained (TextureCache holds)
    std::unordered_map<std::string, std::string> releasedFrames_;  // frame name -> sheet, of released or indexed sheets
    std::unordered_set<std::string> indexed_;  // sheets indexed and not loaded since (full paths)
    std::vector<std::string> shared_;                                // full paths
    std::unordered_map<std::string, std::vector<std::string>> layers_;  // layer -> full paths
    std::unordered_map<std::string, std::vector<std::string>> ahead_;   // layer -> full paths
    std::unordered_set<std::string> managed_;  // sheets loaded through a layer or the shared list
    std::unordered_set<std::string> preloaded_;  // asked for by preloadSheets and not loaded yet
    std::unique_ptr<SheetPreloader> preloader_;
    DecodeCounts decodes_;
};

// One decoded sheet: the plist text and every page's pixels (or why a page could not be had).
struct DecodedSheet {
    struct Page {
        std::string name;      // as the plist names it
        std::string fullPath;  // empty when the name is unsafe
        std::vector<uint8_t> pixels;
        int width = 0, height = 0;
        PixelFormat format = PixelFormat::RGBA8888;
        std::string error;  // empty when the pixels are good
    };
    std::vector<char> text;  // the plist
    std::string error;       // the sheet as a whole could not be read
    std::vector<Page> pages;
};

}  // namespace eng
