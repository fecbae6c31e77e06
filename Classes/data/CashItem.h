#pragma once

#include <string>

// What a shop row that is not an offer does (read when is_social_item is set).
enum CashSocialType {
    SOCIAL_FACEBOOK_SHARE = 0,
    SOCIAL_KAKAOSTORY_SHARE = 1,
    // Shows the get-free label; a touch only closes the panel.
    SOCIAL_GET_FREE = 2,
    // The offer wall.
    SOCIAL_FREE_DIAMONDS = 3,
};

// One diamond pack of the diamond shop ("cash_item"), the shop's free-diamond
// row, or one event pack ("event_cash_item").
struct CashItem {
    int quantity = 0;
    std::string uid;
    std::string name;
    std::string appstore_price;
    std::string icon_file;
    std::string btn_file;
    std::string appstore_id;
    int discount_rate = 0;
    bool is_social_item = false;
    // A CashSocialType; the free-diamond row is SOCIAL_FREE_DIAMONDS.
    int social_type = 0;
};
