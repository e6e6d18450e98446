#pragma once
// The main menu drawn for real: the game runs on the headless GLES2 context
// and its own renderer, torn down in the order the context needs.
#include "MenuSteps.h"

#include "engine/director/Director.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/gles/HeadlessContext.h"

#include <memory>

class DrawnMenuFixture : public MenuFixture {
protected:
    void SetUp() override {
        context_ = std::make_unique<stagekit::HeadlessContext>();
        if (!context_->ok()) GTEST_SKIP() << "no EGL surfaceless OpenGL ES 2 context here: " << context_->error();
        renderer_ = std::make_unique<stagekit::GlesRenderer>();
        renderer_->setOffscreen(true);
        stagekit::Director::instance().setRenderer(renderer_.get());
        MenuFixture::SetUp();
    }
    void TearDown() override {
        MenuFixture::TearDown();
        stagekit::Director::instance().reset();
        stagekit::Director::instance().setRenderer(nullptr);
        renderer_.reset();
        context_.reset();
    }
    std::unique_ptr<stagekit::HeadlessContext> context_;
    std::unique_ptr<stagekit::GlesRenderer> renderer_;
};
