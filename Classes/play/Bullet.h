#pragma once

#include <string>

#include "GameObject.h"
#include "BuilderLoader.h"
#include "MapTile.h"
#include "engine/layout/LayoutReader.h"

// A cannon's shot, read from "gameobjects/bullet.ccbi": it flies straight
// without gravity, stops at the first obstacle, leaves once wholly off the
// field, kills the ball it touches and bursts on an invincible one.
class Bullet : public GameObject, public engine::MemberAssigner {
public:
    static Bullet* create() { return engine::createAutoreleased<Bullet>(); }
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;
    // The collision size is the picture's scaled size; a bullet is a mover.
    void onEnter() override;
    // Lets its cannon go.
    void onExit() override;
    // One sub-step: straight on, and gone once wholly off the field.
    void update(float dt) override;
    // Flies on through goals, thieves, bullets, enemies, scutepi and its own
    // cannon; stops at anything else.
    void handleCollisionWith(GameObject* other) override;

    // Only compared, never called; held so that no new object can take its
    // address while the bullet flies.
    void setCannon(MapTile* cannon) { mCannon = cannon; }
    MapTile* getCannon() const { return mCannon; }

    engine::Ref<MapTile> mCannon;
};

using BulletBuilderLoader = BuilderLoader<Bullet, GameObjectLoader>;
