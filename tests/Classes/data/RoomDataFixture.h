/*
 * Gives the room tests a ready catalogue, the sprite frames it needs, and helpers for reading the
 * room's nested dictionaries. SetUp registers the frames and then parses kRoomCatalogue, so a test
 * body starts with a filled dm but not yet with a room; useNewRoom() adds one on top of a fresh
 * save. The catalogue has deliberate gaps that tests count on: "ghost" and "bo" lack their frames,
 * lamp1 and bora mix element kinds in their lists, and food3 is hidden from the shop. Changing an
 * entry, its price or its place in the order therefore changes expected values in several tests.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoxedNumber.h"
#include "DataManager.h"
#include "PlayerDataFixture.h"
#include "engine/base/Containers.h"
#include "support/jvm/JavaSide.h"

// The room's own catalogue: the default objects and a few more, visitors,
// foods and a gold pack, with their frames in the room sheets.
inline const char* const kRoomCatalogue = R"({
"room_object": {"order": ["wall1", "floor1", "window1", "rug1", "table1", "sofa1", "sofa3", "ghost", "shelf1",
                          "trophy1", "statue1", "trophy2", "lamp1"],
 "data": {
  "wall1": {"name": "Wall", "name_ko": "벽", "file_name": "agit_wall1.png", "shop_file_name": "s_wall1.png",
            "stage_get": "", "price": 0, "reward_weight": 1, "price_type": "gold", "shop_category": "category1",
            "location": [1], "position": ["{568,420}"], "position_visitor": ["{598,400}"], "scale": [1]},
  "floor1": {"name": "Floor", "file_name": "agit_floor1.png", "shop_file_name": "s_floor1.png", "stage_get": "",
             "price": 0, "reward_weight": 1, "price_type": "gold", "shop_category": "category1", "location": [2]},
  "window1": {"name": "Window", "file_name": "agit_window1.png", "shop_file_name": "s_window1.png",
              "stage_get": "", "price": 0, "reward_weight": 1, "price_type": "gold", "shop_category": "category1"},
  "rug1": {"name": "Rug", "file_name": "agit_rug1.png", "shop_file_name": "s_rug1.png", "stage_get": "",
           "price": 0, "reward_weight": 1, "price_type": "gold", "shop_category": "category2"},
  "table1": {"name": "Table", "file_name": "agit_table1.png", "shop_file_name": "s_table1.png", "stage_get": "",
             "price": 0, "reward_weight": 1, "price_type": "gold", "shop_category": "category2"},
  "sofa1": {"name": "Sofa", "file_name": "agit_sofa1.png", "shop_file_name": "s_sofa1.png", "stage_get": "",
            "price": 120, "reward_weight": 1.2, "price_type": "gold", "shop_category": "category2",
            "location": [7, 8], "position": ["{420,190}", "{860,190}"], "position_visitor": ["{450,170}"],
            "scale": [1, 0.5]},
  "sofa3": {"name": "Long Sofa", "file_name": "agit_sofa3.png", "shop_file_name": "s_sofa3.png", "stage_get": "",
            "price": 30, "reward_weight": 1.5, "price_type": "diamond", "shop_category": "category2",
            "location": [10, 11]},
  "ghost": {"name": "Ghost", "file_name": "agit_ghost.png", "shop_file_name": "s_ghost.png", "stage_get": "",
            "price": 5, "reward_weight": 1, "price_type": "gold", "shop_category": "category3"},
  "shelf1": {"name": "Shelf", "file_name": "agit_shelf1.png", "shop_file_name": "s_shelf1.png", "stage_get": "",
             "price": 150, "reward_weight": 1, "price_type": "gold", "shop_category": "category3",
             "location": [12]},
  "trophy1": {"name": "Trophy", "file_name": "agit_trophy1.png", "shop_file_name": "s_trophy1.png",
              "stage_get": "stage.w1.s5", "price": 0, "reward_weight": 2, "price_type": "stage",
              "shop_category": "category3"},
  "statue1": {"name": "Statue", "file_name": "agit_statue1.png", "shop_file_name": "s_statue1.png",
              "stage_get": "special01_3", "price": 0, "reward_weight": 2, "price_type": "stage",
              "shop_category": "category3"},
  "trophy2": {"name": "Trophy 2", "file_name": "agit_trophy2.png", "shop_file_name": "s_trophy2.png",
              "stage_get": "stage.w1.s5", "price": 0, "reward_weight": 2, "price_type": "stage",
              "shop_category": "category3"},
  "lamp1": {"name": "Lamp", "file_name": "agit_lamp1.png", "shop_file_name": "s_lamp1.png", "stage_get": "",
            "price": 80, "reward_weight": 1, "price_type": "gold", "shop_category": "category3",
            "location": [5, "x", 7], "scale": [0.5, "big", 2]}}},
"room_visitor": {"order": ["bora", "bo"], "data": {
  "bora": {"name": "Bora", "name_ko": "보라", "default_image_number": "1", "prob_appear": 60,
           "prob_gift_default": 20, "prob_gift_increase": 5, "reward_file_name": "gift_bora.png",
           "reward_weight": 1, "comments_collection": "Likes rooms", "reward_name": "Bora's gift",
           "comment_gift": "For you", "visit_day": [1, 3, 5], "required_objects": ["sofa1", 3],
           "comments": ["Hi", "Nice"], "comments_ko": ["안녕"],
           "available_times": [{"start": "0700", "end": "1200"}, "noon", {"start": "1800", "end": "2359"}]},
  "bo": {"name": "Bo", "default_image_number": "2", "prob_appear": 40, "prob_gift_default": 10,
         "prob_gift_increase": 1, "reward_file_name": "gift_bo.png", "reward_weight": 1,
         "comments_collection": "Bo", "reward_name": "Bo's gift", "comment_gift": "Here"}}},
"room_food": {"order": ["food1", "food2", "food3", "food4"], "data": {
  "food1": {"name": "Cookie", "name_ko": "쿠키", "file_name": "f1.png", "shop_file_name": "sf1.png",
            "price_type": "gold", "price": 10, "duration": 3600, "visit_prob_bonus": 5,
            "count_star_duration": 1, "count_star_prob": 2, "show_in_shop": 1},
  "food2": {"name": "Cake", "file_name": "f2.png", "shop_file_name": "sf2.png", "price_type": "diamond",
            "price": 5, "duration": 7200, "visit_prob_bonus": 10, "count_star_duration": 2,
            "count_star_prob": 2, "show_in_shop": 1},
  "food3": {"name": "Bread", "file_name": "f3.png", "shop_file_name": "sf3.png", "price_type": "gold",
            "price": 1, "duration": 600, "visit_prob_bonus": 1, "count_star_duration": 1,
            "count_star_prob": 1, "show_in_shop": 0},
  "food4": {"name": "Snack", "file_name": "f4.png", "shop_file_name": "sf4.png", "price_type": "gold",
            "price": 3, "duration": 1800, "visit_prob_bonus": 2, "count_star_duration": 1,
            "count_star_prob": 1, "show_in_shop": 1}}},
"room_gold": {"order": ["gold.small"], "data": {
  "gold.small": {"name": "Pouch", "name_ko": "주머니", "file_name": "g.png", "price": 10, "amount": 300}}}
})";

// Save data of the test's own over the room catalogue above.
class RoomDataTest : public PlayerDataTest {
protected:
    // The order matters: the base set-up runs first, then the sheets, and the parse comes last. An
    // object or visitor whose frame is unknown at the moment of the parse is left out, and
    // registering the sheet afterwards does not bring it back.
    void SetUp() override {
        PlayerDataTest::SetUp();
        // Eight object frames here and four in the next sheet cover every object in the catalogue
        // except "ghost".
        registerSheet("ccbResources/agit001.plist",
                      {"agit_wall1.png", "agit_floor1.png", "agit_window1.png", "agit_rug1.png", "agit_table1.png",
                       "agit_sofa1.png", "agit_sofa3.png", "agit_shelf1.png"});
        registerSheet("ccbResources/agit004.plist",
                      {"agit_trophy1.png", "agit_statue1.png", "agit_trophy2.png", "agit_lamp1.png"});
        // bora asks for image 1 and finds it. bo asks for image 2 while only its image 1 is
        // registered, so bo is not in the loaded catalogue, though its uid can still appear in
        // saves and visit records.
        registerSheet("ccbResources/agit006.plist", {"agit_friend_bora1.png", "agit_friend_bo1.png"});
        dm->parseGameDataFromJSON(kRoomCatalogue);
    }

    // A save with a new room; the call log starts empty.
    void useNewRoom() {
        // The save holds 50 diamonds and no room, so setUpRoomData() starts from nothing: gold 0
        // and the five default objects, owned and placed. Setting up stores the save once;
        // clearing the calls last keeps that store out of the counts a test makes. Cleared any
        // earlier, each count would be one too high.
        useSave(R"({"diamond": 50})");
        dm->setUpRoomData();
        testsupport::JavaSide::clearCalls();
    }

    // Asks dm again on each call, so the result follows a change of save. It can be null when the
    // save has no room.
    engine::Dictionary* room() { return dm->getRoomData(); }

    static std::vector<std::string> texts(engine::Array* list) {
        std::vector<std::string> out;
        // A missing list gives one marker text and not an empty vector, so a comparison can tell
        // "no list" from "a list with nothing in it".
        if (!list) return {"<none>"};
        for (engine::Object* o : *list) {
            auto* s = dynamic_cast<engine::String*>(o);
            // An element of another kind keeps its place under a marker: ["a", 7] reads as {"a",
            // "<not a string>"}, so the length and the later positions still match.
            out.push_back(s ? s->str() : "<not a string>");
        }
        return out;
    }

    static std::string textIn(engine::Dictionary* d, const std::string& key) {
        auto* s = d ? dynamic_cast<engine::String*>(d->objectForKey(key)) : nullptr;
        return s ? s->str() : "<none>";
    }

    // Null in gives null out, and so does a value that is not a dictionary. Calls can therefore be
    // nested, as in child(child(room(), "room_status"), "food"), without checking each level. The
    // result is a plain pointer with no reference taken, so fetch it again after an operation that
    // may replace the dictionary.
    static engine::Dictionary* child(engine::Dictionary* d, const std::string& key) {
        return d ? dynamic_cast<engine::Dictionary*>(d->objectForKey(key)) : nullptr;
    }
};
