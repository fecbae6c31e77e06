#!/usr/bin/env python3
"""Writes the sample game-data catalogue, the two string tables, the patch
folder's cross-promotion icon and the frame lists of the catalogue's
pictures. Deterministic: the same files on every run.

Usage: tools/make_gamedata.py [--check]   (--check: fail when a file differs)
"""

import json
import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import catalogue_strings  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
FRAME_LIST = os.path.join(CONTENT, "sheets", "catalogue.txt")

# ---------------------------------------------------------------- worlds

PLAY_ORDER = (["world%02d" % i for i in range(1, 7)] + ["hell01"] +
              ["world%02d" % i for i in range(7, 10)] + ["hell02"] +
              ["world10", "world11", "hell03", "world12", "world13", "hell04"] +
              ["world%02d" % i for i in range(14, 19)] + ["hell05"] +
              ["world%02d" % i for i in range(19, 30)])
assert len(PLAY_ORDER) == 34

SPEAKERS = ["left", "right"]
TUTORIALS = {  # world-1 stages with a tutorial and their free items
    "stage.w1.s4": ("tutorial_01", ["item1"]),
    "stage.w1.s6": ("tutorial_02", ["item2", "item3"]),
    "stage.w1.s9": ("tutorial_03", ["item4"]),
}
DIALOGS = {
    "stage.w1.s1": [("Let's bounce!", "통통 튀어 보자!", "left"),
                    ("Grab the star to clear the stage.", "별을 모으면 스테이지 클리어야.", "right")],
    "stage.w2.s1": [("The sun is out. Watch the spikes!", "해가 떴어. 가시 조심해!", "left")],
    "stage.h1.s1": [("Welcome to hell.", "지옥에 온 걸 환영해.", "right"),
                    ("Only the brave come back.", "용감한 자만 돌아올 수 있어.", "left")],
}
CREATORS = {"stage.w3.s5": "Quill", "stage.w10.s28": "Pebble", "stage.h2.s7": "Quill"}
BUY_POPUP = {"stage.w1.s10", "stage.h1.s1", "stage.w7.s1"}


def stage_records():
    order, data = [], {}
    for position, world in enumerate(PLAY_ORDER, 1):
        hell = world.startswith("hell")
        k = int(world[-2:])
        for n in range(1, (21 if hell else 28) + 1):
            uid = "stage.%s%d.s%d" % ("h" if hell else "w", k, n)
            tutorial, free_items = TUTORIALS.get(uid, ("", []))
            record = {
                "uid": uid,
                "world": position,
                "stage": n,
                "show_banner": 1 if n % 7 == 0 else 0,
                "tutorial": tutorial,
                "reward_diamond": (3 if hell else 1) + n % 3,
                "reward_diamond_share": 2 if hell else 1,
            }
            if free_items:
                record["free_item_id"] = free_items
            if uid in DIALOGS:
                record["dialog"] = [{"mention": en, "mention.ko": ko, "speaker": speaker, "image": "dialog_player01"}
                                    for en, ko, speaker in DIALOGS[uid]]
            if uid in BUY_POPUP:
                record["buy_popup"] = 1
            if uid in CREATORS:
                record["creator"] = CREATORS[uid]
            order.append(uid)
            data[uid] = record
    assert len(order) == 917
    return {"order": order, "data": data}


def special_worlds():
    every_day = [0, 1, 2, 3, 4, 5, 6]

    def stage_world(uid, name, name_ko, days, count, difficulty, share_every=0):
        # With share_every n, every n-th stage pays nothing for sharing.
        return {"type": "normal", "uid": uid, "open_date": "20200101", "close_date": "20501231",
                "open_time": 0, "close_time": 2359, "difficulty": difficulty, "open_cost": 0,
                "name": name, "name_ko": name_ko, "always_open": 0, "open_day": days,
                "reward_clear": [2 + i % 3 for i in range(count)], "reward_share": [0 if share_every and (i + 1) % share_every == 0 else 1 for i in range(count)],
                "creator": ["Quill" if i % 2 == 0 else "Pebble" for i in range(count)]}

    data = {
        "special01": stage_world("special01", "Daily Special", "매일 스페셜", every_day, 10, 2, share_every=4),
        "special02": stage_world("special02", "Weekend Special", "주말 스페셜", [0, 6], 3, 3),
        "specialmine": {"type": "mine", "uid": "specialmine", "open_date": "20200101", "close_date": "20501231",
                        "open_time": 0, "close_time": 2359, "difficulty": 1, "open_cost": 0,
                        "name": "Diamond Mine", "name_ko": "다이아몬드 광산", "always_open": 1,
                        "open_day": every_day,
                        "mine_data": [{"hit_count": 20, "time_limit": 15, "reward_min": 1, "reward_max": 5},
                                      {"hit_count": 40, "time_limit": 15, "reward_min": 3, "reward_max": 10},
                                      {"hit_count": 60, "time_limit": 20, "reward_min": 5, "reward_max": 20}]},
    }
    # The mine first: the main menu puts its button before the worlds.
    return {"order": ["specialmine", "special01", "special02"], "data": data}


def mine_prob_data():
    weights = [(1, 300), (2, 250), (3, 200), (5, 120), (10, 80), (20, 40), (50, 10)]
    return {"order": [v for v, _ in weights], "data": {str(v): w for v, w in weights}}


# ---------------------------------------------------------------- costumes and shop

KOREAN_ONLY_COSTUMES = ["costume.haetae", "costume.dokkaebi"]  # Classes/GameBuildSettings.h


def costume(name, name_ko, key, weights=None, urlscheme=None):
    if key == "none":
        record = {"dialog_prefix": "dialog_player", "bounce": "normal", "v_bounce": "bounce_vertical",
                  "h_bounce": "bounce_horizontal", "icon": "costume_none.png"}
    else:
        record = {"dialog_prefix": "dialog_" + key, "bounce": key + "_normal",
                  "v_bounce": key + "_bounce_vertical", "h_bounce": key + "_bounce_horizontal",
                  "icon": "costume_%s.png" % key}
    record["name"] = name
    record["name.ko"] = name_ko
    if weights:
        record["weight_dia"], record["weight_hit"] = weights
    if urlscheme:
        record["urlscheme"] = urlscheme
    return record


COSTUMES = [
    ("costume.none", costume("Tumbleroo", "텀블루", "none")),
    ("costume.captain", costume("Captain", "캡틴", "captain")),
    ("costume.rabbit", costume("Rabbit", "토끼", "rabbit", weights=(1.5, 2.0))),
    ("costume.invi", costume("Invisible", "투명 인간", "invi")),
    ("costume.astronaut", costume("Astronaut", "우주인", "astronaut", urlscheme="org.tumbleroo.starhopper")),
    ("costume.haetae", costume("Haetae", "해태", "haetae", weights=(2.0, 1.0))),
    ("costume.dokkaebi", costume("Dokkaebi", "도깨비", "dokkaebi", weights=(1.0, 1.5))),
]


def offer(name, name_ko, costume_uid, pricetype, localized=None, **fields):
    record = {"name": name, "name.ko": name_ko, "appstore_price": "", "status": "open", "pricetype": pricetype,
              "appstore_id": "", "costume": costume_uid, "discount": "", "tag": "", "diamond_image": "",
              "bg_image": "shop_box_normal.png", "bg_effect_image": "", "open": "20200101", "close": "20501231",
              "url_scheme": "", "pkg_name": "", "app_name": "", "app_name_ko": "", "diamond_price": 0,
              "addtional_diamond": 0, "weight_dia": 1.0, "weight_hit": 1.0, "noad": False,
              "name_color": {"r": 255, "g": 255, "b": 255}}
    assert set(fields) <= set(record), fields
    record.update(fields)
    assert len(record) == 24  # the 23 keys and "name.ko"
    record.update(localized or {})
    return record


OFFERS = [
    ("shop.costume.captain", offer("Captain", "캡틴", "costume.captain", "diamond", diamond_price=100,
                                   tag="new", name_color={"r": 255, "g": 220, "b": 60})),
    ("shop.costume.captain.sale", offer("Captain Sale", "캡틴 세일", "costume.captain", "diamond", diamond_price=70,
                                        discount="30", bg_image="shop_box_special.png",
                                        bg_effect_image="shop_box_effect.png",
                                        open="20140801", close="20140831")),
    ("shop.costume.rabbit", offer("Rabbit", "토끼", "costume.rabbit", "cash", appstore_id="tumbleroo.costume.rabbit",
                                  appstore_price="$1.99", localized={"appstore_price.ko": "₩2,500"},
                                  addtional_diamond=50, diamond_image="shop_diamond_bonus.png",
                                  weight_dia=1.5, weight_hit=2.0, noad=True)),
    ("shop.costume.invi", offer("Invisible", "투명 인간", "costume.invi", "reward", status="open",
                                app_name="Invisiball", app_name_ko="인비지볼", pkg_name="org.tumbleroo.invisiball",
                                url_scheme="invisiball://")),
    ("shop.costume.astronautking", offer("Astronaut King", "우주인 왕", "costume.astronaut", "app",
                                         app_name="Star Hopper", app_name_ko="스타 호퍼",
                                         pkg_name="org.tumbleroo.starhopper", url_scheme="starhopper://")),
    ("shop.costume.haetae", offer("Haetae", "해태", "costume.haetae", "diamond", diamond_price=150)),
    ("shop.costume.dokkaebi", offer("Dokkaebi", "도깨비", "costume.dokkaebi", "diamond", diamond_price=150)),
]


def cash_items():
    packs = [("cash.small", "Handful of Diamonds", "다이아몬드 한 줌", 50, 0, "diamond_pack1.png", "$0.99"),
             ("cash.medium", "Bag of Diamonds", "다이아몬드 주머니", 300, 10, "diamond_pack2.png", "$4.99"),
             ("cash.large", "Chest of Diamonds", "다이아몬드 상자", 700, 20, "diamond_pack3.png", "$9.99")]
    data = {}
    for uid, name, name_ko, quantity, discount, icon, price in packs:
        data[uid] = {"uid": uid, "name": name, "name.ko": name_ko, "quantity": quantity, "discount_rate": discount,
                     "icon_file": icon, "btn_file": "btn_buy.png", "appstore_id": "tumbleroo." + uid,
                     "appstore_price": price}
    return {"order": [p[0] for p in packs], "data": data}


def event_cash_items():
    return {"order": ["event.cash.spring"],
            "data": {"event.cash.spring": {"uid": "event.cash.spring", "name": "Spring Pack", "name.ko": "봄 꾸러미",
                                           "quantity": 120, "appstore_id": "tumbleroo.event.spring",
                                           "appstore_price": "$1.99"}}}


def game_items():
    # By uid: the skip, unlimited double jumps, float, enemies away,
    # obstacles away.
    items = [("Skip Stage", "건너뛰기", 5), ("Double|Jumps", "무한|점프", 8), ("Float", "둥둥", 10),
             ("No Enemies", "적 없애기", 12), ("No Spikes", "가시 없애기", 20)]
    data = {}
    for i, (name, name_ko, cost) in enumerate(items, 1):
        data["item%d" % i] = {"uid": "item%d" % i, "name": name, "name.ko": name_ko, "icon_file": "item%d.png" % i,
                              "cost": cost, "order": i}
    return {"order": ["item%d" % i for i in range(1, 6)], "data": data}


def local_pushes():
    return {"order": ["push.day1", "push.day3"],
            "data": {"push.day1": {"fire_day": 1, "fire_time": 200000, "message": "Your ball misses you!",
                                   "message.ko": "공이 너를 기다려!", "available_time": 2, "reward": 5},
                     "push.day3": {"fire_day": 3, "fire_time": 90000, "message": "New stages are waiting.",
                                   "message.ko": "새 스테이지가 기다려요.", "available_time": 3, "reward": 10}}}


def settings():
    table = {
        "reward_new_user": 30, "sns_share_reward": 20, "sns_share_enabled": 1, "interstitial_ad_enabled": 1,
        "show_interstitial_ad_at_launch": 0, "interstitial_ad_per_stage": 5, "cost_unlock_hell": 70,
        "cost_unlock_world": 50,
    }
    for world in sorted(PLAY_ORDER):
        table["cost_unlock_" + world] = 70 if world.startswith("hell") else 50
    # Together the days reach every diamond picture of the board.
    for day, amount in enumerate((1, 2, 3, 4, 5, 6, 8, 10, 12, 20), 1):
        table["daily_reward_day%02d" % day] = amount
    table.update({
        "agit_share_reward": 10, "agit_initial_gold": 100, "interval_room_check": 1800,
        "limited_popup": "Spring sale on costumes!", "limited_popup_open": "20140801",
        "limited_popup_close": "20140831",
        "event_shop_popup": "Event shop is open!", "event_shop_popup_open": "20140801",
        "event_shop_popup_close": "20140831",
        "msg_cpc_ad": "Try our other games!", "msg_cpc_ad_ko": "다른 게임도 해 보세요!",
        "event_india_popup_end": "20141231", "coupon_app_version_ios": "1",
        "chat_max_channel": 9999, "chat_max_user_in_channel": 100, "chat_force_display_system_message": 5.0,
        "chat_message_color_system": "255.220.0",
        "chat_message_color_grade1": "180.255.180", "chat_message_color_grade2": "120.220.255",
        "chat_message_color_grade3": "200.160.255", "chat_message_color_grade4": "255.160.80",
        "chat_message_color_grade5": "255.90.90", "chat_message_color_normal": "255.255.255",
        "chat_count_prohibit_repeat_saying": 3,
    })
    return table


def game_data_strings():
    return {"en": {"notice": "News", "title_unlock_world": "Open a New World", "ok": ""},
            "ko": {"notice": "소식", "title_unlock_world": "새 월드 열기"}}


# ---------------------------------------------------------------- cross-promotion

# Icons the patch folder holds: the entry that passes every filter and the
# Korean-only one (the other two fail before their icon is looked at).
CPC_ICONS = ["cpc_moonbounce.png", "cpc_hangul.png"]


def cpc_ads():
    def entry(uid, pkg, **fields):
        record = {"uid": uid, "icon": {"url": "http://cdn.tumbleroo.example/cpc/cpc_%s.png" % uid.split(".")[1]},
                  "click_url": "", "os": "android,ios", "begin": "20200101", "end": "20501231",
                  "lang_include": "", "lang_exclude": "", "android_pkgname": pkg,
                  "android_scheme": pkg.split(".")[-1] + "://", "ios_scheme": pkg.split(".")[-1] + "://",
                  "ios_app_id": "1000000100", "is_external": 1}
        record.update(fields)
        return record

    data = {
        "cpc.moonbounce": entry("cpc.moonbounce", "org.tumbleroo.moonbounce",
                                click_url="http://www.tumbleroo.example/moonbounce"),
        "cpc.hangul": entry("cpc.hangul", "org.tumbleroo.hangul", lang_include="ko"),
        "cpc.ioslegend": entry("cpc.ioslegend", "org.tumbleroo.ioslegend", os="ios"),
        "cpc.expired": entry("cpc.expired", "org.tumbleroo.expired", begin="20140101", end="20191231",
                             is_external=0),
    }
    return {"order": ["cpc.moonbounce", "cpc.hangul", "cpc.ioslegend", "cpc.expired"], "data": data}


# ---------------------------------------------------------------- room

def room_objects():
    # The room draws a picture with its top-left corner at the catalogue
    # point (top-left origin, y down): the points below are the pictures'
    # centres, turned into corners for the picture's size at the slot's
    # scale (2 on the wall and the floor, slots 1 and 2). A visitor's figure
    # (140 x 180) stands centred on its object, a little above it.
    picture_w, picture_h = 200, 160
    figure_w, figure_h = 140, 180

    def obj(uid, name, name_ko, category, price_type, price, slots, centres, stage_get="", weight=1.0):
        assert len(slots) == len(centres)
        corners, visitors = [], []
        for slot, (x, y) in zip(slots, centres):
            scale = 2 if slot in (1, 2) else 1
            corners.append("{%d,%d}" % (x - picture_w * scale // 2, y - picture_h * scale // 2))
            visitors.append("{%d,%d}" % (x - figure_w // 2, y - figure_h + 20))
        return {"name": name, "name_ko": name_ko, "file_name": "agit_%s.png" % uid,
                "shop_file_name": "agit_shop_%s.png" % uid, "stage_get": stage_get, "price": price,
                "reward_weight": weight, "price_type": price_type, "shop_category": category,
                "location": slots, "position": corners, "position_visitor": visitors,
                "scale": [1.0] * len(slots)}

    objects = [
        ("wall1", obj("wall1", "Plain Wall", "기본 벽지", "category1", "gold", 0, [1], [(568, 180)])),
        ("floor1", obj("floor1", "Plain Floor", "기본 바닥", "category1", "gold", 0, [2], [(568, 490)])),
        ("window1", obj("window1", "Round Window", "둥근 창문", "category1", "gold", 0, [3], [(290, 170)])),
        ("rug1", obj("rug1", "Soft Rug", "푹신한 깔개", "category2", "gold", 0, [5], [(568, 560)])),
        ("table1", obj("table1", "Small Table", "작은 탁자", "category2", "gold", 0, [4], [(760, 470)])),
        # The room tutorial gives sofa3 from the first cell of its tab and
        # points at the visitor it seats on slot 10, its figure centred at
        # (708, 308) in the scene.
        ("sofa3", obj("sofa3", "Long Sofa", "긴 소파", "category2", "diamond", 30, [10, 11],
                      [(708, 402), (820, 400)], weight=1.5)),
        ("sofa1", obj("sofa1", "Red Sofa", "빨간 소파", "category2", "gold", 120, [7, 8], [(330, 450), (900, 450)],
                      weight=1.2)),
        ("lamp1", obj("lamp1", "Tall Lamp", "키 큰 전등", "category3", "gold", 80, [9], [(1010, 360)])),
        ("shelf1", obj("shelf1", "Book Shelf", "책장", "category3", "gold", 150, [12, 13, 14],
                       [(130, 330), (230, 300), (860, 250)])),
        ("trophy1", obj("trophy1", "Star Trophy", "별 트로피", "category3", "stage", 0, [13], [(230, 300)],
                        stage_get="stage.w1.s5", weight=2.0)),
        ("statue1", obj("statue1", "Special Statue", "스페셜 조각상", "category3", "stage", 0, [9], [(1010, 380)],
                        stage_get="special01_3", weight=2.0)),
    ]
    return {"order": [uid for uid, _ in objects], "data": dict(objects)}


def room_visitors():
    def visitor(uid, name, name_ko, image, days, required, appear,
                times=(("0700", "1200"), ("1800", "2359"))):
        return {"name": name, "name_ko": name_ko,
                "available_times": [{"start": start, "end": end} for start, end in times],
                "visit_day": days, "required_objects": required,
                "comments": ["What a nice room!", "Can I stay a little?"],
                "comments_ko": ["방이 멋지다!", "조금 더 있어도 돼?"],
                "comments_collection": "%s loves cosy rooms." % name,
                "comments_collection_ko": "%s은(는) 아늑한 방을 좋아해요." % name_ko,
                "comment_gift": "A little something from %s." % name,
                "comment_gift_ko": "%s이(가) 준 작은 선물." % name_ko,
                "reward_name": "%s's Gift" % name, "reward_name_ko": "%s의 선물" % name_ko,
                "reward_file_name": "agit_gift_%s.png" % uid, "default_image_number": image,
                "prob_appear": appear, "prob_gift_default": 20, "prob_gift_increase": 5, "reward_weight": 1.0}

    visitors = [
        ("bora", visitor("bora", "Bora", "보라", "1", [1, 3, 5], ["sofa1"], 60)),
        # Bo comes whenever food is served, to the default room's table too.
        ("bo", visitor("bo", "Bo", "보", "1", [0, 1, 2, 3, 4, 5, 6], ["sofa1", "sofa3", "table1"], 100,
                       times=(("0000", "2359"),))),
        ("momo", visitor("momo", "Momo", "모모", "2", [0, 6], ["lamp1"], 25)),
    ]
    return {"order": [uid for uid, _ in visitors], "data": dict(visitors)}


def room_foods():
    def food(uid, name, name_ko, price_type, price, duration, bonus, stars, shown):
        return {"name": name, "name_ko": name_ko, "file_name": "agit_%s.png" % uid,
                "shop_file_name": "agit_shop_%s.png" % uid, "price_type": price_type, "price": price,
                "duration": duration, "visit_prob_bonus": bonus, "count_star_duration": stars[0],
                "count_star_prob": stars[1], "show_in_shop": shown}

    foods = [
        ("food1", food("food1", "Cookie", "쿠키", "gold", 10, 3600, 5, (1, 1), 1)),
        ("food2", food("food2", "Cake", "케이크", "gold", 30, 7200, 10, (2, 2), 1)),
        ("food3", food("food3", "Feast", "잔치 음식", "diamond", 5, 14400, 20, (3, 3), 1)),
        ("food4", food("food4", "Old Bread", "오래된 빵", "gold", 1, 600, 1, (1, 1), 0)),
    ]
    return {"order": [uid for uid, _ in foods], "data": dict(foods)}


def room_golds():
    return {"order": ["gold.small", "gold.large"],
            "data": {"gold.small": {"name": "Gold Pouch", "name_ko": "골드 주머니", "file_name": "agit_gold_small.png",
                                    "price": 10, "amount": 300},
                     "gold.large": {"name": "Gold Chest", "name_ko": "골드 상자", "file_name": "agit_gold_large.png",
                                    "price": 40, "amount": 1500}}}


def room_reward_prob():
    return {"order": ["reward.gold", "reward.diamond"],
            "data": {"reward.gold": {"weight_value": 9, "amount": 50, "type": "gold"},
                     "reward.diamond": {"weight_value": 1, "amount": 2, "type": "diamond"}}}


# ---------------------------------------------------------------- frame lists

def frame_lists(catalogue):
    """Pictures the catalogue names, by the sheet that holds them."""
    # ui001 is the screens' own sheet; the catalogue fills the others.
    sheets = {name: [] for name in ["ui003", "ui005", "ui007", "ui008", "ui009", "ui010", "ui011"] +
              ["agit%03d" % i for i in range(1, 10)]}

    def add(sheet, name, w, h):
        if all(n != name for n, _, _ in sheets[sheet]):
            sheets[sheet].append((name, w, h))

    for uid in catalogue["costume_set"]["order"]:
        c = catalogue["costume_set"]["data"][uid]
        add("ui003", c["icon"], 96, 96)
        # The story text boxes' speaker pictures: in a sheet the play screen
        # loads itself, since the screen changes before it let go of frames
        # nothing showed.
        add("ui005", c["dialog_prefix"] + "01.png", 160, 160)
    for uid in catalogue["shop_costume"]["order"]:
        o = catalogue["shop_costume"]["data"][uid]
        for key in ("bg_image", "bg_effect_image", "diamond_image"):
            if o[key]:
                add("ui005", o[key], 240, 300)
    # The loading overlay's blocks (Classes/Loading.cpp).
    add("ui005", "block_normal01_world03.png", 48, 48)
    add("ui005", "block_normal02_world03.png", 48, 48)
    # The level editor's eraser and its blinking-block tiles (Classes/editor/CreateMapLayer.cpp).
    add("ui005", "trash.png", 48, 48)
    for w in range(1, 30):
        add("ui005", "block_blink_fill_world%02d.png" % w, 48, 48)
    # The editor screen's controls (content/ui/ui_map_editor_new.ccbi).
    add("ui005", "btn_editor.png", 100, 56)
    for arrow in ("up", "down", "left", "right"):
        add("ui005", "btn_editor_%s.png" % arrow, 40, 40)
    add("ui007", "diamond_5.png", 96, 96)
    add("ui007", "btn_freediamond.png", 180, 72)
    for uid in catalogue["game_item"]["order"]:
        add("ui008", catalogue["game_item"]["data"][uid]["icon_file"], 80, 80)
    for uid in catalogue["cash_item"]["order"]:
        pack = catalogue["cash_item"]["data"][uid]
        add("ui009", pack["icon_file"], 120, 120)
        add("ui009", pack["btn_file"], 180, 72)
    add("ui010", "shop_costume_tag_new.png", 64, 32)
    add("ui011", "shop_costume_tag_noad.png", 64, 32)
    add("ui011", "cpc_builtin_icon.png", 96, 96)  # Classes/GameBuildSettings.h

    objects = catalogue["room_object"]
    for i, uid in enumerate(objects["order"]):
        add("agit%03d" % (1 + i % 4), objects["data"][uid]["file_name"], 200, 160)
        add("agit005", objects["data"][uid]["shop_file_name"], 100, 100)
    for uid in catalogue["room_visitor"]["order"]:
        v = catalogue["room_visitor"]["data"][uid]
        sheet = "agit006" if uid != "momo" else "agit007"
        for n in range(1, 4):
            add(sheet, "agit_friend_%s%d.png" % (uid, n), 140, 180)
        add("agit009", v["reward_file_name"], 80, 80)
    for uid in catalogue["room_food"]["order"]:
        f = catalogue["room_food"]["data"][uid]
        add("agit008", f["file_name"], 80, 60)
        add("agit008", f["shop_file_name"], 100, 100)
    for uid in catalogue["room_gold"]["order"]:
        add("agit008", catalogue["room_gold"]["data"][uid]["file_name"], 100, 100)
    # The room screen's own pictures (Classes/room/MyRoomLayer*.cpp and
    # content/ui/ui_myroom.ccbi): the bowl's fill stages, the weather, the
    # food bar and the room's buttons, marks and badges.
    for food in ("food1", "food3"):
        for stage in ("full", "half", "few", "empty"):
            add("agit008", "agit_%s_%s.png" % (food, stage), 80, 60)
    for stage in ("full", "half", "empty"):
        add("agit008", "agit_food2_%s.png" % stage, 80, 60)
    for flavour in ("chicken", "hamburger", "honeychip", "macaron", "pizza", "empty"):
        add("agit008", "agit_food4_%s.png" % flavour, 80, 60)
    for weather in ("day_sunny", "day_cloudy", "night_clear", "night_fullmoon"):
        add("agit009", weather + ".png", 120, 90)
    add("agit009", "bob_progressbar_fill.png", 160, 14)
    add("agit009", "agit_food_bar_bg.png", 170, 22)
    add("agit009", "agit_food_empty_sign.png", 120, 40)
    add("agit009", "agit_room_bg.png", 1136, 640)
    add("agit009", "agit_countdown_bg.png", 240, 64)
    add("agit009", "agit_label_bg.png", 170, 44)
    add("agit009", "agit_icon_gold.png", 36, 36)
    add("agit009", "agit_icon_diamond.png", 36, 36)
    add("agit009", "agit_btn_menuopen.png", 72, 36)
    add("agit009", "agit_btn_menuclose.png", 72, 36)
    add("agit009", "agit_btn_popup_close.png", 72, 36)
    for button in ("home", "chat", "shop", "visitor", "gift", "camera", "giftbox"):
        add("agit009", "agit_btn_%s.png" % button, 72, 72)
    add("agit009", "agit_mark_gift.png", 28, 28)
    add("agit009", "agit_mark_gift2.png", 28, 28)
    add("agit009", "agit_badge_new.png", 28, 28)
    add("agit009", "agit_bubble.png", 220, 80)
    # The room tutorial's overlay and its closing effect
    # (content/ui/ui_myroom_tutorial.ccbi, content/effect/effect_tutorial_end.ccbi).
    add("agit009", "agit_tutorial_character.png", 150, 200)
    add("agit009", "agit_tutorial_bubble.png", 500, 130)
    add("agit009", "agit_tutorial_next.png", 36, 36)
    add("agit009", "agit_tutorial_finger.png", 56, 72)
    add("agit009", "agit_tutorial_end.png", 240, 240)
    # The photos and the visitor collection (Classes/room/TakePhotoMenu.cpp,
    # MyRoomLayerPhotos.cpp, VisitorCell.cpp, PhotoCell.cpp and their
    # layouts): the markers, the capture frame, the camera frame shown after
    # a photo, the cards' frames and the photo slots.
    add("agit009", "camera_select.png", 72, 72)
    add("agit009", "camera_capture_box.png", 220, 220)
    add("agit009", "camera_frame.png", 240, 240)
    # The cards' "agit_pic_found.png" and "agit_pic_unknown.png" are the
    # gift cells' (agit005); the hidden one has their size.
    add("agit009", "agit_pic_hidden.png", 160, 160)
    add("agit009", "agit_photo_slot.png", 250, 290)
    # The shop, its cells and the slot chooser (Classes/room/MyRoomShop.cpp,
    # RoomItemCell.cpp, ItemPlaceMenu.cpp and their layouts).
    add("agit005", "agit_shop_bg.png", 960, 460)
    add("agit005", "agit_cell_bg.png", 180, 350)
    for button in ("place", "storage", "placed", "buy_diamond", "buy_stage", "buy_gold"):
        add("agit005", "agit_btn_%s.png" % button, 150, 56)
    add("agit005", "agit_store_star.png", 20, 20)
    for tab in range(1, 6):
        add("agit005", "agit_tab_%d.png" % tab, 150, 60)
        add("agit005", "agit_tab_%d_on.png" % tab, 150, 60)
    add("agit005", "agit_btn_slot.png", 64, 64)
    add("agit005", "agit_place_title.png", 320, 48)
    # The gift box, the gift collection with its detail and the share dialog
    # (Classes/room/MyRoomMessage.cpp, VisitorMessageCell.cpp, GiftCell.cpp,
    # MyRoomGiftCollection.cpp, MyRoomGiftDetail.cpp, AgitShareDialog.cpp and
    # their layouts); the gold and diamond marks are the room's icons.
    add("agit005", "agit_popup_bg.png", 1000, 500)
    add("agit005", "agit_btn_receive.png", 240, 64)
    add("agit005", "agit_message_cell_bg.png", 920, 160)
    add("agit005", "agit_gift_cell_bg.png", 210, 250)
    add("agit005", "agit_pic_found.png", 160, 160)
    add("agit005", "agit_pic_unknown.png", 160, 160)
    add("agit005", "agit_btn_share_gift.png", 220, 60)
    add("agit005", "agit_share_bg.png", 900, 440)
    add("agit005", "agit_share_light.png", 300, 300)
    add("agit005", "agit_share_photo_frame.png", 300, 220)
    for target in ("fb", "tw", "ka"):
        add("agit005", "agit_btn_share_%s.png" % target, 340, 70)
    return sheets


# ---------------------------------------------------------------- writing

def catalogue():
    return {
        "stage": stage_records(),
        "special_world.v2": special_worlds(),
        "cpc_ad.v2": cpc_ads(),
        "room_object": room_objects(),
        "room_visitor": room_visitors(),
        "room_food": room_foods(),
        "room_gold": room_golds(),
        "event_cash_item": event_cash_items(),
        "shop_costume": {"order": [u for u, _ in OFFERS], "data": dict(OFFERS)},
        "costume_set": {"order": [u for u, _ in COSTUMES], "data": dict(COSTUMES)},
        "cash_item": cash_items(),
        "game_item": game_items(),
        "local_push": local_pushes(),
        "room_reward_prob": room_reward_prob(),
        "setting": settings(),
        "mine_prob_data": mine_prob_data(),
        "string": game_data_strings(),
    }


def dumps(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def catalogue_text(data):
    # One section a block, one record a line: readable diffs, small file.
    lines = ["{"]
    sections = list(data.items())
    for si, (name, section) in enumerate(sections):
        tail = "," if si + 1 < len(sections) else ""
        if isinstance(section, dict) and set(section) == {"order", "data"}:
            lines.append('  %s: {' % dumps(name))
            lines.append('    "order": %s,' % dumps(section["order"]))
            lines.append('    "data": {')
            records = list(section["data"].items())
            for ri, (uid, record) in enumerate(records):
                lines.append("      %s: %s%s" % (dumps(uid), dumps(record), "," if ri + 1 < len(records) else ""))
            lines.append("    }")
            lines.append("  }" + tail)
        else:
            lines.append("  %s: %s%s" % (dumps(name), dumps(section), tail))
    lines.append("}")
    return "\n".join(lines) + "\n"


def table_text(rows):
    for key, en, ko in rows:
        for text in (key, en, ko):
            assert "\t" not in text and "\n" not in text and "\r" not in text, key
    return "id\ten\tko\n" + "".join("%s\t%s\t%s\n" % row for row in rows)


def png(width, height, rgb):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# Frames drawn over other pictures: only their edge is drawn.
RING_FRAMES = {"camera_capture_box.png", "camera_frame.png"}


def frame_list_text(sheets):
    # The sheet maker's language: "sheet <path>" starts a sheet, then one frame a line.
    lines = ["# Written by tools/make_gamedata.py: the frames the game-data catalogue names."]
    for sheet, frames in sheets.items():
        assert frames, sheet
        lines.append("")
        lines.append("sheet ccbResources/" + sheet)
        lines.extend("%s %d %d" % f + (" ring" if f[0] in RING_FRAMES else "") for f in frames)
    return "\n".join(lines) + "\n"


def outputs():
    data = catalogue()
    files = {
        os.path.join(CONTENT, "gamedata.json"): catalogue_text(data).encode("utf-8"),
        os.path.join(CONTENT, "game-flingdrop-string.tsv"):
            table_text(catalogue_strings.all_strings()).encode("utf-8"),
        os.path.join(CONTENT, "game-flingdrop-forbidden_string.tsv"):
            table_text(catalogue_strings.FORBIDDEN).encode("utf-8"),
    }
    for i, icon in enumerate(CPC_ICONS):
        files[os.path.join(CONTENT, "patch", icon)] = png(96, 96, (90 + 60 * i, 160, 230 - 60 * i))
    files[FRAME_LIST] = frame_list_text(frame_lists(data)).encode("utf-8")
    return files


def main(argv):
    check = "--check" in argv[1:]
    stale = []
    for path, body in sorted(outputs().items()):
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == body:
            continue
        if check:
            stale.append(os.path.relpath(path, ROOT))
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(body)
        print("wrote", os.path.relpath(path, ROOT))
    if stale:
        print("out of date (run tools/make_gamedata.py):", " ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
