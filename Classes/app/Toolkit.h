#pragma once
// The game's scene-building toolkit: free functions that every screen, chore, board and popup
// uses to make and animate its nodes, and the design-to-window factors.
//
// A function that creates a node takes the parent first, adds the node to it and returns it; the
// parent owns the node through the tree and the toolkit keeps no pointer. Positions passed in are
// already window units (callers multiply design coordinates by POSX and POSY); nothing here
// converts a position. Nothing returns null: a missing image gives the engine's placeholder
// sprite, a missing particle description an inert emitter, missing skeleton files an empty
// skeleton.
//
//     auto* plate = createSprite(this, "Plate.png", bw::Vec2(POSX * 512, POSY * 300), 4);
//     ScaleInOutEffectOnce(plate);
//     auto* boy = createSkeletonAnimation(this, "Boy_1.json", "Boy_1.atlas", 0.8f, bw::Vec2(757, -290), 5);
//     boy->setAnimation(0, "Idle", true);
#include <string>

#include "engine/geometry.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/particle_system.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace bw {
class Sequence;
}

/// Window width over the design width of its orientation (1024 landscape, 768 portrait).
float windowFactorX();
/// Window height over the design height of its orientation (768 landscape, 1024 portrait).
float windowFactorY();
/// The mean of the two factors.
float windowFactorXY();

// The design-to-window factors, read from the director's window size at every use (never cached),
// so a scene built after a size change sees the new size.
#define POSX (windowFactorX())
#define POSY (windowFactorY())
#define SCALE_XY (windowFactorXY())

/// A design point in window units: (POSX * x, POSY * y).
bw::Vec2 P(float x, float y);
/// The wide layout's extra width, I5_Width, as a float.
float i5();

/// Action tags of the two pulses.
constexpr int kScaleInOutEffectTag = 5556;
constexpr int kTapEffectTag = 555;

// ---- sprites ------------------------------------------------------------------------------------
// Under a layer (any class derived from the engine's layer, menus and colour layers included) the
// sprite gets scale (POSX, POSY); under any other parent it keeps scale 1, since that parent's own
// scale already applies.

/// Sprite of the image file at `point`, added to `parent` at local z order `z`.
bw::Sprite* createSprite(bw::Node* parent, const std::string& file, const bw::Vec2& point, int z);
/// Sprite of the image file at (x, y), added at local z order `z`.
bw::Sprite* createSprite(bw::Node* parent, const std::string& file, float x, float y, int z);
/// Sprite of the image file at `point`, added without a z order.
bw::Sprite* createSprite(bw::Node* parent, const std::string& file, const bw::Vec2& point);
/// Sprite of the image file at (x, y), added without a z order.
bw::Sprite* createSprite(bw::Node* parent, const std::string& file, float x, float y);
/// Sprite of a texture the caller holds, at (x, y); added without a z order, then given local z `z`.
bw::Sprite* createSprite(bw::Node* parent, bw::Texture2D* texture, float x, float y, int z);
/// Gives the sprite the picture the file holds now: the texture the cache keeps under that name
/// (an older picture written under the same name) is dropped and the file read again. Sprites
/// that show the older picture keep it.
void setTextureAfresh(bw::Sprite* sprite, const std::string& file);

/// Full-window background at the window centre: the plain file scaled by (POSX, POSY), or, when a
/// wide file is given (not null) and the wide layout is on, the wide file unscaled. Added without
/// a z order.
bw::Sprite* createBackground(bw::Node* parent, const char* file, const char* wideFile);

/// System-font label: no box (no wrapping), left and top alignment, anchor (0.5, 0.7), at (x, y),
/// scale (POSX, POSY) whatever the parent, with the tag and colour; added at local z 1.
bw::Label* createLabelSystem(bw::Node* parent, const std::string& text, const std::string& font, float x,
                             float y, float size, const bw::Color3B& colour, int tag);

/// Skeleton node of the JSON and atlas files through the skeleton-data cache (data scale 1), with
/// the uniform node scale `scale`, at `point`, added at local z `z`. No animation is set.
bw::SkeletonAnimation* createSkeletonAnimation(bw::Node* parent, const std::string& jsonFile,
                                               const std::string& atlasFile, float scale,
                                               const bw::Vec2& point, int z);

/// Particle emitter of the property list at `point` (unscaled), added at local z `z`, removing
/// itself when finished if `autoRemove`; when `stopNow` its emission is stopped at once.
bw::ParticleSystem* AddParticle(bw::Node* parent, const std::string& file, const bw::Vec2& point,
                                bool stopNow, bool autoRemove, int z);

// ---- pulses and clicks --------------------------------------------------------------------------

/// One pulse: scale to 1.1 x SCALE_XY in 0.2 s, back to SCALE_XY in 0.2 s (action tag 5556).
/// The node ends at SCALE_XY whatever its scale was; a second pulse runs beside the first.
void ScaleInOutEffectOnce(bw::Node* node);
/// The same pulse (inner sequence tagged 555) inside a back-out easing.
void TapEffect(bw::Node* node);
/// TapEffect, returning the easing the node runs (null without a node), so that a caller can tag
/// it and stop it early.
bw::Action* TapPulse(bw::Node* node);
/// Action tag of the tap pulse of an item in a paged panel. The pulse can outlast the lock that
/// follows the tap; a page turn stops it, or it would scale the hidden item back into sight.
constexpr int kItemPulseTag = 556;
/// Tags an item's pulse (an action the item runs) with kItemPulseTag; nothing without a pulse.
void tagItemPulse(bw::Action* pulse);
/// Hides an item of a paged panel: its tagged pulse is stopped, then it takes scale 0. Its other
/// actions go on.
void hidePanelItem(bw::Node* item);
/// Squash and stretch: scale to (0.9, 1.1), (1.1, 0.9) and back to (1, 1), 0.1 s each.
bw::Sequence* squashAndStretch();
/// The wobble of a corner button, for as long as it lives: a pause of 0.5 to 2.5 s, drawn once,
/// then a squash and stretch.
void wobbleForever(bw::Node* button);
/// The back and language buttons in the top left corner of the front screens, each wobbling.
struct CornerButtons {
    bw::Sprite* back = nullptr;
    bw::Sprite* language = nullptr;
};
CornerButtons createCornerButtons(bw::Node* parent);
/// Plays "Other button.mp3" once.
void TapSound();
/// Plays "Tap Button.mp3" once.
void TapButtonSound();

// ---- queries ------------------------------------------------------------------------------------

/// Whether `point`, in the space of `space`, lies on `object` (edges count as inside). When the
/// object is a child of `space`: its bounding box in that space (anchor, scale and rotation
/// included). Otherwise: its unscaled content rectangle centred on its position converted into
/// `space`, so scale and rotation are ignored and the anchor is taken as the centre.
bool isObjectIntersect(const bw::Vec2& point, const bw::Node* object, const bw::Node* space);

/// The printf-style `format` with `n` filled in, for file-name patterns like "Plate_%d.png". Only a
/// format with exactly one int conversion (%d or %i, with flags, width or precision, no length
/// modifier) is filled; any other format is logged and returned unchanged.
std::string getFormatedString(const std::string& format, int n);

// ---- skeleton utilities -------------------------------------------------------------------------

/// Duration in seconds of the skeleton's animation of exactly that name; 0 when it has none.
float GetAnimationDuration(bw::SkeletonAnimation* skeleton, const std::string& name);
/// Alpha 0 on the slot of exactly that name (its red, green and blue stay); unknown: no change.
void HideSlot(bw::SkeletonAnimation* skeleton, const std::string& slotName);
/// Alpha 1 on the slot of exactly that name; unknown: no change.
void ShowSlot(bw::SkeletonAnimation* skeleton, const std::string& slotName);
/// Alpha 0 on every slot whose name contains `text` (case-sensitive); logs "Slot %s" and "Str %s"
/// for every slot and "Hidden %d" with the index of each one hidden.
void HideSlotSubStr(bw::SkeletonAnimation* skeleton, const std::string& text);
/// Alpha 1 on every slot whose name contains `text`; logs "show %d" with the index of each one.
void ShowSlotSubStr(bw::SkeletonAnimation* skeleton, const std::string& text);
/// Logs "%s,%f" (name, duration) for every animation of the skeleton, in file order.
void PrintAllAnimation(bw::SkeletonAnimation* skeleton);
