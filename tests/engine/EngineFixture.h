#pragma once
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each test starts with an empty scene stack and a 1024 x 768 design area shown
// on a surface of the same size.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        stagekit::setLogEcho(false);
        stagekit::setLogObserver([this](const std::string&, const std::string& line) { logLines.push_back(line); });
        director().reset();
        director().setDesignResolution({1024, 768});
        director().setFrameSize(1024, 768);
    }
    void TearDown() override {
        director().reset();
        stagekit::setLogObserver(nullptr);
        stagekit::setLogEcho(true);
    }
    static stagekit::Director& director() { return stagekit::Director::instance(); }
    static void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) director().mainLoop(dt);
    }
    // A running scene holding one layer; returns the layer.
    stagekit::Layer* runLayer() {
        auto* scene = stagekit::Scene::create();
        auto* layer = stagekit::Layer::create();
        scene->addChild(layer);
        director().runWithScene(scene);
        frames(1);
        return layer;
    }
    bool logged(const std::string& part) const {
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> logLines;
};
