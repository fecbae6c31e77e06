#pragma once

#include "GameObject.h"
#include "LayoutLoaders.h"
#include "engine/layout/LayoutReader.h"

// The ball, read from "gameobjects/ball.ccbi". Interim: its layout members
// and its size; movement, costumes and contacts come with the full ball,
// which replaces this class.
class Ball : public GameObject, public engine::MemberAssigner {
public:
    static Ball* create() { return engine::createAutoreleased<Ball>(); }
    ~Ball() override;

    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;
    // Hides the decorations; the collision size is the picture's times its
    // scale.
    void onEnter() override;

    engine::Node* mIronEye = nullptr;   // retained
    engine::Node* mIronBack = nullptr;  // retained
};

using BallBuilderLoader = BuilderLoader<Ball, GameObjectLoader>;
