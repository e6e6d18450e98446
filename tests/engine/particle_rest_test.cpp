// A burst that has played out stays in the tree (games keep their bursts) but
// costs no update until it is started again.
#include "EngineFixture.h"

#include "engine/nodes/ParticleSystem.h"

using namespace stagekit;

namespace {

ParticleConfig shortBurst() {
    ParticleConfig c;
    c.maxParticles = 20;
    c.duration = 0.1f;
    c.life = 0.2f;
    return c;
}

} // namespace

class ParticleRestTest : public EngineTest {};

TEST_F(ParticleRestTest, AFinishedBurstRestsWithoutAnUpdateUntilReset) {
    Layer* layer = runLayer();
    ParticleSystem* p = ParticleSystem::createWithConfig(shortBurst());
    layer->addChild(p);
    Scheduler& scheduler = director().getScheduler();
    frames(3);
    EXPECT_TRUE(scheduler.hasUpdate(p));
    EXPECT_GT(p->particleCount(), 0u);
    frames(30);  // 0.5 s: emitting stopped at 0.1 s, the last particle died by 0.3 s
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->particleCount(), 0u);
    EXPECT_FALSE(scheduler.hasUpdate(p));
    EXPECT_EQ(p->getParent(), layer);

    p->resetSystem();
    EXPECT_TRUE(scheduler.hasUpdate(p));
    frames(3);
    EXPECT_GT(p->particleCount(), 0u);
}

TEST_F(ParticleRestTest, AnEndlessEmitterAndOneThatRemovesItselfAreUnchanged) {
    Layer* layer = runLayer();
    ParticleConfig endless = shortBurst();
    endless.duration = -1;
    ParticleSystem* forever = ParticleSystem::createWithConfig(endless);
    ParticleSystem* leaving = ParticleSystem::createWithConfig(shortBurst());
    leaving->setAutoRemoveOnFinish(true);
    layer->addChild(forever);
    layer->addChild(leaving);
    frames(60);
    EXPECT_TRUE(director().getScheduler().hasUpdate(forever));
    EXPECT_GT(forever->particleCount(), 0u);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
}
