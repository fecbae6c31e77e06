#pragma once

#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Node.h"

namespace engine {

class Sprite;

// Shows part of a sprite by a percentage (0 to 100): radial (a sweep around
// the midpoint) or bar (growing from the midpoint along the change rate).
// ProgressFromTo drives its percentage.
class ProgressTimer : public ColoredNode, public ProgressTarget {
public:
    enum class Type { Radial, Bar };

    // Null for a null sprite.
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_; }
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // Clamped to 0..100.
    void setPercentage(float percentage) override;
    float getPercentage() const override { return percentage_; }
    // Radial: the centre of the sweep; bar: where the bar starts (0..1 of
    // the sprite's size).
    void setMidpoint(const Point& midpoint);
    const Point& getMidpoint() const { return midpoint_; }
    // Bar only: how much each axis grows (1, 0 grows horizontally only).
    void setBarChangeRate(const Point& rate);
    const Point& getBarChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    void setColor(const Color3B& color) override;
    void setOpacity(std::uint8_t opacity) override;

    // For a bar: the part of the sprite shown now, in its points.
    Rect visibleBarRect() const;

    void draw() override;

private:
    Sprite* sprite_ = nullptr;
    Type type_ = Type::Radial;
    float percentage_ = 0.f;
    Point midpoint_{0.5f, 0.5f};
    Point barChangeRate_{1.f, 1.f};
    bool reverse_ = false;
};

}  // namespace engine
