#pragma once

#include <string>

#include "engine/scene/Scene.h"

// Base of every screen scene: reads the scene's layout file and adds its
// root, centred in the wide view.
class BaseScene : public engine::Scene {
public:
    bool init() override;
    void onExit() override;
    engine::Node* getBaseNode() const { return mBaseNode; }

protected:
    // Written by the subclass before BaseScene::init runs.
    std::string mLayoutFileName;
    engine::Node* mBaseNode = nullptr;
};
