/*
 * Runs the timed scale and sound actions of popups and the short flights of copied sprites.
 * Opening steps share one tag, which lets a close find and stop those still waiting or running.
 */
#include "app/SubPopup.h"

#include "app/SceneActions.h"
#include "app/Toolkit.h"
#include "engine/actions.h"

namespace {

// The node waits `wait` seconds, then runs `step`; the sequence is tagged as part of an opening.
void openingStep(bw::Node* node, float wait, bw::FiniteTimeAction* step) {
    node->runAction(bw::Sequence::create(bw::DelayTime::create(wait), step))->setTag(SubPopup::kOpeningTag);
}

}  // namespace

void SubPopup::open(bw::Node* popup, float wait, float scale, float seconds) {
    if (!popup) return;
    openingStep(popup, wait, bw::ScaleTo::create(seconds, scale));
}

void SubPopup::later(bw::Node* node, float wait, const std::string& file, float seconds) {
    if (!node) return;
    openingStep(node, wait, SoundAction::create(file, seconds, 0));
}

void SubPopup::cancelOpening(std::initializer_list<bw::Node*> nodes) {
    for (bw::Node* n : nodes) {
        // One node can carry several opening actions under the same tag, such as a growth and a
        // sound, so this repeats until none is found.
        if (!n) continue;
        while (n->getActionByTag(kOpeningTag)) n->stopActionByTag(kOpeningTag);
    }
}

void SubPopup::close(bw::Node* popup, float wait, float seconds) {
    if (!popup) return;
    // Untagged, so cancelOpening leaves it alone. Cancel first: an opening due at 1.0 s would
    // regrow a popup that finished closing at 0.9 s.
    popup->runAction(bw::Sequence::create(bw::DelayTime::create(wait), bw::ScaleTo::create(seconds, 0)));
}

bw::Sprite* FlyingCopy::launch(bw::Node* parent, const std::string& file, const bw::Vec2& from,
                               const bw::Vec2& to, int z, float seconds) {
    if (!parent) return nullptr;
    bw::Sprite* copy = createSprite(parent, file, from, z);
    copy->setScale(0.1f);
    copy->runAction(bw::Sequence::create(
        bw::Spawn::create(bw::MoveTo::create(seconds, to), bw::ScaleTo::create(seconds, 1.0f)),
        bw::RemoveSelf::create()));
    return copy;
}
