/*
 * Keeps the tools of a chore in index order and gives them their slides, shakes and return
 * flights, mostly by composing ChoreKit and SceneProtocol calls. A rack is filled with add,
 * cleared with parkAll at a new step, asked with pickAt on a touch and given the same index back
 * on release. It holds plain pointers to sprites that live in the layer's tree, so it must not be
 * used after they are gone. The hit area and hint loops keep no state of their own beyond the
 * nodes they are given.
 */
#include "app/ToolRack.h"

#include "app/ChoreKit.h"
#include "app/Globals.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "engine/actions.h"
#include "engine/actions_ease.h"

// ---- a rack of parked tools ---------------------------------------------------------------------

ToolRack::ToolRack(bw::Node* layer, const bw::Vec2& home, const bw::Vec2& parked)
    : layer_(layer), home_(home), parked_(parked) {}

bw::Sprite* ToolRack::add(const std::string& file, int z) {
    // A default-built rack has no layer, so add leaves it empty and the indices unchanged.
    if (!layer_) return nullptr;
    bw::Sprite* s = createSprite(layer_, file, parked_, z);
    tools_.push_back(s);
    return s;
}

void ToolRack::parkAll() {
    for (bw::Sprite* s : tools_) s->setPosition(parked_);
}

int ToolRack::pickAt(const bw::Vec2& point) const {
    // Where boxes overlap, the tool added first wins, whatever the z order.
    for (size_t k = 0; k < tools_.size(); ++k)
        if (SceneProtocol::isGrabbable(tools_[k], point)) return static_cast<int>(k);
    return -1;
}

void ToolRack::sendHome(int k, float lockSeconds, int z) {
    // tool() filters the index, so the -1 of a missed pickAt can be passed straight in and does
    // nothing.
    if (bw::Sprite* s = tool(k)) sendHome(layer_, s, home_, "", lockSeconds, z);
}

bw::Sprite* ToolRack::tool(int k) const {
    return k >= 0 && k < size() ? tools_[static_cast<size_t>(k)] : nullptr;
}

// ---- rack tools one by one ----------------------------------------------------------------------

bw::FiniteTimeAction* ToolRack::shake(float degrees, float step) {
    // The turns are relative and cancel out (-5, +5, -5, +5), so repeating the shake does not
    // build up a tilt. At the defaults it takes 0.4 s.
    return bw::Sequence::create(bw::RotateBy::create(step, -degrees), bw::RotateBy::create(step, degrees),
                                bw::RotateBy::create(step, -degrees), bw::RotateBy::create(step, degrees));
}

bw::FiniteTimeAction* ToolRack::slideTo(const bw::Vec2& to, float seconds) {
    return ChoreKit::slideTo(to, seconds, kToolSound, kToolSoundSeconds);
}

bw::Action* ToolRack::slideIn(bw::Node* node, const bw::Vec2& to, float after, float seconds) {
    if (!node) return nullptr;
    return node->runAction(bw::Sequence::create(bw::DelayTime::create(after), slideTo(to, seconds)));
}

bw::Action* ToolRack::slideInBy(bw::Node* node, const bw::Vec2& by, float after, float seconds,
                                float soundSeconds) {
    return ChoreKit::slideBy(node, by, after, seconds, kToolSound, soundSeconds);
}

bw::Action* ToolRack::wiggle(bw::Node* node, const bw::Vec2& spot, float pause) {
    if (!node) return nullptr;
    // The jump is absolute, so a node standing elsewhere is drawn to `spot`. When this runs beside
    // slideIn, the pause should outlast the slide: a slide after 1.5 s ends at 1.9 s, well before
    // a first jump at 3 s. Each later round takes 0.5 s, the longer of jump and shake, plus the
    // pause.
    return node->runAction(bw::RepeatForever::create(bw::Sequence::create(
        bw::DelayTime::create(pause), bw::Spawn::create(bw::JumpTo::create(0.5f, spot, 15, 1), shake()))));
}

bw::Action* ToolRack::shakeLoop(bw::Node* node, float pause) {
    if (!node) return nullptr;
    return node->runAction(
        bw::RepeatForever::create(bw::Sequence::create(bw::DelayTime::create(pause), shake())));
}

void ToolRack::sendHome(bw::Node* layer, bw::Node* tool, const bw::Vec2& home, const std::string& sound,
                        float lockSeconds, int z) {
    SceneProtocol::Touch_End_MovingSprite(layer, tool, home, lockSeconds, z);
    if (!sound.empty()) SceneProtocol::playEffect(sound);
}

bool ToolRack::fingerIn(const bw::Vec2& point, float left, float bottom, float width, float height,
                        float shiftX) {
    bw::Rect r = SceneProtocol::targetRect(left, bottom, width, height);
    // The shift is added after the scaling, so it stays in window units.
    r.origin.x += shiftX;
    return r.containsPoint(point);
}

// ---- hit area -----------------------------------------------------------------------------------

bw::Sprite* HitArea::create(bw::Node* layer, float scale, int z, const std::string& file) {
    bw::Sprite* area = createSprite(layer, file, bw::Vec2(-300, 265), z);
    area->setVisible(false);
    // Replaces the window factors that createSprite sets under a layer, so the area's size depends
    // on the picture and `scale` alone.
    area->setScale(scale);
    return area;
}

void HitArea::place(bw::Sprite* area, const bw::Vec2& point, float scale) {
    if (!area) return;
    // Zero is a valid scale and shrinks the area to a point; the negative default keeps the size.
    if (scale >= 0) area->setScale(scale);
    area->setPosition(point);
}

std::vector<int> HitArea::met(const bw::Node* area, const std::vector<bw::Node*>& targets,
                              const std::function<bool(const bw::Node*)>& accepts) {
    std::vector<int> found;
    for (size_t i = 0; i < targets.size(); ++i) {
        const bw::Node* t = targets[i];
        // The filter is asked last, so it can rely on a target that is not null and already meets
        // the area. Indices refer to the list as passed: hits at the first and third places give 0
        // and 2, even with a null between them.
        if (t && ChoreKit::meet(area, t) && (!accepts || accepts(t))) found.push_back(static_cast<int>(i));
    }
    return found;
}

// ---- hint loops ---------------------------------------------------------------------------------

bw::Action* HintLoops::nudge(bw::Node* hand, float pause, float dx, int pairs, float step) {
    // swingHint counts single moves, so 3 pairs become 6 and the hand ends where it began.
    return ChoreKit::swingHint(hand, pause, bw::Vec2(dx, 0), 2 * pairs, step);
}

bw::Action* HintLoops::ghostJump(bw::Node* ghost, float pause, const bw::Vec2& from, const bw::Vec2& to,
                                 float height, float jumpSeconds, float shrinkSeconds) {
    if (!ghost) return nullptr;
    // Position and scale are reset in every pass, because the one before left the ghost at `to`
    // and perhaps at scale 0.
    std::vector<bw::FiniteTimeAction*> steps = {bw::DelayTime::create(pause), bw::Show::create(),
                                                bw::Place::create(from), bw::ScaleTo::create(0, 1.0f)};
    bw::FiniteTimeAction* jump = bw::JumpTo::create(jumpSeconds, to, height, 1);
    if (shrinkSeconds > 0) {
        // Scale 0 already makes the ghost vanish, so this branch needs no Hide. A shrink shorter
        // than the jump makes it vanish in flight; a longer one goes on at the landing point.
        steps.push_back(bw::Spawn::create(jump, bw::ScaleTo::create(shrinkSeconds, 0)));
    } else {
        steps.push_back(jump);
        steps.push_back(bw::Hide::create());
    }
    return ghost->runAction(bw::RepeatForever::create(bw::Sequence::createWithVector(steps)));
}
