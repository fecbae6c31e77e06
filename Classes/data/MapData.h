#pragma once

#include <string>
#include <utility>

#include "GameObjectType.h"
#include "engine/base/Containers.h"

// One stage cell: its keys and numbers as the map file holds them
// (BoxedNumbers under "type", "delay", ...). Keys no accessor reads stay in
// the cell, so the editor writes them back. An absent key reads as its
// default.
class MapData : public engine::Dictionary {
public:
    // (row, column) of a grid cell.
    using GridPoint = std::pair<int, int>;

    static constexpr const char* kType = "type";
    static constexpr const char* kRotationSpeed = "rotation_speed";
    static constexpr const char* kDelay = "delay";
    static constexpr const char* kEffectiveTime = "effective_time";
    static constexpr const char* kRocketFireFactor = "rocket_fire_factor";
    static constexpr const char* kInterval = "interval";
    static constexpr const char* kFireDirection = "fire_direction";
    static constexpr const char* kStartPointRow = "start_point_row";
    static constexpr const char* kStartPointCol = "start_point_col";
    static constexpr const char* kEndPointRow = "end_point_row";
    static constexpr const char* kEndPointCol = "end_point_col";

    MapData() = default;
    // An empty cell without keys.
    static MapData* create();

    // -1 (an empty cell) when the cell has no "type".
    int getType() const;
    void setType(int type);
    float getRotationSpeed() const;
    void setRotationSpeed(float speed);
    float getDelay() const;
    void setDelay(float seconds);
    float getEffectiveTime() const;
    void setEffectiveTime(float seconds);
    float getRocketFireWeightFactor() const;
    void setRocketFireWeightFactor(float factor);
    float getInterval() const;
    void setInterval(float seconds);
    int getFiredirection() const;
    void setFiredirection(int direction);
    // An absent row or column reads as 0.
    GridPoint getStartPoint() const;
    void setStartPoint(const GridPoint& point);
    GridPoint getEndPoint() const;
    void setEndPoint(const GridPoint& point);

    // Whether the key holds a number (absent keys read as defaults).
    bool hasNumber(const std::string& key) const;

private:
    int intFor(const char* key, int absent) const;
    float floatFor(const char* key, float absent) const;
    void setInt(const char* key, int value);
    void setFloat(const char* key, float value);
};
