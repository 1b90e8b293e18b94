#pragma once
// Textures shared by name, so that every sprite of "ball.png" draws the same texture.
//
// Textures are keyed by the full path their file resolves to on the search path, so two spellings
// that reach one file share a texture. The cache holds one reference to each texture it keeps;
// whoever draws a texture retains it. Dropping textures from the cache (removeAllTextures) never
// destroys one still in use, and a later addImage reads the file from disk again, so a picture
// rewritten under the same name is seen fresh.
//
// A missing or broken image never gives null: addImage logs "missing image: NAME" (NAME as the
// caller passed it) and returns a placeholder texture of 64 x 64 pixels (kPlaceholderSize),
// RGBA8888, a magenta and dark grey checker of 8-pixel squares, with isPlaceholder() true and
// getPath() the requested name. The placeholder is kept under the requested name, so asking again
// returns the same one (and logs again).
//
// The cache keeps a memory budget (kDefaultMemoryBudget unless set) for the pixels of all the
// textures it holds, each counted by what it really keeps (Texture2D::memoryBytes). A picture that
// would take the total past the budget makes the cache drop its unused textures first (those only
// it holds; they are released at the end of the frame, so a texture handed out in this frame and
// not yet retained stays valid until then); when the picture still does not fit, it is refused:
// one log line, "image over the texture budget: NAME (...)", and the placeholder. The size of a
// PNG is read from its header, so a refused file is never decoded.
//
//     bw::Texture2D* tex = bw::TextureCache::getInstance().addImage("ball.png");
//     sprite->setTexture(tex);            // the sprite retains it
//     bw::TextureCache::getInstance().removeAllTextures();  // tex lives on with the sprite
#include <cstddef>
#include <map>
#include <string>

#include "engine/texture.h"

namespace bw {

class Image;

class TextureCache {
  public:
    /// Width and height in pixels of the placeholder for a missing image; scripted tests rely on it.
    static constexpr int kPlaceholderSize = 64;

    /// The budget a new cache starts with: far above what the game's own pictures take.
    static constexpr size_t kDefaultMemoryBudget = size_t{1} << 30;

    static TextureCache& getInstance();

    /// The texture of the image file `name` (resolved on the search path), decoded and cached on
    /// first use; the same object on later calls. A texture cached under `name` itself (by the
    /// Image overload) is returned as well. Never null: see the placeholder and the budget above.
    /// The cache keeps the reference; retain the texture to keep it beyond a purge (a picture that
    /// needs room purges at the end of the frame).
    Texture2D* addImage(const std::string& name);
    /// The texture cached under `key`, else a new RGBA8888 texture of `image` cached under `key` as
    /// given. A null or empty image gives the placeholder (logged as a missing image), and so does
    /// one over the budget (logged as such).
    Texture2D* addImage(const Image* image, const std::string& key);
    /// The texture cached under `key` (as given, or as the full path it resolves to); null if none.
    Texture2D* getTextureForKey(const std::string& key) const;

    /// Drops every entry that holds `texture`.
    void removeTexture(Texture2D* texture);
    /// Drops the entry under `key` (as given, or as the full path it resolves to).
    void removeTextureForKey(const std::string& key);
    /// Drops every entry; textures retained elsewhere live on.
    void removeAllTextures();
    /// Drops the textures that nothing but the cache holds, which destroys them.
    void removeUnusedTextures();
    /// Number of cached entries.
    size_t textureCount() const { return textures_.size(); }

    /// The most bytes of pixels the cached textures may hold together; applies to pictures added
    /// from now on (nothing already cached is dropped for it).
    void setMemoryBudget(size_t bytes) { budget_ = bytes; }
    size_t getMemoryBudget() const { return budget_; }
    /// Bytes of pixels the cached pictures hold, each texture counted once however many keys it has.
    /// Placeholders are left out: they are small, always given, and never refused.
    size_t memoryInUse() const;

  private:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// Logs the missing image ("missing image: NAME"), or, with a reason, the file that is there but
    /// cannot be used ("unreadable image: NAME (REASON)"), and returns the placeholder cached under
    /// `name`, made on first use.
    Texture2D* placeholderFor(const std::string& name, const std::string& unreadable = std::string());
    /// Whether a picture of `width` x `height` RGBA8888 pixels fits the budget, after dropping the
    /// unused textures when it does not fit at once. When it does not, logs the refusal of `name`
    /// and returns false.
    bool makeRoom(const std::string& name, int width, int height);
    /// The placeholder cached under `name`, made on first use; logs nothing.
    Texture2D* placeholder(const std::string& name);
    /// Drops the textures only the cache holds: released now, or by the autorelease pool at the end
    /// of the frame.
    void dropUnused(bool atEndOfFrame);
    /// Drops the entry under `key` only when it is a placeholder.
    void dropPlaceholder(const std::string& key);

    std::map<std::string, Texture2D*> textures_;
    size_t budget_ = kDefaultMemoryBudget;
};

}  // namespace bw
