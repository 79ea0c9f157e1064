#pragma once
#include "actor/inert_actor.h"
#include "actor/ut/chase_obj.h"
#include "platform/vec2.h"

// One row per character: how the aim marker looks and how fast it follows.
struct GuideDef {
    int row;
    int unused;
    int chaseDuration;  // frames the marker takes to reach a new target
    const char* motionFile;
};

extern const GuideDef kGuideDefs[3];

// A player's aim marker: the Boy's marker glides around the player (style 0),
// the Girl's dotted line shows where the shot goes and its first bounce
// (style 1), Space shows nothing (style 2). It takes part in no hit.
class Guide : public InertActor {
public:
    static constexpr int kMarker = 0;
    static constexpr int kDottedLine = 1;
    static constexpr int kHidden = 2;

    explicit Guide(int character);

    void Update() override;
    void Draw() override;

    void SetAnchor(Vec2 point) { anchor = point; }
    Vec2 Anchor() const { return anchor; }
    // The marker eases from where it is now towards anchor + offset.
    void SetTarget(Vec2 offset);
    Vec2 TargetOffset() const { return chase.Target(); }
    Vec2 CurrentPosition();
    int Style() const { return style; }

private:
    const GuideDef* def;
    int style;
    int counter = 0;
    Vec2 anchor;
    UT::ChaseObj chase;
};
