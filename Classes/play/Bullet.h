#pragma once

#include "GameObject.h"
#include "LayoutLoaders.h"
#include "engine/layout/LayoutReader.h"

// A cannon's shot, read from "gameobjects/bullet.ccbi". Interim: its loader
// and layout members; its flight comes with the full bullet, which replaces
// this class.
class Bullet : public GameObject, public engine::MemberAssigner {
public:
    static Bullet* create() { return engine::createAutoreleased<Bullet>(); }
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;
};

using BulletBuilderLoader = BuilderLoader<Bullet, GameObjectLoader>;
