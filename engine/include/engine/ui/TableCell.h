#pragma once

#include "engine/nodes/Node.h"

namespace engine {

// A row of a table view: a node that knows which item of the data source it
// shows. Cells are reused, so the index changes over a cell's life; reset()
// marks a cell that shows nothing.
class TableCell : public Node {
public:
    static constexpr unsigned kInvalidIndex = static_cast<unsigned>(-1);

    static TableCell* create();

    unsigned getIndex() const { return index_; }
    void setIndex(unsigned index) { index_ = index; }
    void reset() { index_ = kInvalidIndex; }

private:
    unsigned index_ = kInvalidIndex;
};

}  // namespace engine
