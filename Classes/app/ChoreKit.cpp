#include "app/ChoreKit.h"

#include <utility>

#include "app/SceneActions.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/demoClass.h"
#include "engine/actions.h"
#include "engine/actions_ease.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/random.h"
#include "engine/render_texture.h"
#include "engine/texture_cache.h"
#include "engine/trace.h"

// ---- random draws -------------------------------------------------------------------------------

int ChoreKit::drawEntry(int k) {
    const uint32_t v = bw::Random::next();
    if (k < 1) k = 1;
    return static_cast<int>(v % static_cast<uint32_t>(k)) + 1;
}

int ChoreKit::drawFour() {
    return static_cast<int>(bw::Random::next() & 3u);
}

int ChoreKit::drawTwo() {
    return static_cast<int>(bw::Random::next() & 1u);
}

float ChoreKit::drawTime(float lo, float hi) {
    const double v = bw::Random::next();
    return static_cast<float>(lo + (hi - lo) * v / 4294967295.0);
}

// ---- parking ------------------------------------------------------------------------------------

void ChoreKit::park(bw::Node* node) {
    if (!node) return;
    node->stopAllActions();
    node->setPosition(parkingSpot());
}

// ---- drop tests ---------------------------------------------------------------------------------

bool ChoreKit::holds(const bw::Node* node, const bw::Vec2& point) {
    return node && node->getBoundingBox().containsPoint(point);
}

bool ChoreKit::meet(const bw::Node* a, const bw::Node* b) {
    if (!a || !b) return false;
    const bw::Rect r = a->getBoundingBox();
    const bw::Rect s = b->getBoundingBox();
    return !(r.getMaxX() < s.getMinX() || s.getMaxX() < r.getMinX() || r.getMaxY() < s.getMinY() ||
             s.getMaxY() < r.getMinY());
}

bool ChoreKit::isIdle(const bw::Node* node) {
    return node && node->getNumberOfRunningActions() == 0;
}

bool ChoreKit::isFree(const bw::Node* target) {
    return target && target->getOpacity() == kItemAvailable;
}

int ChoreKit::firstMet(const bw::Node* item, const std::vector<const bw::Node*>& targets,
                       const std::function<bool(const bw::Node*)>& accepts) {
    for (size_t i = 0; i < targets.size(); ++i) {
        const bw::Node* t = targets[i];
        if (t && meet(item, t) && (!accepts || accepts(t))) return static_cast<int>(i);
    }
    return -1;
}

// ---- slides -------------------------------------------------------------------------------------

bw::FiniteTimeAction* ChoreKit::slideTo(const bw::Vec2& to, float seconds) {
    return bw::Spawn::create(bw::EaseBackOut::create(bw::MoveTo::create(seconds, to)),
                             SoundAction::create(kSlideSound, kSlideSoundSeconds, 0));
}

bw::Action* ChoreKit::slideIn(bw::Node* node, const bw::Vec2& to, float after, float seconds) {
    if (!node) return nullptr;
    return node->runAction(bw::Sequence::create(bw::DelayTime::create(after), slideTo(to, seconds)));
}

// ---- hint loops ---------------------------------------------------------------------------------

bw::Action* ChoreKit::loopHint(bw::Node* hand, const HintStroke& s, int strokes, float waitBefore) {
    if (!hand) return nullptr;
    std::vector<bw::FiniteTimeAction*> steps;
    if (waitBefore > 0) steps.push_back(bw::DelayTime::create(waitBefore));
    for (int i = 0; i < strokes; ++i) {
        steps.push_back(bw::ScaleTo::create(0, 0));
        steps.push_back(bw::MoveTo::create(0, s.from));
        steps.push_back(bw::ScaleTo::create(s.grow, 1.0f));
        steps.push_back(bw::MoveTo::create(s.travel, s.to));
        steps.push_back(bw::DelayTime::create(s.rest));
    }
    return hand->runAction(bw::RepeatForever::create(bw::Sequence::createWithVector(steps)));
}

// ---- voice cool-down ----------------------------------------------------------------------------

bool ChoreKit::coolDown(bw::Node* holder, float seconds) {
    if (!holder || !isIdle(holder)) return false;
    holder->runAction(bw::DelayTime::create(seconds));
    return true;
}

// ---- rubbing ------------------------------------------------------------------------------------

bool ChoreKit::isUnderTool(const bw::Node* spot, const bw::Node* toolPart) {
    if (!spot || !toolPart || !spot->getParent() || !toolPart->getParent()) return false;
    const bw::Vec2 world = spot->getParent()->convertToWorldSpace(spot->getPosition());
    return holds(toolPart, toolPart->getParent()->convertToNodeSpace(world));
}

bool ChoreKit::wipeIn(bw::Node* spot, int step, int doneAbove) {
    if (!spot || spot->getOpacity() == 255) return false;
    const int next = spot->getOpacity() + step;
    if (next > doneAbove) {
        spot->setOpacity(255);
        return true;
    }
    spot->setOpacity(static_cast<uint8_t>(next));
    return false;
}

bool ChoreKit::wipeOut(bw::Node* spot, double step, float doneBelow) {
    if (!spot || spot->getScale() < doneBelow) return false;
    spot->setScale(static_cast<float>(static_cast<double>(spot->getScale()) - step));
    if (spot->getScale() < doneBelow) {
        spot->setScale(0);
        return true;
    }
    return false;
}

bool SweepSound::play(bw::Node* owner, const std::string& file, float rearmSeconds,
                      const std::string& rearmKey, std::function<void()> rearm) {
    if (latched_) return false;
    latched_ = true;
    id_ = bw::AudioEngine::getInstance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
    if (owner) {
        if (!rearm) rearm = [this] { release(); };
        owner->scheduleOnce([rearm](float) { rearm(); }, rearmSeconds, rearmKey);
    }
    return true;
}

void SweepSound::cut() {
    if (id_ != 0) bw::AudioEngine::getInstance().stopEffect(id_);
}

// ---- photo capture ------------------------------------------------------------------------------

bool PhotoCapture::take(bw::Node* host, const std::vector<bw::Node*>& nodes, float lowerBy,
                        const std::string& fileName) {
    auto& cache = bw::TextureCache::getInstance();
    cache.removeAllTextures();
    cache.removeUnusedTextures();
    const bw::Size win = bw::Director::getInstance()->getWinSize();
    bw::RenderTexture* rt =
        bw::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (!rt) {
        bw::logf("photo: no render texture of %d x %d", static_cast<int>(win.width),
                 static_cast<int>(win.height));
        return false;
    }
    rt->setPosition(bw::Vec2(win.width / 2, win.height / 2));
    host->addChild(rt, -1000);
    for (bw::Node* n : nodes)
        if (n) n->setPositionY(n->getPositionY() - lowerBy);
    rt->begin();
    for (bw::Node* n : nodes)
        if (n) rt->visitNode(n);
    rt->end();
    for (bw::Node* n : nodes)
        if (n) n->setPositionY(n->getPositionY() + lowerBy);
    const std::string path = bw::FileUtils::instance().getWritablePath() + fileName;
    const bool saved = rt->saveToFile(fileName);
    bw::logf("=>%s", path.c_str());
    host->removeChild(rt, true);
    // The gallery reads the file: hand it over only when there is one to read.
    if (saved)
        demoClass::saveToGallry(fileName);
    else
        bw::logf("photo: %s could not be written; not handed to the gallery", path.c_str());
    return saved;
}

// ---- paged panel --------------------------------------------------------------------------------

void PagedPanel::show(const std::vector<bw::Node*>& items, int page, int perPage, bw::Node* back,
                      bw::Node* on) {
    const int count = static_cast<int>(items.size());
    if (perPage < 1 || page < 0 || page * perPage >= count) return;
    for (int i = 0; i < count; ++i)
        if (items[static_cast<size_t>(i)])
            items[static_cast<size_t>(i)]->setScale(i / perPage == page ? 1.0f : 0.0f);
    const int last = (count - 1) / perPage;
    if (back) back->setOpacity(page == 0 ? kDimmed : 255);
    if (on) on->setOpacity(page == last ? kDimmed : 255);
}

bool PagedPanel::isActiveArrow(const bw::Node* arrow, const bw::Vec2& point) {
    return ChoreKit::holds(arrow, point) && arrow->getOpacity() == 255 && ChoreKit::isIdle(arrow);
}

// ---- skeleton idle loop -------------------------------------------------------------------------

SkeletonIdleLoop::SkeletonIdleLoop(bw::Node* owner, bw::SkeletonAnimation* skeleton, Params params)
    : owner_(owner), skeleton_(skeleton), params_(std::move(params)) {}

void SkeletonIdleLoop::start(float delay) {
    if (!owner_) return;
    if (params_.pauseSeconds >= 0)
        owner_->scheduleOnce([this](float) { pauseStep(); }, delay, params_.pauseKey);
    else
        owner_->scheduleOnce([this](float) { drawStep(); }, delay, params_.drawKey);
}

void SkeletonIdleLoop::pauseStep() {
    if (!owner_ || !skeleton_) return;
    skeleton_->addAnimation(params_.track, params_.rest, params_.restLoops, 0);
    owner_->scheduleOnce([this](float) { drawStep(); }, params_.pauseSeconds, params_.drawKey);
}

int SkeletonIdleLoop::drawStep() {
    if (!owner_ || !skeleton_ || params_.table.empty()) return 0;
    const int n = ChoreKit::drawEntry(static_cast<int>(params_.table.size()));
    const Move& m = params_.table[static_cast<size_t>(n - 1)];
    if (m.sound) SceneProtocol::playEffect(m.sound);
    skeleton_->setAnimation(params_.track, m.animation, false);
    skeleton_->addAnimation(params_.track, params_.rest, params_.restLoops, 0);
    const float wait = GetAnimationDuration(skeleton_, m.animation) +
                       static_cast<float>(params_.restPlays) * GetAnimationDuration(skeleton_, params_.rest);
    start(wait);
    return n;
}

void SkeletonIdleLoop::stop() {
    if (!owner_) return;
    owner_->unschedule(params_.pauseKey);
    owner_->unschedule(params_.drawKey);
}

void SkeletonIdleLoop::resumeAfter(float seconds) {
    stop();
    start(seconds);
}
