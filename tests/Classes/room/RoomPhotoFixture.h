/*
 * Helpers that set up a room with photos and find its nodes for the photo tests. A test writes
 * photo files with putPhoto, opens the room with openWith, then looks up the menu, a marker or a
 * figure and touches it through gl. The lookups walk the live node tree on each call, so a result
 * can change once the menu opens or closes. What they do not find comes back as null.
 */
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "DataManager.h"
#include "MyRoomLayer.h"
#include "RoomCharacterNode.h"
#include "TakePhotoMenu.h"
#include "Utils.h"
#include "engine/base/Containers.h"
#include "support/TouchInjector.h"
#include "support/jvm/LauncherFrames.h"
#include "support/jvm/RoomDriver.h"

// A room past its tutorial, checked a minute ago, with the photos a test
// puts into the writable directory's picture folder.
class RoomPhotoTest : public testsupport::RoomTest {
protected:
    // bo sits at the lamp (slot 9), bora at the table (slot 4).
    static constexpr const char* kTwoVisitors =
        R"("room_status":{"item_location":{"1":"wall1","2":"floor1","3":"window1","4":"table1","5":"rug1",)"
        R"("9":"lamp1"},"visitor_location":{"bo":{"location":"9","itemId":"lamp1"},)"
        R"("bora":{"location":"4","itemId":"table1"}},"food":{}})";
    static constexpr const char* kNoVisitors =
        R"("room_status":{"item_location":{"1":"wall1","2":"floor1","3":"window1","4":"table1","5":"rug1"},)"
        R"("visitor_location":{},"food":{}})";

    // `more`: further room members, JSON without the braces.
    MyRoomLayer* openWith(const std::string& room, const std::string& more = std::string()) {
        // The pieces are members of one JSON object, so the commas are added here and an empty
        // `more` adds none. The last piece closes the quote that check_time opens.
        loadSave(savePastTutorial(room + (more.empty() ? "" : "," + more) + R"(,"check_time":")" +
                                  timeFrom(kNow, -60) + "\""));
        return openRoom();
    }

    std::string folder() const { return writable.path() + "Tumbleroo"; }
    // A real one-pixel PNG under that name.
    void putPhoto(const std::string& name) const {
        static const unsigned char kPng[] = {
            0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
            0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x04, 0x00, 0x00, 0x00, 0xb5, 0x1c, 0x0c, 0x02, 0x00,
            0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x64, 0x60, 0x00, 0x00, 0x00, 0x06, 0x00,
            0x02, 0x30, 0x81, 0xd0, 0x2f, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
        ::mkdir(folder().c_str(), 0755);
        // The stream is a temporary, so the file is written out and closed by the end of this
        // statement.
        std::ofstream(folder() + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(kPng), sizeof kPng);
    }
    bool onDisk(const std::string& name) const { return Utils::fileExists(folder() + "/" + name); }

    // Null without a room, without a popup, or with a popup of another type.
    TakePhotoMenu* photoMenu() const {
        return room() ? dynamic_cast<TakePhotoMenu*>(room()->getCurrentPopup()) : nullptr;
    }
    // The uid is the string held as the marker's user object. The whole text is compared, so "bo"
    // does not find bora's marker.
    engine::Node* marker(const std::string& uid) const {
        TakePhotoMenu* menu = photoMenu();
        engine::Node* markers = menu ? menu->getChildByTag(TakePhotoMenu::kMarkerMenuTag) : nullptr;
        if (markers)
            for (engine::Node* child : markers->getChildren()) {
                auto* text = dynamic_cast<engine::String*>(child->getUserObject());
                if (text && text->str() == uid) return child;
            }
        return nullptr;
    }
    // Looks at the root object's direct children and returns the first match, so of two figures
    // with one uid the earlier child is found.
    engine::Node* figure(const std::string& uid) const {
        if (room() && room()->getRootObject())
            for (engine::Node* child : room()->getRootObject()->getChildren())
                if (auto* node = dynamic_cast<RoomCharacterNode*>(child); node && node->getUid() == uid) return node;
        return nullptr;
    }
    // A node's position is in its parent's space, so the parent converts it. A null or parentless
    // node gives a default Point instead of a crash, so a wrong uid shows up as a touch in the
    // wrong place.
    static engine::Point worldOf(engine::Node* node) {
        return node && node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : engine::Point();
    }
    static engine::Point centreOf(const engine::Rect& rect) { return engine::Point(rect.getMidX(), rect.getMidY()); }
    // A missing node counts as not visible, so a false result does not prove that the node exists.
    bool visible(int tag) const {
        engine::Node* node = tagged(tag);
        return node && node->isVisible();
    }
    static void advance(float seconds) { testsupport::launcherAdvance(seconds); }

    // Takes the same coordinates that worldOf returns, with y upwards, so its results can be
    // passed on unchanged.
    testsupport::TouchInjector gl{testsupport::TouchInjector::Coords::GL};
};
