/*
 * Draws children in three steps under one transform: those below zero uncut, the next one as mask,
 * the rest where it marked. With z-orders -1, 0 and 1, the child at 0 is the mask and only the
 * last is cut.
 */
#include "NoloClipNode.h"

#include <utility>
#include <vector>

#include "NoloStencil.h"
#include "NoloUtil.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Director.h"

using engine::Node;
using engine::ShaderCache;

NoloClipNode* NoloClipNode::create() {
    return engine::createAutoreleased<NoloClipNode>();
}

void NoloClipNode::visit() {
    if (!isVisible() || children_.empty()) return;
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    renderer->pushMatrix();
    renderer->multMatrix(nodeToParentTransform());

    // The returned index is where the mask is expected; it equals the child count when there is
    // none.
    std::size_t i = NoloUtil::visitChildrenBelowZero(this);

    NoloStencil stencil;
    // If no level is free, the mask and the children after it are skipped, but the matrix is still
    // popped below.
    if (stencil.begin_before_draw_mask()) {
        if (i < children_.size()) visitMask(children_[i++]);
        stencil.process_before_draw_child();
        for (; i < children_.size(); ++i)
            children_[i]->visit();
        stencil.end();
    }
    renderer->popMatrix();
}

void NoloClipNode::visitMask(Node* mask) {
    ShaderCache* shaders = ShaderCache::getInstance();
    engine::ShaderProgram* standard = shaders->programForKey(ShaderCache::kPositionTextureColor);
    engine::ShaderProgram* alphaTest = shaders->programForKey(ShaderCache::kPositionTextureColorAlphaTest);
    std::vector<Node*> nodes;
    NoloUtil::findAllChildsByClass(mask, nodes, 9999, true);

    std::vector<std::pair<engine::Ref<Node>, engine::Ref<engine::Object>>> swapped;
    if (alphaTest) {
        alphaTest->setUniform(ShaderCache::kAlphaValueUniform, alphaThreshold);
        for (Node* node : nodes) {
            // Nodes with a program of their own keep it, and only swapped nodes are recorded for
            // giving back.
            if (node->getShaderProgram() != standard) continue;
            swapped.emplace_back(engine::Ref<Node>(node), engine::Ref<engine::Object>(node->getShaderProgram()));
            node->setShaderProgram(alphaTest);
        }
    }
    mask->visit();
    for (auto& entry : swapped)
        entry.first->setShaderProgram(entry.second);
}
