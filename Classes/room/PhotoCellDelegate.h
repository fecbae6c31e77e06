#pragma once

#include <string>

// Listener of a photo cell: the cell's photo was touched.
class PhotoCellDelegate {
public:
    virtual ~PhotoCellDelegate() = default;
    virtual void onPhotoCellClick(std::string uid) = 0;
};
