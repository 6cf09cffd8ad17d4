#!/usr/bin/env python3
"""Writes the front-end screens' art (SVG under assets/art/) and their animation, skeleton, atlas
and particle files (under assets/). Run it after changing a drawing: python3 assets/art/tools/gen.py
The outputs are committed; the build only rasterises and packs them."""
import json
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(__file__))
import svgkit
from svgkit import *
import patients, screens, widgets, animparts, grownup

ASSETS = os.path.normpath(os.path.join(svgkit.ROOT, ".."))


def out(rel, text):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def dump(obj):
    return json.dumps(obj, indent=1, ensure_ascii=False) + "\n"


# --- pictures ---------------------------------------------------------------------------------
OWN_DIRS = ["picture/home.sheet", "picture/select.sheet", "picture/mode.sheet", "picture/nativead.sheet",
            "spine/home.sheet", "Ani/ModeDeco/ModeDeco.sheet", "Ani/UnlockRole/UnlockRole.sheet", "Particles",
            "picture/grownup.sheet"]


def pictures():
    # start clean, so a renamed picture leaves no stale frame behind
    for d in OWN_DIRS:
        full = os.path.join(svgkit.ROOT, d)
        if os.path.isdir(full):
            for f in os.listdir(full):
                if f.endswith(".svg"):
                    os.remove(os.path.join(full, f))
    screens.home_bg()
    screens.room_out_bg()
    screens.select_bg()
    screens.loading_overlay_bg()
    screens.nativead_card()
    widgets.home_buttons()
    widgets.select_parts()
    widgets.unlock_parts()
    widgets.wheel()
    widgets.pointer()
    widgets.mode_buttons()
    widgets.mode_stage()
    widgets.mode_images()
    grownup.all_pictures()
    for i in range(6):
        n = i + 1
        # 300 by 320: the carousel's lock sits at the picture's centre
        patients.emit(f"picture/select.sheet/select_role_{n:02d}.png", i, 0.85, False,
                      "A patient in the selection carousel.", (300, 320))
        patients.emit(f"picture/select.sheet/select_role_{n:02d}_press.png", i, 0.85, True,
                      "The chosen patient, laughing with its arms up (same box as the carousel picture).", (300, 320))
        patients.emit(f"picture/select.sheet/role_select_{n}_btn_1.png", i, 0.7, True,
                      "The new patient on the unlock card.")
        patients.emit(f"picture/mode.sheet/mode_role_{n:02d}.png", i, 0.7, False,
                      "The chosen patient on the mode wheel's pedestal.")
    animparts.start_parts()
    animparts.logo_parts()
    animparts.cover_parts()
    animparts.deco_parts()
    animparts.lock_parts()
    animparts.particle_pictures()


# --- skeletons (spine/*.json + *.atlas) -------------------------------------------------------
def key(t, **kw):
    d = {"time": round(t, 3)}
    d.update(kw)
    return d


def start_skeleton():
    sk = {
        "bones": [{"name": "root"},
                  {"name": "board", "parent": "root"},
                  {"name": "play", "parent": "board", "x": 6, "y": 2},
                  {"name": "twinkle1", "parent": "board", "x": -136, "y": 52},
                  {"name": "twinkle2", "parent": "board", "x": 138, "y": -40},
                  {"name": "collision", "parent": "root"}],
        "slots": [{"name": "board", "bone": "board", "attachment": "start_board"},
                  {"name": "play", "bone": "play", "attachment": "start_play"},
                  {"name": "twinkle1", "bone": "twinkle1", "attachment": "start_twinkle"},
                  {"name": "twinkle2", "bone": "twinkle2", "attachment": "start_twinkle"},
                  {"name": "collision", "bone": "collision", "attachment": "collision"}],
        "attachments": {
            "board": {"start_board": {"type": "region", "region": "start_board"}},
            "play": {"start_play": {"type": "region", "region": "start_play"}},
            "twinkle1": {"start_twinkle": {"type": "region", "region": "start_twinkle"}},
            "twinkle2": {"start_twinkle": {"type": "region", "region": "start_twinkle", "scaleX": 0.75, "scaleY": 0.75}},
            # the hit area: the board's rounded outline, on a bone that never moves
            "collision": {"collision": {"type": "boundingbox", "vertices": rounded_rect_poly(150, 66, 50)}},
        },
        "animations": {
            # appearing: the board pops up from nothing with a spring, then the arrow and twinkles
            "chuxian": {
                "bones": {"board": {"scale": [key(0, x=0, y=0, curve="backOut"), key(0.45, x=1.08, y=1.08, curve="sineInOut"), key(0.6, x=1, y=1)]},
                          "play": {"scale": [key(0, x=0, y=0), key(0.3, x=0, y=0, curve="backOut"), key(0.6, x=1, y=1)]}},
                "slots": {"twinkle1": {"color": [key(0, color=[255, 255, 255, 0]), key(0.4, color=[255, 255, 255, 0]), key(0.6, color=[255, 255, 255, 255])]},
                          "twinkle2": {"color": [key(0, color=[255, 255, 255, 0]), key(0.45, color=[255, 255, 255, 0]), key(0.6, color=[255, 255, 255, 255])]}}},
            # idle: a gentle breathing that invites a tap; the arrow nudges forward
            "xunhuan": {
                "bones": {"board": {"scale": [key(0, x=1, y=1, curve="sineInOut"), key(0.6, x=1.06, y=1.06, curve="sineInOut"), key(1.2, x=1, y=1)]},
                          "play": {"translate": [key(0, x=0, y=0, curve="sineInOut"), key(0.3, x=10, y=0, curve="sineInOut"), key(0.6, x=0, y=0), key(1.2, x=0, y=0)]},
                          "twinkle1": {"rotate": [key(0, angle=0), key(1.2, angle=-90)],
                                       "scale": [key(0, x=1, y=1, curve="sineInOut"), key(0.6, x=0.6, y=0.6, curve="sineInOut"), key(1.2, x=1, y=1)]},
                          "twinkle2": {"rotate": [key(0, angle=0), key(1.2, angle=90)],
                                       "scale": [key(0, x=0.6, y=0.6, curve="sineInOut"), key(0.6, x=1, y=1, curve="sineInOut"), key(1.2, x=0.6, y=0.6)]}}},
            # tapped: squash, a big happy bounce, then the sign shrinks away
            "start": {
                "bones": {"board": {"scale": [key(0, x=1, y=1, curve="quadOut"), key(0.1, x=1.12, y=0.86, curve="backOut"), key(0.3, x=1.2, y=1.2, curve="backIn"), key(0.6, x=0.2, y=0.2)]},
                          "play": {"translate": [key(0, x=0, y=0, curve="quadOut"), key(0.25, x=24, y=0), key(0.6, x=24, y=0)]}},
                "slots": {s: {"color": [key(0, color=[255, 255, 255, 255]), key(0.35, color=[255, 255, 255, 255]), key(0.6, color=[255, 255, 255, 0])]}
                          for s in ("board", "play", "twinkle1", "twinkle2")}},
        },
    }
    out("spine/start.json", dump(sk))
    out("spine/start.atlas", "# Regions of the start sign: frames of the home skeletons' sheet.\n"
        "sheet spine/home.plist\nframe start_board start_board.png\nframe start_play start_play.png\n"
        "frame start_twinkle start_twinkle.png\n")


def rounded_rect_poly(hw, hh, r, n=4):
    pts = []
    for cx, cy, a0 in ((hw - r, hh - r, 0), (-(hw - r), hh - r, 90), (-(hw - r), -(hh - r), 180), (hw - r, -(hh - r), 270)):
        for k in range(n + 1):
            a = math.radians(a0 + 90 * k / n)
            pts += [round(cx + r * math.cos(a), 1), round(cy + r * math.sin(a), 1)]
    return pts


def logo_skeleton():
    sk = {
        "bones": [{"name": "root"},
                  # the word sits below the origin and the tooth hops on top of it in the middle,
                  # so the screen's corner buttons beside the logo stay clear
                  {"name": "word", "parent": "root", "y": -50},
                  {"name": "tooth", "parent": "root", "x": 0, "y": 70, "rotation": -8},
                  {"name": "twinkle", "parent": "root", "x": -226, "y": 10}],
        "slots": [{"name": "word", "bone": "word", "attachment": "logo_word"},
                  {"name": "tooth", "bone": "tooth", "attachment": "logo_tooth"},
                  {"name": "twinkle", "bone": "twinkle", "attachment": "logo_twinkle"}],
        "attachments": {"word": {"logo_word": {"type": "region", "region": "logo_word"}},
                        "tooth": {"logo_tooth": {"type": "region", "region": "logo_tooth"}},
                        "twinkle": {"logo_twinkle": {"type": "region", "region": "logo_twinkle"}}},
        "animations": {
            # appearing: the word springs open, then the tooth drops in and bounces
            "chuxina": {
                "bones": {"word": {"scale": [key(0, x=0.2, y=0.2, curve="elasticOut"), key(0.8, x=1, y=1)]},
                          "tooth": {"translate": [key(0, x=0, y=260), key(0.35, x=0, y=260, curve="bounceOut"), key(0.95, x=0, y=0)]},
                          "twinkle": {"scale": [key(0, x=0, y=0), key(0.7, x=0, y=0, curve="backOut"), key(0.95, x=1, y=1)]}},
                "slots": {"word": {"color": [key(0, color=[255, 255, 255, 0]), key(0.2, color=[255, 255, 255, 255])]}}},
            # idle: the word sways a little, the tooth hops and wiggles, the twinkle glints
            "xunhuan": {
                "bones": {"word": {"rotate": [key(0, angle=0, curve="sineInOut"), key(1, angle=1.5, curve="sineInOut"), key(2, angle=0, curve="sineInOut"), key(3, angle=-1.5, curve="sineInOut"), key(4, angle=0)]},
                          "tooth": {"translate": [key(0, x=0, y=0, curve="sineOut"), key(0.3, x=0, y=22, curve="sineIn"), key(0.6, x=0, y=0), key(2, x=0, y=0, curve="sineOut"), key(2.3, x=0, y=22, curve="sineIn"), key(2.6, x=0, y=0), key(4, x=0, y=0)],
                                    "rotate": [key(0, angle=0, curve="sineInOut"), key(0.3, angle=10, curve="sineInOut"), key(0.6, angle=0), key(2, angle=0, curve="sineInOut"), key(2.3, angle=-10, curve="sineInOut"), key(2.6, angle=0), key(4, angle=0)],
                                    "scale": [key(0, x=1.08, y=0.92, curve="quadOut"), key(0.12, x=1, y=1), key(0.6, x=1.08, y=0.92, curve="quadOut"), key(0.72, x=1, y=1), key(2, x=1.08, y=0.92, curve="quadOut"), key(2.12, x=1, y=1), key(2.6, x=1.08, y=0.92, curve="quadOut"), key(2.72, x=1, y=1), key(4, x=1, y=1)]},
                          "twinkle": {"rotate": [key(0, angle=0), key(4, angle=180)],
                                      "scale": [key(0, x=1, y=1, curve="sineInOut"), key(1, x=0.5, y=0.5, curve="sineInOut"), key(2, x=1, y=1, curve="sineInOut"), key(3, x=0.5, y=0.5, curve="sineInOut"), key(4, x=1, y=1)]}}},
        },
    }
    out("spine/logo.json", dump(sk))
    out("spine/logo.atlas", "# Regions of the animated logo: frames of the home skeletons' sheet.\n"
        "sheet spine/home.plist\nframe logo_word logo_word.png\nframe logo_tooth logo_tooth.png\nframe logo_twinkle logo_twinkle.png\n")


# left to right on the meadow; the back row first so the front row is drawn over it
COVER = [(3, -236, 0), (1, -140, 18), (4, 236, 0), (2, 140, 18), (0, -46, 6), (5, 48, 6)]


def cover_skeleton():
    h = round(patients.H * animparts.COVER_SCALE)
    bones = [{"name": "root"}]
    slots, atts = [], {}
    anim_bones, anim_slots = {}, {}
    period = 3.0
    for order, (pid, x, y) in enumerate(COVER):
        n = f"role{pid + 1}"
        bones.append({"name": n, "parent": "root", "x": x, "y": y})
        slots.append({"name": n, "bone": n, "attachment": f"fm_role_{pid + 1:02d}"})
        atts[n] = {f"fm_role_{pid + 1:02d}": {"type": "region", "region": f"fm_role_{pid + 1:02d}", "y": h / 2},
                   f"fm_role_{pid + 1:02d}_joy": {"type": "region", "region": f"fm_role_{pid + 1:02d}_joy", "y": h / 2}}
        # a wave of hops from left to right, each patient laughing at the top of its hop
        rank = sorted(c[1] for c in COVER).index(x)
        t0 = 0.25 + rank * 0.3
        sway = 3 if rank % 2 else -3
        anim_bones[n] = {
            "translate": [key(0, x=0, y=0), key(t0, x=0, y=0, curve="sineOut"), key(t0 + 0.25, x=0, y=28, curve="sineIn"),
                          key(t0 + 0.5, x=0, y=0), key(period, x=0, y=0)],
            "scale": [key(0, x=1, y=1), key(t0, x=1, y=1, curve="quadOut"), key(t0 + 0.08, x=1.06, y=0.94, curve="quadOut"),
                      key(t0 + 0.18, x=0.97, y=1.04), key(t0 + 0.5, x=1.06, y=0.94, curve="quadOut"), key(t0 + 0.62, x=1, y=1), key(period, x=1, y=1)],
            "rotate": [key(0, angle=0, curve="sineInOut"), key(period / 2, angle=sway, curve="sineInOut"), key(period, angle=0)],
        }
        anim_slots[n] = {"attachment": [key(0, name=f"fm_role_{pid + 1:02d}"), key(t0 + 0.12, name=f"fm_role_{pid + 1:02d}_joy"),
                                        key(t0 + 0.55, name=f"fm_role_{pid + 1:02d}")]}
    sk = {"bones": bones, "slots": slots, "attachments": atts,
          "animations": {"animation": {"bones": anim_bones, "slots": anim_slots}}}
    out("spine/fengmian.json", dump(sk))
    out("spine/fengmian.atlas", "# Regions of the cover: the six patients, normal and laughing.\nsheet spine/home.plist\n" +
        "".join(f"frame fm_role_{i:02d} fm_role_{i:02d}.png\nframe fm_role_{i:02d}_joy fm_role_{i:02d}_joy.png\n" for i in range(1, 7)))


# --- armatures (Ani/*/*.ExportJson) -----------------------------------------------------------
def kf(frame, **kw):
    d = {"frame": frame}
    d.update(kw)
    return d


def load_animation():
    # The origin is where the screens place the armature; the tooth stands 88 units lower, on
    # the little stage the loading background draws there.
    st = -88
    bones = [
        {"name": "shadow", "x": 0, "y": st, "z": 0, "displays": [{"frame": "loading_shadow.png"}]},
        {"name": "tooth", "x": 0, "y": st + 90, "z": 1, "displays": [{"frame": "loading_tooth.png"}, {"frame": "loading_tooth_blink.png"}]},
        {"name": "sparkle1", "x": -118, "y": st + 150, "z": 2, "displays": [{"frame": "loading_sparkle.png"}]},
        {"name": "sparkle2", "x": 112, "y": st + 178, "z": 2, "scaleX": 0.7, "scaleY": 0.7, "displays": [{"frame": "loading_sparkle.png"}]},
        {"name": "bubble1", "x": -96, "y": st + 60, "z": 2, "displays": [{"frame": "loading_bubble.png"}]},
        {"name": "bubble2", "x": 104, "y": st + 70, "z": 2, "scaleX": 0.7, "scaleY": 0.7, "displays": [{"frame": "loading_bubble.png"}]},
    ] + [{"name": f"dot{i + 1}", "x": -44 + 44 * i, "y": st - 44, "z": 3, "displays": [{"frame": "loading_dot.png"}]} for i in range(3)]

    def dots(dy=0):
        tl = {}
        for i in range(3):
            t = 8 + i * 14
            tl[f"dot{i + 1}"] = [kf(0, y=dy, scaleX=1, scaleY=1, opacity=150), kf(t, y=dy, scaleX=1, scaleY=1, opacity=150, ease="sineOut"),
                                 kf(t + 8, y=dy + 14, scaleX=1.35, scaleY=1.35, opacity=255, ease="sineIn"),
                                 kf(t + 16, y=dy, scaleX=1, scaleY=1, opacity=150), kf(59, y=dy, scaleX=1, scaleY=1, opacity=150)]
        return tl

    hop = {
        "tooth": [kf(0, y=-8, scaleX=1.1, scaleY=0.9, ease="quadOut"), kf(8, y=0, scaleX=0.96, scaleY=1.05, ease="sineOut"),
                  kf(30, y=60, scaleX=1, scaleY=1, ease="sineIn"), kf(52, y=0, scaleX=0.98, scaleY=1.03, ease="quadOut"),
                  kf(59, y=-8, scaleX=1.1, scaleY=0.9)],
        "shadow": [kf(0, scaleX=1.1, scaleY=1.1, opacity=255, ease="sineOut"), kf(30, scaleX=0.65, scaleY=0.65, opacity=140, ease="sineIn"),
                   kf(59, scaleX=1.1, scaleY=1.1, opacity=255)],
        "sparkle1": [kf(0, rotation=0, scaleX=1, scaleY=1, ease="sineInOut"), kf(30, rotation=45, scaleX=0.5, scaleY=0.5, ease="sineInOut"), kf(59, rotation=90, scaleX=1, scaleY=1)],
        "sparkle2": [kf(0, rotation=0, scaleX=0.5, scaleY=0.5, ease="sineInOut"), kf(30, rotation=-45, scaleX=1, scaleY=1, ease="sineInOut"), kf(59, rotation=-90, scaleX=0.5, scaleY=0.5)],
        "bubble1": [kf(0, y=0, opacity=255, ease="sineInOut"), kf(30, y=16, opacity=200, ease="sineInOut"), kf(59, y=0, opacity=255)],
        "bubble2": [kf(0, y=12, ease="sineInOut"), kf(30, y=0, ease="sineInOut"), kf(59, y=12)],
    }
    hop.update(dots())
    # the mascot blinks on every other hop: a 120-frame movement holds two hops
    two = {}
    for b, keys in hop.items():
        two[b] = keys + [dict(k, frame=k["frame"] + 60) for k in keys]
    two["tooth"] = [dict(k) for k in two["tooth"]]
    for k in two["tooth"]:
        k["display"] = 0
    two["tooth"] += []
    blink = [kf(84, display=1, y=58, tween=False), kf(92, display=0, y=56)]
    # display changes are key frames of the tooth's own timeline; keep the hop values at those frames
    t = two["tooth"]
    t.append({"frame": 84, "y": 57, "scaleX": 1, "scaleY": 1, "display": 1})
    t.append({"frame": 91, "y": 45, "scaleX": 1, "scaleY": 1, "display": 0})
    t.sort(key=lambda k: k["frame"])
    for k in t:
        k.setdefault("display", 0)
    movements = [
        {"name": "Ani_loading", "duration": 120, "loop": True, "bones": two},
        # under the loading overlay's plaque: only the three dots, hopping in a wave on the origin
        {"name": "Ani_loading1", "duration": 60, "loop": True,
         "bones": dict(dots(44 - st), **{b: [kf(0, display=-1)] for b in ("tooth", "shadow", "sparkle1", "sparkle2", "bubble1", "bubble2")})},
    ]
    doc = {"version": 1, "frameRate": 60, "sheets": ["picture/background02.plist"],
           "armatures": [{"name": "LoadAnimation", "bones": bones, "movements": movements}]}
    out("Ani/LoadAnimation/LoadAnimation.ExportJson", json.dumps(doc, indent=1) + "\n")


def mode_deco():
    start = {"name": "StartDeco",
             "bones": [{"name": "ring", "z": 0, "displays": [{"frame": "deco_ring.png"}]},
                       {"name": "tw1", "x": -80, "y": 78, "z": 1, "displays": [{"frame": "deco_twinkle.png"}]},
                       {"name": "tw2", "x": 84, "y": -70, "z": 1, "displays": [{"frame": "deco_twinkle.png"}]}],
             "movements": [{"name": "deco_start", "duration": 240, "loop": True, "bones": {
                 "ring": [kf(0, rotation=0, scaleX=1, scaleY=1, ease="sineInOut"), kf(60, rotation=90, scaleX=1.06, scaleY=1.06, ease="sineInOut"),
                          kf(120, rotation=180, scaleX=1, scaleY=1, ease="sineInOut"), kf(180, rotation=270, scaleX=1.06, scaleY=1.06, ease="sineInOut"),
                          kf(239, rotation=359, scaleX=1, scaleY=1)],
                 "tw1": [kf(0, scaleX=0, scaleY=0, ease="backOut"), kf(20, scaleX=1.2, scaleY=1.2), kf(50, scaleX=0, scaleY=0), kf(120, scaleX=0, scaleY=0, ease="backOut"), kf(140, scaleX=1.2, scaleY=1.2), kf(170, scaleX=0, scaleY=0), kf(239, scaleX=0, scaleY=0)],
                 "tw2": [kf(0, scaleX=0, scaleY=0), kf(60, scaleX=0, scaleY=0, ease="backOut"), kf(80, scaleX=1.2, scaleY=1.2), kf(110, scaleX=0, scaleY=0), kf(180, scaleX=0, scaleY=0, ease="backOut"), kf(200, scaleX=1.2, scaleY=1.2), kf(230, scaleX=0, scaleY=0), kf(239, scaleX=0, scaleY=0)],
             }}]}
    nxt = {"name": "NextDeco",
           "bones": [{"name": "pulse", "z": 0, "displays": [{"frame": "deco_pulse.png"}]},
                     {"name": "tw1", "x": -54, "y": 54, "z": 1, "displays": [{"frame": "deco_twinkle.png"}]},
                     {"name": "tw2", "x": 58, "y": 44, "z": 1, "scaleX": 0.7, "scaleY": 0.7, "displays": [{"frame": "deco_twinkle.png"}]},
                     {"name": "finger", "x": 52, "y": -74, "z": 2, "rotation": -20, "displays": [{"frame": "tips_finger.png"}]}],
           "movements": [{"name": "deco_next", "duration": 60, "loop": True, "bones": {
               "pulse": [kf(0, scaleX=0.9, scaleY=0.9, opacity=255, ease="sineOut"), kf(45, scaleX=1.4, scaleY=1.4, opacity=0), kf(59, scaleX=0.9, scaleY=0.9, opacity=0)],
               "tw1": [kf(0, scaleX=1, scaleY=1, rotation=0, ease="sineInOut"), kf(30, scaleX=0.4, scaleY=0.4, rotation=45, ease="sineInOut"), kf(59, scaleX=1, scaleY=1, rotation=90)],
               "tw2": [kf(0, scaleX=0.4, scaleY=0.4, ease="sineInOut"), kf(30, scaleX=1, scaleY=1, ease="sineInOut"), kf(59, scaleX=0.4, scaleY=0.4)],
               "finger": [kf(0, x=0, y=0, scaleX=1, scaleY=1, ease="sineOut"), kf(20, x=-6, y=12, scaleX=0.95, scaleY=0.95, ease="sineIn"),
                          kf(28, x=-6, y=12, scaleX=0.95, scaleY=0.95, ease="sineInOut"), kf(50, x=0, y=0, scaleX=1, scaleY=1), kf(59, x=0, y=0)],
           }}]}
    doc = {"version": 1, "frameRate": 60, "sheets": ["Ani/ModeDeco/ModeDeco.plist", "picture/common.plist"], "armatures": [start, nxt]}
    out("Ani/ModeDeco/ModeDeco.ExportJson", json.dumps(doc, indent=1) + "\n")


def unlock_animation():
    a255 = 255
    bones = [{"name": "burst", "z": 0, "displays": [{"frame": "unlock_burst.png"}]},
             {"name": "left", "z": 1, "displays": [{"frame": "unlock_left.png"}]},
             {"name": "right", "z": 1, "displays": [{"frame": "unlock_right.png"}]},
             {"name": "shackle", "z": 2, "displays": [{"frame": "unlock_shackle.png"}]}]
    tw = [(-70, 60), (76, 40), (-40, -70), (60, -60)]
    for i, (x, y) in enumerate(tw):
        bones.append({"name": f"tw{i + 1}", "z": 3, "displays": [{"frame": "unlock_twinkle.png"}]})
    for i in range(3):
        bones.append({"name": f"heart{i + 1}", "x": -40 + 40 * i, "y": 0, "z": 3, "displays": [{"frame": "unlock_heart.png"}]})
    shake = [kf(0, rotation=0), kf(3, rotation=-10), kf(6, rotation=10), kf(9, rotation=-10), kf(12, rotation=10), kf(15, rotation=0)]
    mv = {
        "shackle": shake[:-1] + [kf(15, rotation=0, y=0, opacity=a255, ease="quadOut"), kf(40, x=10, y=110, rotation=40, opacity=a255), kf(54, x=14, y=130, rotation=60, opacity=0), kf(59, opacity=0)],
        "left": shake[:-1] + [kf(15, rotation=0, x=0, y=0, opacity=a255, ease="quadIn"), kf(45, x=-70, y=-60, rotation=-40, opacity=200), kf(56, x=-84, y=-90, rotation=-50, opacity=0), kf(59, opacity=0)],
        "right": shake[:-1] + [kf(15, rotation=0, x=0, y=0, opacity=a255, ease="quadIn"), kf(45, x=70, y=-60, rotation=40, opacity=200), kf(56, x=84, y=-90, rotation=50, opacity=0), kf(59, opacity=0)],
        "burst": [kf(0, scaleX=0, scaleY=0, opacity=0), kf(14, scaleX=0, scaleY=0, opacity=a255, ease="backOut"), kf(26, scaleX=1.3, scaleY=1.3, rotation=30, opacity=a255, ease="sineIn"), kf(44, scaleX=1.6, scaleY=1.6, rotation=60, opacity=0), kf(59, opacity=0)],
    }
    for i, (x, y) in enumerate(tw):
        mv[f"tw{i + 1}"] = [kf(0, x=0, y=0, scaleX=0, scaleY=0, opacity=0), kf(16, x=0, y=0, scaleX=0.3, scaleY=0.3, opacity=a255, ease="quadOut"),
                            kf(34, x=x, y=y, scaleX=1.2, scaleY=1.2, rotation=90, opacity=a255, ease="sineIn"), kf(52, x=x * 1.2, y=y * 1.2, scaleX=0.4, scaleY=0.4, rotation=180, opacity=0), kf(59, opacity=0)]
    for i in range(3):
        t = 20 + i * 6
        mv[f"heart{i + 1}"] = [kf(0, y=0, scaleX=0, scaleY=0, opacity=0), kf(t, y=0, scaleX=0.4, scaleY=0.4, opacity=a255, ease="sineOut"),
                               kf(t + 30, y=130, x=(i - 1) * 10, scaleX=1, scaleY=1, opacity=a255, ease="sineIn"), kf(t + 46, y=170, scaleX=0.9, scaleY=0.9, opacity=0), kf(91, opacity=0)]
    doc = {"version": 1, "frameRate": 60, "sheets": ["Ani/UnlockRole/UnlockRole.plist"],
           "armatures": [{"name": "UnlockRole", "bones": bones,
                          "movements": [{"name": "unlock", "duration": 92, "loop": False, "bones": mv}]}]}
    out("Ani/UnlockRole/UnlockRole.ExportJson", json.dumps(doc, indent=1) + "\n")


# --- particles --------------------------------------------------------------------------------
def plist(d):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>"]
    for k, v in d.items():
        if isinstance(v, str):
            lines.append(f"  <key>{k}</key><string>{v}</string>")
        elif isinstance(v, (list, tuple)):
            lines.append(f"  <key>{k}</key><array>" + "".join(f"<real>{x:g}</real>" for x in v) + "</array>")
        elif isinstance(v, int) and k == "maxParticles":
            lines.append(f"  <key>{k}</key><integer>{v}</integer>")
        else:
            lines.append(f"  <key>{k}</key><real>{v:g}</real>")
    lines += ["</dict>", "</plist>"]
    return "\n".join(lines) + "\n"


def particles():
    # a burst of stars from the centre of the start sign, falling like confetti
    out("Particles/effect_start_star.plist", plist(dict(
        maxParticles=60, duration=0.25, emissionRate=240, life=1.1, lifeVar=0.3, angle=90, angleVar=180,
        speed=420, speedVar=120, gravityX=0, gravityY=-600, startSize=46, startSizeVar=14, endSize=18,
        startSpin=0, startSpinVar=90, endSpin=360, endSpinVar=180, startColor=(1, 1, 1, 1), endColor=(1, 1, 1, 0.2),
        positionVarX=90, positionVarY=30, blend="normal", positionType="free", textureFile="star.png")))
    # a fountain of hearts bursting out of the chosen patient and tumbling away
    out("Particles/select.plist", plist(dict(
        maxParticles=24, duration=0.3, emissionRate=80, life=1.2, lifeVar=0.3, angle=90, angleVar=75,
        speed=470, speedVar=90, gravityX=0, gravityY=-620, startSize=32, startSizeVar=8, endSize=20,
        startSpin=-20, startSpinVar=20, endSpin=20, endSpinVar=30, startColor=(1, 1, 1, 1), endColor=(1, 1, 1, 0),
        positionVarX=60, positionVarY=40, blend="normal", positionType="relative", textureFile="heart.png")))
    # the spin button fires a ring of coloured sparkles
    out("Particles/effect_start_chufa.plist", plist(dict(
        maxParticles=48, duration=0.12, emissionRate=400, life=0.7, lifeVar=0.15, angle=90, angleVar=180,
        speed=360, speedVar=60, gravityX=0, gravityY=0, radialAccel=-300, startSize=44, startSizeVar=10, endSize=10,
        startColor=(1, 0.85, 0.4, 1), startColorVar=(0, 0.15, 0.5, 0), endColor=(1, 1, 1, 0),
        blend="additive", positionType="relative", textureFile="sparkle.png")))
    # twinkling stars round the selected mode, for as long as it stays selected
    out("Particles/effect_xuanzhong.plist", plist(dict(
        maxParticles=30, duration=-1, emissionRate=14, life=1.0, lifeVar=0.3, angle=90, angleVar=180,
        speed=30, speedVar=20, gravityX=0, gravityY=0, startSize=10, startSizeVar=4, endSize=34, endSizeVar=8,
        startSpin=0, endSpin=120, endSpinVar=60, startColor=(1, 1, 1, 1), endColor=(1, 1, 1, 0),
        positionVarX=66, positionVarY=66, blend="normal", positionType="relative", textureFile="star.png")))


# --- records ----------------------------------------------------------------------------------
def records():
    ani = [{"ID": 148, "FilePath": "Ani/ModeDeco/ModeDeco.ExportJson", "FileName": "StartDeco", "AniName": "deco_start"},
           {"ID": 149, "FilePath": "Ani/ModeDeco/ModeDeco.ExportJson", "FileName": "NextDeco", "AniName": "deco_next"},
           {"ID": 151, "FilePath": "Ani/UnlockRole/UnlockRole.ExportJson", "FileName": "UnlockRole", "AniName": "unlock"}]
    merge_ani_records(ani)


def merge_ani_records(recs):
    """Writes recs into config/Ani.json, keeping every other record; sorted by id."""
    path = os.path.join(ASSETS, "config/Ani.json")
    have = json.load(open(path)) if os.path.exists(path) else []
    ids = {r["ID"] for r in recs}
    merged = sorted([r for r in have if r.get("ID") not in ids] + recs, key=lambda r: r.get("ID", 0))
    out("config/Ani.json", "[\n" + ",\n".join("  " + json.dumps(r) for r in merged) + "\n]\n")


if __name__ == "__main__":
    pictures()
    start_skeleton()
    logo_skeleton()
    cover_skeleton()
    load_animation()
    mode_deco()
    unlock_animation()
    particles()
    records()
