/*
 * Gathers the static helpers the screens share: scene changes, searches in the node tree, text and
 * JSON, dates, picture files and the stage grid. Localized texts pass a format check before they
 * reach snprintf. Pictures to be saved by name pass a name check and then get their folder made.
 * The grid functions share one description of the cells for the full and the small view, and the
 * names of block art depend on the world currently selected in DataManager.
 */
#include "Utils.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <initializer_list>

#include "CameraProxy.h"
#include "DataManager.h"
#include "FBManager.h"
#include "GameActivity.h"
#include "GameObjectType.h"
#include "MapData.h"
#include "MaskSprite.h"
#include "NoloUtil.h"
#include "PlayerAPIManager.h"
#include "QVGameCoupon.h"
#include "QVGamePatcher.h"
#include "QVGameUtils.h"
#include "TNKManager.h"
#include "strutil.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Application.h"
#include "engine/text/LabelTTF.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Menu.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

const char* kTag = "Utils";

// Which kind of value a conversion character takes.
enum class ValueKind { Int, Double, Text };

// Anything not listed is refused, including length modifiers, '*' and 'n', so "%ld" fails at its
// 'l'. On false, kind is left unset.
bool conversionKind(char c, ValueKind& kind) {
    switch (c) {
        case 'd':
        case 'i':
            kind = ValueKind::Int;
            return true;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            kind = ValueKind::Double;
            return true;
        case 's':
            kind = ValueKind::Text;
            return true;
        default:
            return false;
    }
}

// Accepts "%%" anywhere and conversions of the `expected` kinds in their
// order, at most one each, with flags, width and precision only.
bool safeFormat(const std::string& text, std::initializer_list<ValueKind> expected) {
    // Walks along the expected kinds as conversions turn up. For text then number, "%s: %d" passes
    // and so does "%s" alone, because printf ignores surplus arguments; "%d" alone fails, since
    // the first conversion must take the text.
    auto next = expected.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        ++i;
        if (i < text.size() && text[i] == '%') continue;
        while (i < text.size() && std::string("-+ #0").find(text[i]) != std::string::npos) ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i < text.size() && text[i] == '.') {
            ++i;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        }
        ValueKind kind;
        // The order of the tests matters: the end of the list and of the text are ruled out before
        // either is read, and kind is compared only after conversionKind has set it. A lone '%' at
        // the end of the text is refused here.
        if (next == expected.end() || i >= text.size() || !conversionKind(text[i], kind) || kind != *next)
            return false;
        ++next;
    }
    return true;
}

template <typename... T>
std::string formatChecked(const std::string& text, std::initializer_list<ValueKind> kinds, T... values) {
    // A text that does not fit its values is shown as it stands, conversions included, rather than
    // read arguments of the wrong type.
    if (!safeFormat(text, kinds)) {
        log(LogLevel::Warn, kTag, "unsafe format text left unformatted: %s", text.c_str());
        return text;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    // The first pass writes nothing and only returns the length, without the terminator; the
    // second fills a buffer of exactly that size.
    int n = std::snprintf(nullptr, 0, text.c_str(), values...);
    if (n < 0) return text;
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(&out[0], out.size(), text.c_str(), values...);
#pragma GCC diagnostic pop
    // Drops the extra byte that held snprintf's terminator, so the string's size is the text's
    // length.
    out.resize(static_cast<std::size_t>(n));
    return out;
}

void appendJsonString(std::string& out, const std::string& text) {
    out.push_back('"');
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 0x20) {
            // An escape takes six characters and the terminator, seven bytes in all.
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    out.push_back('"');
}

// Null for a null object as well as for one that is not a String, so callers need a single test.
const String* asText(Object* o) { return dynamic_cast<String*>(o); }

// Leading decimal digits of part of a date; none give 0. Never reads past the
// text.
int datePart(const std::string& date, std::size_t from, std::size_t length) {
    // A part such as "07" gives 7. When the date is too short, the digits that are there count,
    // and a part wholly past the end gives 0.
    int value = 0;
    for (std::size_t i = from; i < from + length && i < date.size(); ++i) {
        if (date[i] < '0' || date[i] > '9') break;
        value = value * 10 + (date[i] - '0');
    }
    return value;
}

// Builds a day for mktime, which counts years from 1900 and months from 0. Noon leaves room on
// both sides, so an hour's shift for summer time cannot move it to another day. The weekday is not
// filled in until mktime has run.
std::tm noonOf(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = 0;
    return t;
}

}  // namespace

// ---- screens and nodes ----

void Utils::replaceScene(Scene* scene) {
    // The managers outlive the scenes, so their pointers into the old screen are cleared before it
    // goes. Handlers the new scene set before this call are cleared too.
    resetLibHandlers();
    Director::getInstance()->replaceScene(scene);
}

// Clears the callbacks of all the shared services together. A service that gains a handler
// belonging to a screen needs a line here.
void Utils::resetLibHandlers() {
    FBManager::sharedManager()->setDelegate(nullptr);
    FBManager::sharedManager()->setParentNode(nullptr);
    PlayerAPIManager::sharedManager()->setDelegate(nullptr);
    TNKManager::sharedManager()->delegate = nullptr;
    QVGamePatcher::sharedInstance()->setHandlerImpl(nullptr);
    QVGameCoupon::sharedInstance()->setHandlerImpl(nullptr);
}

Node* Utils::readNodeFromLayoutFile(const std::string& file, float x, float y) {
    LayoutReader* reader = LayoutReader::create();
    Node* node = reader ? reader->read(file, nullptr) : nullptr;
    // Without a reader or a node the result is null, and the position is not touched.
    if (node) node->setPosition(Point(x, y));
    return node;
}

// Looks among the direct children first, then goes down into each child in turn. A direct child
// therefore wins over a deeper node with the same tag, and the first child's whole subtree is
// searched before the second's. The starting node itself is not tested.
Node* Utils::getChildByTagRecursive(Node* node, int tag) {
    if (!node) return nullptr;
    if (Node* direct = node->getChildByTag(tag)) return direct;
    for (Node* child : node->getChildren())
        if (Node* hit = getChildByTagRecursive(child, tag)) return hit;
    return nullptr;
}

Node* Utils::getChildByStringTagRecursive(Node* node, const std::string& tag) {
    return NoloUtil::findFirstChildByTag(node, tag, true);
}

void Utils::removeAllChildWithTag(int tag, Node* node) {
    if (!node) return;
    // Collected first and removed afterwards, because removing a child would change the list being
    // walked. Only direct children are looked at.
    std::vector<Node*> doomed;
    for (Node* child : node->getChildren())
        if (child->getTag() == tag) doomed.push_back(child);
    for (Node* child : doomed) node->removeChild(child, true);
}

const char* Utils::getFontName() {
    // The device's language, not the string tables' override.
    return Device::languageFromCode(Device::getLanguageCode()) == LanguageType::Korean ? kKoreanFont : kLatinFont;
}

// Changes labels below the node at any depth, but not the node itself, even if it is a label.
void Utils::changeAllLabelFontRecursive(Node* node) {
    if (!node) return;
    const char* font = getFontName();
    for (Node* child : node->getChildren()) {
        if (auto* label = dynamic_cast<LabelTTF*>(child)) label->setFontName(font);
        if (child->getChildrenCount() > 0) changeAllLabelFontRecursive(child);
    }
}

// Makes the menus below the node fire when the finger goes down instead of when it lifts. The node
// itself is not switched if it is a menu.
void Utils::changeAllMenuItemToTouchBegin(Node* node) {
    if (!node) return;
    for (Node* child : node->getChildren()) {
        if (auto* menu = dynamic_cast<Menu*>(child)) menu->setActivateOnTouchBegan(true);
        if (child->getChildrenCount() > 0) changeAllMenuItemToTouchBegin(child);
    }
}

MaskSprite* Utils::createMaskSprite(Sprite* picture, Sprite* mask) { return MaskSprite::create(picture, mask); }

bool Utils::isTablet() {
    const Size& frame = Director::getInstance()->getFrameSize();
    // The limit lies just under 16:9: 1280 by 720 gives 1.778 and is no tablet, while 1024 by 768
    // gives 1.33 and is one. Only the shape counts, so a 960 by 640 phone, at 1.5, is a tablet as
    // well.
    return frame.width / frame.height < 1.775f;
}

float Utils::getDialogScale() {
    const Size& frame = Director::getInstance()->getFrameSize();
    if (frame.width / frame.height >= 1.5f) return 1.0f;
    // Equals the aspect ratio divided by 1.5, so it meets the 1.0 above without a jump. A frame of
    // 1024 by 768 gives 682.7 / 768, about 0.89.
    return (frame.width * 640.f / 960.f) / frame.height;
}

std::string Utils::getAppId() { return GAGetAppId(); }

std::string Utils::getCmsId() { return GAGetCmsId(); }

// ---- strings ----

std::string Utils::to_string(int value) { return std::to_string(value); }

// Nothing here compares the format with the arguments, so the caller must match them. Texts that
// come from data belong in formatLocalized.
std::string Utils::stringFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = strutil::formatv(format, args);
    va_end(args);
    return out;
}

// With 5, "%d coins" becomes "5 coins", whereas "%s coins" comes back unchanged and is logged.
std::string Utils::formatLocalized(const std::string& text, int value) {
    return formatChecked(text, {ValueKind::Int}, value);
}

std::string Utils::formatLocalized(const std::string& text, double value) {
    return formatChecked(text, {ValueKind::Double}, value);
}

std::string Utils::formatLocalized(const std::string& text, const std::string& value) {
    // Passed as a C string because a std::string cannot go through snprintf's variable arguments.
    // It stays valid, as value outlives the call.
    return formatChecked(text, {ValueKind::Text}, value.c_str());
}

// The text must come before the number: a translation that turns them round is returned
// unformatted.
std::string Utils::formatLocalized(const std::string& text, const std::string& first, int second) {
    return formatChecked(text, {ValueKind::Text, ValueKind::Int}, first.c_str(), second);
}

// first and count are in code points, and a negative count means up to the end. In "añb" the
// sequences start at bytes 0, 1 and 3, so first 1 and count 1 cut bytes 1 and 2, the "ñ".
std::string Utils::getSubstring(const std::string& text, int first, int count) {
    if (count == 0 || text.empty()) return std::string();
    // Walk the whole text: a byte that cannot lead a sequence spoils it all.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size();) {
        int len = Utf8::sequenceLength(static_cast<unsigned char>(text[i]));
        if (len == 0) return std::string();
        starts.push_back(i);
        i += static_cast<std::size_t>(len);
    }
    if (first < 0 || static_cast<std::size_t>(first) >= starts.size()) return std::string();
    std::size_t begin = starts[static_cast<std::size_t>(first)];
    std::size_t end = text.size();
    // A count reaching past the last code point leaves end at the text's size. Both numbers are
    // widened before the addition, so a large count cannot overflow int.
    if (count > 0 && static_cast<std::size_t>(first) + static_cast<std::size_t>(count) < starts.size())
        end = starts[static_cast<std::size_t>(first) + static_cast<std::size_t>(count)];
    if (end > text.size()) end = text.size();
    return text.substr(begin, end - begin);
}

// Works byte by byte, so a space becomes %20 and "é" becomes %C3%A9. Separators such as '/', '&'
// and '=' are escaped too, which makes this fit for a single value but not for a whole address.
std::string Utils::percentEncoded(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string Utils::ReplaceString(const std::string& text, const std::string& from, const std::string& to) {
    std::string copy = text;
    replaceAll(copy, from, to);
    return copy;
}

void Utils::replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern is found at every position, so the loop below would not end.
    if (from.empty()) return;
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Continues after the inserted text. Otherwise replacing "a" by "aa" would find its own
        // output for ever.
        pos += to.size();
    }
}

// Writes a flat object whose values are all quoted strings. A null dictionary gives "{}".
std::string Utils::convertDictToJson(Dictionary* dict) {
    std::string out = "{";
    bool first = true;
    if (dict) {
        for (const auto& entry : *dict) {
            const String* value = asText(entry.object);
            // Entries of other kinds, nested dictionaries included, are left out. The comma is
            // decided after this test, so a skipped entry leaves no stray one behind.
            if (!value) continue;
            if (!first) out.push_back(',');
            first = false;
            appendJsonString(out, entry.key);
            out.push_back(':');
            appendJsonString(out, value->str());
        }
    }
    out.push_back('}');
    return out;
}

// Compares the characters, not the object pointers, so a newly made String matches one already in
// the set.
bool Utils::setContainsString(Set* set, const std::string& text) {
    if (!set || set->count() == 0) return false;
    for (Object* o : *set) {
        const String* s = asText(o);
        if (s && s->str() == text) return true;
    }
    return false;
}

bool Utils::arrayContainsString(Array* array, const std::string& text) {
    return indexOfStringWithArray(array, text) != -1;
}

void Utils::removeStringFromSet(Set* set, const std::string& text) {
    if (!set) return;
    for (Object* o : *set) {
        const String* s = asText(o);
        if (s && s->str() == text) {
            set->removeObject(o);
            // Must leave at once, because the removal changes the set being walked. Another object
            // with the same text would stay.
            return;
        }
    }
}

void Utils::removeStringFromArray(Array* array, const std::string& text) {
    int index = indexOfStringWithArray(array, text);
    // A null array gives index -1, so this test also guards the pointer. Only the first match is
    // removed.
    if (index >= 0) array->removeObjectAtIndex(static_cast<std::size_t>(index));
}

// Gives the first match. Elements that are not strings cannot match but still count towards the
// index.
int Utils::indexOfStringWithArray(Array* array, const std::string& text) {
    if (!array) return -1;
    for (std::size_t i = 0; i < array->count(); ++i) {
        const String* s = asText(array->objectAtIndex(i));
        if (s && s->str() == text) return static_cast<int>(i);
    }
    return -1;
}

// ---- dates ----

std::string Utils::getCurrentDate() { return getCurrentDateTime().substr(0, 8); }

// getCurrentDate takes the first eight characters of this, so those must remain the date.
std::string Utils::getCurrentDateTime() { return QVGameUtils::sharedInstance()->getLocalTimeWithDelta(0); }

int Utils::getElapsedTimeInSec(const std::string& a, const std::string& b) {
    return QVGameUtils::sharedInstance()->getElapsedTimeInSec(a, b);
}

int Utils::getCurrentWeekday() { return Clock::weekday(); }

// 0 is Sunday and 6 is Saturday. mktime carries days that overflow the month, so 32 January is
// taken as 1 February.
int Utils::getWeekDay(int year, int month, int day) {
    std::tm t = noonOf(year, month, day);
    std::mktime(&t);
    return t.tm_wday;
}

// Lists the weekday of each day from a to b, both ends included. From a Friday to the Monday after
// it gives 5, 6, 0, 1.
std::vector<int> Utils::getWeekdaysBetweenTwoDates(const std::string& a, const std::string& b) {
    std::vector<int> out;
    std::tm ta = noonOf(datePart(a, 0, 4), datePart(a, 4, 2), datePart(a, 6, 2));
    std::tm tb = noonOf(datePart(b, 0, 4), datePart(b, 4, 2), datePart(b, 6, 2));
    std::time_t sa = std::mktime(&ta);
    std::time_t sb = std::mktime(&tb);
    // A date mktime cannot represent gives an empty list.
    if (sa == static_cast<std::time_t>(-1) || sb == static_cast<std::time_t>(-1)) return out;
    // Both times are noon in standard time, so their difference is made of whole days of 86400
    // seconds. When b lies before a the count is negative, the loop does not run, and only a's
    // weekday is returned.
    long long days = static_cast<long long>(std::difftime(sb, sa)) / 86400;
    // Valid only now that mktime has filled in the weekday.
    int first = ta.tm_wday;
    out.push_back(first);
    for (long long i = 1; i <= days; ++i) out.push_back(static_cast<int>((first + i) % 7));
    return out;
}

// ---- files and screenshots ----

namespace {

// Picture names come from catalogue data (visitor uids): nothing that could
// leave the folder.
bool isSafePictureName(const std::string& name) {
    // Only the whole names "." and ".." are refused: with separators ruled out, dots inside a
    // longer name cannot lead anywhere.
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Creates the picture folder; false when there is none to write to.
std::string preparePictureFolder() {
    std::string folder = Utils::getPictureFolder();
    // An empty result tells the caller that there is nowhere to write.
    if (folder.empty()) return folder;
    log(LogLevel::Debug, kTag, "create folder : %s", folder.c_str());
    // 0755 under the process's own umask: the folder is ours, not everyone's.
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) log(LogLevel::Debug, kTag, "create dir failed.");
    // A failed mkdir is only logged and the path is returned all the same. An existing folder is
    // the normal case from the second picture on. mkdir makes one level, so the writable base has
    // to exist.
    return folder;
}

// The path to write a picture to, with the folder made; "" to write nothing.
std::string picturePathForWriting(const std::string& name) {
    // Tested before the folder is made, so a refused name leaves nothing behind on disk.
    if (!isSafePictureName(name)) {
        log(LogLevel::Warn, kTag, "refused picture name: %s", name.c_str());
        return "";
    }
    std::string folder = preparePictureFolder();
    if (folder.empty()) return "";
    std::string path = folder + "/" + name;
    log(LogLevel::Debug, kTag, "save path = %s", path.c_str());
    return path;
}

// Draws the running scene into a texture of the given size, moved by shift so that the wanted part
// falls inside it, and returns the texture's sprite.
Sprite* capture(int width, int height, const Point& shift, bool save, const std::string& name) {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    // A side below one pixel, as from an empty rectangle, is raised to 1.
    RenderTexture* texture = RenderTexture::create(std::max(1, width), std::max(1, height));
    if (!texture) return nullptr;
    texture->begin();
    if (scene) {
        scene->setPosition(shift);
        scene->visit();
        // Put back before the next frame, which would otherwise be drawn shifted. It goes to (0,
        // 0) whatever it had before, so this relies on scenes resting there.
        scene->setPosition(Point(0, 0));
    }
    texture->end();
    if (save) {
        std::string path = picturePathForWriting(name);
        // When there is no path only the file is skipped; the caller still gets the sprite.
        if (!path.empty()) texture->saveToFile(path, false);
    }
    return texture->getSprite();
}

}  // namespace

bool Utils::fileExists(const std::string& path) {
    log(LogLevel::Debug, kTag, "file exist : %s", path.c_str());
    struct stat st;
    // True for a folder too, and false also when the path cannot be looked up.
    return ::stat(path.c_str(), &st) == 0;
}

std::string Utils::getPictureFolder() {
    std::string base = CameraProxy::sharedInstance()->getWritablePath();
    if (base.empty()) return "";
    // Dropped so that the join below gives one slash whether or not the base ends in one. Nothing
    // is created here; preparePictureFolder does that.
    if (base.back() == '/') base.pop_back();
    return base + "/Tumbleroo";
}

bool Utils::isSafeNamePart(const std::string& name) {
    // Stricter than isSafePictureName: ".." is refused anywhere, since a part is joined to other
    // text and its dots may end up next to a separator.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

// Only builds the path, and the file need not exist. It is empty for a refused name or when there
// is no writable folder.
std::string Utils::getFilePathForFileName(const std::string& name) {
    if (!isSafePictureName(name)) return "";
    std::string folder = getPictureFolder();
    if (folder.empty()) return "";
    return folder + "/" + name;
}

Sprite* Utils::captureScreen(bool save, const std::string& name) {
    Size size = Director::getInstance()->getWinSize();
    return capture(static_cast<int>(size.width), static_cast<int>(size.height), Point(0, 0), save, name);
}

Sprite* Utils::captureScreen(const Rect& rect, bool save, const std::string& name) {
    // The scene moves by the negative origin: for a rectangle at (100, 50) it goes to (-100, -50),
    // which brings that corner to the texture's (0, 0).
    return capture(static_cast<int>(rect.size.width), static_cast<int>(rect.size.height), -rect.origin, save, name);
}

void Utils::saveSpriteToFile(Sprite* sprite, const std::string& name) {
    if (!sprite) return;
    const Size& size = sprite->getContentSize();
    RenderTexture* texture =
        RenderTexture::create(std::max(1, static_cast<int>(size.width)), std::max(1, static_cast<int>(size.height)));
    if (!texture) return;
    // A copy, since the sprite is moved for the drawing and put back afterwards.
    Point old = sprite->getPosition();
    texture->beginWithClear(0, 0, 0, 0);
    // With its anchor in the middle, a 200 by 100 sprite placed at (100, 50) fills the texture
    // exactly. The texture has the unscaled size, so an enlarged sprite would be cut at the edges.
    sprite->setPosition(Point(size.width / 2, size.height / 2));
    sprite->visit();
    sprite->setPosition(old);
    texture->end();
    std::string path = picturePathForWriting(name);
    if (!path.empty()) texture->saveToFile(path, true);
}

void Utils::deleteScreenshot(const std::string& name) {
    // Going through this function limits the deletion to files directly in the picture folder. A
    // refused name or a missing file is passed over silently.
    std::string path = getFilePathForFileName(name);
    if (path.empty()) return;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) ::remove(path.c_str());
}

std::vector<std::string> Utils::getScreenshotFileList(const std::string& filter) {
    std::vector<std::string> names;
    std::string folder = getPictureFolder();
    if (folder.empty()) return names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // The two excluded words apply only when a filter is given; with an empty filter every
        // entry is listed.
        if (!filter.empty() && (name.find(filter) == std::string::npos || name.find("present") != std::string::npos ||
                                name.find("friend") != std::string::npos))
            continue;
        names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    // Descending by bytes, so names that begin with a sortable time come newest first.
    std::reverse(names.begin(), names.end());
    return names;
}

// ---- the stage grid and the object types ----

namespace {

constexpr float kAreaWidth = 960.f;
constexpr float kAreaHeight = 640.f;
constexpr float kSmallScale = 0.8f;
// The play area is centred in the 1136-point design screen.
constexpr float kDesignMarginX = (1136.f - kAreaWidth) / 2.f;

// The lower left corner of cell (0, 0) and the side of the square cells, in points of the play
// area.
struct GridMode {
    float left;
    float bottom;
    float cell;
};

GridMode gridMode(bool small) {
    if (!small) return {0.f, 0.f, kAreaWidth / GRID_COLUMNS};
    // The grid shrinks to 80 percent around the area's middle: 768 by 512 points, with margins of
    // 96 left and right and 64 below and above.
    return {kAreaWidth * (1.f - kSmallScale) / 2.f, kAreaHeight * (1.f - kSmallScale) / 2.f,
            kAreaWidth * kSmallScale / GRID_COLUMNS};
}

std::string currentTheme() {
    DataManager* dm = DataManager::sharedManager();
    // The special world comes first; while it is selected the world index is not consulted.
    if (dm->getIsSpecialWorldSelected()) return "darkworld";
    return dm->getWorldID(dm->getSelectedWorldIndex());
}

// Themes with "hell" in their name borrow the block art of world04. Other themes use their own.
std::string artWorldOf(const std::string& theme) {
    return theme.find("hell") != std::string::npos ? "world04" : theme;
}

}  // namespace

// Gives the middle of the cell, not its corner, with row 0 at the bottom. In the full view, cell
// (0, 0) lies half a cell from both edges.
Point Utils::getOriginForGrid(int row, int column, bool small) {
    GridMode m = gridMode(small);
    return Point(m.left + m.cell / 2.f + m.cell * static_cast<float>(column),
                 m.bottom + m.cell / 2.f + m.cell * static_cast<float>(row));
}

std::pair<int, int> Utils::getRowColumForPoint(const Point& point, bool small) {
    GridMode m = gridMode(small);
    // The point's y runs down from the top while rows count up from the bottom, so y is turned
    // over: 640 becomes 0.
    Point p(point.x, kAreaHeight - point.y);
    // In the small view x is taken on the design screen, where the area begins 88 points in; in
    // the full view it counts from the area's own edge.
    if (small) p.x -= kDesignMarginX;
    // Floor rather than a plain cast, so a point just outside gives -1 and not 0. The row comes
    // first, and neither number is limited to the grid, so the caller must check the range.
    return {static_cast<int>(std::floor((p.y - m.bottom) / m.cell)),
            static_cast<int>(std::floor((p.x - m.left) / m.cell))};
}

// Blocks with a picture for each world are named after art, which sends the hell themes to
// world04. Choices that test theme see the real name, so a hell theme gets block_enemy_fall01 even
// though its blocks look like world04's.
std::string Utils::getLayoutFilePathForGameobject(int type) {
    const std::string theme = currentTheme();
    const std::string art = artWorldOf(theme);
    const std::string dir = "gameobjects/";
    switch (type) {
        case OBJ_BALL:
            return dir + "ball.ccbi";
        case OBJ_GOAL:
            return dir + "block_goal_world01.ccbi";
        case OBJ_NORMAL:
            return dir + "block_normal01_" + art + ".ccbi";
        case OBJ_SPIKE:
            // Only these two worlds have spikes of their own.
            return theme == "world11" || theme == "world12" ? dir + "block_spike_" + art + ".ccbi"
                                                            : dir + "block_spike.ccbi";
        case OBJ_WEAK:
            return dir + "block_weak_" + art + ".ccbi";
        case OBJ_BLINK:
            return dir + "block_blink_" + art + ".ccbi";
        case OBJ_ENEMY_FALL:
            return theme == "world04" || theme == "world07" ? dir + "block_enemy_fall02.ccbi"
                                                            : dir + "block_enemy_fall01.ccbi";
        case OBJ_JUMP:
            return theme == "world02" || theme == "world10" ? dir + "block_jump02.ccbi" : dir + "block_jump01.ccbi";
        case OBJ_LEFT:
            return dir + "block_left.ccbi";
        case OBJ_RIGHT:
            return dir + "block_right.ccbi";
        case OBJ_ITEM_DOUBLEJUMP:
            return dir + "block_item_doublejump.ccbi";
        case OBJ_ELECTRIC:
            return dir + "block_electric.ccbi";
        case OBJ_ENEMY:
            // Takes theme instead of art, so each hell theme needs an enemy file under its own
            // name.
            return dir + "block_enemy_" + theme + ".ccbi";
        case OBJ_MOVE:
            return dir + "block_move_" + art + ".ccbi";
        case OBJ_FALL:
            return dir + "block_fall_" + art + ".ccbi";
        case OBJ_CANNON:
            return dir + "block_cannon.ccbi";
        case OBJ_BULLET:
            return dir + "bullet.ccbi";
        case OBJ_ITEM_INFINITE_DOUBLEJUMP:
            return dir + "block_item_infinite_doublejump.ccbi";
        // The file has always been spelled so.
        case OBJ_THIEF:
            return dir + "block_theif.ccbi";
        case OBJ_ITEM_FLOAT:
            return dir + "block_item_float.ccbi";
        case OBJ_SCUTEPI:
            return dir + "block_scutepi.ccbi";
        case OBJ_WARP:
            return dir + "block_warp.ccbi";
        case OBJ_ROCKET:
            return dir + "block_rocket.ccbi";
        case OBJ_ITEM_REVERSE:
            return dir + "block_reverse.ccbi";
        case OBJ_ITEM_INVINCIBLE:
            return dir + "block_invincible.ccbi";
        case OBJ_SPIKE_MOVE:
            return dir + "block_spike_move.ccbi";
        default:
            // A type without a case has no layout, and the empty path is how the caller learns it.
            return std::string();
    }
}

// Gives the still picture of a type, as saveMapScreenShot draws it. The switch is separate from
// the one for the layouts, so a new type needs a case in both.
std::string Utils::getSpriteFileNameForGameobject(int type) {
    const std::string theme = currentTheme();
    const std::string art = artWorldOf(theme);
    switch (type) {
        case OBJ_BALL:
            return "ball.png";
        case OBJ_GOAL:
            return "block_goal_world01_00.png";
        case OBJ_NORMAL:
            return "block_normal01_" + art + ".png";
        case OBJ_SPIKE:
            return "block_spike.png";
        case OBJ_WEAK:
            return "block_weak_" + art + ".png";
        case OBJ_BLINK:
            return "block_blink_blank_" + art + ".png";
        case OBJ_ENEMY_FALL:
            return theme == "world04" ? "block_enemy_fall02.png" : "block_enemy_fall01.png";
        case OBJ_JUMP:
            return theme == "world02" ? "block_jump02.png" : "block_jump01.png";
        case OBJ_LEFT:
            return "block_left.png";
        case OBJ_RIGHT:
            return "block_right.png";
        case OBJ_ITEM_DOUBLEJUMP:
            return "block_doublejump.png";
        case OBJ_ELECTRIC:
            return "block_electric.png";
        case OBJ_ENEMY:
            return "block_enemy_" + theme + ".png";
        case OBJ_MOVE:
            return "block_move_" + art + ".png";
        case OBJ_FALL:
            return "block_fall_" + art + ".png";
        case OBJ_CANNON:
            return "block_cannon.png";
        case OBJ_BULLET:
            return "bullet.png";
        case OBJ_ITEM_INFINITE_DOUBLEJUMP:
            return "block_infinite_doublejump.png";
        case OBJ_THIEF:
            return "block_thief_off_01.png";
        case OBJ_ITEM_FLOAT:
            return "block_float.png";
        case OBJ_SCUTEPI:
            return "scutepi02.png";
        case OBJ_WARP:
            return "block_warp.png";
        case OBJ_ROCKET:
            return "block_rocket.png";
        case OBJ_ITEM_REVERSE:
            return "block_reverse.png";
        case OBJ_ITEM_INVINCIBLE:
            return "block_invincible.png";
        case OBJ_SPIKE_MOVE:
            return "block_spike_move.png";
        default:
            return std::string();
    }
}

// Draws a whole map into one picture without building its stage. The cells come row by row from
// the bottom, GRID_COLUMNS to a row, and path is used as given.
void Utils::saveMapScreenShot(const std::string& path, const std::string& background,
                              const std::vector<MapData*>& cells, float scale) {
    const int width = static_cast<int>(kAreaWidth * scale);
    const int height = static_cast<int>(kAreaHeight * scale);
    RenderTexture* texture = RenderTexture::create(width, height);
    if (!texture) return;
    texture->begin();
    // When the background cannot be loaded the blocks are still drawn.
    if (Sprite* bg = Sprite::create("ccbResources/bg_" + background + ".png")) {
        bg->setScale(scale);
        bg->setPosition(Point(static_cast<float>(width) / 2.f, static_cast<float>(height) / 2.f));
        bg->visit();
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Empty cells are skipped but keep their place, since the position is worked out from the
        // index.
        if (!cells[i] || cells[i]->getType() == OBJ_NONE) continue;
        Sprite* sprite = Sprite::createWithSpriteFrameName(getSpriteFileNameForGameobject(cells[i]->getType()));
        if (!sprite) continue;
        const int index = static_cast<int>(i);
        sprite->setScale(scale);
        // Positions shrink with the pictures: at scale 0.5 the texture is 480 by 320, and a centre
        // at 100 moves to 50.
        sprite->setPosition(getOriginForGrid(index / GRID_COLUMNS, index % GRID_COLUMNS, false) * scale);
        sprite->visit();
    }
    texture->end();
    texture->saveToFile(path, false);
}

Point Utils::getMidPoint(const Rect& a, const Rect& b, const Rect& c) {
    float xs[3] = {a.getMinX(), b.getMinX(), c.getMinX()};
    float ys[3] = {a.getMaxY(), b.getMaxY(), c.getMaxY()};
    // The middle one of three sorted values is the median, taken for each axis on its own. Left
    // edges 10, 50 and 30 with top edges 5, 9 and 7 give (30, 7), so x and y may come from
    // different rectangles.
    std::sort(xs, xs + 3);
    std::sort(ys, ys + 3);
    return Point(xs[1], ys[1]);
}

bool Utils::intersects(const Rect& a, const Rect& b) {
    // Each rectangle loses one point on every side, so neighbours that touch or overlap by a
    // single point do not count. One that is 2 points or less in width or height has no area left.
    Rect sa(a.origin.x + 1, a.origin.y + 1, a.size.width - 2, a.size.height - 2);
    Rect sb(b.origin.x + 1, b.origin.y + 1, b.size.width - 2, b.size.height - 2);
    return sa.intersectsRect(sb);
}

Point Utils::pointFromPercent(float x, float y) {
    const Size& size = Director::getInstance()->getWinSize();
    // 50 and 50 give the middle of the window; values outside 0 to 100 lie off screen.
    return Point(x * size.width / 100.f, y * size.height / 100.f);
}

Point Utils::getRandomPointForAnimation(const std::string& theme) {
    // Gives whole numbers from add to add + mod - 1, so the forest's x runs from 100 to 859.
    auto draw = [](std::uint32_t mod, std::uint32_t add) { return static_cast<float>(Random::next32() % mod + add); };
    if (theme == "forest") return Point(draw(760, 100), 640);
    if (theme == "underwater") {
        // Drawn in a statement of its own: as two arguments of one call, x and y could be drawn in
        // either order.
        float x = draw(940, 10);
        return Point(x, draw(20, 10));
    }
    if (theme == "castle" || theme == "desert" || theme == "lava") return Point(480, 320);
    if (theme == "hellgate") return Point(draw(900, 30), 640);
    // Any other theme gets the corner, which cannot be told apart from a real point.
    return Point(0, 0);
}
