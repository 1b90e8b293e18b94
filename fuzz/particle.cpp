// Particle descriptions: the reader makes a system from any property list (an empty, finished one
// when the file is unusable), and that system updates and renders without a fault, whatever its
// numbers (huge, tiny, negative, NaN from "nan" reals).
#include <cstdint>
#include <vector>

#include "engine/image.h"
#include "engine/node.h"
#include "engine/particle_system.h"
#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quiet();
    bw::FileUtils::instance().setSearchPaths({fuzzsupport::scratchDir()});
    bw::FileUtils::instance().setWritablePath(fuzzsupport::scratchDir());
    // A picture the descriptions can name ("textureFileName": "star.png").
    const uint8_t px[4 * 4 * 4] = {255, 255, 255, 255, 0, 0, 0, 0};
    bw::Image star;
    fuzzsupport::check(star.initWithRawData(4, 4, px), "the star picture");
    fuzzsupport::check(star.saveToFile(fuzzsupport::scratchDir() + "star.png", true), "star.png written");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = fuzzsupport::scratchDir() + "p.plist";
    fuzzsupport::writeRaw(file, data, size);
    {
        bw::Node* root = bw::Node::create();
        root->retain();
        bw::ParticleSystem* ps = bw::ParticleSystem::create("p.plist");
        fuzzsupport::check(ps != nullptr, "a system, even from an unusable file");
        fuzzsupport::check(
            ps->getTotalParticles() >= 0 && ps->getTotalParticles() <= bw::ParticleSystem::kMaxTotalParticles,
            "the particle count within its limit");
        ps->setPosition(16, 16);
        root->addChild(ps);
        // One long step and a few short ones: emission, motion, colour and size over a life.
        for (float dt : {0.5f, 1.0f / 60, 1.0f / 60}) ps->update(dt);
        fuzzsupport::check(ps->getParticleCount() <= static_cast<size_t>(ps->getTotalParticles()),
                           "no more particles than the total");
        std::vector<uint8_t> rgba;
        fuzzsupport::check(bw::renderNode(root, 32, 32, rgba), "renders");
        root->removeAllChildren();
        root->release();
    }
    bw::AutoreleasePool::instance().drain();
    bw::TextureCache::getInstance().removeUnusedTextures();
    fuzzsupport::clearTrace();
    return 0;
}
