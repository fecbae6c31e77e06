#pragma once

#include <string>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/nodes/Node.h"

// LAYOUT_MEMBER for a member held by an engine::Ref: true when the name
// matched; a node of another kind is reported and leaves the member null, as
// the engine's binding does.
template <typename T>
bool bindLayoutRefMember(const std::string& memberName, const char* expected, engine::Node* node,
                         engine::Ref<T>& member, const char* file, int line) {
    if (memberName != expected) return false;
    T* typed = dynamic_cast<T*>(node);
    if (!typed) engine::assertFailed("node is of the member's kind", "layout member " + memberName, file, line);
    member = typed;
    return true;
}

// In onAssignMember: `LAYOUT_REF_MEMBER(this, "mSprite", engine::Sprite, mSprite);`
#define LAYOUT_REF_MEMBER(SELF, NAME, TYPE, MEMBER)                                                            \
    do {                                                                                                       \
        if (target == (SELF) && bindLayoutRefMember<TYPE>(memberName, NAME, node, MEMBER, __FILE__, __LINE__)) \
            return true;                                                                                       \
    } while (0)
