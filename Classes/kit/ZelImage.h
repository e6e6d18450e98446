#pragma once
// A picture placed on a screen in one call. Positions are taken as given: the
// caller has already mapped its design point into the window.
#include "engine/nodes/Sprite.h"

#include <string>

class ZelImage : public stagekit::Sprite {
public:
    // Adds the picture to `parent` at z-order 0. Null, and nothing added, when
    // the sprite cannot be set up.
    static ZelImage* imageAdd(stagekit::Node* parent, const std::string& file, float x, float y);
    static ZelImage* imageAdd(stagekit::Node* parent, const std::string& file);
    // The picture only, not added anywhere.
    static ZelImage* imageAdd(const std::string& file);

    void applyPosition(float x, float y) { setPosition(x, y); }
    void applyScale(float s) { setScale(s); }
    void applyScaleX(float sx) { setScaleX(sx); }
    void applyScaleY(float sy) { setScaleY(sy); }
};
