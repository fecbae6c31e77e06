#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/nodes/Node.h"

namespace engine {
class Sprite;
}

// The toolkit's static helpers: the language code behind every localised
// text, searches through the node tree, a WELL1024a generator, a millisecond
// clock and price texts.
class NoloUtil {
public:
    // An override (empty: back to the device language).
    static void setCurrentLanguageCode(const std::string& code);
    static std::string getCurrentLanguageCode();
    // The device's dots per inch; a platform that reports none (0 or less)
    // counts as 160.
    static float getDeviceDPI();
    // The language code of a platform language number; "en" for any other.
    static std::string languageCodeForNumber(int number);
    static std::vector<std::string> getPreferredLanguageAndRegions();
    static bool isTranditionalChinese(const std::string& language, const std::string& region);

    static engine::Node* findFirstChildByTag(engine::Node* node, const std::string& tag, bool includeSelf);
    static engine::Node* findFirstChildByTag(engine::Node* node, int tag, bool includeSelf);
    static void findAllChildsByTag(engine::Node* node, const std::string& tag, std::vector<engine::Node*>& list,
                                   int depth = 999999, bool includeSelf = true);
    static void findAllChildsByTag(engine::Node* node, int tag, std::vector<engine::Node*>& list,
                                   int depth = 999999, bool includeSelf = true);

    // The node (when includeSelf) and its descendants that are of class T,
    // depth first in pre-order, at most depth levels below the node.
    template <typename T = engine::Node>
    static void findAllChildsByClass(engine::Node* node, std::vector<T*>& list, int depth = 999999,
                                     bool includeSelf = true) {
        if (!node) return;
        if (includeSelf)
            if (auto* match = dynamic_cast<T*>(node)) list.push_back(match);
        if (depth <= 0) return;
        for (engine::Node* child : node->getChildren()) findAllChildsByClass<T>(child, list, depth - 1, true);
    }

    // Visits the node's children with a negative z-order, in drawing order;
    // answers the index of the first other child (the count when none).
    static std::size_t visitChildrenBelowZero(engine::Node* node);

    // Nodes that take touches (or keys) and have them on, for switching off
    // everything beneath a popup and later exactly those back on.
    static void findAllTouchEnable(engine::Node* node, bool includeSelf, std::vector<engine::Node*>& list);
    static std::vector<engine::Node*> findAllTouchEnable(engine::Node* node, bool includeSelf);
    static void findAllKeyPadEnable(engine::Node* node, bool includeSelf, std::vector<engine::Node*>& list);
    static std::vector<engine::Node*> findAllKeyPadEnable(engine::Node* node, bool includeSelf);
    static void setAllTouchEnable(const std::vector<engine::Node*>& list, bool enabled);
    static void setAllKeyPadEnable(const std::vector<engine::Node*>& list, bool enabled);

    // A new sprite showing the given one's picture at width x height; the
    // caller owns its one reference.
    static engine::Sprite* newResizedSprite(engine::Sprite* sprite, int width, int height);

    // Reads a layout file with a new reader on the shared loader library,
    // binding to the owner; the parent size defaults to the screen's.
    static engine::Node* loadLayoutFile(const std::string& file, engine::Object* owner);
    static engine::Node* loadLayoutFile(const std::string& file, engine::Object* owner, const engine::Size& parentSize);
    // Runs the node's timeline sequence at once; false without a manager or
    // such a sequence.
    static bool runAnimationForSequenceName(engine::Node* node, const std::string& name, bool flag);

    static bool isPositionInsideNode(const engine::Node* node, const engine::Point& p);
    static engine::Point getCenterOfContentSize(const engine::Node* node);

    static std::int64_t getMillisecondNow();

    // WELL1024a, seeded on first use from rand() seeded with the time.
    static double random_raw(float x);
    static float random(float x);
    static float random(float a, float b);
    static int random_int(int n);
    static int random_int_from_time(int n);

    // Replaces full-width and small currency signs with their plain forms.
    static std::string getSafePriceString(const std::string& price);

    // The one mapping from a generator word to [0, x).
    static double wordToRange(std::uint32_t word, float x);

    // Sets the generator's state directly (tests).
    static void setRandomStateForTesting(const std::uint32_t words[32], unsigned index);
};
