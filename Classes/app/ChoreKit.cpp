/*
 * Gives the chore scenes their building blocks: random draws, box tests, action sequences, wipes,
 * a looping sound and a skeleton's idle loop. ChoreKit keeps no state of its own but reads it back
 * from the nodes: running actions mean busy, opacity 255 a free target or a finished wipe, scale 0
 * a worn-away spot. The slides that run on a node go through runAfter, and the hint helpers build
 * one repeated sequence. LoopingSound and SkeletonIdleLoop do carry state: the effect's id, and
 * two keyed schedules that follow each other through start().
 */
#include "app/ChoreKit.h"

#include <algorithm>
#include <utility>

#include "app/SceneActions.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "engine/actions.h"
#include "engine/actions_ease.h"
#include "engine/audio_engine.h"
#include "engine/random.h"
#include "engine/trace.h"

// ---- random draws -------------------------------------------------------------------------------

int ChoreKit::drawEntry(int k) {
    // The value is taken before k is checked, so even a call with k below 1 uses up one draw and a
    // replayed seed stays in step.
    const uint32_t v = bw::Random::next();
    if (k < 1) k = 1;
    // The clamp above keeps the modulo from dividing by zero. With k = 4, v = 10 leaves 2 and
    // gives entry 3.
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
    // The product is worked out in double because a float cannot hold every 32-bit value; v = 0
    // gives lo and the largest v gives hi.
    return static_cast<float>(lo + (hi - lo) * v / 4294967295.0);
}

// ---- parking ------------------------------------------------------------------------------------

void ChoreKit::park(bw::Node* node) {
    if (!node) return;
    // Actions stop first, since a move still running would pull the node back from the parking
    // spot on its next step.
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
    // The boxes miss each other only if one ends strictly before the other begins on some axis.
    // Spans 0..10 and 10..20 therefore meet, as 10 < 10 is false.
    return !(r.getMaxX() < s.getMinX() || s.getMaxX() < r.getMinX() || r.getMaxY() < s.getMinY() ||
             s.getMaxY() < r.getMinY());
}

bool ChoreKit::isIdle(const bw::Node* node) {
    // Null counts as not idle, so isCooling(nullptr) answers true and coolDown refuses it.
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

namespace {

// The node waits `after` seconds, then runs `step`; the sequence it runs.
bw::Action* runAfter(bw::Node* node, float after, bw::FiniteTimeAction* step) {
    // Wait and step form one sequence, so the node already counts as busy for isIdle during the
    // wait, before anything moves.
    return node->runAction(bw::Sequence::create(bw::DelayTime::create(after), step));
}

}  // namespace

bw::FiniteTimeAction* ChoreKit::slideTo(const bw::Vec2& to, float seconds) {
    return slideTo(to, seconds, kSlideSound, kSlideSoundSeconds);
}

bw::FiniteTimeAction* ChoreKit::slideTo(const bw::Vec2& to, float seconds, const char* sound,
                                        float soundSeconds) {
    // Only the move is eased; the sound runs beside it at its own pace, and the spawn lasts as
    // long as the longer of the two.
    return withSound(bw::EaseBackOut::create(bw::MoveTo::create(seconds, to)), sound, soundSeconds);
}

bw::Action* ChoreKit::slideIn(bw::Node* node, const bw::Vec2& to, float after, float seconds) {
    if (!node) return nullptr;
    return runAfter(node, after, slideTo(to, seconds));
}

// ---- hint loops ---------------------------------------------------------------------------------

bw::Action* ChoreKit::loopHint(bw::Node* hand, const HintStroke& s, int strokes, float waitBefore) {
    // A negative count is raised to 0 before the cast, which would otherwise turn it into an
    // enormous vector size.
    return loopHint(hand, std::vector<HintStroke>(static_cast<size_t>(std::max(strokes, 0)), s), waitBefore,
                    0);
}

bw::Action* ChoreKit::loopHint(bw::Node* hand, const std::vector<HintStroke>& strokes, float waitBefore,
                               float waitAfter) {
    if (!hand) return nullptr;
    std::vector<bw::FiniteTimeAction*> steps;
    if (waitBefore > 0) steps.push_back(bw::DelayTime::create(waitBefore));
    for (const HintStroke& s : strokes) {
        // The hand shrinks to nothing before it jumps to the start, so the jump is not seen. Two
        // strokes with the default times make a cycle of 2 x (0.1 + 1.0 + 0.3) = 2.8 s, plus the
        // waits.
        steps.push_back(bw::ScaleTo::create(0, 0));
        steps.push_back(bw::MoveTo::create(0, s.from));
        steps.push_back(bw::ScaleTo::create(s.grow, 1.0f));
        steps.push_back(bw::MoveTo::create(s.travel, s.to));
        if (s.vanishOnArrival) steps.push_back(bw::ScaleTo::create(0, 0));
        steps.push_back(bw::DelayTime::create(s.rest));
    }
    if (waitAfter > 0) steps.push_back(bw::DelayTime::create(waitAfter));
    return hand->runAction(bw::RepeatForever::create(bw::Sequence::createWithVector(steps)));
}

// ---- voice cool-down ----------------------------------------------------------------------------

bool ChoreKit::coolDown(bw::Node* holder, float seconds) {
    if (!holder || !isIdle(holder)) return false;
    // This delay is itself the latch: until it ends, isIdle is false and further calls return
    // false.
    holder->runAction(bw::DelayTime::create(seconds));
    return true;
}

// ---- the order of a round -----------------------------------------------------------------------

std::vector<int> ChoreKit::drawOrder(int n) {
    std::vector<int> order;
    if (n < 1) return order;
    const size_t k = static_cast<size_t>(n);
    // Entries run from 1 to n, so the flags need n + 1 places and index 0 stays unused.
    std::vector<bool> taken(k + 1, false);
    while (order.size() < k) {
        const int candidate = drawEntry(n);
        // A repeat is thrown away but has still used up a random value. For n = 4 the draws 3, 3,
        // 1, 4, 1, 2 give the order 3, 1, 4, 2.
        if (taken[static_cast<size_t>(candidate)]) continue;
        taken[static_cast<size_t>(candidate)] = true;
        order.push_back(candidate);
    }
    return order;
}

// ---- rectangle drops ----------------------------------------------------------------------------

bool ChoreKit::inDesignRect(float left, float bottom, float width, float height, const bw::Vec2& point) {
    return SceneProtocol::targetRect(left, bottom, width, height).containsPoint(point);
}

// ---- slides with a sound ------------------------------------------------------------------------

bw::FiniteTimeAction* ChoreKit::withSound(bw::FiniteTimeAction* motion, const char* sound,
                                          float soundSeconds) {
    return bw::Spawn::create(motion, SoundAction::create(sound, soundSeconds, 0));
}

bw::Action* ChoreKit::slideBy(bw::Node* node, const bw::Vec2& by, float after, float seconds,
                              const char* sound, float soundSeconds) {
    if (!node) return nullptr;
    return runAfter(node, after, withSound(bw::MoveBy::create(seconds, by), sound, soundSeconds));
}

bw::Action* ChoreKit::slideToWithSound(bw::Node* node, const bw::Vec2& to, float after, float seconds,
                                       const char* sound, float soundSeconds) {
    if (!node) return nullptr;
    return runAfter(node, after, withSound(bw::MoveTo::create(seconds, to), sound, soundSeconds));
}

// ---- bobbing hint hands -------------------------------------------------------------------------

bw::Action* ChoreKit::bobHint(bw::Node* hand, float delay, float dy, int moves, float moveSeconds) {
    if (!hand) return nullptr;
    // swingHint leaves running actions alone, so without this stop a second call would put two
    // loops on the same hand.
    hand->stopAllActions();
    return swingHint(hand, delay, bw::Vec2(0, dy), moves, moveSeconds);
}

bw::Action* ChoreKit::swingHint(bw::Node* hand, float delay, const bw::Vec2& away, int moves,
                                float moveSeconds, float rest) {
    if (!hand) return nullptr;
    std::vector<bw::FiniteTimeAction*> steps = {bw::DelayTime::create(delay), bw::Show::create()};
    // The moves are relative and start with -away, so an odd count shifts the hand further each
    // cycle: three moves of 15 leave it 15 units off every time.
    for (int i = 0; i < moves; ++i)
        steps.push_back(bw::MoveBy::create(moveSeconds, i % 2 == 0 ? bw::Vec2(-away.x, -away.y) : away));
    steps.push_back(bw::Hide::create());
    if (rest > 0) steps.push_back(bw::DelayTime::create(rest));
    return hand->runAction(bw::RepeatForever::create(bw::Sequence::createWithVector(steps)));
}

// ---- rubbing over dirt --------------------------------------------------------------------------

bool ChoreKit::rubHits(const bw::Node* rubArea, const bw::Node* dirt, int least) {
    // Both parents are needed for the conversions below, so a node outside the scene tree never
    // counts as hit.
    if (!rubArea || !dirt || !dirt->getParent() || !rubArea->getParent()) return false;
    if (dirt->getOpacity() < least) return false;
    // The dirt and the rub area may hang under different parents, so the position goes through
    // world space into the space the rub area's box is measured in.
    const bw::Vec2 world = dirt->getParent()->convertToWorldSpace(dirt->getPosition());
    return rubArea->getBoundingBox().containsPoint(rubArea->getParent()->convertToNodeSpace(world));
}

int ChoreKit::rubAway(bw::Node* dirt, int step) {
    if (!dirt) return 0;
    // The subtraction is done in int and stopped at 0: opacity 12 less 20 gives 0, where an
    // unsigned byte would wrap round to 248.
    const int left = std::max(0, static_cast<int>(dirt->getOpacity()) - step);
    dirt->setOpacity(static_cast<uint8_t>(left));
    return left;
}

// ---- wipes that count ---------------------------------------------------------------------------

bool ChoreKit::wipeIn(bw::Node* spot, int step, int doneAbove) {
    // Opacity 255 marks a finished spot, so completion is reported once and later wipes return
    // false.
    if (!spot || spot->getOpacity() == 255) return false;
    const int next = spot->getOpacity() + step;
    // The limit itself is not enough: with step 10 and doneAbove 240, a spot at 230 goes to 240
    // and returns false, and the next wipe finishes it. doneAbove must not exceed 255, or the cast
    // below could wrap.
    if (next > doneAbove) {
        spot->setOpacity(255);
        return true;
    }
    spot->setOpacity(static_cast<uint8_t>(next));
    return false;
}

bool ChoreKit::wipeOut(bw::Node* spot, double step, float doneBelow) {
    // A finished spot has scale 0 and stops here, which holds only while doneBelow is above 0.
    if (!spot || spot->getScale() < doneBelow) return false;
    spot->setScale(static_cast<float>(static_cast<double>(spot->getScale()) - step));
    if (spot->getScale() < doneBelow) {
        spot->setScale(0);
        return true;
    }
    return false;
}

// ---- looping sound ------------------------------------------------------------------------------

bool LoopingSound::start() {
    if (playing()) return false;
    id_ = bw::AudioEngine::getInstance().playEffect(file_, true, 1.0f, 0.0f, 1.0f);
    return true;
}

void LoopingSound::stop() {
    // The id is kept after the stop, so playing() depends on the engine's answer for it, not on
    // the id being cleared.
    bw::AudioEngine::getInstance().stopEffect(id_);
}

bool LoopingSound::playing() const {
    // Id 0 stands for a loop that was never started, and the engine is not asked about it.
    return id_ != 0 && bw::AudioEngine::getInstance().isEffectPlaying(id_);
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
    // Leaving here schedules nothing further, so the loop ends; 0 cannot be mistaken for an entry,
    // as those start at 1.
    if (!owner_ || !skeleton_ || params_.table.empty()) return 0;
    const int n = ChoreKit::drawEntry(static_cast<int>(params_.table.size()));
    const Move& m = params_.table[static_cast<size_t>(n - 1)];
    if (m.sound) SceneProtocol::playEffect(m.sound);
    // This replaces what plays on the track, while the rest is only queued behind it.
    skeleton_->setAnimation(params_.track, m.animation, false);
    skeleton_->addAnimation(params_.track, params_.rest, params_.restLoops, 0);
    // A 1.2 s move and one 2 s rest give a wait of 3.2 s; with a pause of 1.5 s the next draw
    // comes 4.7 s after this one.
    float wait = GetAnimationDuration(skeleton_, m.animation) +
                 static_cast<float>(params_.restPlays) * GetAnimationDuration(skeleton_, params_.rest);
    if (wait <= 0) {
        // The skeleton lacks its art (a missing or broken file): a wait of 0 s would draw, and
        // play the sound, every frame.
        if (!warnedNoLength_) {
            warnedNoLength_ = true;
            bw::logf(
                "SkeletonIdleLoop: the animations \"%s\" and \"%s\" have no length; drawing every %.1f s",
                m.animation, params_.rest.c_str(), static_cast<double>(noLengthWait()));
        }
        wait = noLengthWait();
    }
    // The next step is scheduled before the callback runs, so a callback that calls stop() or
    // resumeAfter() has the last word.
    start(wait);
    if (onDraw_) onDraw_();
    return n;
}

float SkeletonIdleLoop::noLengthWait() const {
    // A pause of exactly 0 also falls back to 1 s, since it would not slow the loop down.
    return params_.pauseSeconds > 0 ? params_.pauseSeconds : 1.0f;
}

void SkeletonIdleLoop::stop() {
    if (!owner_) return;
    // Either step may be the one pending, so both keys are cleared.
    owner_->unschedule(params_.pauseKey);
    owner_->unschedule(params_.drawKey);
}

void SkeletonIdleLoop::resumeAfter(float seconds) {
    // The pending step goes first; otherwise it could fire in the middle of the reaction.
    stop();
    start(seconds);
}
