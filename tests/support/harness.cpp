/*
 * Isolates each test by resetting the engine's shared singletons both before and after it, with a
 * temporary folder as the writable path in between. Node lookups all go through one walk of the
 * tree in drawing order.
 */
#include "harness.h"

#include <cstdlib>
#include <filesystem>

#include "engine/audio_engine.h"
#include "engine/event_dispatcher.h"
#include "engine/file_utils.h"
#include "engine/random.h"
#include "engine/user_default.h"
#include "host/host_bridge.h"
#include "host/native_callbacks.h"

namespace bwtest {

namespace {
void resetEngine() {
    bw::Director::getInstance()->reset();
    bw::AutoreleasePool::instance().drain();
    bw::AudioEngine::getInstance().reset();
    bw::UserDefault::getInstance().reset();
    bwhost::NativeCallbacks::clearHandlers();
    bwhost::setHost(nullptr);
    bwhost::recordingHost().reset();
    bwhost::setDeviceLanguage("en");
}
}  // namespace

Harness::Harness() {
    resetEngine();
    // Cleared after the reset, so nothing the reset may record shows up in the test's trace.
    bw::Trace::instance().clear();
    bw::Random::seed(1);
    // mkdtemp fills in the X's in place, so this must be a writable array.
    char tmpl[] = "/tmp/bwtest-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    writable_ = dir ? std::string(dir) + "/" : std::string("/tmp/");
    bw::FileUtils::instance().reset();
    bw::FileUtils::instance().setWritablePath(writable_);
    bw::UserDefault::getInstance().reset();
}

Harness::~Harness() {
    resetEngine();
    bw::FileUtils::instance().reset();
    std::error_code ec;
    // The prefix check spares /tmp/ itself, the fallback when mkdtemp failed. The error code keeps
    // remove_all from throwing out of the destructor.
    if (writable_.rfind("/tmp/bwtest-", 0) == 0) std::filesystem::remove_all(writable_, ec);
}

void Harness::runScene(bw::Scene* scene) { bw::Director::getInstance()->runWithScene(scene); }

bool Harness::inputEnabled() const { return bw::Director::getInstance()->getEventDispatcher()->isEnabled(); }

std::vector<bw::Node*> Harness::findAll(const std::function<bool(bw::Node*)>& pred, bw::Node* root) const {
    std::vector<bw::Node*> out;
    bw::Node* r = root ? root : scene();
    // With no root given and no scene running, the result is empty.
    if (!r) return out;
    r->visitInDrawOrder([&](bw::Node* n) {
        if (pred(n)) out.push_back(n);
    });
    return out;
}

bw::Node* Harness::find(const std::function<bool(bw::Node*)>& pred, bw::Node* root) const {
    // The predicate runs on every visited node, even after the first match.
    auto all = findAll(pred, root);
    return all.empty() ? nullptr : all.front();
}

bw::Node* Harness::findByTag(int tag, bw::Node* root) const {
    return find([tag](bw::Node* n) { return n->getTag() == tag; }, root);
}

bw::Node* Harness::findByName(const std::string& name, bw::Node* root) const {
    return find([&name](bw::Node* n) { return n->getName() == name; }, root);
}

}  // namespace bwtest
