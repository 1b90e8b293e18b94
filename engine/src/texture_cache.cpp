#include "engine/texture_cache.h"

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

Texture2D* TextureCache::placeholderFor(const std::string& name, const std::string& unreadable) {
    logLine(unreadable.empty() ? "missing image: " + name
                               : "unreadable image: " + name + " (" + unreadable + ")");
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
    auto named = textures_.find(name);
    if (named != textures_.end() && !named->second->isPlaceholder()) return named->second;
    if (path.empty()) return placeholderFor(name);

    Image image;
    std::string why;
    if (!image.initWithImageFile(path, &why)) return placeholderFor(name, why);

    auto* tex = new Texture2D();
    if (!tex->initWithImage(&image)) {
        tex->release();
        return placeholderFor(name, "cannot make a texture of it");
    }
    tex->path_ = path;
    dropPlaceholder(name);
    dropPlaceholder(path);
    textures_[path] = tex;
    return tex;
}

Texture2D* TextureCache::addImage(const Image* image, const std::string& key) {
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    if (!image || image->isEmpty()) return placeholderFor(key);
    auto* tex = new Texture2D();
    if (!tex->initWithImage(image)) {
        tex->release();
        return placeholderFor(key);
    }
    textures_[key] = tex;
    return tex;
}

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
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace bw
