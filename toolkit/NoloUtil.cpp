/*
 * Static helpers for searching node trees, switching input on and off, resizing sprites, choosing
 * language codes, drawing random numbers and normalising price text. The tree searches share a few
 * recursive templates that the public overloads call with their own tag or interface type. Two
 * pieces of state outlive a call: the language override, and one random generator that seeds
 * itself on the first draw unless a state was set before.
 */
#include "NoloUtil.h"

#include <cctype>
#include <ctime>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/input/Keypad.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "engine/text/Utf8.h"
#include "engine/platform/Application.h"
#include "strutil.h"

namespace {

// While empty, the platform's language is used.
std::string g_languageOverride;

// A WELL1024a generator: 32 words of state used as a ring, with index stepping backwards by one
// for each number. seedDue delays seeding until a number is first wanted.
struct Well1024a {
    std::uint32_t words[32] = {};
    unsigned index = 0;
    std::uint32_t z0 = 0, z1 = 0, z2 = 0;
    bool seedDue = true;

    // Each word is built from two draws, the first shifted to the upper half: 0x1234 and 0x5678
    // give 0x12345678. This also reseeds the engine's shared Random, which restarts the sequence
    // for its other users.
    void seed() {
        seedDue = false;
        engine::Random::randSeed(static_cast<unsigned>(engine::Clock::time()));
        for (auto& w : words) {
            auto first = static_cast<std::uint32_t>(engine::Random::rand());
            auto second = static_cast<std::uint32_t>(engine::Random::rand());
            w = (first << 16) ^ second;
        }
        index = 0;
    }

    std::uint32_t next() {
        if (seedDue) seed();
        const unsigned i = index;
        // The mask wraps positions around the ring, which works because 32 is a power of two. All
        // three z values are read before words[i] and at(31) are overwritten; mixing the steps
        // would change the sequence.
        auto at = [&](unsigned k) -> std::uint32_t& { return words[(i + k) & 31u]; };
        z0 = at(31);
        z1 = words[i] ^ at(3) ^ (at(3) >> 8);
        z2 = at(24) ^ (at(24) << 19) ^ at(10) ^ (at(10) << 14);
        words[i] = z1 ^ z2;
        at(31) = z0 ^ (z0 << 11) ^ z1 ^ (z1 << 7) ^ z2 ^ (z2 << 13);
        // Adding 31 modulo 32 steps back by one, so 0 goes to 31. The word returned is the one
        // just written through at(31).
        index = (i + 31) & 31u;
        return words[index];
    }
};

Well1024a& well() {
    static Well1024a w;
    return w;
}

// Which code a platform language number stands for.
const char* const kLanguageCodes[] = {"en", "zh", "fr", "it", "de", "es", "nl", "ru", "ko",
                                      "ja", "hu", "pt", "ar", "th", "id", "ms", "vi"};

// Lets one search template serve both string and integer tags; the specialisations below supply
// the comparison.
template <typename Tag>
bool carries(engine::Node* node, const Tag& tag);

template <>
bool carries<std::string>(engine::Node* node, const std::string& tag) {
    return node->hasStringTag(tag);
}
template <>
bool carries<int>(engine::Node* node, const int& tag) {
    return node->getTag() == tag;
}

// Depth first, testing a node before its descendants, so the result is the first match in tree
// order and not necessarily the shallowest. includeSelf matters only for the starting node.
template <typename Tag>
engine::Node* findFirst(engine::Node* node, const Tag& tag, bool includeSelf) {
    if (!node) return nullptr;
    if (includeSelf && carries(node, tag)) return node;
    for (engine::Node* child : node->getChildren()) {
        if (!child) break;
        if (engine::Node* hit = findFirst(child, tag, true)) return hit;
    }
    return nullptr;
}

// depth counts the levels below the start: 0 tests just the node itself, 1 adds its children.
// Matches are appended, parents before children, and the list is not cleared first.
template <typename Tag>
void findAll(engine::Node* node, const Tag& tag, std::vector<engine::Node*>& list, int depth, bool includeSelf) {
    if (!node) return;
    if (includeSelf && carries(node, tag)) list.push_back(node);
    if (depth <= 0) return;
    for (engine::Node* child : node->getChildren()) findAll(child, tag, list, depth - 1, true);
}

// Being switchable is a separate interface that a node may lack, hence the dynamic_cast. A node
// that is switched off is left out, but its children are still searched.
template <typename Switch>
void findAllSwitchable(engine::Node* node, bool includeSelf, std::vector<engine::Node*>& list,
                       bool (*enabled)(const Switch*)) {
    if (!node) return;
    if (includeSelf) {
        auto* s = dynamic_cast<Switch*>(node);
        if (s && enabled(s)) list.push_back(node);
    }
    for (engine::Node* child : node->getChildren()) findAllSwitchable<Switch>(child, true, list, enabled);
}

bool touchOn(const engine::TouchSwitchable* s) { return s->isTouchEnabled(); }
bool keysOn(const engine::KeypadSwitchable* s) { return s->isKeypadEnabled(); }

}  // namespace

// Lists only nodes that are enabled now, so passing the list to setAllTouchEnable with false and
// later true restores those nodes without enabling others. The list holds plain pointers, so the
// nodes must outlive it.
void NoloUtil::findAllTouchEnable(engine::Node* node, bool includeSelf, std::vector<engine::Node*>& list) {
    findAllSwitchable<engine::TouchSwitchable>(node, includeSelf, list, touchOn);
}

std::vector<engine::Node*> NoloUtil::findAllTouchEnable(engine::Node* node, bool includeSelf) {
    std::vector<engine::Node*> list;
    findAllTouchEnable(node, includeSelf, list);
    return list;
}

void NoloUtil::findAllKeyPadEnable(engine::Node* node, bool includeSelf, std::vector<engine::Node*>& list) {
    findAllSwitchable<engine::KeypadSwitchable>(node, includeSelf, list, keysOn);
}

std::vector<engine::Node*> NoloUtil::findAllKeyPadEnable(engine::Node* node, bool includeSelf) {
    std::vector<engine::Node*> list;
    findAllKeyPadEnable(node, includeSelf, list);
    return list;
}

// Entries without the touch interface are skipped.
void NoloUtil::setAllTouchEnable(const std::vector<engine::Node*>& list, bool enabled) {
    for (engine::Node* n : list)
        if (auto* s = dynamic_cast<engine::TouchSwitchable*>(n)) s->setTouchEnabled(enabled);
}

void NoloUtil::setAllKeyPadEnable(const std::vector<engine::Node*>& list, bool enabled) {
    for (engine::Node* n : list)
        if (auto* s = dynamic_cast<engine::KeypadSwitchable*>(n)) s->setKeypadEnabled(enabled);
}

// Draws a scaled copy into a new texture and leaves the given sprite unchanged. The copy takes
// only the texture and its rectangle, not the sprite's other settings. The caller owns a reference
// to the result and must release it; bad sizes or a failed creation give null.
engine::Sprite* NoloUtil::newResizedSprite(engine::Sprite* sprite, int width, int height) {
    if (!sprite || width <= 0 || height <= 0) return nullptr;
    engine::RenderTexture* picture = engine::RenderTexture::create(width, height);
    if (!picture) return nullptr;
    engine::Sprite* copy = engine::Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect());
    if (!copy) return nullptr;
    const engine::Size& size = sprite->getContentSize();
    copy->setAnchorPoint(engine::Point(0, 0));
    copy->setPosition(engine::Point(0, 0));
    // A 50 by 20 sprite resized to 100 by 100 is scaled by 2 and 5. An empty side keeps scale 1,
    // which avoids dividing by zero.
    copy->setScaleX(size.width > 0 ? static_cast<float>(width) / size.width : 1.f);
    copy->setScaleY(size.height > 0 ? static_cast<float>(height) / size.height : 1.f);
    picture->begin();
    copy->visit();
    picture->end();
    // The retain must come before the removal, which gives up the picture's reference and could
    // free the sprite.
    engine::Sprite* result = picture->getSprite();
    // Upright: flipped in place of a negative scale, and detached from the
    // picture, with one reference for the caller.
    result->retain();
    result->removeFromParentAndCleanup(false);
    result->setScaleY(1.f);
    result->setFlipY(true);
    return result;
}

void NoloUtil::setCurrentLanguageCode(const std::string& code) { g_languageOverride = code; }

// Falls back to 160 when the platform reports zero or less, so the result is always positive.
float NoloUtil::getDeviceDPI() {
    const int dpi = engine::Device::getDPI();
    return static_cast<float>(dpi > 0 ? dpi : 160);
}

// An override is returned as given, without a check against the table. Otherwise the device's code
// becomes a number and then a table entry, so an unlisted number ends as "en".
std::string NoloUtil::getCurrentLanguageCode() {
    if (!g_languageOverride.empty()) return g_languageOverride;
    auto number = static_cast<int>(engine::Device::languageFromCode(engine::Device::getLanguageCode()));
    return languageCodeForNumber(number);
}

// The table's order must match the engine's language numbers: 1 gives "zh", while -1 or 17, one
// past the last entry, gives "en".
std::string NoloUtil::languageCodeForNumber(int number) {
    if (number < 0 || number >= static_cast<int>(sizeof(kLanguageCodes) / sizeof(kLanguageCodes[0])))
        return "en";
    return kLanguageCodes[number];
}

std::vector<std::string> NoloUtil::getPreferredLanguageAndRegions() {
    static const std::string kKnown = "en,zh,fr,it,de,es,ru,ko,ja,hu,pt,ar,nl";
    std::vector<std::string> out = engine::Device::getPreferredLanguages();
    for (std::string& entry : out) {
        // Only the part before the first hyphen decides. "fr-CA" is kept whole, region included,
        // while "sv-SE" becomes "en-US". Order and length of the list stay the same, so "en-US"
        // may appear more than once.
        std::vector<std::string> parts = strutil::split(entry, "-");
        if (parts.empty() || kKnown.find(parts[0]) == std::string::npos) entry = "en-US";
    }
    return out;
}

// Both parts are lowered first, so case does not matter. A language such as "zh-Hant" passes the
// prefix test but still needs one of the three regions.
bool NoloUtil::isTranditionalChinese(const std::string& language, const std::string& region) {
    std::string lang = strutil::toLower(language);
    std::string reg = strutil::toLower(region);
    return strutil::startsWith(lang, "zh") && (reg == "hk" || reg == "tw" || reg == "mo");
}

engine::Node* NoloUtil::findFirstChildByTag(engine::Node* node, const std::string& tag, bool includeSelf) {
    return findFirst(node, tag, includeSelf);
}

engine::Node* NoloUtil::findFirstChildByTag(engine::Node* node, int tag, bool includeSelf) {
    return findFirst(node, tag, includeSelf);
}

void NoloUtil::findAllChildsByTag(engine::Node* node, const std::string& tag, std::vector<engine::Node*>& list,
                                  int depth, bool includeSelf) {
    findAll(node, tag, list, depth, includeSelf);
}

void NoloUtil::findAllChildsByTag(engine::Node* node, int tag, std::vector<engine::Node*>& list, int depth,
                                  bool includeSelf) {
    findAll(node, tag, list, depth, includeSelf);
}

// Relies on children sorted by z order, because it stops at the first one that is not negative.
// For -2, -1, 0, 3 it visits two and returns 2, the index from which the caller can go on after
// drawing the node itself. The node must not be null.
std::size_t NoloUtil::visitChildrenBelowZero(engine::Node* node) {
    const std::vector<engine::Node*>& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) children[i]->visit();
    return i;
}

// Without a parent size the layout is read against the window's size.
engine::Node* NoloUtil::loadLayoutFile(const std::string& file, engine::Object* owner) {
    return loadLayoutFile(file, owner, engine::Director::getInstance()->getWinSize());
}

engine::Node* NoloUtil::loadLayoutFile(const std::string& file, engine::Object* owner, const engine::Size& parentSize) {
    engine::LayoutReader* reader = engine::LayoutReader::create();
    return reader ? reader->read(file, owner, parentSize) : nullptr;
}

bool NoloUtil::runAnimationForSequenceName(engine::Node* node, const std::string& name, bool flag) {
    if (!node) return false;
    engine::AnimationManager* manager = engine::AnimationManager::fromNode(node);
    // An unknown name gives false here and never reaches runSequence.
    if (!manager || !manager->hasSequence(name)) return false;
    return manager->runSequence(name, 0.f, flag);
}

// The point must already be in the node's own space, since the rectangle starts at (0, 0) whatever
// the node's position.
bool NoloUtil::isPositionInsideNode(const engine::Node* node, const engine::Point& p) {
    if (!node) return false;
    const engine::Size& s = node->getContentSize();
    return engine::Rect(0, 0, s.width, s.height).containsPoint(p);
}

engine::Point NoloUtil::getCenterOfContentSize(const engine::Node* node) {
    if (!node) return engine::Point();
    const engine::Size& s = node->getContentSize();
    return engine::Point(s.width / 2, s.height / 2);
}

std::int64_t NoloUtil::getMillisecondNow() {
    engine::WallTime now = engine::Clock::now();
    // Whole milliseconds, with the rest cut off: 5 s and 250999 µs give 5250.
    return now.sec * 1000 + now.usec / 1000;
}

// Dividing by 2^32 maps a word to 0 up to, but not including, x for positive x: 0x80000000 with x
// = 10 gives 5. A double holds every 32-bit word exactly; narrowing to float, as random does, may
// round the top values up to x.
double NoloUtil::wordToRange(std::uint32_t word, float x) {
    return static_cast<double>(x) * (static_cast<double>(word) * (1.0 / 4294967296.0));
}

double NoloUtil::random_raw(float x) { return wordToRange(well().next(), x); }

float NoloUtil::random(float x) { return static_cast<float>(random_raw(x)); }

// With b below a the span is negative, and the result runs down from a towards b.
float NoloUtil::random(float a, float b) { return static_cast<float>(static_cast<double>(a) + random_raw(b - a)); }

// Cutting off the fraction gives 0 to n - 1 for positive n up to 2^24, which a float holds
// exactly. For n = 6, a word of 0x80000000 gives 3; n = 0 gives 0.
int NoloUtil::random_int(int n) { return static_cast<int>(random_raw(static_cast<float>(n))); }

// Takes the clock's microseconds modulo n and leaves the shared generator alone, so calls within
// the same microsecond agree. For n = 0 it returns the low 32 bits instead of dividing by zero,
// and that value may be negative.
int NoloUtil::random_int_from_time(int n) {
    engine::WallTime now = engine::Clock::now();
    auto micros = static_cast<std::uint64_t>(now.sec) * 1000000ull + static_cast<std::uint64_t>(now.usec);
    if (n == 0) return static_cast<int>(static_cast<std::uint32_t>(micros));
    return static_cast<int>(micros % static_cast<std::uint64_t>(static_cast<unsigned>(n)));
}

// Replaces small and full-width currency signs with their ordinary forms, so a full-width dollar
// sign before 5 becomes "$5"; all other characters stay as they are. Text that does not decode as
// strict UTF-8 is returned unchanged.
std::string NoloUtil::getSafePriceString(const std::string& price) {
    std::u32string units;
    if (!engine::Utf8::decodeStrict(price, units)) return price;
    for (char32_t& u : units) {
        switch (u) {
            case 0xFE69:
            case 0xFF04:
                u = 0x0024;
                break;
            case 0xFFE0:
                u = 0x00A2;
                break;
            case 0xFFE1:
                u = 0x00A3;
                break;
            case 0xFFE5:
                u = 0x00A5;
                break;
            case 0xFFE6:
                u = 0x20A9;
                break;
            default:
                break;
        }
    }
    return engine::Utf8::encode(units);
}

// Clearing seedDue keeps the next draw from overwriting the given words with a fresh seed. The
// index is wrapped into 0 to 31, so 32 becomes 0.
void NoloUtil::setRandomStateForTesting(const std::uint32_t words[32], unsigned index) {
    Well1024a& w = well();
    for (int i = 0; i < 32; ++i) w.words[i] = words[i];
    w.index = index & 31u;
    w.seedDue = false;
}
