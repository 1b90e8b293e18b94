#pragma once
// The text atlas that goes with a skeleton: which page image holds each region and where.
//
// The format is a list of pages separated by blank lines. A page starts with its image file name and
// its header lines ("size: w,h", "format: ...", "filter: min,mag", "repeat: ..."); then come its
// regions, each a name line followed by indented "rotate:", "xy:", "size:", "orig:", "offset:" and
// "index:" lines. Optional lines may be missing; CRLF line ends are accepted.
//
//     std::string error;
//     auto atlas = bw::Atlas::loadFromFile("Boy_1.atlas", &error);
//     if (atlas) if (const bw::AtlasRegion* r = atlas->findRegion("head")) ...
#include <memory>
#include <string>
#include <vector>

namespace bw {

/// One page image of an atlas.
struct AtlasPage {
    std::string name;  ///< image file name as written in the atlas
    std::string path;  ///< the name joined to the atlas file's folder (the name itself for text input)
    int width = 0, height = 0;
    std::string format;                ///< e.g. "RGBA8888"; empty when absent
    std::string minFilter, magFilter;  ///< e.g. "Linear"; empty when absent
    std::string repeat;                ///< "none", "x", "y" or "xy"; empty when absent
};

/// One packed image on a page. Pixel coordinates count from the page's top-left corner.
struct AtlasRegion {
    std::string name;
    int page = 0;      ///< index into Atlas::pages()
    int x = 0, y = 0;  ///< top-left corner of the packed pixels on the page
    int width = 0,
        height = 0;  ///< packed size before rotation (on the page it spans height x width when rotated by 90)
    int rotate = 0;  ///< degrees the region is turned on the page: 0 or 90 ("true" reads as 90)
    int origWidth = 0, origHeight = 0;  ///< size before whitespace was stripped (defaults to width, height)
    int offsetX = 0,
        offsetY = 0;  ///< position of the packed pixels inside the original, from its bottom-left
    int index = -1;   ///< frame number for numbered regions, -1 otherwise
};

/// A parsed atlas: its pages and regions. Immutable once loaded, so skeleton data can keep plain
/// pointers to its regions for as long as it holds the atlas.
class Atlas {
  public:
    /// Reads an atlas file found through FileUtils. Null, with a reason in `error`, when the file is
    /// missing or cannot be parsed.
    static std::shared_ptr<Atlas> loadFromFile(const std::string& path, std::string* error = nullptr);
    /// Parses atlas text. Page paths are `dir` joined to the page names. Null, with a reason in
    /// `error`, when the text holds no page or a line cannot be parsed.
    static std::shared_ptr<Atlas> loadFromString(const std::string& text, const std::string& dir = "",
                                                 std::string* error = nullptr);

    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    /// The first region of that exact name, or null.
    const AtlasRegion* findRegion(const std::string& name) const;

  private:
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

}  // namespace bw
