#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Selectors.h"

namespace engine {
class LabelTTF;
class MenuItem;
class MenuItemSprite;
}  // namespace engine

// What a world's and a special world's stage lists have in common: the stage
// buttons of the seven-column grid with their star and number, the crown that
// weighs the player's best time against the friends' best, the drop-in of the
// buttons and the upper-cased title.
class StageGrid {
public:
    static constexpr int kColumns = 7;
    static constexpr std::uint8_t kDimmedOpacity = 127;
    // Above the 640-point screen: where the buttons wait for the drop-in.
    static constexpr float kWaitingY = 800.f;
    static constexpr float kDropStep = 0.03f;
    static constexpr float kDropTime = 0.2f;
    static constexpr float kBounceHeight = 15.f;
    static constexpr float kBounceTime = 0.05f;

    enum class Crown { None, Gold, Gray };

    // Where the button of stage index i is built, and where it comes to rest.
    static engine::Point buildPosition(int index);
    static engine::Point restPosition(int index);

    // A button of the frame "stage_frame.png" tagged with the stage index, at
    // its build position.
    static engine::MenuItemSprite* makeButton(int index, engine::Object* target, engine::SelMenuHandler handler);
    // The star of a cleared stage, centred on the button.
    static void addStar(engine::MenuItemSprite* button);
    // The stage's number, black, size 40, centred on the button; dimensions
    // of zero size the label to its text. Not added.
    static engine::LabelTTF* makeNumberLabel(engine::MenuItemSprite* button, const std::string& text,
                                             const engine::Size& dimensions);
    // A stage that may not be played: frame and number at half opacity.
    static void dim(engine::MenuItemSprite* button, engine::LabelTTF* number);

    // The crown a stage gets: only a cleared stage with a Facebook session
    // and an own time above 0 has one; gold when it beats every friend (or no
    // friend has a time), gray otherwise, a tie included.
    static Crown crownFor(bool sessionActive, bool cleared, float own, float best);
    // Adds the crown and the own time under it when the stage has one (the
    // session and the clear are the caller's to check); answers the crown.
    static Crown addCrown(engine::MenuItemSprite* button, float own, float best);
    // "gold / stages".
    static std::string crownCountText(int gold, int stages);

    // Drops the items in one after another: item n (from 1) waits 0.03 × n s,
    // falls to its grid place by its tag in 0.2 s and bounces once. Answers
    // the wait of the last one.
    static float dropIn(const std::vector<engine::MenuItem*>& items);

    // Letters a to z made capitals, one byte at a time; every other byte
    // (UTF-8 sequences included) kept.
    static std::string upperAscii(const std::string& text);
    // The list's title, size 70, centred in 960 × 100 at (568, 580).
    static engine::LabelTTF* makeTitle(const std::string& text, const engine::Color3B& color);
};
