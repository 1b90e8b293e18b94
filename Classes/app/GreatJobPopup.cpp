/*
 * Builds the end-of-chore popup as a tree on the chore layer, then runs several timelines side by
 * side on the popup, the chore layer and the character. build() has to come first, since start()
 * animates the nodes it returns; start() also locks input and records the phase. The delays in
 * Params count from the call to start() and the timelines do not wait for one another, so moving
 * one leaves the others where they were. The scheduled navigation ends the run.
 */
#include "app/GreatJobPopup.h"

#include "app/Globals.h"
#include "app/MultiLanguage.h"
#include "app/ParticleSetup.h"
#include "app/SceneActions.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "engine/actions.h"

namespace {

bw::FiniteTimeAction* jumpWithSound(const bw::Vec2& to) {
    return bw::Spawn::create(bw::JumpTo::create(0.4f, to, 30, 1),
                             SoundAction::create("character entry.mp3", 0.16f, 0));
}

}  // namespace

GreatJobPopup::Nodes GreatJobPopup::build(bw::Node* choreLayer, const Params& params) {
    Nodes n;
    const std::string name = SceneProtocol::characterName();
    n.layer = bw::Layer::create();
    choreLayer->addChild(n.layer, kPopupLayerZ);
    n.layer->setScale(0);
    // The sprites stand at the plain design point: the popup layer scales about the window centre.
    n.backdrop = createSprite(n.layer, "Complete_PopupBg.png", bw::Vec2(512, 384), params.backdropZ);
    n.backdrop->setScale(10);
    n.ring = createSprite(n.layer, "pop_up_Circle.png", bw::Vec2(512, 384), 1);
    const bw::Vec2 at(POSX * params.characterPoint.x, POSY * params.characterPoint.y);
    n.character = createSkeletonAnimation(n.layer, name + ".json", name + ".atlas", 1.0f, at, 1);
    n.character->setScale(0.35f);
    n.banner = createSprite(n.layer, "pop_up_Upper.png", bw::Vec2(512, 384), 2);
    // The caption below sits at width / 1.8, a little past the middle of the banner: for a width
    // of 360 that is x = 200, not 180.
    const bw::Size banner = n.banner->getContentSize();
    // Looked up now, so the caption follows the language of the moment the popup is built.
    n.caption = createLabelSystem(n.banner, MultiLanguageString("Good Work..."), "Arial Rounded MT BOLD",
                                  banner.width / 1.8f, banner.height / 2, 90, bw::Color3B(255, 255, 255), 1);
    n.caption->setDimensions(400, 300);
    return n;
}

void GreatJobPopup::start(const Chore& chore, const Nodes& nodes, const Params& params) {
    bw::Node* layer = chore.layer;
    // The default lock of 5000000 s never runs out in practice; the chore is left at 11.0 s, long
    // before it.
    if (params.lockKeepsPendingUnlock)
        SceneProtocol::SetTouchWithDuration(layer, params.lockSeconds);
    else
        SceneProtocol::Touch_Method(layer, params.lockSeconds);
    if (params.toolBurstLayer)
        params.toolBurstLayer->ResetParticle(false, params.toolBurstPoint, params.toolBurstDelay);
    if (params.recordsPhase) RecentlyOpenPhase = Runningview;
    if (params.moveOutOfSight) params.moveOutOfSight->setPosition(100000, 100000);
    if (chore.settingPanel) chore.settingPanel->setVisible(false);
    if (chore.reward) chore.reward->ResetParticle(true, bw::Vec2(0, 0), params.burstDelay);

    // The 0.4 s is the length of the jump in jumpWithSound, so the cheer starts as the character
    // lands, at 2.0 + 0.4 = 2.4 s by default. Change the two together.
    const float cheerAt = params.characterDelay + 0.4f;
    if (bw::SkeletonAnimation* character = chore.character) {
        character->setLocalZOrder(10);
        // Two sequences side by side: the first only brings the character in, the second cheers,
        // waits and takes it back out once the first has ended.
        character->runAction(bw::Sequence::create(bw::DelayTime::create(params.characterDelay),
                                                  jumpWithSound(SceneProtocol::entryPoint())));
        character->runAction(bw::Sequence::create(
            bw::DelayTime::create(cheerAt), SetAnimation::create(character, "Right_Happy", false),
            AddAnimation::create(character, "Idle", false), bw::DelayTime::create(2.4f),
            jumpWithSound(SceneProtocol::parkingPoint())));
    }
    // The voice runs on the chore layer and not on the character, so it is heard even when
    // chore.character is null.
    layer->runAction(bw::Sequence::create(
        bw::DelayTime::create(cheerAt),
        SoundAction::create(SceneProtocol::characterName() + "_Right_Happy.mp3", 3.08f, 0)));

    // A spawn lasts as long as its longest part. By default the popup is open at 5.5 + 0.5 = 6.0
    // s, starts to close at 6.0 + 1.2 + 3.0 = 10.2 s and is done at 10.77 s, just before
    // leaveDelay. A longer goodWorkSeconds eats into that margin.
    nodes.layer->runAction(bw::Sequence::create(
        bw::DelayTime::create(params.popupDelay),
        bw::Spawn::create(SoundAction::create("pop up Window open.mp3", 0.39f, 0),
                          bw::ScaleTo::create(0.5f, params.openScale, params.openScale)),
        SoundAction::create("good work.mp3", params.goodWorkSeconds, 0),
        bw::Spawn::create(bw::DelayTime::create(3.0f), SoundAction::create("cheer sound.mp3", 2.35f, 0)),
        bw::Spawn::create(SoundAction::create("pop up Window close.mp3", 0.57f, 0),
                          bw::ScaleTo::create(0.5f, 0))));

    bw::SkeletonAnimation* dancer = nodes.character;
    // The first call replaces the running animation and the others queue behind it, so the dancer
    // goes through Happy_EB and Idle twice.
    dancer->runAction(bw::Sequence::create(
        bw::DelayTime::create(params.popupCharacterDelay), SetAnimation::create(dancer, "Happy_EB", false),
        AddAnimation::create(dancer, "Idle", false), AddAnimation::create(dancer, "Happy_EB", false),
        AddAnimation::create(dancer, "Idle", false)));

    // The default 6.0 s is popupDelay plus the 0.5 s zoom. A chore that moves popupDelay has to
    // move this delay too to keep them in step.
    nodes.caption->runAction(bw::Sequence::create(bw::DelayTime::create(params.captionDelay),
                                                  bw::Repeat::create(squashAndStretch(), 2)));

    std::function<void()> leave = chore.navigation;
    if (!leave) leave = [] { SceneProtocol::toLevelScreen(1.0f); };
    // leave is captured by value because the caller's Chore may be a temporary, gone long before
    // the delay ends.
    layer->scheduleOnce([leave](float) { leave(); }, params.leaveDelay, params.leaveKey);
}

GreatJobPopup::Nodes GreatJobPopup::show(const Chore& chore, const Params& params) {
    // Built first and started at once: every action starts in this frame, so the order of the two
    // makes no difference to the timeline.
    Nodes nodes = build(chore.layer, params);
    start(chore, nodes, params);
    return nodes;
}

GreatJobPopup::Nodes GreatJobPopup::show(const Chore& chore) {
    return show(chore, Params());
}
