#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Containers.h"
#include "engine/base/Geometry.h"

class MapData;

namespace engine {
class Node;
class Scene;
class Sprite;
}
class MaskSprite;

// Static helpers shared by every screen.
class Utils {
public:
    // The font of every text label of the game (the device language decides).
    static constexpr const char* kKoreanFont = "ccbResources/NanumPen.ttf";
    static constexpr const char* kLatinFont = "ccbResources/DejaVuSans-Bold.ttf";

    // ---- screens and nodes ----
    // Clears the outside services' listeners, then replaces the running scene.
    static void replaceScene(engine::Scene* scene);
    static void resetLibHandlers();
    // Reads a layout file without an owner and places its root at (x, y).
    static engine::Node* readNodeFromLayoutFile(const std::string& file, float x, float y);
    static engine::Node* getChildByTagRecursive(engine::Node* node, int tag);
    static engine::Node* getChildByStringTagRecursive(engine::Node* node, const std::string& tag);
    static void removeAllChildWithTag(int tag, engine::Node* node);
    static const char* getFontName();
    static void changeAllLabelFontRecursive(engine::Node* node);
    static void changeAllMenuItemToTouchBegin(engine::Node* node);
    // MaskSprite::create(picture, mask).
    static MaskSprite* createMaskSprite(engine::Sprite* picture, engine::Sprite* mask);
    static bool isTablet();
    static float getDialogScale();
    static std::string getAppId();
    static std::string getCmsId();

    // ---- strings and collections of strings ----
    static std::string to_string(int value);
    static std::string stringFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Formats a localised or catalogue text with one value. The text may hold
    // any "%%" and at most one conversion of the value's kind (d/i for int,
    // f/e/g for double, s for text; flags, width and precision allowed).
    // Anything else is returned unformatted and logged, so a downloaded text
    // cannot steer printf.
    static std::string formatLocalized(const std::string& text, int value);
    static std::string formatLocalized(const std::string& text, double value);
    static std::string formatLocalized(const std::string& text, const std::string& value);
    // The same with a text, then an integer: conversions s then d/i, in that
    // order (either may be left out from the end).
    static std::string formatLocalized(const std::string& text, const std::string& first, int second);
    static std::string getSubstring(const std::string& text, int first, int count);
    static std::string ReplaceString(const std::string& text, const std::string& from, const std::string& to);
    static void replaceAll(std::string& text, const std::string& from, const std::string& to);
    // RFC 3986 unreserved characters stay; every other byte becomes %XX, so a
    // downloaded name cannot change the address it is put in.
    static std::string percentEncoded(const std::string& text);
    static std::string convertDictToJson(engine::Dictionary* dict);
    static bool setContainsString(engine::Set* set, const std::string& text);
    static bool arrayContainsString(engine::Array* array, const std::string& text);
    static void removeStringFromSet(engine::Set* set, const std::string& text);
    static void removeStringFromArray(engine::Array* array, const std::string& text);
    static int indexOfStringWithArray(engine::Array* array, const std::string& text);

    // ---- dates ----
    // YYYYMMDD and YYYYMMDDhhmmss of now, local time, from the Java side.
    static std::string getCurrentDate();
    static std::string getCurrentDateTime();
    static int getElapsedTimeInSec(const std::string& a, const std::string& b);
    static int getCurrentWeekday();
    static int getWeekDay(int year, int month, int day);
    static std::vector<int> getWeekdaysBetweenTwoDates(const std::string& a, const std::string& b);

    // ---- files and screenshots ----
    static bool fileExists(const std::string& path);
    // The picture folder: the camera's writable path (one trailing "/"
    // dropped) followed by "/Tumbleroo"; "" when there is no writable path.
    static std::string getPictureFolder();
    // The path of a picture in that folder; "" for a name that is empty,
    // "." or "..", or holds "/", "\\" or NUL.
    static std::string getFilePathForFileName(const std::string& name);
    // A name from outside that may become part of a file name: not empty,
    // and without "/", "\\", ".." or NUL.
    static bool isSafeNamePart(const std::string& name);
    static engine::Sprite* captureScreen(bool save, const std::string& name);
    static engine::Sprite* captureScreen(const engine::Rect& rect, bool save, const std::string& name);
    static void saveSpriteToFile(engine::Sprite* sprite, const std::string& name);
    static void deleteScreenshot(const std::string& name);
    // Newest first (names in descending byte order).
    static std::vector<std::string> getScreenshotFileList(const std::string& filter);

    // ---- the stage grid and the object types ----
    // The centre of a cell: in the 960 x 640 play area, or (small) in the
    // editor's grid, 0.8 times as large and centred in it.
    static engine::Point getOriginForGrid(int row, int column, bool small);
    // (row, column) under a point in view coordinates (y down, 640 high); in
    // small mode the point is on the 1136-wide design screen. Not clipped.
    static std::pair<int, int> getRowColumForPoint(const engine::Point& point, bool small);
    // Both follow the current selection: the theme is "darkworld" in a
    // special world, else the selected world's id; the art world is "world04"
    // for a hell theme, else the theme. "" for a code without a file.
    static std::string getLayoutFilePathForGameobject(int type);
    static std::string getSpriteFileNameForGameobject(int type);
    // A thumbnail of a stage: the background "ccbResources/bg_<background>.png"
    // and each cell's sprite frame, all scaled, into a PNG without alpha of
    // (960 x scale) by (640 x scale) pixels; a relative path is taken in the
    // writable directory.
    static void saveMapScreenShot(const std::string& path, const std::string& background,
                                  const std::vector<MapData*>& cells, float scale);
    // (the middle left edge, the middle top edge) of three rectangles.
    static engine::Point getMidPoint(const engine::Rect& a, const engine::Rect& b, const engine::Rect& c);
    // Overlap of at least 2 points on both axes.
    static bool intersects(const engine::Rect& a, const engine::Rect& b);
    // Percentages of the screen's size in points.
    static engine::Point pointFromPercent(float x, float y);
    static engine::Point getRandomPointForAnimation(const std::string& theme);
};
