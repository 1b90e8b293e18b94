/*
 * Maps keys to textures, loading pictures from files within a memory budget and standing in a
 * checkerboard for those it cannot supply. Each map entry owns one reference and the returned
 * pointers carry none, so callers must retain what they keep. Pictures from files are filed under
 * their resolved path, placeholders under the name asked for, and pictures from memory under the
 * caller's key. Both addImage functions return a texture on every path, a placeholder at worst.
 */
#include "engine/texture_cache.h"

#include <set>
#include <vector>

#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/trace.h"

namespace bw {

namespace {

constexpr int kCheckerSquare = 8;
constexpr uint8_t kCheckerLight[4] = {255, 0, 255, 255};
constexpr uint8_t kCheckerDark[4] = {64, 64, 64, 255};

std::vector<uint8_t> checkerPixels() {
    const int n = TextureCache::kPlaceholderSize;
    std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Squares alternate in both directions: pixel (0, 0) is light, (8, 0) gives 1 + 0 and
            // is dark, (8, 8) gives 2 and is light again.
            bool light = ((x / kCheckerSquare) + (y / kCheckerSquare)) % 2 == 0;
            const uint8_t* c = light ? kCheckerLight : kCheckerDark;
            for (int i = 0; i < 4; ++i) px[(static_cast<size_t>(y) * n + x) * 4 + i] = c[i];
        }
    return px;
}

}  // namespace

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

// unreadable is the reason a picture that was found could not be used; when it is empty the
// picture is logged as missing.
Texture2D* TextureCache::placeholderFor(const std::string& name, const std::string& unreadable) {
    logLine(unreadable.empty() ? "missing image: " + name
                               : "unreadable image: " + name + " (" + unreadable + ")");
    return placeholder(name);
}

// One placeholder is kept per name, so repeated requests for a missing picture share it.
// Placeholders do not count towards the budget.
Texture2D* TextureCache::placeholder(const std::string& name) {
    // Callers have already returned any real texture under this key, so this is the placeholder.
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    auto* tex = new Texture2D();
    std::vector<uint8_t> px = checkerPixels();
    tex->initWithData(px.data(), px.size(), Texture2D::PixelFormat::RGBA8888, kPlaceholderSize,
                      kPlaceholderSize, Size(kPlaceholderSize, kPlaceholderSize));
    tex->placeholder_ = true;
    tex->path_ = name;
    textures_[name] = tex;
    return tex;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    std::string path = FileUtils::instance().fullPathForFilename(name);
    // Placeholders are never the answer here: the file may have been written since.
    if (!path.empty()) {
        auto it = textures_.find(path);
        if (it != textures_.end() && !it->second->isPlaceholder()) return it->second;
    }
    // Pictures added from memory are filed under their key rather than a path, so the bare name is
    // tried as well.
    auto named = textures_.find(name);
    if (named != textures_.end() && !named->second->isPlaceholder()) return named->second;
    if (path.empty()) return placeholderFor(name);

    bool read = false;
    const std::vector<uint8_t> bytes = FileUtils::instance().getDataFromFile(path, &read);
    if (!read) return placeholderFor(name, "cannot read the file");
    // The header tells the size, so a picture refused for memory is never decoded. Should a file
    // decode whose header this did not read, the decoded picture is judged instead.
    int w = 0, h = 0;
    const bool sized = Image::readPngSize(bytes.data(), bytes.size(), &w, &h) && Image::isAcceptableSize(w, h);
    // makeRoom has already logged the refusal, so this calls placeholder and not placeholderFor,
    // which would log again.
    if (sized && !makeRoom(name, w, h)) return placeholder(name);
    Image image;
    std::string why;
    if (!image.initWithImageData(bytes.data(), bytes.size(), &why)) return placeholderFor(name, why);
    if (!sized && !makeRoom(name, image.getWidth(), image.getHeight())) return placeholder(name);

    auto* tex = new Texture2D();
    if (!tex->initWithImageTakingPixels(&image)) {
        tex->release();
        return placeholderFor(name, "cannot make a texture of it");
    }
    tex->path_ = path;
    // Either key may hold a placeholder from an earlier failure. The one under path must go before
    // the assignment below, which would overwrite the pointer and lose its reference.
    dropPlaceholder(name);
    dropPlaceholder(path);
    textures_[path] = tex;
    return tex;
}

Texture2D* TextureCache::addImage(const Image* image, const std::string& key) {
    // Whatever the key already holds is returned and image is ignored; the key must be removed
    // first to replace its picture.
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    if (!image || image->isEmpty()) return placeholderFor(key);
    if (!makeRoom(key, image->getWidth(), image->getHeight())) return placeholder(key);
    auto* tex = new Texture2D();
    if (!tex->initWithImage(image)) {
        tex->release();
        return placeholderFor(key);
    }
    textures_[key] = tex;
    return tex;
}

size_t TextureCache::memoryInUse() const {
    std::set<const Texture2D*> counted;
    size_t bytes = 0;
    for (const auto& entry : textures_)
        if (!entry.second->isPlaceholder() && counted.insert(entry.second).second)
            bytes += entry.second->memoryBytes();
    return bytes;
}

bool TextureCache::makeRoom(const std::string& name, int width, int height) {
    const size_t need = Texture2D::pictureBytes(width, height);
    auto fits = [&] {
        const size_t used = memoryInUse();
        // used is tested first, since budget_ - used would wrap around if used were larger. With a
        // budget of 100 and 60 used, a need of 50 fails against 40.
        return used <= budget_ && need <= budget_ - used;
    };
    if (fits()) return true;
    // Released at the end of the frame rather than now: a texture handed out earlier in this
    // frame may not be retained yet, or may be waiting to be drawn. A picture larger than the
    // whole budget drops nothing.
    if (need <= budget_) {
        // Dropped entries leave the map at once, so the second check no longer counts them
        // although their memory is freed later.
        dropUnused(true);
        if (fits()) return true;
    }
    logf("image over the texture budget: %s (%d x %d pixels need %zu bytes, %zu of %zu in use)",
         name.c_str(), width, height, need, memoryInUse(), budget_);
    return false;
}

// The key is tried as given, then as a file name resolved to its path. Nothing is loaded, and the
// result may be a placeholder.
Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    std::string path = FileUtils::instance().fullPathForFilename(key);
    if (path.empty()) return nullptr;
    it = textures_.find(path);
    return it != textures_.end() ? it->second : nullptr;
}

void TextureCache::dropPlaceholder(const std::string& key) {
    auto it = textures_.find(key);
    if (it == textures_.end() || !it->second->isPlaceholder()) return;
    Texture2D* tex = it->second;
    textures_.erase(it);
    tex->release();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    // The scan goes on after a match, to clear every key that holds the texture. Only pointers are
    // compared, so it does not matter that release may have freed it.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second == texture) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        std::string path = FileUtils::instance().fullPathForFilename(key);
        if (path.empty()) return;
        it = textures_.find(path);
        if (it == textures_.end()) return;
    }
    Texture2D* tex = it->second;
    textures_.erase(it);
    tex->release();
}

void TextureCache::removeAllTextures() {
    // Swap first: a texture's destructor must find the cache in a consistent state.
    std::map<std::string, Texture2D*> old;
    old.swap(textures_);
    for (auto& entry : old) entry.second->release();
}

void TextureCache::removeUnusedTextures() {
    dropUnused(false);
}

void TextureCache::dropUnused(bool atEndOfFrame) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means the map holds the last reference. That reference is released or
        // passed to the autorelease pool here, so erasing the entry is all that remains.
        if (it->second->getReferenceCount() == 1) {
            if (atEndOfFrame)
                it->second->autorelease();
            else
                it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace bw
