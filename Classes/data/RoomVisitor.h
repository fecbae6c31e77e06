#pragma once

#include <string>
#include <utility>
#include <vector>

// One visitor of the catalogue ("room_visitor"). Its picture is the frame
// "agit_friend_" + uid + default_image_number + ".png".
struct RoomVisitor {
    std::string uid;
    std::string name;
    // (start, end) as HHMM texts.
    std::vector<std::pair<std::string, std::string>> available_times;
    // Weekdays, 0 = Sunday.
    std::vector<int> visit_day;
    std::vector<std::string> required_objects;
    std::vector<std::string> comments;
    std::string comments_collection;
    std::string comment_gift;
    std::string reward_name;
    std::string reward_file_name;
    std::string default_image_number;
    // Percentages.
    float prob_appear = 0;
    float prob_gift_default = 0;
    float prob_gift_increase = 0;
    float reward_weight = 0;
};
