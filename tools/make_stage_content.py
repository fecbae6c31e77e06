#!/usr/bin/env python3
"""Makes the play screen's generated content from the sample catalogue:

    gameobjects/*.ccbi         the layout file of every object type, by art world and enemy theme
    effect/effect_worldNN.ccbi the animated background effect of each normal world
    effect/effect_burst_*.ccbi the burst effects of the tiles (BURST_EFFECTS)
    ccbResources/bg_<id>.png   the background picture of each world, of the special worlds and
                               of the diamond mine's rock walls (bg_mine01 to bg_mine03)
    mapdata/<uid>.dat          a stage file for every catalogue stage and every stage of a
                               "normal" special world ("<world uid>_<n>.dat")

Usage: make_stage_content.py --out DIR [--catalogue FILE]
       make_stage_content.py --frames     (prints the frame list block the layouts use)

Deterministic: the same files on every run (the stages are drawn from a
generator seeded by each stage's uid). Files are only rewritten when their
content changes. Python 3's standard library only.
"""

import argparse
import json
import os
import random
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

COLUMNS, ROWS = 20, 13
CELLS = COLUMNS * ROWS

NORMAL_WORLDS = ["world%02d" % i for i in range(1, 30)]
HELL_WORLDS = ["hell%02d" % i for i in range(1, 6)]
ART_WORLDS = NORMAL_WORLDS + ["darkworld"]
# The diamond mine's rock walls: the layout's first, then the next rocks' and
# the last rock's.
MINE_WALLS = ["mine01", "mine02", "mine03"]
ENEMY_THEMES = NORMAL_WORLDS + HELL_WORLDS + ["darkworld"]

# Type codes.
BALL, GOAL, NORMAL, SPIKE, WEAK, BLINK, ENEMY_FALL, JUMP, LEFT, RIGHT = range(10)
ITEM_DOUBLEJUMP, ELECTRIC, ENEMY, MOVE, FALL, CANNON, BULLET = range(10, 17)
ITEM_INFINITE, THIEF, ITEM_FLOAT, SCUTEPI, WARP, ROCKET, ITEM_REVERSE, ITEM_INVINCIBLE, SPIKE_MOVE = range(17, 26)
PATH_TYPES = {ENEMY, MOVE, THIEF, SCUTEPI, WARP}

# The order in which the normal worlds bring in the object kinds: world k
# mixes the first k + 3, so from world 20 on every kind but the bullet
# appears.
INTRODUCTION = [NORMAL, WEAK, SPIKE, JUMP, BLINK, LEFT, RIGHT, ITEM_DOUBLEJUMP, MOVE, ENEMY, FALL, ENEMY_FALL,
                ELECTRIC, CANNON, ITEM_INFINITE, ITEM_FLOAT, WARP, ROCKET, ITEM_REVERSE, ITEM_INVINCIBLE,
                SPIKE_MOVE, THIEF, SCUTEPI]
ALL_KINDS = list(INTRODUCTION)

# The stage built densely for the rebuild benchmark (content/README.md).
DENSE_STAGE = "stage.w29.s28"
# The fixed stage of the tiles that act on their own (content/README.md).
TILE_STAGE = "stage.w1.s8"

# The burst effects the tiles show, by their names under effect/: the thief's
# (so spelled), the scutepi's, the spikes', the falling enemy's and the
# enemies' of each world (by play position), and the electric block's and the
# special worlds' enemies' that the removal items show. The cannon's is
# committed in content/effect/. New bursts go here.
BURST_EFFECTS = (["effect_burst_theif", "effect_burst_scutepi", "effect_burst_spike", "effect_burst_enemy_fall",
                  "effect_burst_electric", "effect_burst_darkworld"] +
                 ["effect_burst_enemy%02d" % n for n in range(1, 35)])

# ------------------------------------------------------------ layouts

TILE = 48
BALL_SIZE = 40
BULLET_SIZE = 24


def sprite(frame, **extra):
    node = {"class": "Sprite", "frame": frame, "member": "mSprite"}
    node.update(extra)
    return node


def box(size):
    # The bounding box is in the object's own coordinates, around its centre.
    return {"class": "Node", "member": "mBoundingBox", "pos": [-size / 2, -size / 2], "size": [size, size]}


def layout(cls, type_code, children, sequences=()):
    return {"root": {"class": cls, "mType": type_code, "children": children}, "sequences": list(sequences)}


def seq(name, length, auto=False):
    entry = {"name": name, "length": length}
    if auto:
        entry["autoPlay"] = True
    return entry


def tile(type_code, frame, sequences=(), anim=None):
    picture = sprite(frame)
    if anim:
        picture["anim"] = anim
    return layout("MapTile", type_code, [picture, box(TILE)], sequences)


def squash(length, sx, sy):
    return {"scale": [[0, [1, 1]], [length / 2, [sx, sy]], [length, [1, 1]]]}


def ball_layout(costume_animations):
    """The ball: picture, box, two decorations and every animation the ball
    and the sample costumes name."""
    names = list(costume_animations)
    names += ["naked", "bounce_vertical_naked", "bounce_horizontal_naked"]
    for base in ("bounce_vertical", "bounce_horizontal"):
        names.append(base)
        names += [base + suffix for suffix in ("_infinite_doublejump", "_doublejump", "_reverse", "_invincible")]
    names += ["doublejump", "infinite_doublejump", "float", "reverse", "invincible", "normal"]
    unique = []
    for name in names:
        if name not in unique:
            unique.append(name)
    anim = {}
    for name in unique:
        if "vertical" in name:
            anim[name] = squash(0.2, 1.2, 0.8)
        elif "horizontal" in name:
            anim[name] = squash(0.2, 0.8, 1.2)
        else:
            anim[name] = {"scale": [[0, [1, 1]], [0.3, [1.05, 1.05]], [0.6, [1, 1]]]}
    picture = sprite("ball.png", anim=anim)
    children = [picture, box(BALL_SIZE),
                {"class": "Sprite", "frame": "ball_iron_eye.png", "member": "mIronEye"},
                {"class": "Sprite", "frame": "ball_iron_back.png", "member": "mIronBack", "z": -1}]
    lengths = {name: (0.2 if "vertical" in name or "horizontal" in name else 0.6) for name in unique}
    sequences = [seq(name, lengths[name]) for name in unique]
    return {"root": {"class": "Ball", "mType": BALL, "children": children}, "sequences": sequences}


def object_layouts(costume_animations):
    """{file name under gameobjects/: layout} and the frames they use."""
    files = {"ball.ccbi": ball_layout(costume_animations)}
    files["bullet.ccbi"] = layout("Bullet", BULLET, [sprite("bullet.png"), box(BULLET_SIZE)])
    files["block_goal_world01.ccbi"] = tile(GOAL, "block_goal_world01_00.png")
    for art in ART_WORLDS:
        files["block_normal01_%s.ccbi" % art] = tile(NORMAL, "block_normal01_%s.png" % art)
        files["block_normal02_%s.ccbi" % art] = tile(NORMAL, "block_normal02_%s.png" % art)
        files["block_weak_%s.ccbi" % art] = tile(WEAK, "block_weak_%s.png" % art)
        files["block_move_%s.ccbi" % art] = tile(MOVE, "block_move_%s.png" % art)
        files["block_fall_%s.ccbi" % art] = tile(FALL, "block_fall_%s.png" % art)
        blink = {"appear": {"frame": [[0, "block_blink_%s.png" % art]], "opacity": [[0, 0], [0.2, 255]]},
                 "disappear": {"opacity": [[0, 255], [0.2, 0]], "frame": [[0.2, "block_blink_blank_%s.png" % art]]}}
        files["block_blink_%s.ccbi" % art] = tile(BLINK, "block_blink_%s.png" % art,
                                                  [seq("appear", 0.2), seq("disappear", 0.2)], blink)
    for theme in ENEMY_THEMES:
        walk = {"walk": {"scale": [[0, [1, 1]], [0.4, [1.05, 0.95]], [0.8, [1, 1]]]}}
        files["block_enemy_%s.ccbi" % theme] = tile(ENEMY, "block_enemy_%s.png" % theme,
                                                    [dict(seq("walk", 0.8, True), next="walk")], walk)
    files["block_spike.ccbi"] = tile(SPIKE, "block_spike.png")
    for art in ("world11", "world12"):
        files["block_spike_%s.ccbi" % art] = tile(SPIKE, "block_spike_%s.png" % art)
    shake = {"shake": {"rot": [[0, 0], [0.1, 8], [0.2, -8], [0.3, 0]]}, "stop": {"rot": [[0, 0]]}}
    for n in ("01", "02"):
        files["block_enemy_fall%s.ccbi" % n] = tile(ENEMY_FALL, "block_enemy_fall%s.png" % n,
                                                    [dict(seq("shake", 0.3, True), next="shake"), seq("stop", 0.1)],
                                                    shake)
        files["block_jump%s.ccbi" % n] = tile(JUMP, "block_jump%s.png" % n, [seq("bounce", 0.3)],
                                              {"bounce": squash(0.3, 1.1, 0.8)})
    for name, code, frame in (("block_left", LEFT, "block_left.png"), ("block_right", RIGHT, "block_right.png"),
                              ("block_item_doublejump", ITEM_DOUBLEJUMP, "block_doublejump.png"),
                              ("block_electric", ELECTRIC, "block_electric.png"),
                              ("block_cannon", CANNON, "block_cannon.png"),
                              ("block_item_infinite_doublejump", ITEM_INFINITE, "block_infinite_doublejump.png"),
                              ("block_item_float", ITEM_FLOAT, "block_float.png"),
                              ("block_scutepi", SCUTEPI, "scutepi02.png"),
                              ("block_warp", WARP, "block_warp.png"),
                              ("block_reverse", ITEM_REVERSE, "block_reverse.png"),
                              ("block_invincible", ITEM_INVINCIBLE, "block_invincible.png")):
        files[name + ".ccbi"] = tile(code, frame)
    # The thief's file has always been spelled so.
    files["block_theif.ccbi"] = tile(THIEF, "block_thief_off_01.png", [seq("fill", 0.3)],
                                     {"fill": {"frame": [[0, "block_thief_on_01.png"]],
                                               "scale": [[0, [1, 1]], [0.15, [1.15, 1.15]], [0.3, [1, 1]]]}})
    files["block_rocket.ccbi"] = tile(ROCKET, "block_rocket.png",
                                      [dict(seq("spin", 1.0, True), next="spin"), seq("stop", 0.1)],
                                      {"spin": {"rot": [[0, 0], [1.0, 360]]}, "stop": {"rot": [[0, 0]]}})
    spike_move = {"up": {"pos": [[0, [0, -40]], [0.3, [0, 0]]]}, "down": {"pos": [[0, [0, 0]], [0.3, [0, -40]]]},
                  "stay up": {"pos": [[0, [0, 0]]]}, "stay down": {"pos": [[0, [0, -40]]]}}
    files["block_spike_move.ccbi"] = tile(SPIKE_MOVE, "block_spike_move.png",
                                          [seq("up", 0.3), seq("down", 0.3), seq("stay up", 1.0),
                                           seq("stay down", 1.0)], spike_move)
    return files


def frames_of(node, out):
    if isinstance(node.get("frame"), str):
        out.add(node["frame"])
    for tracks in node.get("anim", {}).values():
        for key in tracks.get("frame", []):
            out.add(key[1])
    for child in node.get("children", []):
        frames_of(child, out)


def used_frames(files):
    frames = set()
    for body in files.values():
        frames_of(body["root"], frames)
    return frames


def effect_layout(world):
    # A drifting glow: the effect's timeline repeats while the play screen
    # loops it.
    index = int(world[-2:])
    drift = {"Default Timeline": {"pos": [[0, [0, 0]], [2.0, [12 + index, 8]], [4.0, [0, 0]]],
                                  "opacity": [[0, 0], [1.0, 160], [3.0, 160], [4.0, 0]]}}
    glow = {"class": "LayerColor", "size": [240, 240], "color": [255, 255, 255], "opacity": 0, "anim": drift}
    return {"root": {"class": "Effect", "children": [glow]},
            "sequences": [{"name": "Default Timeline", "length": 4.0, "autoPlay": True}]}


def burst_layout(name):
    # As the cannon's: a short pop that fades; the square is coloured by the
    # name, so each burst looks its own.
    c = zlib.crc32(name.encode("utf-8"))
    colour = [128 + c % 128, 128 + (c >> 8) % 128, 128 + (c >> 16) % 128]
    fade = {"Default Timeline": {"opacity": [[0, 255], [0.3, 255], [0.5, 0]]}}
    square = {"class": "LayerColor", "pos": [-24, -24], "size": [48, 48], "color": colour, "anim": fade}
    pop = {"Default Timeline": {"scale": [[0, 0.5], [0.25, 1.2, "out"], [0.5, 1.0]]}}
    return {"root": {"class": "Effect", "anim": pop, "children": [square]},
            "sequences": [{"name": "Default Timeline", "length": 0.5, "autoPlay": True}]}


# ------------------------------------------------------------ pictures

def png_rgb(width, height, top, bottom):
    """A vertical gradient from `top` to `bottom`, without alpha."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    rows = []
    for y in range(height):
        t = y / max(1, height - 1)
        colour = bytes(int(a + (b - a) * t) for a, b in zip(top, bottom))
        rows.append(b"\x00" + colour * width)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def background_colours(name):
    c = zlib.crc32(name.encode("utf-8"))
    top = (60 + c % 120, 60 + (c >> 8) % 120, 90 + (c >> 16) % 140)
    if name.startswith("hell"):
        top = (120 + c % 80, 20 + (c >> 8) % 40, 20)
    if name == "darkworld":
        top = (30, 20, 60)
    if name.startswith("mine"):
        top = (90 + c % 40, 70 + (c >> 8) % 30, 50)
    return top, tuple(max(0, v - 50) for v in top)


# ------------------------------------------------------------ stages

def empty_map():
    return [{"type": -1} for _ in range(CELLS)]


def index_of(row, column):
    return row * COLUMNS + column


def floor(cells, gaps=()):
    for column in range(COLUMNS):
        if column not in gaps:
            cells[index_of(0, column)] = {"type": NORMAL}


def fixed_stages():
    """The stages the play screen's own tests play, by uid."""
    first = empty_map()
    floor(first)
    first[index_of(1, 9)] = {"type": BALL}
    first[index_of(1, 4)] = {"type": GOAL}
    first[index_of(1, 15)] = {"type": GOAL}
    spike = [dict(c) for c in first]
    spike[index_of(1, 10)] = {"type": SPIKE}
    return {"stage.w1.s1": first, "stage.w1.s2": [dict(c) for c in first], "stage.w1.s3": spike,
            TILE_STAGE: tile_stage()}


def path_cell(kind, start, end):
    return {"type": kind, "start_point_row": start[0], "start_point_col": start[1],
            "end_point_row": end[0], "end_point_col": end[1]}


def tile_stage():
    """Every tile that acts on its own, where it can be seen acting."""
    cells = empty_map()
    floor(cells, gaps={14})
    cells[index_of(1, 2)] = {"type": BALL}
    cells[index_of(1, 5)] = {"type": GOAL}
    cells[index_of(3, 4)] = {"type": BLINK, "delay": 1.5}
    # In the floor: the build puts a plain block under it.
    cells[index_of(0, 7)] = {"type": SPIKE_MOVE}
    cells[index_of(3, 9)] = path_cell(ENEMY, (3, 9), (3, 12))
    # Over the floor's gap.
    cells[index_of(5, 14)] = {"type": ENEMY_FALL}
    # Stacked, with space below.
    cells[index_of(3, 17)] = {"type": FALL}
    cells[index_of(4, 17)] = {"type": FALL}
    # A platform, and a thief walking over the goal on it.
    for column in range(6, 13):
        cells[index_of(7, column)] = {"type": NORMAL}
    cells[index_of(8, 6)] = path_cell(THIEF, (8, 6), (8, 12))
    cells[index_of(8, 9)] = {"type": GOAL}
    # Facing the open row 6.
    cells[index_of(6, 0)] = {"type": CANNON, "fire_direction": 1, "interval": 1}
    return cells


def path_end(rnd, row, column, horizontal):
    """The other end of a path on the same row or column, inside the grid."""
    if horizontal:
        span = rnd.randint(1, 5)
        end = column + span if column + span < COLUMNS and (column - span < 0 or rnd.random() < 0.5) else column - span
        return row, max(0, min(COLUMNS - 1, end))
    span = rnd.randint(1, 4)
    end = row + span if row + span < ROWS and (row - span < 1 or rnd.random() < 0.5) else row - span
    return max(0, min(ROWS - 1, end)), column


def object_cell(rnd, kind, row, column):
    cell = {"type": kind}
    if kind in PATH_TYPES:
        if kind == MOVE and rnd.random() < 0.1:
            end = (row, column)  # a moving block that stays put
        else:
            end = path_end(rnd, row, column, kind != MOVE or rnd.random() < 0.6)
        cell.update(start_point_row=row, start_point_col=column, end_point_row=end[0], end_point_col=end[1])
    if kind in (BLINK, SPIKE_MOVE) and rnd.random() < 0.7:
        cell["delay"] = rnd.choice([0, 0.5, 1, 1.5, 2.5])
    if kind == CANNON:
        if rnd.random() < 0.8:
            cell["fire_direction"] = rnd.randint(0, 3)
        if rnd.random() < 0.7:
            cell["interval"] = rnd.choice([0.5, 1, 1.5, 2, 3])
    if kind == ROCKET:
        if rnd.random() < 0.7:
            cell["rotation_speed"] = rnd.choice([0.5, 1, 1.5, 2])
        if rnd.random() < 0.7:
            # Below 1 the launcher would catch the ball again right after firing it.
            cell["rocket_fire_factor"] = rnd.choice([1, 1.2, 1.5, 2])
    if kind == ITEM_INVINCIBLE and rnd.random() < 0.6:
        cell["effective_time"] = rnd.choice([5, 8, 12, 15])
    return cell


def generated_stage(uid, kinds, density, scutepi_chance):
    rnd = random.Random(uid)
    cells = empty_map()
    gaps = set(rnd.sample(range(2, COLUMNS - 2), rnd.randint(0, 3)))
    floor(cells, gaps)
    # A few platforms of plain blocks.
    for _ in range(rnd.randint(1, 4)):
        row, start = rnd.randint(3, ROWS - 3), rnd.randint(0, COLUMNS - 5)
        for column in range(start, start + rnd.randint(3, 6)):
            if column < COLUMNS:
                cells[index_of(row, column)] = {"type": NORMAL}
    free = [i for i in range(COLUMNS, CELLS) if cells[i]["type"] == -1]
    rnd.shuffle(free)
    ball = free.pop()
    cells[ball] = {"type": BALL}
    for _ in range(rnd.randint(1, 3)):
        cells[free.pop()] = {"type": GOAL}
    placeable = [k for k in kinds if k != SCUTEPI]
    for _ in range(density):
        if not free:
            break
        i = free.pop()
        cells[i] = object_cell(rnd, rnd.choice(placeable), i // COLUMNS, i % COLUMNS)
    if SCUTEPI in kinds and free and rnd.random() < scutepi_chance:
        for _ in range(rnd.randint(1, 2)):
            if free:
                i = free.pop()
                cells[i] = object_cell(rnd, SCUTEPI, i // COLUMNS, i % COLUMNS)
    return cells


def dense_stage(uid):
    """Over 200 objects, many of them moving: the rebuild benchmark's stage."""
    rnd = random.Random(uid)
    cells = empty_map()
    floor(cells)
    cells[index_of(1, 1)] = {"type": BALL}
    cells[index_of(1, 18)] = {"type": GOAL}
    cells[index_of(12, 10)] = {"type": GOAL}
    movers = [ENEMY, MOVE, FALL, ENEMY_FALL, THIEF, SCUTEPI]
    for i in range(COLUMNS, CELLS):
        if cells[i]["type"] != -1 or i // COLUMNS == 1 and i % COLUMNS < 3:
            continue
        roll = rnd.random()
        if roll < 0.35:
            kind = rnd.choice(movers)
        elif roll < 0.85:
            kind = rnd.choice(ALL_KINDS)
        else:
            continue
        cells[i] = object_cell(rnd, kind, i // COLUMNS, i % COLUMNS)
    return cells


def map_text(cells):
    assert len(cells) == CELLS
    lines = []
    for i, cell in enumerate(cells):
        ordered = {"type": cell["type"]}
        ordered.update((k, v) for k, v in cell.items() if k != "type")
        lines.append('"%d":%s' % (i, json.dumps(ordered, separators=(",", ":"))))
    return "{\n" + ",\n".join(lines) + "\n}\n"


def stage_maps(catalogue):
    stages = {}
    fixed = fixed_stages()
    for uid in catalogue["stage"]["order"]:
        record = catalogue["stage"]["data"][uid]
        if uid in fixed:
            stages[uid] = fixed[uid]
        elif uid == DENSE_STAGE:
            stages[uid] = dense_stage(uid)
        elif uid.startswith("stage.h"):
            stages[uid] = generated_stage(uid, ALL_KINDS, 14 + record["stage"] // 2, 0.4)
        else:
            k = int(uid.split(".")[1][1:])
            stages[uid] = generated_stage(uid, INTRODUCTION[:k + 3], 4 + record["stage"] // 3 + k // 3, 0.3)
    specials = catalogue["special_world.v2"]
    for uid in specials["order"]:
        world = specials["data"][uid]
        if world.get("type") != "normal":
            continue
        # A stage world has one share reward per stage.
        for n in range(1, len(world["reward_share"]) + 1):
            stage_uid = "%s_%d" % (uid, n)
            stages[stage_uid] = generated_stage(stage_uid, ALL_KINDS, 16, 0.5)
    return stages


# ------------------------------------------------------------ output

def layout_text(body):
    return json.dumps(body, ensure_ascii=False, indent=1) + "\n"


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def costume_animations(catalogue):
    names = []
    costumes = catalogue["costume_set"]
    for uid in costumes["order"]:
        for key in ("bounce", "v_bounce", "h_bounce"):
            name = costumes["data"][uid].get(key)
            if name and name not in names:
                names.append(name)
    return names


def outputs(catalogue):
    files = {}
    objects = object_layouts(costume_animations(catalogue))
    for name, body in objects.items():
        files["gameobjects/" + name] = layout_text(body).encode("utf-8")
    for world in NORMAL_WORLDS:
        files["effect/effect_%s.ccbi" % world] = layout_text(effect_layout(world)).encode("utf-8")
    for name in BURST_EFFECTS:
        files["effect/%s.ccbi" % name] = layout_text(burst_layout(name)).encode("utf-8")
    for name in NORMAL_WORLDS + HELL_WORLDS + ["darkworld"] + MINE_WALLS:
        files["ccbResources/bg_%s.png" % name] = png_rgb(1136, 640, *background_colours(name))
    for uid, cells in stage_maps(catalogue).items():
        files["mapdata/%s.dat" % uid] = map_text(cells).encode("utf-8")
    return files


def main(argv):
    parser = argparse.ArgumentParser(description="Makes the play screen's generated content.")
    parser.add_argument("--out", help="the folder the content goes to")
    parser.add_argument("--catalogue", default=os.path.join(ROOT, "content", "gamedata.json"))
    parser.add_argument("--frames", action="store_true", help="print the frames the object layouts use")
    args = parser.parse_args(argv)
    with open(args.catalogue, encoding="utf-8") as f:
        catalogue = json.load(f)
    if args.frames:
        for frame in sorted(used_frames(object_layouts(costume_animations(catalogue)))):
            print(frame)
        return 0
    if not args.out:
        parser.error("--out is required")
    for path, body in sorted(outputs(catalogue).items()):
        write_if_changed(os.path.join(args.out, path), body)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
