#pragma once

#include "engine/nodes/Node.h"

// A node that shows its children only over the picture of one of them, the
// mask: the first child with a z-order of 0 or more. Children with a
// negative z-order come first and are not cut; the mask itself is drawn
// into one stencil level only (its pixels whose alpha is not above the
// threshold leave no mark); the children after it show where it marked.
// It cuts nothing in hit tests.
class NoloClipNode : public engine::ColoredNode {
public:
    static NoloClipNode* create();

    virtual void setAlphaThreshold(float threshold) { alphaThreshold = threshold; }
    float getAlphaThreshold() const { return alphaThreshold; }

    void visit() override;

protected:
    // Draws the mask into the stencil, its whole subtree with the alpha-test
    // program where it had the standard one, then gives the programs back.
    void visitMask(engine::Node* mask);

    float alphaThreshold = 0.f;
};
