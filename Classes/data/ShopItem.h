/*
 * Describes one costume-shop offer as plain data, together with the ways it can be paid. An offer
 * left unfilled is a closed cash offer with the normal box picture and both weights at 1.
 */
#pragma once

#include <string>

#include "engine/base/Geometry.h"

// How a costume-shop offer is paid.
enum ShopPriceType {
    SHOP_PRICE_CASH = 0,
    SHOP_PRICE_DIAMOND = 1,
    SHOP_PRICE_OTHER = 2,
    SHOP_PRICE_REWARD = 3,
};

// One offer of the costume shop ("shop_costume").
struct ShopItem {
    std::string uid;
    bool status_open = false;
    ShopPriceType price_type = SHOP_PRICE_CASH;
    std::string name;
    std::string appstore_id;
    std::string appstore_price;
    int diamond_price = 0;
    int addtional_diamond = 0;
    std::string costume;
    std::string discount;
    std::string tag;
    std::string diamond_image;
    std::string bg_image = "shop_box_normal.png";
    std::string bg_effect_image;
    // yyyyMMddHHmmss.
    std::string open;
    std::string close;
    engine::Color3B name_color;
    // Needed beside the colour because no Color3B value can itself mean "none given".
    bool has_name_color = false;
    bool noad = false;
    float weight_dia = 1.0f;
    float weight_hit = 1.0f;
    std::string pkg_name;
    std::string url_scheme;
    std::string app_name;
};
