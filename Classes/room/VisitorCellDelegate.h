#pragma once

#include <string>

// Listener of a visitor card: the card was touched.
class VisitorCellDelegate {
public:
    virtual ~VisitorCellDelegate() = default;
    virtual void onVisitorCellClick(std::string uid) = 0;
};
