#pragma once
#include "kit/Screen.h"

#include "engine/nodes/Layer.h"

// The shop popup, opened over a screen when a child taps something it cannot afford.
class ShopScreen2 : public stagekit::Layer {
public:
    STAGEKIT_CREATE_FUNC(ShopScreen2)
};
