/*
 * Parses a text atlas into pages and named regions, line by line, with three flags that tell what
 * the next line may be. A file load resolves the path, then passes the text and its directory to
 * the string parser, so both routes share one grammar. Any malformed line abandons the whole
 * atlas: the result is null and the optional error text names the line. After a successful parse
 * regions are looked up by name.
 */
#include "engine/skeleton_atlas.h"

#include <cerrno>
#include <cstdlib>

#include "engine/file_utils.h"

namespace bw {

namespace {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The whole trimmed text must be a number, so "12x" fails, and `out` is left alone on failure. The
// bound of a billion either way keeps the value inside int.
bool parseInt(const std::string& text, int* out) {
    std::string t = trim(text);
    if (t.empty()) return false;
    // strtol sets errno on overflow but does not reset it on success, so an older error has to be
    // cleared first.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(t.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < -1000000000L || v > 1000000000L) return false;
    *out = static_cast<int>(v);
    return true;
}

/// Splits "a, b" into its comma-separated parts, trimmed.
std::vector<std::string> splitValues(const std::string& value) {
    // There is at least one part even for an empty value, which lets the filter code read parts[0]
    // unchecked. "a,,b" gives three parts, the middle one empty.
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t comma = value.find(',', start);
        parts.push_back(
            trim(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

// `a` may already be written when the second number fails; callers then give up the whole atlas.
bool parsePair(const std::string& value, int* a, int* b) {
    std::vector<std::string> parts = splitValues(value);
    return parts.size() == 2 && parseInt(parts[0], a) && parseInt(parts[1], b);
}

// Keys listed here but not stored by the parser, such as "pma", still matter: without them such a
// line would be taken for a region name.
bool isPageKey(const std::string& key) {
    return key == "size" || key == "format" || key == "filter" || key == "repeat" || key == "pma" ||
           key == "scale";
}

}  // namespace

std::shared_ptr<Atlas> Atlas::loadFromFile(const std::string& path, std::string* error) {
    FileUtils& files = FileUtils::instance();
    std::string full = files.fullPathForFilename(path);
    bool ok = false;
    std::string text = full.empty() ? std::string() : files.getStringFromFile(full, &ok);
    if (!ok) {
        if (error) *error = "atlas file not found: " + path;
        return nullptr;
    }
    // The directory keeps its trailing slash, since page names are appended to it directly:
    // "ui/hero.atlas" gives "ui/".
    size_t slash = full.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
    return loadFromString(text, dir, error);
}

std::shared_ptr<Atlas> Atlas::loadFromString(const std::string& text, const std::string& dir,
                                             std::string* error) {
    auto atlas = std::make_shared<Atlas>();
    // A page name follows a blank line (or opens the text); unindented known keys right after it are
    // page header lines; any other unindented line names a region; indented lines belong to the region.
    bool expectPage = true;
    bool inPageHeader = false;
    bool hasRegion = false;
    size_t lineNo = 0;
    size_t pos = 0;
    auto fail = [&](const std::string& why) -> std::shared_ptr<Atlas> {
        if (error) *error = "atlas line " + std::to_string(lineNo) + ": " + why;
        return nullptr;
    };
    // Moving `pos` to one past the end after the last line ends the loop, while a text that ends
    // in a newline yields one more, blank line.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = trim(line);
        if (t.empty()) {
            expectPage = true;
            continue;
        }
        if (expectPage) {
            AtlasPage page;
            page.name = t;
            page.path = dir + t;
            atlas->pages_.push_back(page);
            expectPage = false;
            inPageHeader = true;
            hasRegion = false;
            continue;
        }
        bool indented = line[0] == ' ' || line[0] == '\t';
        size_t colon = t.find(':');
        std::string key = colon == std::string::npos ? std::string() : trim(t.substr(0, colon));
        std::string value = colon == std::string::npos ? std::string() : trim(t.substr(colon + 1));
        // Header keys are tested before indentation, so they may be indented or not. The first
        // region closes the header, and from then on "size" means the region's size.
        if (inPageHeader && colon != std::string::npos && isPageKey(key)) {
            AtlasPage& page = atlas->pages_.back();
            if (key == "size") {
                if (!parsePair(value, &page.width, &page.height)) return fail("bad page size");
            } else if (key == "format") {
                page.format = value;
            } else if (key == "filter") {
                std::vector<std::string> parts = splitValues(value);
                page.minFilter = parts[0];
                page.magFilter = parts.size() > 1 ? parts[1] : parts[0];
            } else if (key == "repeat") {
                page.repeat = value;
            }
            continue;
        }
        if (!indented) {
            AtlasRegion region;
            region.name = t;
            // Zero-based index of the page opened last, which owns the regions up to the next
            // page.
            region.page = static_cast<int>(atlas->pages_.size()) - 1;
            atlas->regions_.push_back(region);
            inPageHeader = false;
            hasRegion = true;
            continue;
        }
        if (!hasRegion || colon == std::string::npos) return fail("unexpected line");
        AtlasRegion& r = atlas->regions_.back();
        if (key == "rotate") {
            if (value == "true") {
                r.rotate = 90;
            } else if (value == "false") {
                r.rotate = 0;
            } else if (!parseInt(value, &r.rotate)) {
                return fail("bad rotate");
            }
        } else if (key == "xy") {
            if (!parsePair(value, &r.x, &r.y)) return fail("bad xy");
        } else if (key == "size") {
            if (!parsePair(value, &r.width, &r.height)) return fail("bad size");
        } else if (key == "orig") {
            if (!parsePair(value, &r.origWidth, &r.origHeight)) return fail("bad orig");
        } else if (key == "offset") {
            if (!parsePair(value, &r.offsetX, &r.offsetY)) return fail("bad offset");
        } else if (key == "index") {
            if (!parseInt(value, &r.index)) return fail("bad index");
        }
        // Other keys ("split", "pad", ...) describe nine-patch data that regions here do not use.
    }
    if (atlas->pages_.empty()) {
        lineNo = 0;
        return fail("no page");
    }
    // A missing "orig" line means nothing was stripped: the original is the packed size.
    for (AtlasRegion& r : atlas->regions_) {
        if (r.origWidth == 0 && r.origHeight == 0) {
            r.origWidth = r.width;
            r.origHeight = r.height;
        }
    }
    if (error) error->clear();
    return atlas;
}

// The pointer leads into the atlas's own vector, so it must not outlive the atlas. With duplicate
// names the first region wins.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (const AtlasRegion& r : regions_)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace bw
