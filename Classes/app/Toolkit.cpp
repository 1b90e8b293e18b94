/*
 * Creates nodes, runs small effects on them and answers questions about touches, file names and
 * skeletons. The sprite makers share placeSprite, which applies the window factors by the kind of
 * parent before the node is attached. The pulses share one sequence and differ in tag and easing;
 * those tags are how a later call finds and stops them. The skeleton helpers work on the live
 * state of the node passed in. No state is kept here: window size, textures and skeleton data are
 * fetched from the engine or the caches at each call.
 */
#include "app/Toolkit.h"

#include <cctype>
#include <cstring>

#include "app/Globals.h"
#include "app/SkeletonDataCache.h"
#include "engine/actions.h"
#include "engine/actions_ease.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/skeleton_state.h"
#include "engine/texture_cache.h"
#include "engine/trace.h"

// The orientation picks the divisor: a 2048 x 1536 window gives 2048 / 1024 = 2, and 1536 x 2048
// gives 1536 / 768 = 2. A square window uses 1024 here and in windowFactorY, so both factors stay
// equal.
float windowFactorX() {
    bw::Size w = bw::Director::getInstance()->getWinSize();
    return w.width / (w.width < w.height ? 768.0f : 1024.0f);
}

float windowFactorY() {
    bw::Size w = bw::Director::getInstance()->getWinSize();
    return w.height / (w.width > w.height ? 768.0f : 1024.0f);
}

// For pulses, which need one uniform scale: a 1280 x 768 window has factors 1.25 and 1, so this
// gives 1.125.
float windowFactorXY() {
    return (windowFactorX() + windowFactorY()) / 2;
}

bw::Vec2 P(float x, float y) {
    return bw::Vec2(POSX * x, POSY * y);
}

float i5() {
    return static_cast<float>(I5_Width);
}

namespace {

// Positions and, under a layer, scales a new sprite. The type test is on the parent's dynamic
// class, so every screen, popup and menu counts as a layer.
bw::Sprite* placeSprite(bw::Sprite* sprite, bw::Node* parent, const bw::Vec2& point) {
    sprite->setPosition(point);
    if (parent && dynamic_cast<bw::Layer*>(parent)) sprite->setScale(POSX, POSY);
    return sprite;
}

bw::Sprite* spriteOfFile(bw::Node* parent, const std::string& file, const bw::Vec2& point) {
    return placeSprite(bw::Sprite::create(file), parent, point);
}

void playClick(const char* file) {
    bw::AudioEngine::getInstance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

bw::Sequence* pulse() {
    const float scale = SCALE_XY;
    const float big = static_cast<float>(1.1 * scale);
    return bw::Sequence::create(bw::ScaleTo::create(0.2f, big), bw::ScaleTo::create(0.2f, scale));
}

// True when `format` holds exactly one int conversion and otherwise only literal text and "%%".
bool isSingleIntFormat(const std::string& format) {
    int conversions = 0;
    // Each round starts at a percent sign and consumes the whole conversion: flags, width,
    // precision, then the type letter. In "Plate_%03d.png" it passes 0 and 3, accepts d and counts
    // one. strchr also matches a terminating zero, hence the separate test for that character.
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        ++i;
        // An escaped percent is plain text, so "%%d" counts as no conversion.
        if (i < format.size() && format[i] == '%') continue;
        while (i < format.size() && std::strchr("-+ #0", format[i]) && format[i] != '\0') ++i;
        while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) ++i;
        if (i < format.size() && format[i] == '.') {
            ++i;
            while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) ++i;
        }
        // Rejects a percent sign at the end, other types such as %s, length modifiers and a '*'
        // width. Each of these would make the formatter read something other than the one int it
        // is given.
        if (i >= format.size() || (format[i] != 'd' && format[i] != 'i')) return false;
        ++conversions;
    }
    // Zero conversions fail as well, so a plain name without a pattern is not treated as a format.
    return conversions == 1;
}

}  // namespace

// ---- sprites ------------------------------------------------------------------------------------

bw::Sprite* createSprite(bw::Node* parent, const std::string& file, const bw::Vec2& point, int z) {
    // Without a parent the sprite comes back unattached and without the window factors, even if it
    // is put under a layer later.
    bw::Sprite* s = spriteOfFile(parent, file, point);
    if (parent) parent->addChild(s, z);
    return s;
}

bw::Sprite* createSprite(bw::Node* parent, const std::string& file, float x, float y, int z) {
    return createSprite(parent, file, bw::Vec2(x, y), z);
}

bw::Sprite* createSprite(bw::Node* parent, const std::string& file, const bw::Vec2& point) {
    bw::Sprite* s = spriteOfFile(parent, file, point);
    if (parent) parent->addChild(s);
    return s;
}

bw::Sprite* createSprite(bw::Node* parent, const std::string& file, float x, float y) {
    return createSprite(parent, file, bw::Vec2(x, y));
}

bw::Sprite* createSprite(bw::Node* parent, bw::Texture2D* texture, float x, float y, int z) {
    bw::Sprite* s = placeSprite(bw::Sprite::createWithTexture(texture), parent, bw::Vec2(x, y));
    if (parent) parent->addChild(s);
    s->setLocalZOrder(z);
    return s;
}

void setTextureAfresh(bw::Sprite* sprite, const std::string& file) {
    auto& cache = bw::TextureCache::getInstance();
    // The removal has to come first: addImage hands back a texture still cached under the name and
    // would not read the file again.
    cache.removeTextureForKey(file);
    sprite->setTexture(cache.addImage(file));
}

bw::Sprite* createBackground(bw::Node* parent, const char* file, const char* wideFile) {
    bw::Size win = bw::Director::getInstance()->getWinSize();
    // Both conditions are needed, so a screen without a wide picture falls back to the plain one
    // in the wide layout.
    const bool wide = wideFile && isIphone5;
    bw::Sprite* s = bw::Sprite::create(wide ? wideFile : (file ? file : ""));
    s->setPosition(win.width / 2, win.height / 2);
    // Set here and not through createSprite, so the plain picture is scaled under any kind of
    // parent.
    if (!wide) s->setScale(POSX, POSY);
    if (parent) parent->addChild(s);
    return s;
}

bw::Label* createLabelSystem(bw::Node* parent, const std::string& text, const std::string& font, float x,
                             float y, float size, const bw::Color3B& colour, int tag) {
    bw::Label* label = bw::Label::createWithSystemFont(text, font, size, bw::Size(0, 0),
                                                       bw::TextHAlignment::LEFT, bw::TextVAlignment::TOP);
    label->setAnchorPoint(bw::Vec2(0.5f, 0.7f));
    label->setPosition(x, y);
    label->setScale(POSX, POSY);
    label->setTag(tag);
    label->setColor(colour);
    if (parent) parent->addChild(label, 1);
    return label;
}

bw::SkeletonAnimation* createSkeletonAnimation(bw::Node* parent, const std::string& jsonFile,
                                               const std::string& atlasFile, float scale,
                                               const bw::Vec2& point, int z) {
    // The loaded data belongs to the cache for the rest of the run; the node only shares it.
    bw::SkeletonAnimation* skeleton = SkeletonDataCache::createSkeleton(jsonFile, atlasFile, 1.0f);
    // The size is set on the node while the data is loaded at scale 1, so skeletons of different
    // sizes can share the same data.
    skeleton->setScale(scale);
    skeleton->setPosition(point);
    if (parent) parent->addChild(skeleton, z);
    return skeleton;
}

bw::ParticleSystem* AddParticle(bw::Node* parent, const std::string& file, const bw::Vec2& point,
                                bool stopNow, bool autoRemove, int z) {
    bw::ParticleSystem* p = bw::ParticleSystem::create(file);
    p->setPosition(point);
    if (parent) parent->addChild(p, z);
    // An emitter that removes itself leaves the caller's pointer dangling. Whoever keeps the
    // pointer to start the emitter later should pass false.
    p->setAutoRemoveOnFinish(autoRemove);
    if (stopNow) p->stopSystem();
    return p;
}

// ---- pulses and clicks --------------------------------------------------------------------------

void ScaleInOutEffectOnce(bw::Node* node) {
    if (!node) return;
    bw::Sequence* seq = pulse();
    seq->setTag(kScaleInOutEffectTag);
    node->runAction(seq);
}

bw::Sequence* squashAndStretch() {
    return bw::Sequence::create(bw::ScaleTo::create(0.1f, 0.9f, 1.1f), bw::ScaleTo::create(0.1f, 1.1f, 0.9f),
                                bw::ScaleTo::create(0.1f, 1.0f, 1.0f));
}

void wobbleForever(bw::Node* button) {
    if (!button) return;
    // The draw is a 32-bit value spread over 2 s: 0 gives a pause of 0.5 s, the middle about 1.5
    // s, the maximum 2.5 s. Separate draws keep neighbouring buttons from wobbling in step.
    const double r = bw::Random::next();
    const float pause = static_cast<float>(0.5 + 2.0 * r / 4294967295.0);
    button->runAction(
        bw::RepeatForever::create(bw::Sequence::create(bw::DelayTime::create(pause), squashAndStretch())));
}

CornerButtons createCornerButtons(bw::Node* parent) {
    CornerButtons corner;
    corner.back = createSprite(parent, "Setting_Back.png", bw::Vec2(POSX * 55 - i5(), POSY * 690));
    corner.language = createSprite(parent, "Setting_multi.png", bw::Vec2(145 - i5(), 690));
    wobbleForever(corner.back);
    wobbleForever(corner.language);
    return corner;
}

void TapEffect(bw::Node* node) {
    TapPulse(node);
}

bw::Action* TapPulse(bw::Node* node) {
    if (!node) return nullptr;
    bw::Sequence* seq = pulse();
    // The tag goes on the inner sequence, while the action the node runs is the easing around it.
    // That is why the easing is returned: tagItemPulse marks it so that hidePanelItem can find it
    // on the node.
    seq->setTag(kTapEffectTag);
    bw::Action* eased = bw::EaseBackOut::create(seq);
    node->runAction(eased);
    return eased;
}

void tagItemPulse(bw::Action* pulse) {
    if (pulse) pulse->setTag(kItemPulseTag);
}

void hidePanelItem(bw::Node* item) {
    // The item must not be null. Only pulses marked through tagItemPulse are stopped here; an
    // unmarked one would end by setting the item to SCALE_XY.
    item->stopAllActionsByTag(kItemPulseTag);
    // Hiding works through scale and not visibility, so showing the item again means giving it its
    // scale back.
    item->setScale(0);
}

void TapSound() {
    playClick("Other button.mp3");
}

void TapButtonSound() {
    playClick("Tap Button.mp3");
}

// ---- queries ------------------------------------------------------------------------------------

bool isObjectIntersect(const bw::Vec2& point, const bw::Node* object, const bw::Node* space) {
    if (!object || !space) return false;
    const bw::Node* parent = object->getParent();
    if (parent == space) return object->getBoundingBox().containsPoint(point);
    // An object without a parent has its own position taken as the world position.
    bw::Vec2 world = parent ? parent->convertToWorldSpace(object->getPosition()) : object->getPosition();
    bw::Vec2 centre = space->convertToNodeSpace(world);
    const bw::Size& size = object->getContentSize();
    // A 100 x 40 object centred at (300, 200) covers x 250 to 350 and y 180 to 220, so (340, 215)
    // is a hit.
    bw::Rect box(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
    return box.containsPoint(point);
}

std::string getFormatedString(const std::string& format, int n) {
    // The pattern is checked at run time because the compiler cannot match a variable format with
    // its argument. "Plate_%d.png" with 3 gives "Plate_3.png".
    if (!isSingleIntFormat(format)) {
        bw::logf("getFormatedString: \"%s\" is not a format with one %%d; left as it is", format.c_str());
        return format;
    }
    return bw::formatString(format.c_str(), n);
}

// ---- skeleton utilities -------------------------------------------------------------------------

float GetAnimationDuration(bw::SkeletonAnimation* skeleton, const std::string& name) {
    if (!skeleton) return 0;
    for (const bw::AnimationData& a : skeleton->getState().getData().animations)
        if (a.name == name) return a.duration;
    // The same 0 stands for a missing skeleton, an unknown name and an animation of no length, so
    // a caller timing something by it should expect to go on at once.
    return 0;
}

namespace {

void setSlotAlpha(bw::SkeletonAnimation* skeleton, const std::string& slotName, float alpha) {
    if (!skeleton) return;
    if (bw::Slot* slot = skeleton->findSlot(slotName)) slot->color.a = alpha;
}

// Walks the slots in data order; the state's slots are kept in that same order.
template <typename OnMatch>
void forSlotsContaining(bw::SkeletonAnimation* skeleton, const std::string& text, bool logEach,
                        OnMatch onMatch) {
    if (!skeleton) return;
    // Taken by reference, so the callback changes the skeleton's own slots and not copies.
    std::vector<bw::Slot>& slots = skeleton->getState().getSlots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const std::string& name = slots[i].getName();
        if (logEach) {
            bw::logf("Slot %s", name.c_str());
            bw::logf("Str %s", text.c_str());
        }
        // The match may sit anywhere in the name: "arm" also finds "forearm". An empty text
        // matches every slot.
        if (name.find(text) != std::string::npos) onMatch(slots[i], static_cast<int>(i));
    }
}

}  // namespace

void HideSlot(bw::SkeletonAnimation* skeleton, const std::string& slotName) {
    setSlotAlpha(skeleton, slotName, 0);
}

void ShowSlot(bw::SkeletonAnimation* skeleton, const std::string& slotName) {
    setSlotAlpha(skeleton, slotName, 1);
}

void HideSlotSubStr(bw::SkeletonAnimation* skeleton, const std::string& text) {
    forSlotsContaining(skeleton, text, true, [](bw::Slot& slot, int i) {
        slot.color.a = 0;
        bw::logf("Hidden %d", i);
    });
}

// Sets full alpha whatever a slot had before, so hiding and showing by the same text does not
// bring back a half-transparent slot.
void ShowSlotSubStr(bw::SkeletonAnimation* skeleton, const std::string& text) {
    forSlotsContaining(skeleton, text, false, [](bw::Slot& slot, int i) {
        slot.color.a = 1;
        bw::logf("show %d", i);
    });
}

// The names logged are the exact ones GetAnimationDuration compares with.
void PrintAllAnimation(bw::SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    for (const bw::AnimationData& a : skeleton->getState().getData().animations)
        bw::logf("%s,%f", a.name.c_str(), static_cast<double>(a.duration));
}
