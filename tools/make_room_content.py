#!/usr/bin/env python3
"""Makes the room screen's generated content from the sample catalogue:

    visitor/<uid>.ccbi      the figure of every catalogue visitor: a "RoomCharacter" root
                            holding the visitor's picture first, then its speech bubble
                            "mBubbleImage" and the bubble's text "mCommentLabel"
    roomobject/<uid>.ccbi   the animated objects (ANIMATED_OBJECTS): the object's picture
                            with a short looping timeline, drawn in place of the plain picture
    ccbResources/agit_share_friend_<uid>.png, ccbResources/agit_share_present_<uid>.png
                            every catalogue visitor's share pictures (placeholders drawn as
                            make_sheets.py draws its frames), written to the picture folder
                            when the visitor or its gift is shared

Usage: make_room_content.py --out DIR [--catalogue FILE]

Deterministic; files are only rewritten when their content changes. It
shares the layout writer of make_stage_content.py and the placeholder
drawing of make_sheets.py. Python 3's standard
library only.
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sheets import draw, png  # noqa: E402
from make_stage_content import ROOT, layout_text, seq, write_if_changed  # noqa: E402

# Room objects drawn from a layout file of their own.
ANIMATED_OBJECTS = ["lamp1"]

BUBBLE_FRAME = "agit_bubble.png"
FONT = "ccbResources/DejaVuSans-Bold.ttf"


def visitor_layout(uid, visitor):
    picture = {"class": "Sprite", "frame": "agit_friend_%s%s.png" % (uid, visitor["default_image_number"])}
    bubble = {"class": "Sprite", "member": "mBubbleImage", "frame": BUBBLE_FRAME, "pos": [0, 140],
              "visible": False}
    label = {"class": "LabelTTF", "member": "mCommentLabel", "text": "", "font": FONT, "fontSize": 18,
             "dim": [200, 0], "align": "center", "color": [40, 40, 40], "pos": [0, 140], "visible": False}
    return {"root": {"class": "RoomCharacter", "children": [picture, bubble, label]}, "sequences": []}


def object_layout(obj):
    # A slow sway, looping: the picture keeps the object's own size.
    picture = {"class": "Sprite", "frame": obj["file_name"],
               "anim": {"sway": {"rot": [[0, 0], [1.0, 3, "sineInOut"], [2.0, 0, "sineInOut"]]}}}
    sway = seq("sway", 2.0, auto=True)
    sway["next"] = "sway"
    return {"root": {"class": "Node", "children": [picture]}, "sequences": [sway]}


SHARE_PICTURE_SIZE = (240, 180)


def share_picture(name):
    width, height = SHARE_PICTURE_SIZE
    pixels = bytearray(width * height * 4)
    draw(pixels, width, name, 0, 0, width, height)
    return png(width, height, pixels)


def outputs(catalogue):
    files = {}
    visitors = catalogue["room_visitor"]
    for uid in visitors["order"]:
        files["visitor/%s.ccbi" % uid] = layout_text(visitor_layout(uid, visitors["data"][uid])).encode("utf-8")
        for kind in ("friend", "present"):
            name = "agit_share_%s_%s.png" % (kind, uid)
            files["ccbResources/" + name] = share_picture(name)
    objects = catalogue["room_object"]
    for uid in ANIMATED_OBJECTS:
        files["roomobject/%s.ccbi" % uid] = layout_text(object_layout(objects["data"][uid])).encode("utf-8")
    return files


def main(argv):
    parser = argparse.ArgumentParser(description="Makes the room screen's generated content.")
    parser.add_argument("--out", required=True, help="the folder the content goes to")
    parser.add_argument("--catalogue", default=os.path.join(ROOT, "content", "gamedata.json"))
    args = parser.parse_args(argv)
    with open(args.catalogue, encoding="utf-8") as f:
        catalogue = json.load(f)
    for path, body in sorted(outputs(catalogue).items()):
        write_if_changed(os.path.join(args.out, path), body)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
