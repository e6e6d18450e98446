/*
 * Scripts a short guided round on a Playarea by moving Tutorial_Step from 1 to 5. Each answered
 * step scores the round, rolls in the next scene and books Playarea::Resume_Game, which comes back
 * to resume() for the next hint; a hint pauses the screen and sets Asking, which lets touch() act.
 * Step 3 turns into step 4 without a resume, as the rocket is already in place. At step 5 resume()
 * hands over to normal play. The class works directly on the screen's own sprites and round, so
 * the screen must outlive it.
 */
#include "adventure/FirstLesson.h"
#include "shell/Language.h"

#include "adventure/Playarea.h"
#include "kit/Tags.h"
#include "shell/Globals.h"

#include "engine/actions/Ease.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"

#include <cstdio>

using namespace stagekit;
using namespace tallydoo;

namespace {
constexpr const char* kFont = "Pleasantly Plump";
constexpr float kHintAway = 1300;  // above the screen
constexpr float kHintShown = 735;
} // namespace

void FirstLesson::open(const char* questionHint) {
    // A house asking 1 + 3 rolls in with four coins, and play stops while the
    // hint explains the pad.
    const Stretch& st = p_.st_;
    // Step 1 is set before anything moves, so touch() claims the taps from the first frame; with
    // Asking still false they do nothing until the hint is down.
    Tutorial_Step = 1;
    Hint_Bg = Sprite::create("hint_bg.png");
    Hint_Bg->setPosition(st.at(512, kHintAway));
    Hint_Bg->setScaleX(st.sx + 1);
    Hint_Bg->setScaleY(st.sy);
    p_.addChild(Hint_Bg, zorder::kAdventureHint);
    Hint_Label = st.place(LabelTTF::create(tallydoo::tr(questionHint), kFont, 30), 512, kHintAway);
    Hint_Label->setColor(colors::white);
    p_.addChild(Hint_Label, zorder::kAdventureHint);
    Hint_Hand = st.sprite("finger.png", 324, 68);
    Hint_Hand->setOpacity(0);
    p_.addChild(Hint_Hand, zorder::kAdventureFront);
    const Vec2 stop = st.at(850, 360);
    p_.Object_Sprite = st.sprite("House.png", 1500, 360);
    p_.addChild(p_.Object_Sprite);
    p_.Object_Sprite->runAction(MoveTo::create(2, stop));
    p_.Question_Label = st.place(LabelTTF::create("1 + 3", kFont, 30), 1500, 360);
    p_.Question_Label->setColor(colors::black);
    p_.addChild(p_.Question_Label);
    p_.Question_Label->runAction(MoveTo::create(2, stop));
    static constexpr Vec2 coins[] = {{1500, 360}, {1550, 360}, {1500, 300}, {1550, 300}};
    for (std::size_t i = 0; i < 4; ++i) {
        p_.Coin_Sprite[i] = st.sprite("Obj5.png", coins[i].x, coins[i].y);
        p_.addChild(p_.Coin_Sprite[i]);
    }
    p_.round().open(
        {.op = 1, .operand1 = 1, .operand2 = 3, .answer = 4, .kind = 1, .lane = adventure::kLowerLane, .lessonStep = true},
        false);
    // The open question is the house, but four coins ride in beside it, so their number is set by
    // hand.
    p_.round().Coin_Count = 4;
    // Runs Playarea::update, which advances the round's clock while the position check is not yet
    // scheduled. resume() must take it off again when play starts, or time would be counted twice.
    p_.scheduleUpdate();
    // Two seconds is also the length of the roll-in moves above, so the pause comes as the house
    // and coins reach their places.
    p_.scheduleOnce(&Playarea::Pause_Game, 2);
}

void FirstLesson::pause() {
    p_.Hud_Menu->setEnabled(false);
    p_.pauseForHint();
    showHints(nullptr);
    blinkHand();
    Asking = true;
}

void FirstLesson::resume() {
    if (Tutorial_Step == 2) {
        p_.pauseForHint();
        showHints(tallydoo::tr("count the coins").c_str());
        blinkHand();
        Asking = true;
    } else if (Tutorial_Step == 3) {
        p_.pauseForHint();
        char text[256];
        std::snprintf(text, sizeof text, "%s, \n %s", tallydoo::tr("to delete your answer").c_str(),
                      tallydoo::tr("tap the stage or the X").c_str());
        showHints(text);
        // The pointing finger gives way to another picture, so the old node is removed and
        // Hint_Hand is set anew before anything uses it again.
        p_.removeChild(Hint_Hand);
        Hint_Hand = p_.st_.sprite("Hand.png", 551, 477);
        p_.addChild(Hint_Hand, zorder::kAdventureFront);
        const Stretch& st = p_.st_;
        // The hand jumps between the stage in the middle and the erase key at the right, showing
        // both places that answer this step.
        Hint_Hand->runAction(RepeatForever::create(Sequence::create(
            {DelayTime::create(1), MoveTo::create(0.1f, st.at(985, 209)), DelayTime::create(1),
             MoveTo::create(0.1f, st.at(551, 477)), DelayTime::create(1)})));
        // Only a label is added, not an entry in the round: entryErased looks for labels with
        // typed tags and moves on when it finds this one.
        p_.addTypedLabel("72");  // a wrong entry to erase
        Asking = true;
    } else {
        // The lesson is over. The lesson's clock stops before scheduleChecks starts the one in
        // Check_Position, the HUD works again, and the first ordinary object comes at once instead
        // of after Spawn_Time.
        Asking = false;
        p_.unscheduleUpdate();
        p_.Hud_Menu->setEnabled(true);
        p_.Create_Objects();
        p_.schedule(&Playarea::Create_Objects, p_.Spawn_Time);
        p_.scheduleChecks();
    }
}

bool FirstLesson::touch(Vec2 at) {
    if (Tutorial_Step < 1 || Tutorial_Step > 4) return false;
    // Between two hints the lesson is rolling on: keys wait for the next one.
    if (!Asking) return true;
    // Compares with the key's drawn box, so the test holds at any screen stretch.
    auto onKey = [&](int k) { return p_.Key_Sprite[k]->boundingBox().containsPoint(at); };
    switch (Tutorial_Step) {
    case 1:
        if (onKey(4)) houseAnswered();
        break;
    case 2:
        if (onKey(4)) coinsCounted();
        break;
    case 3:
        if (onKey(adventure::kEraseKey)) entryErased(true);
        else if (p_.Stage->boundingBox().containsPoint(at)) entryErased(false);
        break;
    default:
        // The lesson is started on level 1 only, so level_no is 1 here: the key for 1 + 0.
        if (onKey(level_no)) rocketAnswered();
        break;
    }
    return true;
}

bool FirstLesson::typeOne(int k) {
    // The old entry is dropped both on screen and in the round before the key is pressed, so what
    // is judged and shown is this digit alone, whatever was typed before.
    p_.pressKey(k);
    p_.removeTypedLabels();
    p_.round().clearEntry();
    const bool right = p_.round().press(k);
    p_.showEntry();
    return right;
}

void FirstLesson::houseAnswered() {
    typeOne(4);
    p_.playAnswerLabel(4);
    // Away from the lower lane the step does not count: Asking stays true, so the same key can be
    // tapped again.
    if (p_.laneOfCharacter() != adventure::kLowerLane) return;
    Asking = false;
    p_.round().score(adventure::kLowerLane, true);
    Tutorial_Step = 2;
    firstClimb();
    // The house and its sum leave by 1500 design points to the left, while the coins move up to
    // the places they have just left.
    p_.slide({p_.Object_Sprite, p_.Question_Label}, 1500);
    p_.Update_Score();
    hideHints(1);
    static constexpr Vec2 rest[] = {{850, 360}, {900, 360}, {850, 300}, {900, 300}};
    for (std::size_t i = 0; i < 4; ++i) p_.Coin_Sprite[i]->runAction(MoveTo::create(2, p_.st_.at(rest[i])));
    // The coins below ask how many they are, with the character up.
    adventure::Question coins;
    coins.kind = 5;
    coins.coinCount = coins.answer = 4;
    coins.lane = adventure::kUpperLane;
    coins.lessonStep = true;
    p_.round().open(coins, false);
    // The hint had paused the screen's scheduler. It must run again, or the Resume_Game booked
    // next would never fire.
    p_.resumeSchedulerAndActions();
    p_.scheduleOnce(&Playarea::Resume_Game, 2);
}

void FirstLesson::firstClimb() {
    // The lesson's first jump has moves of its own: character 3 heads a little
    // left of its column, character 2's smoke to the right of its vehicle.
    // Where the jump ends, both go back to their own column.
    struct Climb {
        Vec2 character, smoke;
    };
    static constexpr Climb climbs[] = {{{250, 550}, {145, 473}}, {{220, 560}, {204, 533}}, {{220, 550}, {204, 483}}};
    Playarea::LaneTargets to = p_.laneTargets(true);
    // A character number outside 1 to 3 takes the first row, the same fallback as in
    // Playarea::rowFor.
    const Climb& c = climbs[(Which_Character >= 1 && Which_Character <= 3 ? Which_Character : 1) - 1];
    to.character = c.character;
    to.smoke = c.smoke;
    // No spawn at the end of the move: the lesson has already opened the coins as its next
    // question.
    p_.laneChange(true, false, to);
}

void FirstLesson::coinsCounted() {
    typeOne(4);
    p_.playAnswerLabel(4);
    Audio::playEffect("Coins collected.mp3");
    if (p_.laneOfCharacter() != adventure::kUpperLane) return;
    Asking = false;
    const adventure::Score s = p_.round().score(adventure::kUpperLane, true);
    Tutorial_Step = 3;
    p_.laneChange(false, false);
    // The cluster is copied out before the flight, and only its first four places are used, the
    // ones open() filled.
    std::vector<Sprite*> coins(p_.Coin_Sprite.begin(), p_.Coin_Sprite.begin() + 4);
    p_.flyCoins(coins, 250, 337);
    p_.payCoins(s.coins, false);
    hideHints(1);
    // The house has slid out of sight by now; it is removed and its pointer cleared before the
    // rocket takes over Object_Sprite.
    if (p_.Object_Sprite) p_.removeChild(p_.Object_Sprite);
    p_.Object_Sprite = nullptr;
    p_.Question_Label->setVisible(false);
    // A rocket asking 1 + 0 comes next.
    const Stretch& st = p_.st_;
    p_.Rocket_Particle = ParticleSystem::create("rocket_new_particle.plist");
    st.place(p_.Rocket_Particle, 1500, 360);
    p_.addChild(p_.Rocket_Particle);
    p_.Object_Sprite = st.sprite("Obj3.png", 1500, 360);
    p_.addChild(p_.Object_Sprite);
    p_.Question_Label = st.place(LabelTTF::create("1 + 0", kFont, 30), 1500, 360);
    p_.Question_Label->setColor(colors::black);
    p_.addChild(p_.Question_Label);
    const Vec2 stop = st.at(850, 360);
    for (Node* n : {static_cast<Node*>(p_.Rocket_Particle), static_cast<Node*>(p_.Object_Sprite),
                    static_cast<Node*>(p_.Question_Label)})
        n->runAction(MoveTo::create(2, stop));
    p_.round().open(
        {.op = 1, .operand1 = 1, .operand2 = 0, .answer = 1, .kind = 3, .lane = adventure::kLowerLane, .lessonStep = true},
        false);
    p_.resumeSchedulerAndActions();
    p_.scheduleOnce(&Playarea::Resume_Game, 2);
}

void FirstLesson::entryErased(bool byKey) {
    if (byKey) p_.pressKey(adventure::kEraseKey);
    std::vector<Node*> typed;
    // The labels are gathered first and removed afterwards, because removing a child changes the
    // list being walked.
    for (Node* child : p_.getChildren())
        if (child->getTag() >= tags::kTypedLabel && child->getTag() <= tags::kTypedLabelLast) typed.push_back(child);
    for (Node* label : typed) {
        if (label == p_.Answer_Label) p_.Answer_Label = nullptr;
        p_.removeChild(label);
        Hint_Label->setString(tallydoo::tr(byKey ? "Then type the right answer" : "then type the right answer"));
        Hint_Hand->stopAllActions();
        Hint_Hand->setPosition(p_.st_.at(82, 217));
        blinkHand();
        // The step moves on only if a typed label was found, and play stays paused: the rocket
        // waits on screen for its answer.
        Tutorial_Step = 4;
    }
    p_.round().clearEntry();
}

void FirstLesson::rocketAnswered() {
    typeOne(level_no);
    Audio::playEffect("Rocket fly by.mp3");
    p_.playAnswerLabel(1);
    if (p_.laneOfCharacter() != adventure::kLowerLane) return;
    Asking = false;
    p_.round().score(adventure::kLowerLane, true);
    Tutorial_Step = 5;
    p_.laneChange(true, false);
    p_.slide({p_.Object_Sprite, p_.Question_Label}, 1500);
    // The trail is sent to where the label's slide will end, 1500 design points left of its
    // present place, so it leaves together with the rocket.
    if (p_.Rocket_Particle)
        p_.Rocket_Particle->runAction(MoveTo::create(
            1, Vec2(p_.Question_Label->getPositionX() - 1500 * p_.st_.sx, p_.Rocket_Particle->getPositionY())));
    p_.Update_Score();
    hideHints(1);
    p_.resumeSchedulerAndActions();
    // One second covers the climb and the slide; resume() then finds step 5 and starts normal
    // play.
    p_.scheduleOnce(&Playarea::Resume_Game, 1);
}

void FirstLesson::showHints(const char* text) {
    if (text) Hint_Label->setString(text);
    for (Node* n : {static_cast<Node*>(Hint_Label), static_cast<Node*>(Hint_Bg)})
        n->runAction(EaseOut::create(MoveTo::create(0.5f, p_.st_.at(512, kHintShown)), 5));
}

void FirstLesson::hideHints(float seconds) {
    for (Node* n : {static_cast<Node*>(Hint_Label), static_cast<Node*>(Hint_Bg)})
        n->runAction(MoveTo::create(seconds, p_.st_.at(512, kHintAway)));
    Hint_Hand->stopAllActions();
    Hint_Hand->setOpacity(0);
}

void FirstLesson::blinkHand() {
    // Earlier actions are stopped first, so two blinks, or a blink and a pointing move, do not
    // fight over the hand.
    Hint_Hand->stopAllActions();
    Hint_Hand->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(1), FadeTo::create(0.1f, 255), DelayTime::create(1), FadeTo::create(0.1f, 0)})));
}
