/*
 * Takes a picture of chosen nodes by drawing them into an off-screen texture and writing that to a
 * file. capture calls render and passes the file on to the gallery only if render reports success;
 * flash is separate and has to be started by the caller.
 */
#include "app/PhotoButton.h"

#include "app/SceneActions.h"
#include "app/demoClass.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/render_texture.h"
#include "engine/texture_cache.h"
#include "engine/trace.h"

void PhotoButton::flash(bw::Node* flashSprite) {
    if (!flashSprite) return;
    // The sequence makes the click wait for full opacity, and the spawn then runs sound and
    // fade-out together.
    flashSprite->runAction(bw::Sequence::create(
        bw::FadeTo::create(0.05f, 255),
        bw::Spawn::create(SoundAction::create("CAMERA CLICK.mp3", 0.56f, 0), bw::FadeTo::create(0.05f, 0))));
}

bool PhotoButton::capture(bw::Node* layer, const std::vector<bw::Node*>& nodes,
                          const std::vector<bw::Node*>& shifted, const bw::Vec2& shift,
                          const std::string& fileName) {
    const bool saved = render(layer, nodes, shifted, shift, fileName);
    if (saved)
        demoClass::saveToGallry(fileName);
    else
        bw::logLine("photo not saved: gallery skipped");
    return saved;
}

bool PhotoButton::render(bw::Node* layer, const std::vector<bw::Node*>& nodes,
                         const std::vector<bw::Node*>& shifted, const bw::Vec2& shift,
                         const std::string& fileName) {
    bw::TextureCache& cache = bw::TextureCache::getInstance();
    cache.removeAllTextures();
    cache.removeUnusedTextures();

    bool saved = false;
    const bw::Size win = bw::Director::getInstance()->getWinSize();
    // A null layer leaves this null too, so the call ends in the log line below and returns false.
    bw::RenderTexture* rt =
        layer ? bw::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height))
              : nullptr;
    if (rt) {
        layer->addChild(rt, -1000);
        for (bw::Node* n : shifted)
            if (n) n->setPosition(n->getPosition() + shift);
        rt->begin();
        for (bw::Node* n : nodes)
            if (n) rt->visitNode(n);
        rt->end();
        // Undoes the move within the same call: with a shift of (-150, 0), a node at x 400 is
        // drawn at 250 and returns to 400. Both loops must walk the same list with the same shift,
        // or nodes would drift with each photo.
        for (bw::Node* n : shifted)
            if (n) n->setPosition(n->getPosition() - shift);
        saved = rt->saveToFile(fileName, bw::RenderTexture::Format::PNG_RGBA);
        bw::logf("=>%s", (bw::FileUtils::instance().getWritablePath() + fileName).c_str());
        layer->removeChild(rt, true);
    } else {
        bw::logf("photo: no render texture of %d x %d", static_cast<int>(win.width),
                 static_cast<int>(win.height));
    }
    return saved;
}
