#pragma once
// What every scene replacement does beyond the director's own bookkeeping: the first scene, a
// replacement by a screen or a transition, and a transition's hand-over to its incoming scene.
//
// The outgoing scene stops the actions that run on the scene node (a banner squeeze in progress)
// and stands at full height again; the incoming scene takes the stored banner ratio "Scale_Ratio",
// so the squeeze holds on every screen.
namespace bw {
class Scene;
}

/// Anchors every new scene at its top centre and routes every replacement through
/// applySceneReplacement. Launch calls it before the first scene is made.
void installSceneReplacement();
/// The two replacement steps; `running` is null for the first scene.
void applySceneReplacement(bw::Scene* running, bw::Scene* incoming);
