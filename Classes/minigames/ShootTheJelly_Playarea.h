#pragma once
#include "minigames/MiniGameFrame.h"

#include "engine/base/Value.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <array>
#include <vector>

// The jelly shooter: jellies sink slowly from above the screen towards a little
// shooter at the bottom centre. The child touches the sky; the shooter turns
// to the finger and fires ice balls, and keeps firing while the finger moves.
// A ball that meets a jelly low enough on the screen bursts it for 2 points; a
// jelly that sinks down to the shooter ends the game at once. It plays inside
// the shared mini-game frame.
//
// One ball climbs at a time: the next is fired once the newest has climbed
// above 450, burst something, or come to rest at the end of its flight. Burst
// jellies and their balls are parked far off screen, never removed.
class ShootTheJelly_Playarea : public stagekit::Layer {
public:
    STAGEKIT_CREATE_FUNC(ShootTheJelly_Playarea)
    static stagekit::Scene* scene();
    bool init() override;

    // Play begins: the frame's clock, a jelly every 0.9 s, the hit test.
    void START_THE_GAME();
    void Create_Jelly(float);
    void Shoot();
    void characterAction();
    void update(float) override;

    void ccTouchesBegan(const stagekit::TouchSet& touches) override;
    void ccTouchesMoved(const stagekit::TouchSet& touches) override;
    void ccTouchesEnded(const stagekit::TouchSet& touches) override;
    void keyBackClicked() override;
    stagekit::Value liveState() const override;

    static constexpr int kJellyTag = 10000, kBallTag = 1;
    static constexpr float kIgnoredBelow = 311, kFiresBelow = 870;
    static constexpr float kClimbedAbove = 450, kBurstsBelow = 675, kSinksTo = 250;

    stagekit::Layer* Jelly_Man = nullptr;
    // The shooter's parts in the order they are added: body, hands, gun, head.
    enum Part { Body, LeftHand, RightHand, Gun, Head, kParts };
    std::array<stagekit::Sprite*, kParts> Parts{};
    stagekit::Sprite* Gun_Tip = nullptr;
    stagekit::Sprite* Sky_Mark = nullptr;
    int Next_Jelly_Tag = kJellyTag;
    int Next_Ball_Tag = kBallTag;
    std::vector<stagekit::Sprite*> Jellies, Balls;

    bool isFiring() const;

    tallydoo::MiniGameFrame Frame{tallydoo::MiniGame::ShootTheJelly_Playarea};

private:
    void addShooter();
    void idleAction();
    // The finger is lifted (or no longer heard): the firing stops, the pose settles.
    void letGo();
    // Body and head pulse to `grow`, hands and gun bob, `beat` seconds each way.
    void animate(float grow, float handBob, float gunBob, float beat);
    bool turnTo(const stagekit::TouchSet& touches, stagekit::Vec2& point);
    void fireEachFrame(float);
    bool newestBallClimbing() const;
    void burst(std::size_t jelly, std::size_t ball);
    void hideJellies();

    tallydoo::Stretch st_;
};
