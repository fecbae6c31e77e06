#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class Ball;
class GameObject;
class MapData;

// Builds a stage's objects onto the play field from its cells: each from the
// layout file of its type at the centre of its cell, with the parameters its
// type reads, at the depth of its kind. Moving blocks get their rail ends,
// moving spikes the plain block they stand on; the ball is the first one in
// cell order.
class StageBuilder {
public:
    // What a build made.
    struct Stage {
        Ball* ball = nullptr;  // a child of the field
        int goals = 0;
        int scutepi = 0;
    };

    // The field is the layer the objects are added to; it owns this builder,
    // which does not retain it.
    explicit StageBuilder(engine::Node* field) : mField(field) {}

    // Every cell in order; an empty slot or a cell without "type" is an empty
    // cell. `ball` is the field's ball before the build, which a ball cell
    // does not replace. Only what was built is counted, or the stage could
    // never clear.
    Stage build(const std::vector<MapData*>& cells, const std::string& theme, Ball* ball) const;
    // The object of one cell, added to the field; null when nothing could be
    // built from it, or when it is a ball and the field has one already.
    GameObject* buildCell(int index, MapData* cell, const std::string& theme, const Ball* ball) const;

    // A sprite of a frame, or an empty one when no sheet has the frame, so
    // that what is built around it keeps its shape.
    static engine::Sprite* frameSprite(const std::string& frame);
    // The checkerboard of plain blocks: two looks by the parity of the cell.
    static std::string plainBlockFile(int row, int column, const std::string& theme);

private:
    engine::Node* mField;
};
