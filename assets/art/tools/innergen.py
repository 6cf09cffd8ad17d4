#!/usr/bin/env python3
"""Writes the content of the inner tooth view and of the game screen's pickers: their pictures (SVG
under assets/art/), armatures, the layouts "UI_Game_Inner.json" and "UI_Yanse_Tuan_Select.json",
the replacement-tooth pictures, and their records in "config/Monster.json" (the inner page),
"config/Item.json" (the view's four tools), "config/Tuan.json", "config/Ani.json" and
"config/sheets.json".
It edits files that gamegen.py writes, so run it after that one:
    python3 assets/art/tools/gamegen.py && python3 assets/art/tools/innergen.py
The outputs are committed; the build only rasterises and packs them."""
import json
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(__file__))
import svgkit
from svgkit import *
import modetable
import gamegen
from gamegen import (kf, bone, tool_arm, pulse, rise, rrect, path, circ, ell, line, shine, plist, out,
                     tooth_kind, tooth_shape, TOOTH_SIZE, TW, TH, ASSETS, img)

INNER = "picture/game_inner.sheet"          # the view's tools, lens and targets
INNER_BG = "picture/game_inner_bg.sheet"    # the two full-screen pictures, soft art at 1.5 px a unit
PICKER = "picture/game_picker.sheet"        # the pickers' frame, cells, bottles and extra patterns
TEETH = "picture/ya_styles.sheet"           # the replacement teeth, 16 teeth in 9 styles
PATTERNS = "picture/game_tuan.sheet"        # more spray patterns, drawn on the game screen too
PLUM, PLUM_D = "#8C2F55", "#6E1F42"         # the inside of the mouth (ART.md: Mouth Plum)
PULP, PULP_D = "#FF9EC4", "#E5689A"
DENTINE, DENTINE_D = "#FFF7E3", "#F6E6C3"
DECAY, DECAY_D = "#8E5A3C", "#5E4034"

FIRST_ANI = 520                              # the view's animation records: 520 and up


def pic(sheet, name, w, h, body, note):
    write(f"{sheet}/{name}", w, h, body, note)


def clear(sheet):
    d = os.path.join(svgkit.ROOT, sheet)
    if os.path.isdir(d):
        for f in os.listdir(d):
            if f.endswith(".svg"):
                os.remove(os.path.join(d, f))


def face(cx, cy, s=1.0, mood="happy"):
    """Two oval eyes with catch-lights, blush and a mouth; mood "cheeky" gives a lopsided grin and
    raised brows, "sore" a wobbly mouth."""
    o = ell(cx - 11 * s, cy, 5 * s, 7 * s, INK, 0) + ell(cx + 11 * s, cy, 5 * s, 7 * s, INK, 0)
    o += circ(cx - 9.5 * s, cy - 3 * s, 1.8 * s, WHITE, 0) + circ(cx + 12.5 * s, cy - 3 * s, 1.8 * s, WHITE, 0)
    o += ell(cx - 20 * s, cy + 9 * s, 5 * s, 3 * s, BLUSH, 0, ' opacity="0.9"') + ell(cx + 20 * s, cy + 9 * s, 5 * s, 3 * s, BLUSH, 0, ' opacity="0.9"')
    if mood == "cheeky":
        o += line(f"M {cx - 17 * s} {cy - 12 * s} L {cx - 6 * s} {cy - 10 * s} M {cx + 6 * s} {cy - 10 * s} L {cx + 17 * s} {cy - 13 * s}", INK, 3 * s)
        o += path(f"M {cx - 9 * s} {cy + 10 * s} Q {cx + 2 * s} {cy + 22 * s} {cx + 12 * s} {cy + 8 * s} Z", PINK, 3 * s)
    elif mood == "sore":
        o += line(f"M {cx - 9 * s} {cy + 14 * s} Q {cx - 4 * s} {cy + 9 * s} {cx} {cy + 14 * s} Q {cx + 4 * s} {cy + 19 * s} {cx + 9 * s} {cy + 14 * s}", INK, 3 * s)
    else:
        o += path(f"M {cx - 9 * s} {cy + 9 * s} Q {cx} {cy + 20 * s} {cx + 9 * s} {cy + 9 * s} Z", PINK, 3 * s)
    return o


# --- the inside of the tooth ---------------------------------------------------------------------------
def backgrounds():
    # inside: dentine walls around the pink pulp chamber, two root canals going down
    o = f'<rect width="640" height="960" fill="{PLUM}"/>'
    tooth = ("M 70 120 C 60 60 150 40 220 70 C 270 90 370 90 420 70 C 490 40 590 60 570 130 C 600 300 590 470 540 560 "
             "C 520 640 500 760 470 880 C 460 920 410 920 400 880 L 360 700 C 350 660 290 660 280 700 L 240 880 "
             "C 230 920 180 920 170 880 C 140 760 120 640 100 560 C 50 470 40 300 70 120 Z")
    o += path(tooth, DENTINE, 8)
    o += f'<path d="M 520 170 C 560 300 550 460 510 560 C 500 520 520 300 500 180 Z" fill="{DENTINE_D}"/>'
    chamber = ("M 150 230 C 140 170 220 150 320 160 C 420 150 500 170 490 230 C 500 330 480 440 440 520 "
               "C 420 560 400 600 398 700 L 380 820 C 376 850 350 850 350 820 L 340 640 C 336 610 304 610 300 640 "
               "L 290 820 C 290 850 264 850 260 820 L 242 700 C 240 600 220 560 200 520 C 160 440 140 330 150 230 Z")
    o += path(chamber, PULP, 8)
    o += f'<path d="M 450 230 C 470 320 450 420 420 500 C 440 420 452 320 440 236 Z" fill="{PULP_D}" opacity="0.6"/>'
    for x, y, r in ((220, 260, 10), (430, 300, 8), (250, 440, 7), (400, 460, 9), (300, 220, 6), (360, 380, 5)):
        o += f'<circle cx="{x}" cy="{y}" r="{r}" fill="{BLUSH}" opacity="0.8"/>'
    o += f'<ellipse cx="210" cy="200" rx="30" ry="12" transform="rotate(-15 210 200)" fill="{WHITE}" opacity="0.5"/>'
    o += f'<ellipse cx="120" cy="200" rx="14" ry="40" fill="{WHITE}" opacity="0.6"/>'
    pic(INNER_BG, "hole_in_bg.png", 640, 960, o, "Inside a big tooth: cream dentine walls round a pink pulp chamber with two root canals.")
    # cover: the tooth's white enamel seen from outside, with soft shade bands and glints
    o = f'<rect width="640" height="960" fill="{GLOW}"/>'
    o += path("M 40 80 C 40 40 120 20 200 40 C 260 56 380 56 440 40 C 520 20 600 40 600 80 L 600 900 C 600 930 40 930 40 900 Z", WHITE, 8)
    o += f'<path d="M 500 90 C 560 300 560 600 520 880 L 580 880 L 580 90 Z" fill="{TOOTH_SHADE}"/>'
    o += f'<path d="M 70 600 C 200 640 420 640 560 600 L 560 640 C 420 680 200 680 70 640 Z" fill="{TOOTH_SHADE}" opacity="0.5"/>'
    o += f'<ellipse cx="130" cy="260" rx="30" ry="120" fill="{GLOW}"/>'
    o += f'<ellipse cx="130" cy="150" rx="14" ry="24" fill="{WHITE}"/>'
    for x, y, r in ((250, 200, 16), (470, 760, 14), (180, 820, 12), (420, 330, 10)):
        o += twinkle(x, y, r, YELLOW, 3)
    # the tooth's own friendly face, high up where the lens seldom goes
    o += g(face(320, 150, 2.4, "happy"), None)
    pic(INNER_BG, "hole_in_stencil.png", 640, 960, o, "The shiny enamel of the tooth that covers the inside; the x-ray lens looks through it.")


def lens():
    o = f'<ellipse cx="110" cy="110" rx="100" ry="100" fill="none" stroke="{INK}" stroke-width="26"/>'
    o += f'<ellipse cx="110" cy="110" rx="100" ry="100" fill="none" stroke="{SKY}" stroke-width="14"/>'
    o += f'<path d="M 40 60 A 90 90 0 0 1 110 20" fill="none" stroke="{WHITE}" stroke-width="6" stroke-linecap="round" opacity="0.8"/>'
    for a in (45, 135, 225, 315):
        x, y = 110 + 100 * math.cos(math.radians(a)), 110 + 100 * math.sin(math.radians(a))
        o += circ(round(x, 1), round(y, 1), 8, YELLOW, 4)
    pic(INNER, "ui_toushijing.png", 220, 220, o, "The x-ray lens: a sky-blue ring with yellow rivets; its clear middle shows the inside of the tooth.")


def tool_jiguang():
    o = rrect(34, 70, 32, 112, 16, RED)
    o += f'<rect x="54" y="78" width="8" height="96" rx="4" fill="{RED_D}"/>'
    o += rrect(30, 120, 40, 20, 10, YELLOW, 5)
    o += path("M 38 72 L 44 30 L 56 30 L 62 72 Z", GREY, 5)
    o += circ(50, 24, 12, RED, 5) + circ(47, 21, 3.5, WHITE, 0)
    o += shine(42, 92, 4, 9, -5)
    return o


def tool_yaogao():
    o = path("M 26 182 L 74 182 L 70 96 L 30 96 Z", YELLOW, 6)
    o += f'<path d="M 60 102 L 64 176 L 70 176 L 66 102 Z" fill="{YELLOW_D}"/>'
    o += rrect(20, 172, 60, 14, 7, YELLOW_D, 5)
    o += rrect(40, 70, 20, 30, 6, WHITE, 5)
    o += rrect(36, 50, 28, 24, 8, MINT, 5)
    o += path("M 44 50 C 40 36 54 28 50 14 C 62 26 58 40 56 50 Z", MINT, 4)
    o += circ(50, 136, 14, WHITE, 4) + line("M 50 128 L 50 144 M 42 136 L 58 136", RED, 5)
    o += shine(34, 112, 4, 9, -5)
    return o


def tool_guangneng():
    o = rrect(36, 84, 28, 100, 14, SKY)
    o += f'<rect x="52" y="92" width="8" height="84" rx="4" fill="{SKY_D}"/>'
    o += rrect(32, 128, 36, 20, 10, GRAPE, 5)
    o += path("M 30 86 C 28 56 36 40 50 40 C 64 40 72 56 70 86 Z", SKY, 6)
    o += path("M 40 42 L 44 18 L 56 18 L 60 42 Z", GRAPE, 5)
    o += ell(50, 16, 14, 8, YELLOW, 5)
    o += twinkle(50, 16, 8, WHITE, 2)
    o += shine(42, 102, 4, 9, -5)
    return o


def tool_inner_xishui():
    """The game screen's suction in mint with a pink grip, so the two suctions tell apart."""
    return gamegen.tool_xishuiqi().replace(GRAPE_D, MINT_D).replace(GRAPE, MINT).replace(YELLOW, PINK)


INNER_TOOLS = [
    # frame, drawing, note, armature, layout name, tool id
    ("inner_item_jiguang.png", tool_jiguang, "The laser pen: cherry red with a bright tip, for zapping decay.", "Jiguang", "Image_jiguang", 23),
    ("inner_item_huangyaogao.png", tool_yaogao, "A yellow tube of soothing ointment with a mint cap.", "Yaogao", "Image_huangyaogao", 5),
    ("inner_item_guannengqiang.png", tool_guangneng, "The light gun: a sky-blue torch whose sparkly light chases germs away.", "Guangneng", "Image_guannengqiang", 4),
    ("inner_item_xishuiqi.png", tool_inner_xishui, "The little suction: a mint wand with a curly hose, for crumbs of decay.", "InnerXishui", "Image_xishuiqi", 25),
]


def germ(w, h, body, dark, mood, horns=True):
    o = ""
    for k in range(7):  # soft bumps round the body
        a = math.radians(k * 360 / 7 - 90)
        o += circ(round(w / 2 + (w / 2 - 10) * math.cos(a), 1), round(h / 2 + (h / 2 - 10) * math.sin(a), 1), 9, body, 4)
    o += ell(w / 2, h / 2, w / 2 - 10, h / 2 - 10, body, 5)
    o += f'<ellipse cx="{w / 2 + 8}" cy="{h / 2 + 10}" rx="{w / 2 - 22}" ry="{h / 2 - 22}" fill="{dark}" opacity="0.35"/>'
    o += f'<ellipse cx="{w / 2 - 12}" cy="{h / 2 - 14}" rx="7" ry="4" transform="rotate(-30 {w / 2 - 12} {h / 2 - 14})" fill="{WHITE}" opacity="0.7"/>'
    o += face(w / 2, h / 2, w / 90, mood)
    return o


def targets():
    # the germ family the light gun chases: papa, mama with a bow, baby
    pic(INNER, "mon_in_xijun_01.png", 96, 96, germ(96, 96, GREEN, GREEN_D, "cheeky"), "Papa germ: a green, cheeky, bumpy blob.")
    o = germ(86, 86, TANGERINE, TANGERINE_D, "happy") + path("M 30 8 L 43 16 L 30 24 Z M 56 8 L 43 16 L 56 24 Z", PINK, 3) + circ(43, 16, 4, PINK, 3)
    pic(INNER, "mon_in_xijun_02.png", 86, 86, o, "Mama germ: a tangerine blob with a pink bow.")
    pic(INNER, "mon_in_xijun_03.png", 64, 64, germ(64, 64, GRAPE, GRAPE_D, "happy"), "Baby germ: a small grape blob.")
    # decay on the walls: brown sticky patches for the laser
    for k, (w, h) in enumerate([(92, 76), (80, 70)]):
        d = (f"M 10 {h * 0.5} C 6 14 30 4 46 10 C 60 2 84 10 {w - 6} {h * 0.4} C {w} {h * 0.7} {w - 20} {h - 4} {w * 0.5} {h - 8} "
             f"C 30 {h - 2} 8 {h * 0.8} 10 {h * 0.5} Z")
        o = path(d, DECAY, 5)
        o += f'<ellipse cx="{w * 0.55}" cy="{h * 0.55}" rx="{w * 0.22}" ry="{h * 0.18}" fill="{DECAY_D}"/>'
        o += f'<circle cx="{w * 0.3}" cy="{h * 0.36}" r="5" fill="{COCOA}"/><circle cx="{w * 0.72}" cy="{h * 0.3}" r="4" fill="{COCOA}"/>'
        o += f'<ellipse cx="{w * 0.3}" cy="{h * 0.25}" rx="7" ry="3.5" transform="rotate(-20 {w * 0.3} {h * 0.25})" fill="{WHITE}" opacity="0.45"/>'
        pic(INNER, f"mon_in_zhuya_0{k + 1}.png", w, h, o, "A brown patch of decay stuck to the inside wall, for the laser.")
    # crumbs of decay the laser leaves behind, for the suction
    o = ""
    for x, y, r in ((22, 30, 12), (46, 22, 10), (62, 38, 13), (36, 46, 9), (80, 26, 8)):
        o += circ(x, y, r, COCOA, 4) + f'<circle cx="{x - r * 0.3:.1f}" cy="{y - r * 0.3:.1f}" r="{r * 0.3:.1f}" fill="{WHITE}" opacity="0.5"/>'
    pic(INNER, "mon_in_suixie.png", 96, 62, o, "Little brown crumbs of zapped decay, for the suction.")
    # the sore nerve at the top of a root canal: red and throbbing until the ointment soothes it
    o = line("M 60 116 C 56 96 64 84 60 64", INK, 18) + line("M 60 116 C 56 96 64 84 60 64", RED, 9)
    o += line("M 60 70 C 40 60 30 44 20 40 M 60 70 C 80 58 92 46 102 44", INK, 14) + line("M 60 70 C 40 60 30 44 20 40 M 60 70 C 80 58 92 46 102 44", RED, 6)
    o += ell(60, 44, 30, 26, RED, 6) + face(60, 44, 0.75, "sore")
    for x, y in ((22, 18), (98, 18)):
        o += line(f"M {x} {y} l 6 6 M {x + 6} {y} l -6 6", YELLOW_D, 4)
    pic(INNER, "mon_in_shenjing.png", 120, 120, o, "The tooth's nerve, red and a little sore, waiting for soothing ointment.")
    pic(INNER, "fx_in_zap.png", 60, 60, twinkle(30, 30, 26, WHITE, 4) + twinkle(30, 30, 12, YELLOW, 3), "A bright zap where the light or the laser hits.")
    pic(INNER, "fx_in_ring.png", 80, 80, f'<circle cx="40" cy="40" r="32" fill="none" stroke="{YELLOW}" stroke-width="8" opacity="0.9"/>', "A ring of light that grows round the lens to show it can be dragged.")


def tool_pictures():
    for frame, fn, note, _arm, _name, _t in INNER_TOOLS:
        pic(INNER, frame, TW, TH, fn(), note)
    for frame, fn, note, _arm, _name, t in INNER_TOOLS:
        inner = {23: "mon_in_zhuya_01.png", 5: "mon_in_shenjing.png", 4: "mon_in_xijun_01.png", 25: "mon_in_suixie.png"}[t]
        body = read_frame(INNER, inner)
        w, h = {23: (92, 76), 5: (120, 120), 4: (96, 96), 25: (96, 62)}[t]
        s = min(90 / w, 80 / h)
        o = gamegen.bubble(g(body, f"translate({60 - w * s / 2:.1f} {72 - h * s / 2:.1f}) scale({s:.2f})") +
                           g(fn(), "translate(130 36) scale(0.5)"))
        pic(INNER, f"tips_in_{frame[len('inner_item_'):]}", 200, 164, o, "The hint bubble: what this tool treats inside the tooth, and the tool.")


def read_frame(sheet, frame):
    with open(os.path.join(svgkit.ROOT, sheet, frame + ".svg")) as f:
        return f.read().split("-->", 1)[1].rsplit("</svg>", 1)[0]


# --- armatures of the view ------------------------------------------------------------------------------
def armatures():
    arms = []
    def top(px, py, w=TW, h=TH):
        return px - w / 2, h / 2 - py
    zx, zy = top(50, 24)
    for frame, _fn, _note, arm, _name, t in INNER_TOOLS:
        fxb = [bone("zap", "fx_in_zap.png", zx, zy + 10, 2)]
        fx = {"zap": pulse(0, 12, zx, zy + 12, 0.6, 1.2, (255, 160))}
        # the zap is keyed where it shows, at the tool's tip
        arms.append(gamegen.absolute_keys(tool_arm(arm, frame, TW, TH, fxb, fx if t in (4, 23, 25) else {}, fx, touch_loop=t in (4, 23, 25))))
    # the germs' and the decay's wait and zap: the picture stays, the armature adds the effect
    def zapped(lo, n=40):
        return {"name": f"{lo}_zap", "duration": n, "loop": False, "bones": {
            "zap": [kf(0, scaleX=0.4, scaleY=0.4, opacity=255, display=0, ease="backOut"), kf(12, scaleX=1.6, scaleY=1.6, opacity=255, display=0),
                    kf(n - 1, scaleX=2.2, scaleY=2.2, opacity=0, rotation=90, display=0)],
            "spark1": rise(-30, 10, 40, 0, n), "spark2": rise(30, 0, 46, 8, n, 0.8)}}
    for name, lo, sway in (("InnerGerm", "germ", 8), ("InnerDecay", "decay", 0)):
        bones = [bone("zap", "fx_in_zap.png", 0, 0, 2), bone("spark1", "fx_star.png", -30, 10, 3),
                 bone("spark2", "fx_star.png" if sway else "fx_bubble.png", 30, 0, 3)]
        # germs give off a little twinkle now and then, decay a slow brown bubble
        idle = {"zap": [kf(0, display=-1)], "spark1": rise(-34, 20, 24, 10, 90, 0.6) if sway else [kf(0, display=-1)],
                "spark2": [kf(0, display=-1)] if sway else rise(20, 10, 20, 30, 90, 0.5)}
        arms.append({"name": name, "bones": bones, "movements": [
            {"name": f"{lo}_idle", "duration": 90, "loop": True, "bones": idle}, zapped(lo)]})
    # the crumbs the suction drinks up (forward) or that come back (backward)
    n = 80
    def suck(rev):
        def fr(f):
            return n - 1 - f if rev else f
        keys = [kf(fr(0), scaleX=1, scaleY=1, opacity=255, rotation=0), kf(fr(30), scaleX=0.8, scaleY=0.75, opacity=240, rotation=-60),
                kf(fr(n - 1), scaleX=0.05, scaleY=0.05, opacity=0, rotation=-300)]
        keys.sort(key=lambda k: k["frame"])
        for k in keys:
            k["ease"] = "sineInOut"
        return {"crumbs": keys}
    arms.append({"name": "InnerCrumbs", "bones": [bone("crumbs", "mon_in_suixie.png", 0, 0, 0)], "movements": [
        {"name": "crumbs_suck", "duration": n, "loop": False, "bones": suck(False)},
        {"name": "crumbs_back", "duration": n, "loop": False, "bones": suck(True)}]})
    # the lens hint: a ring of light and a finger that drags the lens to and fro
    hint = {"ring": [kf(0, scaleX=2.0, scaleY=2.0, opacity=0, ease="sineOut"), kf(20, scaleX=2.6, scaleY=2.6, opacity=200, ease="sineIn"), kf(59, scaleX=3.0, scaleY=3.0, opacity=0)],
            # key frames add to the rest pose: the fingertip rests on the ring's lower edge and slides
            "finger": [kf(0, x=0, y=0, ease="sineInOut"), kf(30, x=-60, y=0, ease="sineInOut"), kf(59, x=0, y=0)]}
    arms.append({"name": "LensHint", "bones": [bone("ring", "fx_in_ring.png", 0, 0, 0), bone("finger", "tips_finger.png", 30, -170, 1)],
                 "movements": [{"name": "lens_hint", "duration": 60, "loop": True, "bones": hint}]})
    doc = {"version": 1, "frameRate": 60, "sheets": ["picture/game.plist", "picture/common.plist", "picture/game_inner.plist"], "armatures": arms}
    out("Ani/GameInner/GameInner.ExportJson", json.dumps(doc, indent=1) + "\n")


ANI = {
    "tools": {t: FIRST_ANI + 4 * k for k, (_f, _fn, _n, _a, _name, t) in enumerate(INNER_TOOLS)},
    "germ_idle": 540, "germ_zap": 541, "decay_idle": 542, "decay_zap": 543, "crumbs_suck": 544, "crumbs_back": 545,
}


def ani_records():
    recs = [{"ID": 34, "FilePath": "Ani/GameInner/GameInner.ExportJson", "FileName": "LensHint", "AniName": "lens_hint"}]
    for _f, _fn, _n, arm, _name, t in INNER_TOOLS:
        base = ANI["tools"][t]
        for slot, mv in ((0, "touch"), (2, "hit"), (3, "release")):
            recs.append({"ID": base + slot, "FilePath": "Ani/GameInner/GameInner.ExportJson", "FileName": arm, "AniName": f"{arm.lower()}_{mv}"})
    for key, arm in (("germ_idle", "InnerGerm"), ("germ_zap", "InnerGerm"), ("decay_idle", "InnerDecay"), ("decay_zap", "InnerDecay"),
                     ("crumbs_suck", "InnerCrumbs"), ("crumbs_back", "InnerCrumbs")):
        recs.append({"ID": ANI[key], "FilePath": "Ani/GameInner/GameInner.ExportJson", "FileName": arm, "AniName": key})
    merge_records("config/Ani.json", recs, lambda r: r.get("ID") in {x["ID"] for x in recs}, sort=True)


def merge_records(rel, recs, replaced, sort=False):
    p = os.path.join(ASSETS, rel)
    have = json.load(open(p)) if os.path.exists(p) else []
    merged = [r for r in have if not replaced(r)] + recs
    if sort:
        merged.sort(key=lambda r: r.get("ID", 0))
    out(rel, "[\n" + ",\n".join("  " + json.dumps(r) for r in merged) + "\n]\n")


def monster_records():
    """The inner page (the mode table's): a germ family, two patches of decay (one leaves crumbs), the sore nerve."""
    recs = []
    def add(typ, mid, picture, pos, done, ani=0, orig=-1, appear=-1, load=1, valid=1, visible=1, rot=0, loop=None):
        recs.append({"SceneID": modetable.INNER_PAGE, "Type": typ, "ID": mid, "Picture": picture, "Pos": pos, "Visible": visible, "DoneNum": done,
                     "IsLoad": load, "Rotation": rot, "AniID": ani, "YaID": -1, "OriginalAniID": orig, "AppearMID": appear,
                     "Valid": valid, "Particle": 0})
        if loop:
            recs[-1]["Loop"] = loop  # three legs of 1.5 s each, moved by (x, y) one after the other
    # the light gun holds its light on a germ for a moment (one hit a frame)
    add(4, 56, "mon_in_xijun_01.png", "{-120,110}", 50, orig=ANI["germ_idle"], loop="{50,0,0,40,-50,-40}")
    add(4, 57, "mon_in_xijun_02.png", "{10,130}", 50, orig=ANI["germ_idle"], loop="{40,0,0,30,-40,-30}")
    add(4, 58, "mon_in_xijun_03.png", "{100,40}", 40, orig=ANI["germ_idle"], loop="{0,40,-50,-40,50,0}")
    # the laser zaps two patches of decay; the first leaves crumbs for the suction
    add(23, 59, "mon_in_zhuya_01.png", "{-100,-60}", 60, orig=ANI["decay_idle"], appear=61, rot=-10)
    add(23, 60, "mon_in_zhuya_02.png", "{110,-90}", 60, orig=ANI["decay_idle"], rot=15)
    add(25, 61, "mon_in_suixie.png", "{-100,-60}", 1, ani=ANI["crumbs_suck"], load=0, valid=0, visible=0)
    # a dab of ointment soothes the sore nerve
    add(5, 62, "mon_in_shenjing.png", "{0,-190}", 1)
    have = json.load(open(os.path.join(ASSETS, "config/Monster.json")))
    gamegen.write_monsters([r for r in have if r.get("SceneID") != modetable.INNER_PAGE] + recs)


def item_records():
    p = os.path.join(ASSETS, "config/Item.json")
    items = json.load(open(p))
    for r in items:
        for frame, _fn, _n, _arm, _name, t in INNER_TOOLS:
            if r["ID"] == t:
                base = ANI["tools"][t]
                r["Tips"] = f"tips_in_{frame[len('inner_item_'):]}"
                r["Trigger"] = gamegen.trigger_rect(t, frame)
                r["AniID"] = "{%d,0,%d,%d}" % (base, base + 2, base + 3)
    gamegen.write_items(items)


def layout_inner():
    tools = []
    for k, (frame, _fn, _n, _arm, name, _t) in enumerate(INNER_TOOLS):
        tools.append(img(name, frame, 110 + 140 * k, 106, touchEnabled=True,
                         children=[img("Image_star", "item_star.png", TW - 12, TH - 12, visible=False)]))
    root = {"type": "Panel", "name": "Panel_inner", "size": [640, 960], "designSize": [640, 960], "version": 1,
            "children": [
                {"type": "Panel", "name": "Panel_geceng", "position": [0, 0], "size": [640, 960], "z": 0},
                img("Image_prop_bg", "game_prop_bg.png", 320, 100, z=2),
                img("Image_toushijing", "ui_toushijing.png", 320, 560, z=4, touchEnabled=True),
            ] + [dict(t, z=3) for t in tools] + [
                img("Image_tips", "tips_in_jiguang.png", 500, 790, z=5, visible=False),
                {"type": "Button", "name": "Button_back", "position": [572, 268], "normal": "common_icon_back.png",
                 "pressed": "common_icon_back_pressed.png", "visible": False, "z": 6}]}
    out("UI/UI_Game_Inner.json", json.dumps(root, indent=1) + "\n")


# --- the pickers ------------------------------------------------------------------------------------
CELL = 140


def picker_pictures():
    w, h = 560, 700
    o = rrect(12, 20, w - 24, h - 28, 48, SKY_D, 8)
    o += rrect(12, 8, w - 24, h - 28, 48, SKY, 8)
    o += rrect(40, 96, w - 80, h - 150, 30, CREAM, 6)
    o += shine(70, 50, 24, 9)
    for k, c in enumerate((YELLOW, PINK, MINT, GRAPE)):
        o += rounded_star(200 + 54 * k, 52, 16, 8, c, 4)
    pic(PICKER, "ui_tangkuang_01.png", w, h, o, "The picker's frame: a sky-blue card with a cream window and four little stars on top.")
    o = rrect(10, 14, CELL - 20, CELL - 20, 30, CREAM_D, 6) + rrect(10, 8, CELL - 20, CELL - 20, 30, WHITE, 6)
    o += shine(34, 28, 10, 5)
    pic(PICKER, "ui_tangkuang_04.png", CELL, CELL, o, "A cell of the picker's grid: a white rounded tile on a cream lip.")
    # the bottle: its glass and cap; the paint behind it is a white shape the game tints
    bw, bh = 96, 116
    glass = "M 30 34 L 30 44 C 12 52 8 66 8 82 C 8 104 20 110 48 110 C 76 110 88 104 88 82 C 88 66 84 52 66 44 L 66 34 Z"
    o = path(glass, "none", 6)
    o += rrect(26, 8, 44, 28, 10, GRAPE, 5) + f'<rect x="54" y="12" width="10" height="20" rx="5" fill="{GRAPE_D}"/>'
    o += f'<path d="M 22 70 C 20 84 24 96 34 100" fill="none" stroke="{WHITE}" stroke-width="6" stroke-linecap="round" opacity="0.8"/>'
    o += f'<circle cx="70" cy="64" r="4" fill="{WHITE}" opacity="0.8"/>'
    pic(PICKER, "pingzi_01.png", bw, bh, o, "A paint bottle's outline, cap and shine; the paint shows through it.")
    paint = "M 33 46 C 15 54 11 68 11 82 C 11 102 22 107 48 107 C 74 107 85 102 85 82 C 85 68 81 54 63 46 Z"
    o = f'<path d="{paint}" fill="{WHITE}"/>' + f'<path d="M 60 60 C 78 70 80 96 64 102 C 74 90 72 72 60 60 Z" fill="{TOOTH_SHADE}"/>'
    pic(PICKER, "pingzi_02.png", bw, bh, o, "The paint inside the bottle, white so the game tints it with the colour.")
    # the slider: a cream track, a grape fill and a round yellow knob
    pic(PICKER, "ui_tangkuang_slider_bar.png", 400, 28, rrect(4, 4, 392, 20, 10, CREAM_D, 4), "The slider's track.")
    pic(PICKER, "ui_tangkuang_slider_progress.png", 400, 28, rrect(4, 4, 392, 20, 10, GRAPE, 4), "The slider's filled part.")
    for suffix, col in (("", YELLOW), ("_pressed", YELLOW_D)):
        pic(PICKER, f"ui_tangkuang_slider_ball{suffix}.png", 56, 56, circ(28, 28, 22, col, 5) + shine(20, 20, 6, 3), "The slider's knob.")
    # more spray patterns: stripes, polka dots and a rainbow
    o = ""
    for k, c in enumerate((RED, YELLOW, MINT, SKY)):
        o += rrect(10, 14 + 19 * k, 80, 14, 7, c, 4)
    pic(PATTERNS, "tuan_07.png", 100, 100, o, "A pattern of bright stripes.")
    o = "".join(circ(x, y, 11, c, 4) for x, y, c in ((26, 26, PINK), (74, 26, SKY), (50, 50, YELLOW), (26, 74, MINT), (74, 74, GRAPE)))
    pic(PATTERNS, "tuan_08.png", 100, 100, o, "A pattern of polka dots.")
    o = ""
    for k, c in enumerate((RED, TANGERINE, YELLOW, GREEN, SKY)):
        r = 42 - 7 * k
        o += f'<path d="M {50 - r} 76 A {r} {r} 0 0 1 {50 + r} 76" fill="none" stroke="{INK}" stroke-width="11" stroke-linecap="round"/>'
        o += f'<path d="M {50 - r} 76 A {r} {r} 0 0 1 {50 + r} 76" fill="none" stroke="{c}" stroke-width="5" stroke-linecap="round"/>'
    o += cloud(4, 90, 0.3) + cloud(64, 90, 0.3)
    pic(PATTERNS, "tuan_09.png", 100, 100, o, "A pattern of a little rainbow between two clouds.")


def pattern_records():
    out("config/Tuan.json", "[\n" + ",\n".join("  " + json.dumps({"ID": i, "Img": f"tuan_0{i + 1}.png"}) for i in range(9)) + "\n]\n")


def layout_picker():
    fw, fh = 560, 700
    root = {"type": "Panel", "name": "Panel_select", "size": [640, 960], "designSize": [640, 960], "version": 1,
            "backgroundColor": [74, 59, 92], "backgroundOpacity": 110,
            "children": [
                img("Image_tangkuang", "ui_tangkuang_01.png", 320, 500, children=[
                    {"type": "ScrollView", "name": "ScrollView_tangkuang", "position": [50, 66], "size": [3 * CELL, 470],
                     "direction": "vertical", "innerSize": [3 * CELL, 470], "bounce": False, "inertia": True,
                     "children": [img("Image_item", "ui_tangkuang_04.png", CELL / 2, 470 - CELL / 2)]},
                    {"type": "Slider", "name": "Slider_tangkuang", "position": [503, 301], "rotation": 90,
                     "bar": "ui_tangkuang_slider_bar.png", "progressBar": "ui_tangkuang_slider_progress.png",
                     "ballNormal": "ui_tangkuang_slider_ball.png", "ballPressed": "ui_tangkuang_slider_ball_pressed.png",
                     "resType": "plist", "percent": 0, "size": [440, 28]},
                    {"type": "Button", "name": "Button_close", "position": [fw - 30, fh - 34], "normal": "common_btn_close.png",
                     "pressed": "common_btn_close_pressed.png"}])]}
    out("UI/UI_Yanse_Tuan_Select.json", json.dumps(root, indent=1) + "\n")


# --- replacement teeth -----------------------------------------------------------------------------
STYLES = ["baiya", "jinya", "hudieya", "xingxing", "meiguo", "qianlan", "lvbaoshi", "zibaoshi", "hongbaoshi"]
GOLD, GOLD_D = YELLOW, YELLOW_D


def styled_tooth(kind, upper, style):
    w, h = TOOTH_SIZE[kind]
    s = tooth_shape(kind, w, h)
    fill, shade = {"baiya": (WHITE, TOOTH_SHADE), "jinya": (GOLD, GOLD_D), "qianlan": (SKY_PALE, SKY),
                   "lvbaoshi": (MINT, MINT_D), "zibaoshi": (GRAPE, GRAPE_D), "hongbaoshi": (RED, RED_D)}.get(style, (WHITE, TOOTH_SHADE))
    body = path(s, fill, 5)
    body += f'<path d="M {w - 14} 14 C {w - 8} {h * 0.4} {w - 8} {h * 0.7} {w - 14} {h - 10} C {w - 20} {h - 8} {w - 22} {h * 0.6} {w - 20} 16 Z" fill="{shade}"/>'
    cx, cy = w / 2, h * 0.52
    if style in ("lvbaoshi", "zibaoshi", "hongbaoshi"):
        # a cut gem: facets in the tooth's own colour family
        gem = f"M {cx} {cy - 16} L {cx + 13} {cy - 4} L {cx} {cy + 16} L {cx - 13} {cy - 4} Z"
        body += path(gem, shade, 3) + line(f"M {cx - 13} {cy - 4} L {cx + 13} {cy - 4} M {cx} {cy - 16} L {cx} {cy + 16}", WHITE, 2)
    elif style == "hudieya":
        body += path(f"M {cx} {cy} C {cx - 20} {cy - 22} {cx - 24} {cy + 4} {cx} {cy} C {cx - 18} {cy + 18} {cx - 6} {cy + 20} {cx} {cy} Z", PINK, 3)
        body += path(f"M {cx} {cy} C {cx + 20} {cy - 22} {cx + 24} {cy + 4} {cx} {cy} C {cx + 18} {cy + 18} {cx + 6} {cy + 20} {cx} {cy} Z", SKY, 3)
    elif style == "xingxing":
        body += rounded_star(cx, cy, 15, 7, YELLOW, 3)
    elif style == "meiguo":
        # a little flag of stripes with a star corner
        body += rrect(cx - 16, cy - 11, 32, 22, 4, WHITE, 3)
        for k in range(3):
            body += f'<rect x="{cx - 14}" y="{cy - 9 + k * 7}" width="28" height="3.5" fill="{RED}"/>'
        body += f'<rect x="{cx - 14}" y="{cy - 9}" width="11" height="9" fill="{SKY_D}"/>' + circ(cx - 8.5, cy - 4.5, 2, WHITE, 0)
    elif style == "jinya":
        body += twinkle(cx + 6, cy - 8, 7, WHITE, 2)
    body += f'<ellipse cx="19" cy="{h * 0.3:.1f}" rx="4" ry="{h * 0.1:.1f}" fill="{WHITE}" opacity="0.8"/>'
    if upper:
        body = g(body, f"translate(0 {h}) scale(1 -1)")
    return w, h, body


def replacement_teeth():
    for n in range(1, 17):
        kind = tooth_kind(n)
        for style in STYLES:
            w, h, body = styled_tooth(kind, n <= 8, style)
            pic(TEETH, f"ya_{n:02d}_{style}.png", w, h, body, f"Tooth {n} made new, style {style}.")


def screen_sheets():
    """Names each screen's own sheets in config/sheets.json, so they are resident while it is open.
    The pictures a choice leaves on the game screen (replacement teeth, patterns) are on sheets no
    popup names: they load when first shown and stay with the game screen after the popup has gone."""
    p = os.path.join(ASSETS, "config/sheets.json")
    sheets = json.load(open(p))
    own = {"InsideForm": ["picture/game_inner_bg.plist", "picture/game_inner.plist"],
           "YanseSelectForm": ["picture/game_picker.plist"],
           "TuAnSelectForm": ["picture/game_picker.plist"],
           "YaSelectForm": ["picture/game_picker.plist"]}
    ahead = sheets.pop("ahead", None)
    sheets.update(own)
    game = sheets.setdefault("GameScene", [])
    for f in ("picture/ya_styles.plist", "picture/game_tuan.plist"):
        if f not in game:
            game.append(f)
    if ahead is not None:
        sheets["ahead"] = ahead
    lines = [f"  {json.dumps(k)}: {json.dumps(v)}" for k, v in sheets.items() if k != "ahead"]
    if ahead is not None:
        lines.append('  "ahead": {\n' + ",\n".join(f"    {json.dumps(k)}: {json.dumps(v)}" for k, v in ahead.items()) + "\n  }")
    out("config/sheets.json", "{\n" + ",\n".join(lines) + "\n}\n")


FORMATS = {
    # both full-screen pictures are opaque: pages of their own in 16-bit colour
    INNER_BG: "rgba8888\nhole_in_bg.png rgb565\nhole_in_stencil.png rgb565\n",
    # the lens, the germs and the picker card have wide flat areas that show 16-bit dither as grain;
    # the small teeth and patterns do not
    INNER: "rgba8888\n", TEETH: "rgba4444\n", PATTERNS: "rgba4444\n",
    # the card alone on its page: beside it the small pictures would widen the page by half again
    PICKER: "rgba8888\ngroup rgba8888 ui_tangkuang_04.png ui_tangkuang_slider_* pingzi_*\n",
}


def scale_files():
    for sheet, text in FORMATS.items():
        with open(os.path.join(svgkit.ROOT, sheet, "format"), "w") as f:
            f.write("# pixel formats of this sheet's pages (assets/FORMAT-sheets.md)\n" + text)
    for sheet in (INNER_BG, TEETH):
        with open(os.path.join(svgkit.ROOT, sheet, "scale"), "w") as f:
            f.write("1.5\n")
        stray = os.path.join(svgkit.ROOT, sheet, "scale.svg")
        if os.path.exists(stray):
            os.remove(stray)


if __name__ == "__main__":
    for sheet in (INNER, INNER_BG, PICKER, TEETH, PATTERNS):
        clear(sheet)
    backgrounds()
    lens()
    targets()
    tool_pictures()
    picker_pictures()
    replacement_teeth()
    scale_files()
    armatures()
    ani_records()
    monster_records()
    item_records()
    pattern_records()
    layout_inner()
    layout_picker()
    screen_sheets()
