#pragma once

#include <string>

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
    // The shop's social kinds; the free-diamond row is 3 (free diamonds).
    int social_type = 0;
};
