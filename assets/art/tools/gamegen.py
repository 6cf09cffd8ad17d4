#!/usr/bin/env python3
"""Writes the game screen's content: its pictures (SVG under assets/art/), the tools' and targets'
armatures, the particles, the layouts "UI_Game.json" and "UI_Ya.json" and the records of
"config/Item.json", "config/Monster.json", "config/Yanse.json", "config/Tuan.json" and the game's
entries of "config/Ani.json".
Run it after changing a drawing or a number, with the others in order: python3 assets/art/tools/regen.py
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
from patients import PATIENTS
from gen import kf, plist, merge_ani_records  # the front end's writers

ASSETS = os.path.normpath(os.path.join(svgkit.ROOT, ".."))
SHEET = "picture/game.sheet"
# one sheet per patient's mouth, so a screen keeps only the one it shows; soft shapes, so 1.5 pixels
# per unit are enough and each fits a 1024 by 1024 page
MOUTH_SHEETS = [f"picture/game_zui0{i + 1}.sheet" for i in range(6)]
MOUTH_SCALE = "1.5"
PLUM = "#8C2F55"          # the inside of the mouth (ART.md: Mouth Plum)
WATER, WATER_D = SKY, SKY_D
# the treatments whose content this generator draws (the mode table's ids): the sandwich's page and
# the hotpot's small tray
SANDWICH, HOTPOT = 0, 4


def out(rel, text):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def pic(name, w, h, body, note, sheet=SHEET):
    write(f"{sheet}/{name}", w, h, body, note)


def shine(x, y, rx=10, ry=6, rot=-35):
    return (f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" transform="rotate({rot} {x} {y})" fill="{WHITE}" opacity="0.7"/>'
            f'<circle cx="{x + rx * 0.9:.1f}" cy="{y - ry * 1.6:.1f}" r="{max(2.5, ry * 0.45):.1f}" fill="{WHITE}" opacity="0.8"/>')


def rrect(x, y, w, h, r, fill, width=6, extra=""):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}" stroke="{INK}" stroke-width="{width}" stroke-linejoin="round"{extra}/>'


def path(d, fill, width=6, extra=""):
    return f'<path d="{d}" fill="{fill}" stroke="{INK}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"{extra}/>'


def circ(cx, cy, r, fill, width=6, extra=""):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" stroke="{INK}" stroke-width="{width}"{extra}/>'


def ell(cx, cy, rx, ry, fill, width=6, extra=""):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{fill}" stroke="{INK}" stroke-width="{width}"{extra}/>'


def line(d, col=INK, width=4, extra=""):
    return f'<path d="{d}" fill="none" stroke="{col}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"{extra}/>'


# --- teeth -------------------------------------------------------------------------------------
# The mouth picture is 600 by 430; teeth 1..8 hang from the upper gum left to right, 9..16 stand on
# the lower gum left to right. Positions are in the mouth picture's own space (y up).
MOUTH_W, MOUTH_H = 600, 430


def tooth_kind(n):
    i = (n - 1) % 8
    return "molar" if i in (0, 1, 6, 7) else ("canine" if i in (2, 5) else "incisor")


def tooth_place(n):
    upper = n <= 8
    i = (n - 1) % 8 + 1
    t = (i - 4.5) / 3.5
    x = MOUTH_W / 2 + (i - 4.5) * 54
    y = (300 - 40 * t * t) if upper else (128 + 40 * t * t)
    rot = (16 * t) if upper else (-16 * t)
    return round(x, 1), round(y, 1), round(rot, 1)


TOOTH_SIZE = {"molar": (58, 64), "incisor": (54, 74), "canine": (52, 76)}


def tooth_shape(kind, w, h):
    """A tooth standing up (crown at the bottom of the box for upper teeth is made by flipping)."""
    if kind == "molar":
        return (f"M 8 {h - 10} C 4 {h * 0.55} 6 16 14 10 C 20 4 26 8 {w / 2} 12 C {w - 26} 8 {w - 20} 4 {w - 14} 10 "
                f"C {w - 6} 16 {w - 4} {h * 0.55} {w - 8} {h - 10} C {w - 16} {h - 4} 16 {h - 4} 8 {h - 10} Z")
    if kind == "canine":
        return (f"M 8 {h - 10} C 4 {h * 0.5} 10 26 {w / 2} 6 C {w - 10} 26 {w - 4} {h * 0.5} {w - 8} {h - 10} "
                f"C {w - 16} {h - 4} 16 {h - 4} 8 {h - 10} Z")
    return (f"M 8 {h - 10} C 4 {h * 0.5} 6 12 18 8 C 26 5 {w - 26} 5 {w - 18} 8 C {w - 6} 12 {w - 4} {h * 0.5} {w - 8} {h - 10} "
            f"C {w - 16} {h - 4} 16 {h - 4} 8 {h - 10} Z")


def tooth_svg(kind, upper, tint_base=False):
    w, h = TOOTH_SIZE[kind]
    s = tooth_shape(kind, w, h)
    body = path(s, WHITE, 5)
    body += f'<path d="M {w - 14} 14 C {w - 8} {h * 0.4} {w - 8} {h * 0.7} {w - 14} {h - 10} C {w - 20} {h - 8} {w - 22} {h * 0.6} {w - 20} 16 Z" fill="{TOOTH_SHADE}"/>'
    if not tint_base:
        body += f'<ellipse cx="19" cy="{h * 0.42:.1f}" rx="5" ry="{h * 0.16:.1f}" fill="{GLOW}" opacity="0.9"/>' 
    if upper:  # hangs from the gum: the crown points down
        body = g(body, f"translate(0 {h}) scale(1 -1)")
    return w, h, body


def teeth():
    for n in range(1, 17):
        kind = tooth_kind(n)
        w, h, body = tooth_svg(kind, n <= 8)
        pic(f"ya_{n:02d}.png", w, h, body, f"Tooth {n}: a {kind}, {'upper' if n <= 8 else 'lower'} row.")
    # the sockets the teeth stand in: they show where a tooth has been pulled
    for upper in (True, False):
        w, h = 50, 40
        o = path("M 6 20 C 6 8 16 4 25 4 C 34 4 44 8 44 20 C 44 32 34 36 25 36 C 16 36 6 32 6 20 Z", PINK_D, 4)
        o += f'<ellipse cx="25" cy="{16 if upper else 24}" rx="12" ry="7" fill="{PLUM}"/>'
        pic(f"ya_kong_{'up' if upper else 'down'}.png", w, h, o, "The gum where a tooth stands; it shows when the tooth is out.")


# --- the mouth close-up ------------------------------------------------------------------------
def mouth(i):
    p = PATIENTS[i]
    skin, shade = p["skin"], p["shade"]
    W, H = MOUTH_W, MOUTH_H
    out_ = ""
    face = "M 8 215 C 8 40 150 4 300 4 C 450 4 592 40 592 215 C 592 390 450 426 300 426 C 150 426 8 390 8 215 Z"
    if p["kind"] == "lion":  # the mane peeks out at the corners
        for k in range(22):
            a = math.radians(k * 360 / 22)
            out_ += circ(round(300 + 266 * math.cos(a), 1), round(215 + 182 * math.sin(a), 1), 26, TANGERINE, 6)
        face = "M 28 215 C 28 50 160 20 300 20 C 440 20 572 50 572 215 C 572 380 440 410 300 410 C 160 410 28 380 28 215 Z"
    # the face around the mouth: a big soft patch of the patient's skin or fur
    out_ += path(face, skin, 8)
    out_ += f'<path d="M 520 80 C 576 140 584 280 540 340 C 520 368 490 392 456 406 C 530 340 556 230 520 80 Z" fill="{shade}"/>'
    if p["kind"] == "dino":
        for (x, y, r) in [(60, 110, 14), (40, 290, 10), (548, 120, 12), (560, 300, 16), (120, 396, 9)]:
            out_ += f'<circle cx="{x}" cy="{y}" r="{r}" fill="{GREEN_D}"/>'
    if p["kind"] == "bunny":  # the nose above the lip
        out_ += path("M 280 12 C 290 6 310 6 320 12 C 322 26 278 26 280 12 Z", PINK, 4)
    if p["kind"] == "hippo":
        out_ += ell(230, 20, 12, 8, SKY_D, 0) + ell(370, 20, 12, 8, SKY_D, 0)
    out_ += ell(44, 330, 22, 14, BLUSH, 0) + ell(556, 330, 22, 14, BLUSH, 0)
    # lips and the inside of the mouth
    out_ += path("M 40 215 C 40 90 160 36 300 36 C 440 36 560 90 560 215 C 560 340 440 394 300 394 C 160 394 40 340 40 215 Z", PINK_D, 6)
    out_ += f'<ellipse cx="150" cy="70" rx="40" ry="9" transform="rotate(-18 150 70)" fill="{WHITE}" opacity="0.55"/>'
    out_ += path("M 62 215 C 62 104 170 58 300 58 C 430 58 538 104 538 215 C 538 326 430 372 300 372 C 170 372 62 326 62 215 Z", PLUM, 5)
    # tongue
    out_ += path("M 140 312 C 150 230 230 196 300 196 C 370 196 450 230 460 312 C 420 340 180 340 140 312 Z", PINK, 5)
    out_ += line("M 300 214 C 298 240 300 266 300 290", PINK_D, 5)
    out_ += f'<ellipse cx="232" cy="226" rx="22" ry="8" transform="rotate(-14 232 226)" fill="{WHITE}" opacity="0.45"/>'
    # gums: the upper teeth hang from the top one, the lower teeth stand on the bottom one
    out_ += path("M 68 196 C 90 100 196 62 300 62 C 404 62 510 100 532 196 C 480 152 396 100 300 100 C 204 100 120 152 68 196 Z", PINK, 5)
    out_ += path("M 68 234 C 120 278 204 330 300 330 C 396 330 480 278 532 234 C 510 330 404 368 300 368 C 196 368 90 330 68 234 Z", PINK, 5)
    out_ += f'<ellipse cx="210" cy="80" rx="26" ry="6" transform="rotate(-10 210 80)" fill="{WHITE}" opacity="0.5"/>'
    pic(f"zui_0{i + 1}.png", W, H, out_, f"The mouth close-up of patient {i} ({p['kind']}): lips, gums and tongue; the teeth are their own pictures.", MOUTH_SHEETS[i])
    with open(os.path.join(svgkit.ROOT, MOUTH_SHEETS[i], "scale"), "w") as f:
        f.write(MOUTH_SCALE + "\n")


# --- room parts: lamp, tray, buttons -------------------------------------------------------------
def lamp(on):
    w, h = 220, 200
    o = rrect(100, -10, 20, 60, 10, GREY)
    o += rrect(70, 34, 80, 24, 12, SKY_D)
    o += path("M 30 120 C 30 70 66 46 110 46 C 154 46 190 70 190 120 Z", SKY, 6)
    o += f'<path d="M 150 62 C 176 76 186 96 188 118 L 160 118 C 160 96 156 78 150 62 Z" fill="{SKY_D}"/>'
    o += shine(70, 74, 16, 8)
    lens = YELLOW if on else GREY
    o += rrect(22, 114, 176, 26, 13, SKY_D)
    o += path("M 42 138 C 42 170 178 170 178 138 Z", lens, 6)
    if on:
        o += f'<ellipse cx="86" cy="146" rx="18" ry="6" fill="{WHITE}" opacity="0.85"/>'
        for (x, y, r) in [(18, 150, 12), (202, 150, 12)]:
            o += twinkle(x, y, r)
    else:
        o += f'<ellipse cx="86" cy="146" rx="16" ry="5" fill="{WHITE}" opacity="0.5"/>'
    o = g(o, "translate(0 30)").replace('translate(0 30)"><rect x="100" y="-10" width="20" height="60"', 'translate(0 30)"><rect x="100" y="-40" width="20" height="90"')
    pic("game_light_on.png" if on else "game_light_off.png", w, h, o,
        "The treatment lamp hanging from the ceiling, " + ("switched on: a bright yellow lens." if on else "switched off: a grey lens."))


def lamp_beam():
    # drawn at half size: the layout shows it twice as big (a soft gradient loses nothing)
    w, h = 230, 230
    o = ('<defs><linearGradient id="b" x1="0" y1="0" x2="0" y2="1">'
         f'<stop offset="0" stop-color="{YELLOW}" stop-opacity="0.55"/><stop offset="1" stop-color="{YELLOW}" stop-opacity="0"/></linearGradient></defs>'
         f'<path d="M 80 0 L 150 0 L 230 230 L 0 230 Z" fill="url(#b)"/>')
    pic("game_light_beam.png", w, h, o, "The soft light of the lamp falling on the patient (shown at twice this size).")


def tray():
    # wider than the layout, so the tray spans the screen also where the screen is wider (tablets)
    w, h = 800, 200
    o = rrect(6, 30, w - 12, 166, 40, SKY_D, 8)
    o += rrect(6, 22, w - 12, 162, 40, SKY, 8)
    o += rrect(28, 40, w - 56, 126, 28, CREAM, 6)
    o += f'<rect x="36" y="130" width="{w - 72}" height="28" rx="14" fill="{CREAM_D}"/>'
    o += f'<ellipse cx="150" cy="34" rx="30" ry="6" fill="{WHITE}" opacity="0.7"/>'
    pic("game_prop_bg.png", w, h, o, "The tool tray at the bottom of the screen: a cream tray in a sky-blue frame.")


def white():
    pic("game_touch.png", 16, 16, f'<rect width="16" height="16" fill="{WHITE}"/>', "A plain white square (touch areas, colour layers).")


def star():
    pic("item_star.png", 56, 56, rounded_star(28, 30, 25, 12, YELLOW, 4) + shine(21, 23, 5, 3),
        "The star on a finished tool.")


def pick_buttons():
    pal = (path("M 30 56 C 30 36 46 26 60 26 C 78 26 86 40 84 52 C 82 60 72 58 68 64 C 64 72 72 80 62 84 C 44 88 30 74 30 56 Z", WHITE, 5)
           + circ(46, 46, 6, RED, 3) + circ(60, 38, 6, YELLOW, 3) + circ(72, 48, 6, SKY, 3) + circ(44, 64, 6, GREEN, 3))
    stamp = rounded_star(56, 58, 26, 12, WHITE, 5) + circ(56, 58, 6, PINK, 3)
    for name, face, lip, icon in (("btn_yanse", PINK, PINK_D, pal), ("btn_tuan", GRAPE, GRAPE_D, stamp)):
        for pressed in (False, True):
            pic(f"{name}{'_pressed' if pressed else ''}.png", 112, 120, round_button(face, lip, icon, pressed),
                "Opens the " + ("colour" if "yanse" in name else "pattern") + " picker of the spray gun.")


# --- tools ---------------------------------------------------------------------------------------
TW, TH = 100, 190   # a tool picture: upright, working end at the top


def tool_penshuiqi():
    o = line("M 52 96 C 52 60 56 40 70 24", INK, 16) + line("M 52 96 C 52 60 56 40 70 24", TOOTH_SHADE, 8)
    o += rrect(64, 12, 18, 16, 8, WHITE, 4)
    o += rrect(30, 88, 42, 96, 20, MINT)
    o += f'<rect x="56" y="96" width="10" height="80" rx="5" fill="{MINT_D}"/>'
    o += line("M 40 130 L 58 130 M 40 146 L 58 146 M 40 162 L 58 162", MINT_D, 4)
    o += rrect(36, 74, 30, 20, 10, SKY)
    o += shine(40, 104, 5, 9, -5)
    o += path("M 80 2 C 86 10 88 14 88 18 C 88 24 76 24 76 18 C 76 14 78 10 80 2 Z", SKY, 3)
    return o


def tool_xishuiqi():
    o = line("M 50 178 C 20 176 14 160 26 150 C 38 140 60 150 50 166", INK, 14) + line("M 50 178 C 20 176 14 160 26 150 C 38 140 60 150 50 166", GRAPE_D, 7)
    o += rrect(36, 60, 28, 112, 14, GRAPE)
    o += f'<rect x="52" y="68" width="8" height="96" rx="4" fill="{GRAPE_D}"/>'
    o += path("M 40 62 L 44 20 L 60 20 L 64 62 Z", TOOTH_SHADE, 5)
    o += ell(52, 18, 14, 8, WHITE, 5) + ell(52, 18, 7, 3.5, INK, 0)
    o += rrect(32, 110, 36, 22, 11, YELLOW, 5)
    o += shine(42, 80, 4, 9, -5)
    return o


def tool_yashua():
    o = rrect(38, 66, 26, 120, 13, PINK)
    o += f'<rect x="54" y="76" width="7" height="100" rx="3.5" fill="{PINK_D}"/>'
    o += rrect(40, 120, 22, 36, 11, WHITE, 4)
    o += rrect(36, 14, 30, 62, 14, PINK)
    for k in range(4):
        y = 20 + k * 13
        o += rrect(12, y, 30, 11, 5.5, WHITE, 4)
        o += f'<rect x="13" y="{y + 2}" width="10" height="7" rx="3.5" fill="{MINT}"/>'
    o += path("M 14 14 C 14 2 34 -2 40 8 C 46 2 56 8 50 16 C 40 22 20 22 14 14 Z", MINT, 4)
    o += line("M 22 10 C 28 6 36 8 40 12", WHITE, 3)
    o += shine(44, 84, 4, 10, -5)
    return g(o, "translate(0 6)")


def tool_xishua():
    o = rrect(34, 92, 32, 94, 16, YELLOW)
    o += f'<rect x="54" y="100" width="8" height="78" rx="4" fill="{YELLOW_D}"/>'
    o += line("M 50 92 L 50 58", INK, 10) + line("M 50 92 L 50 58", TOOTH_SHADE, 4)
    o += path("M 50 6 C 60 6 70 40 70 54 C 70 62 30 62 30 54 C 30 40 40 6 50 6 Z", WHITE, 5)
    for k in range(5):
        y = 16 + k * 9
        wdt = 6 + k * 3.5
        o += line(f"M {50 - wdt} {y} L {50 + wdt} {y + 4}", SKY, 4)
    o += shine(42, 112, 4, 9, -5)
    return o


def tool_penwu():
    o = rrect(22, 78, 56, 106, 24, GREEN)
    o += f'<path d="M 64 88 C 72 110 72 160 64 176 C 70 176 76 168 76 150 L 76 104 C 76 94 70 88 64 88 Z" fill="{GREEN_D}"/>'
    o += rrect(30, 112, 40, 44, 14, WHITE, 4)
    tooth = "M 40 124 C 40 118 48 117 50 121 C 52 117 60 118 60 124 C 60 134 56 144 54 146 C 52 146 51 138 50 138 C 49 138 48 146 46 146 C 44 144 40 134 40 124 Z"
    o += path(tooth, WHITE, 3)
    o += rrect(34, 56, 32, 26, 10, WHITE, 5)
    o += rrect(38, 28, 24, 30, 8, MINT, 5)
    o += rrect(14, 30, 30, 14, 7, WHITE, 4)
    o += shine(34, 96, 5, 10, -5)
    return o


def tool_neikuijing():
    o = line("M 50 176 C 80 182 88 160 70 152 C 52 144 46 168 62 170", INK, 12) + line("M 50 176 C 80 182 88 160 70 152 C 52 144 46 168 62 170", GREY_D, 6)
    o += rrect(34, 56, 32, 116, 16, GRAPE)
    o += f'<rect x="54" y="64" width="8" height="100" rx="4" fill="{GRAPE_D}"/>'
    o += circ(50, 118, 9, GREEN, 4)
    o += path("M 38 58 L 42 30 L 58 30 L 62 58 Z", TOOTH_SHADE, 5)
    o += circ(50, 24, 18, YELLOW, 5) + circ(50, 24, 10, SKY, 4) + circ(46, 20, 3.5, WHITE, 0)
    o += shine(42, 80, 4, 9, -5)
    return o


GW, GH = 150, 190   # a spray gun picture


def gun(body, body_d, window, spray):
    o = rrect(56, 96, 36, 70, 16, body_d)
    o += rrect(50, 90, 36, 70, 16, body)
    o += rrect(30, 52, 96, 50, 24, body)
    o += f'<rect x="96" y="60" width="24" height="36" rx="12" fill="{body_d}"/>'
    o += rrect(104, 100, 14, 30, 7, GREY, 4)
    o += rrect(42, 18, 24, 40, 10, TOOTH_SHADE, 5)
    o += rrect(38, 6, 32, 18, 9, GREY, 5)
    o += window
    o += shine(46, 64, 10, 5)
    return g(o, "translate(0 24)") + spray


def tool_penqiang_yanse():
    # the paint cup: white paint that the chosen colour tints ("Image_yanse_set" lies on it)
    cup = rrect(80, 20, 44, 40, 16, WHITE, 5) + f'<rect x="84" y="40" width="36" height="16" rx="8" fill="{TOOTH_SHADE}"/>'
    dots = "".join(circ(x, y, r, c, 3) for x, y, r, c in [(40, 14, 7, RED), (56, 8, 6, YELLOW), (72, 16, 7, SKY), (30, 26, 5, GREEN), (82, 28, 5, PINK)])
    return gun(TANGERINE, TANGERINE_D, cup, dots)


def tool_penqiang_tuan():
    win = circ(102, 40, 24, WHITE, 5)
    stars = rounded_star(38, 16, 11, 5, YELLOW, 3) + rounded_star(70, 12, 9, 4, GRAPE, 3) + circ(56, 28, 5, PINK, 3)
    return gun(PINK, PINK_D, win, stars)


TOOL_PICS = {
    "ui_item_penshuiqi.png": (TW, TH, tool_penshuiqi, "The water sprayer: a mint handle with a bent nozzle and a drop at its tip."),
    "ui_item_xishuiqi.png": (TW, TH, tool_xishuiqi, "The water suction: a grape wand with a round mouth and a curly hose."),
    "ui_item_yashua.png": (TW, TH, tool_yashua, "The toothbrush: a pink handle, white bristles with mint tips and toothpaste."),
    "ui_item_xishua.png": (TW, TH, tool_xishua, "The scrub brush: a little yellow bottle brush for between the teeth."),
    "ui_item_penwu.png": (TW, TH, tool_penwu, "The spray mist: a green fresh-breath bottle with a pump and a tooth label."),
    "ui_item_neikuijing.png": (TW, TH, tool_neikuijing, "The endoscope: a grape camera pen with a yellow lens and a cable."),
    "ui_item_penqiang_yanse.png": (GW, GH, tool_penqiang_yanse, "The colour spray gun: tangerine, with a paint cup."),
    "ui_item_penqiang_tuan.png": (GW, GH, tool_penqiang_tuan, "The pattern spray gun: pink, with a round stamp window."),
}


def tools():
    for name, (w, h, f, note) in TOOL_PICS.items():
        pic(name, w, h, f(), note)
    pic("yanse_set.png", 36, 32, path("M 4 16 C 4 4 32 4 32 16 C 32 28 4 28 4 16 Z", WHITE, 0),
        "The colour preview: white paint that the chosen colour tints.")


# --- the tools of the other treatments --------------------------------------------------------------
def handle(col, dark, y0=92, y1=186, x0=36, w=28):
    o = rrect(x0, y0, w, y1 - y0, w / 2, col)
    o += f'<rect x="{x0 + w - 11}" y="{y0 + 8}" width="7" height="{y1 - y0 - 16}" rx="3.5" fill="{dark}"/>'
    o += shine(x0 + 7, y0 + 18, 4, 9, -5)
    return o


def neck(y0, y1, x=50):
    return line(f"M {x} {y1} L {x} {y0}", INK, 12) + line(f"M {x} {y1} L {x} {y0}", TOOTH_SHADE, 6)


def tool_yashua2():
    return tool_yashua().replace(PINK_D, SKY_D).replace(PINK, SKY)


def tool_chouzhi():
    o = rrect(14, 96, 72, 88, 18, SKY)
    o += f'<rect x="64" y="104" width="16" height="72" rx="8" fill="{SKY_D}"/>'
    o += rrect(30, 100, 40, 12, 6, SKY_D, 4)
    o += path("M 30 106 C 20 70 30 40 50 20 C 62 44 80 60 70 106 Z", WHITE, 5)
    o += line("M 42 92 C 40 70 46 52 52 38", TOOTH_SHADE, 4)
    o += circ(38, 150, 7, WHITE, 3) + circ(62, 146, 5, WHITE, 3)
    return o


def tool_xishua2():
    o = handle(GREEN, GREEN_D) + neck(60, 92)
    o += rrect(26, 14, 48, 50, 20, WHITE, 5)
    for k in range(4):
        o += line(f"M {32 + k * 12} 22 L {32 + k * 12} 56", SKY, 5)
    return o


def tool_gouzi():
    o = handle(GRAPE, GRAPE_D, 90) + neck(40, 90)
    o += line("M 50 42 C 50 20 66 12 72 24 C 76 32 68 38 62 34", INK, 10) + line("M 50 42 C 50 20 66 12 72 24 C 76 32 68 38 62 34", TOOTH_SHADE, 4)
    return o


def tool_xuanzhuanshoubing():
    o = handle(MINT, MINT_D, 70)
    o += rrect(28, 26, 44, 50, 18, TOOTH_SHADE, 5)
    o += line("M 34 36 L 66 46 M 34 52 L 66 62", GREY_D, 4)
    o += rrect(40, 6, 20, 24, 8, YELLOW, 4)
    o += circ(50, 150, 8, YELLOW, 4)
    return o


def tool_penguan():
    o = rrect(30, 80, 40, 106, 18, TANGERINE)
    o += f'<rect x="58" y="88" width="8" height="90" rx="4" fill="{TANGERINE_D}"/>'
    o += rrect(36, 60, 28, 24, 8, WHITE, 5)
    o += path("M 44 62 L 40 16 C 40 8 60 8 60 16 L 56 62 Z", SKY_PALE, 5)
    o += circ(50, 10, 6, SKY, 3)
    o += shine(38, 100, 5, 10, -5)
    return o


def tool_luosizuan(col=YELLOW, dark=YELLOW_D):
    o = handle(col, dark, 96) + rrect(32, 74, 36, 26, 10, GREY, 5)
    o += path("M 44 76 L 44 30 L 50 10 L 56 30 L 56 76 Z", TOOTH_SHADE, 5)
    for y in (36, 48, 60):
        o += line(f"M 44 {y + 6} L 56 {y}", GREY_D, 3)
    return o


def tool_qianzi():
    o = path("M 34 186 C 26 150 34 110 46 90 L 54 96 C 44 116 40 150 46 186 Z", RED, 5)
    o += path("M 66 186 C 74 150 66 110 54 90 L 46 96 C 56 116 60 150 54 186 Z", RED, 5)
    o += circ(50, 92, 9, GREY, 4)
    o += path("M 44 90 C 36 60 38 30 46 14 L 52 16 C 48 36 48 62 52 88 Z", TOOTH_SHADE, 4)
    o += path("M 56 90 C 64 60 62 30 54 14 L 48 16 C 52 36 52 62 48 88 Z", TOOTH_SHADE, 4)
    return o


def ointment(col, dark):
    o = path("M 26 70 L 74 70 L 70 178 C 70 184 30 184 30 178 Z", col, 6)
    o += f'<path d="M 58 78 L 66 78 L 63 172 L 56 172 Z" fill="{dark}"/>'
    o += rrect(34, 110, 32, 36, 10, WHITE, 4) + rounded_star(50, 128, 11, 5, col, 3)
    o += rrect(38, 44, 24, 28, 6, WHITE, 5) + path("M 44 44 L 46 20 L 54 20 L 56 44 Z", WHITE, 4)
    o += path("M 46 20 C 44 6 56 6 54 20 Z", col, 3)
    o += shine(36, 90, 5, 10, -5)
    return o


def tool_chuifengji():
    o = rrect(40, 100, 28, 86, 14, PINK)
    o += f'<rect x="56" y="108" width="8" height="70" rx="4" fill="{PINK_D}"/>'
    o += rrect(16, 34, 70, 70, 35, PINK)
    o += circ(50, 68, 22, WHITE, 5) + circ(50, 68, 8, PINK_D, 3)
    o += rrect(34, 8, 32, 30, 10, GREY, 5)
    o += line("M 40 2 L 40 -6 M 50 2 L 50 -8 M 60 2 L 60 -6", SKY, 4)
    o += shine(30, 50, 8, 5)
    return g(o, "translate(0 8)")


def tool_niezi():
    o = path("M 44 186 L 36 30 C 36 20 46 18 48 28 L 52 186 Z", TOOTH_SHADE, 5)
    o += path("M 56 186 L 64 30 C 64 20 54 18 52 28 L 48 186 Z", TOOTH_SHADE, 5)
    o += rrect(34, 120, 32, 40, 12, GRAPE, 4)
    o += line("M 40 20 L 44 8 M 60 20 L 56 8", INK, 5)
    return o


def tool_zhentou():
    o = handle(SKY, SKY_D, 96, 176, 30, 40)
    o += rrect(26, 170, 48, 14, 7, SKY_D, 4)
    o += rrect(34, 84, 32, 16, 6, WHITE, 4)
    o += line("M 50 84 L 50 14", INK, 7) + line("M 50 84 L 50 14", TOOTH_SHADE, 3)
    o += line("M 38 120 L 54 120 M 38 140 L 54 140", WHITE, 3)
    return o


def bandaid(w=90, h=40, rot=0):
    o = rrect(4, 6, w - 8, h - 12, (h - 12) / 2, "#F8C7A0", 4)
    o += rrect(w / 2 - 16, 8, 32, h - 16, 6, CREAM, 3)
    for x in (12, 22, w - 22, w - 12):
        o += f'<circle cx="{x}" cy="{h / 2}" r="2" fill="{SKIN_D}"/>'
    return o


def tool_bingdai():
    o = rrect(18, 70, 64, 112, 16, RED)
    o += f'<rect x="64" y="78" width="12" height="96" rx="6" fill="{RED_D}"/>'
    o += rrect(30, 104, 40, 40, 10, WHITE, 4) + path("M 44 112 L 56 112 L 56 120 L 64 120 L 64 132 L 56 132 L 56 140 L 44 140 L 44 132 L 36 132 L 36 120 L 44 120 Z", RED, 3)
    o += g(bandaid(), "translate(6 60) rotate(-30 45 20)")
    o += shine(28, 86, 5, 9, -5)
    return o


def tool_jiazi():
    o = handle(TANGERINE, TANGERINE_D, 96) + neck(60, 96)
    o += path("M 50 62 C 30 56 26 30 34 14 C 40 22 44 34 50 40 C 56 34 60 22 66 14 C 74 30 70 56 50 62 Z", TOOTH_SHADE, 5)
    return o


def crown(fill=YELLOW, dark=YELLOW_D, w=80):
    s = w / 80
    o = path("M 6 58 L 10 16 L 26 34 L 40 8 L 54 34 L 70 16 L 74 58 Z", fill, 5)
    o += f'<path d="M 56 36 L 68 24 L 70 56 L 58 56 Z" fill="{dark}"/>'
    o += rrect(4, 54, 72, 16, 8, fill, 5) + circ(40, 62, 5, RED, 3) + circ(20, 62, 4, SKY, 3) + circ(60, 62, 4, GREEN, 3)
    return g(o, f"scale({s})")


def tool_yatao(held=False):
    o = rrect(14, 100, 72, 80, 22, SKY if not held else GREY, 6)
    o += rrect(24, 110, 52, 10, 5, WHITE, 0, ' opacity="0.5"')
    o += g(crown(), "translate(10 40)")
    if held:
        o = g(crown(), "translate(10 40)") + rrect(14, 100, 72, 80, 22, GREY, 6, ' opacity="0.6"')
    return o


def tool_tuopan():
    o = rrect(6, 20, 148, 84, 30, GREY_D, 6) + rrect(6, 12, 148, 84, 30, GREY, 6)
    o += rrect(20, 24, 120, 60, 22, WHITE, 4)
    o += shine(34, 30, 12, 5)
    return o


MODE_TOOLS = {
    "haixian": {"ui_item_yashua2.png": (tool_yashua2, "The seafood treatment's toothbrush: a sky-blue handle."),
                "ui_item_chouzhi.png": (tool_chouzhi, "The tissue: a white tissue out of a sky-blue box."),
                "ui_item_xishua2.png": (tool_xishua2, "The seafood treatment's scrub brush: a green handle with a round white brush.")},
    "tangguo": {"ui_item_gouzi.png": (tool_gouzi, "The hook: a grape handle with a little curved pick."),
                "ui_item_xuanzhuanshoubing.png": (tool_xuanzhuanshoubing, "The rotating handle: a mint polisher with a yellow cup."),
                "ui_item_luosizuan.png": (tool_luosizuan, "The screw drill: a yellow handle with a silver bit.")},
    "bingshan": {"ui_item_lanyaogao.png": (lambda: ointment(SKY, SKY_D), "The blue ointment: a sky-blue tube."),
                 "ui_item_chuifengji.png": (tool_chuifengji, "The hair dryer: a pink dryer blowing warm air up."),
                 "ui_item_luosizuan2.png": (lambda: tool_luosizuan(SKY, SKY_D), "The iceberg treatment's drill: an icy-blue handle.")},
    "huoguo": {"ui_item_niezi.png": (tool_niezi, "The tweezers: long silver tweezers with a grape grip."),
               "ui_item_huangyaogao.png": (lambda: ointment(YELLOW, YELLOW_D), "The yellow ointment: a sunny tube."),
               "ui_item_zhentou.png": (tool_zhentou, "The needle: a sky-blue syringe with a short silver needle."),
               "ui_item_bingdai.png": (tool_bingdai, "The band-aid box: a red box with a cross and a band-aid."),
               "chuangketie_01.png": (None, "A band-aid flying onto a sore spot.")},
    "zuqiu": {"ui_item_jiazi.png": (tool_jiazi, "The clip: a tangerine handle with soft silver jaws."),
              "ui_item_yatao.png": (tool_yatao, "The tooth crown in its box, waiting."),
              "ui_item_yatao_02.png": (lambda: tool_yatao(True), "The tooth crown lifted out of its box."),
              "ani_item_yatao.png": (None, "The crown set on a tooth.")},
}
# tools and pictures shared by several treatments: on the game sheet itself
SHARED_TOOLS = {
    "ui_item_qianzi.png": (tool_qianzi, "The pliers: red grips and silver jaws."),
    "ui_item_penguan.png": (tool_penguan, "The spray tube: a tangerine bottle with a clear nozzle."),
}


def mode_tools():
    for mode, frames in MODE_TOOLS.items():
        sheet = f"picture/game_{mode}.sheet"
        full = os.path.join(svgkit.ROOT, sheet)
        if os.path.isdir(full):
            for f in os.listdir(full):
                if f.endswith(".svg"):
                    os.remove(os.path.join(full, f))
        for name, (fn, note) in frames.items():
            if name == "chuangketie_01.png":
                pic(name, 90, 40, bandaid(), note, sheet)
            elif name == "ani_item_yatao.png":
                pic(name, 80, 72, crown(), note, sheet)
            else:
                pic(name, TW, TH, fn(), note, sheet)
    for name, (fn, note) in SHARED_TOOLS.items():
        pic(name, TW, TH, fn(), note)
    pic("ui_item_tuopan.png", 160, 110, tool_tuopan(), "The small tray the tweezers put the pieces on.")
    # what the targets of the other treatments show when they are treated
    for name, col in (("ani_item_yaogao.png", YELLOW), ("ani_item_yaogao01.png", SKY), ("ani_item_yaogao02.png", SKY_PALE)):
        pic(name, 50, 40, path("M 6 26 C 4 12 18 6 26 10 C 34 4 46 10 44 22 C 48 32 36 38 26 34 C 16 38 4 34 6 26 Z", col, 4)
            + f'<ellipse cx="18" cy="16" rx="5" ry="3" fill="{WHITE}" opacity="0.7"/>', "A dab of ointment on a sore spot.")
    pic("zhijia.png", 40, 30, path("M 4 20 C 4 6 36 6 36 20 C 30 26 10 26 4 20 Z", "#FFF0E4", 4), "A bit of fingernail falling off a tooth.")


# --- effects of the tools in use -----------------------------------------------------------------
def fx():
    pic("fx_jet.png", 36, 110, "".join(
        f'<path d="M 18 {y} C 24 {y + 8} 26 {y + 12} 26 {y + 16} C 26 {y + 24} 10 {y + 24} 10 {y + 16} C 10 {y + 12} 12 {y + 8} 18 {y} Z" fill="{SKY}" stroke="{INK}" stroke-width="3"/>'
        for y in (2, 36, 70)) + line("M 18 12 L 18 100", SKY_PALE, 4, ' opacity="0.9"'), "A jet of water drops going up.")
    pic("fx_drop.png", 24, 30, path("M 12 2 C 18 10 22 15 22 20 C 22 27 2 27 2 20 C 2 15 6 10 12 2 Z", SKY, 3) + f'<circle cx="9" cy="18" r="3" fill="{WHITE}"/>', "A water drop.")
    pic("fx_bubble.png", 30, 30, circ(15, 15, 12, SKY_PALE, 3) + f'<ellipse cx="11" cy="11" rx="4" ry="2.5" transform="rotate(-35 11 11)" fill="{WHITE}"/>', "A foam bubble.")
    pic("fx_foam.png", 80, 52, "".join(circ(x, y, r, WHITE, 4) for x, y, r in [(20, 32, 14), (40, 24, 18), (60, 32, 14), (32, 40, 10), (52, 40, 10)])
        + f'<circle cx="34" cy="18" r="4" fill="{SKY_PALE}"/>', "Toothpaste foam.")
    pic("fx_mist.png", 80, 64, "".join(circ(x, y, r, WHITE, 3, ' opacity="0.95"') for x, y, r in [(24, 38, 16), (44, 26, 20), (60, 40, 14)])
        + f'<circle cx="40" cy="24" r="6" fill="{MINT_HILL}"/>', "A puff of fresh mist.")
    pic("fx_swirl.png", 64, 64, line("M 32 32 m -4 0 a 4 4 0 1 1 8 0 a 10 10 0 1 1 -18 0 a 16 16 0 1 1 30 0 a 22 22 0 1 1 -42 0", SKY_PALE, 5)
        + line("M 32 32 m -4 0 a 4 4 0 1 1 8 0 a 10 10 0 1 1 -18 0 a 16 16 0 1 1 30 0 a 22 22 0 1 1 -42 0", SKY, 2), "The suction's swirl.")
    pic("fx_glow.png", 120, 120, f'<circle cx="60" cy="60" r="52" fill="{YELLOW}" opacity="0.35"/><circle cx="60" cy="60" r="52" fill="none" stroke="{YELLOW}" stroke-width="6" opacity="0.8"/>',
        "The glow round a tool that is picked up.")
    pic("fx_light.png", 70, 90, f'<path d="M 26 90 L 44 90 L 70 0 L 0 0 Z" fill="{YELLOW}" opacity="0.5"/>', "The endoscope's light cone, pointing up.")
    pic("fx_spray.png", 90, 90, path("M 45 90 L 4 10 C 20 0 70 0 86 10 Z", WHITE, 4, ' opacity="0.95"'), "The spray gun's spray cone (tinted with the paint).")
    pic("fx_stamp.png", 60, 60, rounded_star(30, 32, 26, 12, WHITE, 4), "The pattern gun's stamp before a pattern is chosen.")
    # particles' pictures share the sheet so they batch with the screen
    pic("fx_twinkle.png", 40, 40, twinkle(20, 20, 17, WHITE, 3), "Particle: a white twinkle, tinted by the emitter.")
    pic("fx_star.png", 40, 40, rounded_star(20, 21, 18, 8, WHITE, 3), "Particle: a white star, tinted by the emitter.")
    pic("fx_confetti.png", 24, 16, f'<rect x="2" y="2" width="20" height="12" rx="5" fill="{WHITE}" stroke="{INK}" stroke-width="2"/>', "Particle: a piece of confetti.")
    pic("fx_puff.png", 48, 48, f'<circle cx="24" cy="24" r="20" fill="{WHITE}"/>', "Particle: a soft round puff of smoke.")


# --- targets of the sandwich page and the tooth layer ---------------------------------------------
def crumbs():
    for k, (w, h) in enumerate([(46, 40), (40, 36), (50, 38)]):
        d = [f"M 6 {h * 0.6} C 4 10 {w * 0.4} 4 {w * 0.6} 6 C {w - 4} 8 {w - 2} {h * 0.6} {w - 8} {h - 6} C {w * 0.5} {h - 2} 10 {h - 2} 6 {h * 0.6} Z",
             f"M 6 {h * 0.5} L {w * 0.3} 6 L {w - 8} 10 L {w - 4} {h - 10} L {w * 0.4} {h - 4} Z",
             f"M 4 {h * 0.6} C 6 8 {w - 10} 2 {w - 4} {h * 0.4} C {w - 2} {h - 6} 10 {h - 2} 4 {h * 0.6} Z"][k]
        o = path(d, "#E8B26A" if k != 1 else CREAM_D, 4) + f'<circle cx="{w * 0.4}" cy="{h * 0.45}" r="3" fill="{COCOA}"/><circle cx="{w * 0.62}" cy="{h * 0.6}" r="2.5" fill="{COCOA}"/>'
        pic(f"mon_mianbaoxie_0{k + 1}.png", w, h, o, "A bread crumb from the sandwich, stuck on a tooth.")


def stains():
    for k, (col, dark) in enumerate([(YELLOW, YELLOW_D), (RED, RED_D), (COCOA, COCOA_D)]):
        w, h = 52, 44
        o = path("M 8 22 C 6 8 20 4 28 8 C 36 2 48 8 46 18 C 50 28 44 40 32 38 C 24 44 10 40 10 32 C 4 30 4 26 8 22 Z", col, 4)
        o += f'<path d="M 34 14 C 42 16 44 26 38 32 C 40 24 38 18 34 14 Z" fill="{dark}"/>'
        o += f'<ellipse cx="20" cy="16" rx="6" ry="3.5" transform="rotate(-25 20 16)" fill="{WHITE}" opacity="0.6"/>'
        pic(f"mon_jiangzi_0{k + 1}.png", w, h, o, "A smear of " + ["mustard", "ketchup", "brown sauce"][k] + " on a tooth.")


def lettuce():
    for k in range(2):
        w, h = 54, 50
        o = path("M 6 40 C 4 20 18 4 34 6 C 44 4 52 14 46 22 C 52 30 44 40 36 38 C 32 46 14 48 6 40 Z", GREEN if k == 0 else GREEN_L, 4)
        o += line("M 10 40 C 20 30 30 20 42 12", GREEN_D, 3) + line("M 22 30 L 20 18 M 30 22 L 38 28", GREEN_D, 2.5)
        pic(f"mon_shengcai_0{k + 1}.png", w, h, o, "A bit of lettuce stuck between two teeth.")


def sauce_and_puddle():
    pic("mon_touming.png", 96, 80, '<rect width="96" height="80" fill="#FFFFFF" opacity="0"/>',
        "A clear picture: the hit area of a target that an animation draws.")
    o = path("M 10 40 C 6 20 26 8 44 12 C 60 4 86 12 84 30 C 94 44 80 64 62 60 C 50 72 22 70 18 56 C 6 54 4 46 10 40 Z", RED, 5)
    o += f'<path d="M 66 22 C 80 28 82 44 70 54 C 74 42 72 32 66 22 Z" fill="{RED_D}"/>'
    o += f'<ellipse cx="30" cy="26" rx="9" ry="5" transform="rotate(-25 30 26)" fill="{WHITE}" opacity="0.6"/>'
    o += f'<circle cx="50" cy="40" r="4" fill="{YELLOW}"/><circle cx="36" cy="48" r="3" fill="{YELLOW}"/>'
    pic("mon_jiang_blob.png", 92, 74, o, "A sticky splat of ketchup on the tongue, for the water sprayer.")
    o = path("M 8 34 C 6 18 36 8 70 10 C 104 8 132 18 130 34 C 132 50 104 58 70 58 C 36 58 6 50 8 34 Z", SKY_PALE, 5)
    o += f'<path d="M 20 34 C 30 22 110 22 120 34 C 110 44 30 44 20 34 Z" fill="{SKY}" opacity="0.5"/>'
    o += f'<ellipse cx="40" cy="24" rx="12" ry="4" fill="{WHITE}" opacity="0.9"/>'
    o += f'<circle cx="90" cy="36" r="4" fill="#E8B26A" stroke="{INK}" stroke-width="2"/><circle cx="60" cy="40" r="3" fill="{GREEN}" stroke="{INK}" stroke-width="2"/>'
    pic("mon_shuitan.png", 138, 66, o, "A puddle of rinse water with floating crumbs, for the suction.")
    pic("mon_heidong.png", 44, 40, path("M 6 20 C 6 8 18 4 24 6 C 34 4 40 12 38 22 C 38 32 28 36 20 34 C 10 34 6 28 6 20 Z", ESPRESSO, 4)
        + f'<ellipse cx="18" cy="15" rx="4" ry="2.5" fill="{COCOA}"/>', "A little dark hole in a tooth, for the endoscope.")


def patterns():
    shapes = [
        rounded_star(50, 52, 42, 20, YELLOW, 5),
        path("M 50 88 C 14 64 6 40 18 24 C 30 10 46 16 50 30 C 54 16 70 10 82 24 C 94 40 86 64 50 88 Z", PINK, 5),
        "".join(circ(50 + 26 * math.cos(math.radians(a)), 50 + 26 * math.sin(math.radians(a)), 16, SKY, 4) for a in range(0, 360, 72)) + circ(50, 50, 14, YELLOW, 4),
        circ(50, 50, 40, YELLOW, 5) + ell(36, 42, 5, 7, INK, 0) + ell(64, 42, 5, 7, INK, 0) + path("M 32 60 Q 50 78 68 60", "none", 5),
        path("M 64 12 C 40 16 24 34 24 54 C 24 74 42 90 66 88 C 48 80 40 66 40 52 C 40 36 50 20 64 12 Z", YELLOW, 5),
        path("M 56 6 L 26 54 L 48 54 L 40 94 L 76 40 L 52 40 Z", TANGERINE, 5),
    ]
    for k, s in enumerate(shapes):
        pic(f"tuan_0{k + 1}.png", 100, 100, s, "A pattern the pattern spray gun lays on a tooth.")


# --- hint pictures --------------------------------------------------------------------------------
def bubble(inner):
    o = path("M 24 12 L 176 12 C 190 12 198 20 198 34 L 198 116 C 198 130 190 138 176 138 L 70 138 L 40 160 L 46 138 L 24 138 C 10 138 2 130 2 116 L 2 34 C 2 20 10 12 24 12 Z", CREAM, 6)
    return g(o, "translate(0 0)") + inner


def tip_tooth(target, x=64, y=30, s=1.0):
    w, h, body = tooth_svg("molar", False)
    return g(body, f"translate({x} {y}) scale({s})") + target


def tips():
    def tool_icon(fn, w, h, x, y, s=0.5):
        return g(fn(), f"translate({x} {y}) scale({s}) rotate(-20 {w / 2} {h / 2})")
    t = {
        "tips_penshuiqi.png": (g(svg_named("mon_jiang_blob.png"), "translate(20 40) scale(0.8)"), tool_penshuiqi, TW, TH),
        "tips_xishuiqi.png": (g(svg_named("mon_shuitan.png"), "translate(14 50) scale(0.62)"), tool_xishuiqi, TW, TH),
        "tips_yashua.png": (tip_tooth(g(svg_named("mon_jiangzi_02.png"), "translate(70 44) scale(0.9)"), 60, 24, 1.0), tool_yashua, TW, TH),
        "tips_xishua.png": (tip_tooth(g(svg_named("mon_shengcai_01.png"), "translate(80 30) scale(0.9)"), 56, 26, 1.0), tool_xishua, TW, TH),
        "tips_penwu.png": (tip_tooth(g(svg_named("mon_mianbaoxie_01.png"), "translate(70 40) scale(1.0)"), 56, 26, 1.0), tool_penwu, TW, TH),
        "tips_penqiang_yanse.png": (g(tooth_svg("molar", False, True)[2], "translate(56 30) scale(1.1)", opacity="1") +
                                     f'<ellipse cx="89" cy="66" rx="24" ry="18" fill="{PINK}" opacity="0.8"/>', tool_penqiang_yanse, GW, GH),
        "tips_penqiang_tuan.png": (tip_tooth(g(svg_named("tuan_01.png"), "translate(68 40) scale(0.42)"), 56, 26, 1.1), tool_penqiang_tuan, GW, GH),
    }
    for name, (inner, fn, w, h) in t.items():
        icon = g(fn(), f"translate(130 36) scale({0.5 if w == TW else 0.42})")
        pic(name, 200, 164, bubble(inner + icon), "The hint bubble: what this tool cleans, and the tool.")


# the other treatments' hints: the tool beside a tooth with the kind of spot it treats
OTHER_TIPS = {
    # tool: (hint frame, tool drawing, spot colour, spot dark, sheet)
    0: ("tips_bingdai.png", "tool_bingdai", RED, RED_D, "huoguo"),
    1: ("tips_chouzhi.png", "tool_chouzhi", SKY, SKY_D, "haixian"),
    2: ("tips_chuifengji.png", "tool_chuifengji", SKY_PALE, SKY, "bingshan"),
    3: ("tips_gouzi.png", "tool_gouzi", PINK, PINK_D, "tangguo"),
    6: ("tips_jiazi.png", "tool_jiazi", GREY, GREY_D, "zuqiu"),
    7: ("tips_lanyaogao.png", "ointment_blue", RED, RED_D, "bingshan"),
    8: ("tips_luosizuan.png", "tool_luosizuan", ESPRESSO, COCOA, "tangguo"),
    9: ("tips_niezi.png", "tool_niezi", COCOA, COCOA_D, "huoguo"),
    10: ("tips_penguan.png", "tool_penguan", GRAPE, GRAPE_D, "tangguo"),
    12: ("tips_qianzi.png", "tool_qianzi", None, None, ""),
    13: ("tips_xishua2.png", "tool_xishua2", GREEN, GREEN_D, "haixian"),
    14: ("tips_xuanzhuanshoubing.png", "tool_xuanzhuanshoubing", YELLOW, YELLOW_D, "tangguo"),
    16: ("tips_yatao.png", "tool_yatao", None, None, "zuqiu"),
    17: ("tips_zhentou.png", "tool_zhentou", WHITE, TOOTH_SHADE, "huoguo"),
    26: ("tips_penguan2.png", "tool_penguan", TANGERINE, TANGERINE_D, "huoguo"),
    28: ("tips_huangyaogao.png", "ointment_yellow", RED, RED_D, "huoguo"),
}


def other_tips():
    draw = dict(globals())
    draw["ointment_blue"] = lambda: ointment(SKY, SKY_D)
    draw["ointment_yellow"] = lambda: ointment(YELLOW, YELLOW_D)
    for t, (name, fn, col, dark, mode) in OTHER_TIPS.items():
        w, h, tooth = tooth_svg("molar", False)
        inner = g(tooth, "translate(56 30) scale(1.1)")
        if t == 16:
            inner += g(crown(), "translate(66 18) scale(0.62)")
        elif col:
            inner += path("M 74 70 C 72 60 84 56 90 60 C 98 56 106 64 102 72 C 104 80 94 86 88 82 C 80 86 70 80 74 70 Z", col, 4)
            inner += f'<ellipse cx="84" cy="66" rx="4" ry="2.5" fill="{WHITE}" opacity="0.6"/>'
        else:  # a wobbly tooth
            inner = g(tooth, "translate(56 30) scale(1.1) rotate(12 29 32)") + line("M 48 40 Q 44 54 48 68 M 130 40 Q 134 54 130 68", INK, 4)
        icon = g(draw[fn](), "translate(130 36) scale(0.5)")
        pic(name, 200, 164, bubble(inner + icon), "The hint bubble: what this tool treats, and the tool.",
            f"picture/game_{mode}.sheet" if mode else SHEET)


def svg_named(frame):
    """The drawing of a frame already written, for reuse inside another picture."""
    p = os.path.join(svgkit.ROOT, SHEET, frame + ".svg")
    with open(p) as f:
        text = f.read()
    body = text.split("-->", 1)[1].rsplit("</svg>", 1)[0]
    return body


# --- the shake-the-device animation's pictures ------------------------------------------------------
def shake_parts():
    o = rrect(14, 10, 112, 196, 26, GRAPE, 7)
    o += rrect(28, 32, 84, 140, 12, SKY_PALE, 5)
    w, h, body = tooth_svg("molar", False)
    o += g(body, "translate(40 62) scale(1.0)")
    o += circ(70, 188, 8, GRAPE_D, 4)
    o += shine(34, 22, 8, 4)
    pic("shake_phone.png", 140, 216, o, "A phone with a tooth on its screen: shake me!")
    pic("shake_arc.png", 40, 120, line("M 8 8 C 34 34 34 86 8 112", INK, 12) + line("M 8 8 C 34 34 34 86 8 112", YELLOW, 6), "A motion arc beside the shaking phone.")


# --- armatures ------------------------------------------------------------------------------------
def absolute_keys(arm):
    """Key frames here give bone positions as they are shown, while the format adds a key's x and y to
    the bone's rest place: a bone that moves keeps its rest place at the origin."""
    moving = set()
    for mv in arm["movements"]:
        for name, keys in mv["bones"].items():
            if any("x" in k or "y" in k for k in keys):
                moving.add(name)
    for b in arm["bones"]:
        if b["name"] in moving:
            b["x"], b["y"] = 0, 0
    return arm


def bone(name, frame=None, x=0, y=0, z=0, **kw):
    b = {"name": name, "x": x, "y": y, "z": z, "displays": [{"frame": frame}] if frame else []}
    b.update(kw)
    return b


def tool_arm(name, frame, w, h, fx_bones, touch_fx, hit_fx, touch_loop=False, hit_body=None):
    """An armature of a tool: the body (its picture, lifted and tilted while held) over a glow, with
    effect bones. Movements: <name>_touch (pick-up, held pose at the end, or a loop for tools that
    work as soon as they are held), <name>_hit (the tool at work, looping), <name>_release."""
    lo = name.lower()
    bones = [bone("glow", "fx_glow.png", 0, 0, 0), bone("body", frame, 0, 0, 1)] + fx_bones
    hidden = {b["name"]: [kf(0, display=-1)] for b in fx_bones}
    touch_body = [kf(0, scaleX=1, scaleY=1, rotation=0, ease="backOut"), kf(10, scaleX=1.12, scaleY=1.12, rotation=-8)]
    glow = [kf(0, scaleX=0.6, scaleY=0.6, opacity=0, ease="sineOut"), kf(10, scaleX=1.1, scaleY=1.1, opacity=255)]
    tb = dict(hidden)
    tb.update({"body": touch_body, "glow": glow})
    tb.update(touch_fx)
    touch = {"name": f"{lo}_touch", "duration": 30 if touch_loop else 12, "loop": touch_loop, "bones": tb}
    if touch_loop:
        touch["bones"]["body"] = touch_body + [kf(20, scaleX=1.14, scaleY=1.1, rotation=-8), kf(29, scaleX=1.12, scaleY=1.12, rotation=-8)]
        touch["bones"]["glow"] = glow + [kf(20, scaleX=1.2, scaleY=1.2, opacity=200), kf(29, scaleX=1.1, scaleY=1.1, opacity=255)]
        touch["bones"]["body"][0] = kf(0, scaleX=1.12, scaleY=1.12, rotation=-8)
        touch["bones"]["glow"][0] = kf(0, scaleX=1.1, scaleY=1.1, opacity=255)
    hb = dict(hidden)
    hb.update({"glow": [kf(0, scaleX=1.1, scaleY=1.1, opacity=160)]})
    hb["body"] = hit_body or [kf(0, x=0, y=0, rotation=-8, scaleX=1.12, scaleY=1.12, ease="sineInOut"),
                              kf(10, x=-8, y=3, rotation=-14, scaleX=1.12, scaleY=1.12, ease="sineInOut"),
                              kf(20, x=8, y=-3, rotation=-2, scaleX=1.12, scaleY=1.12, ease="sineInOut"),
                              kf(29, x=0, y=0, rotation=-8, scaleX=1.12, scaleY=1.12)]
    hb.update(hit_fx)
    hit = {"name": f"{lo}_hit", "duration": 30, "loop": True, "bones": hb}
    rel = {"name": f"{lo}_release", "duration": 10, "loop": False,
           "bones": dict(hidden, body=[kf(0, scaleX=1.12, scaleY=1.12, rotation=-8, ease="backOut"), kf(9, scaleX=1, scaleY=1, rotation=0)],
                         glow=[kf(0, opacity=255, scaleX=1.1, scaleY=1.1), kf(9, opacity=0, scaleX=0.6, scaleY=0.6)])}
    return {"name": name, "bones": bones, "movements": [touch, hit, rel]}


def pulse(frame0, period, x=0, y=0, s0=0.7, s1=1.15, op=(255, 120)):
    return [kf(0, x=x, y=y, scaleX=s0, scaleY=s0, opacity=op[0], display=0, ease="sineInOut"),
            kf(period // 2, x=x, y=y, scaleX=s1, scaleY=s1, opacity=op[1], display=0, ease="sineInOut"),
            kf(period - 1, x=x, y=y, scaleX=s0, scaleY=s0, opacity=op[0], display=0)]


def rise(x, y, dy, start, period, s=1.0):
    """A particle-like bone: appears at (x, y), floats dy up and fades, in a loop of period frames."""
    return [kf(0, x=x, y=y, opacity=0, scaleX=s * 0.4, scaleY=s * 0.4, display=0),
            kf(start, x=x, y=y, opacity=255, scaleX=s * 0.4, scaleY=s * 0.4, display=0, ease="sineOut"),
            kf(min(start + 18, period - 1), x=x + 4, y=y + dy, opacity=0, scaleX=s, scaleY=s, display=0),
            kf(period - 1, x=x, y=y, opacity=0, display=0)]


def item_armatures():
    # bone positions are relative to the picture's centre, y up
    def top(px, py, w=TW, h=TH):
        return px - w / 2, h / 2 - py
    arms = []
    nx, ny = top(82, 10)
    jet = [bone("jet", "fx_jet.png", nx, ny + 50, 2), bone("drop1", "fx_drop.png", nx - 10, ny + 20, 3), bone("drop2", "fx_drop.png", nx + 12, ny + 30, 3)]
    jet_fx = {"jet": pulse(0, 12, nx, ny + 26, 0.45, 0.6, (255, 200)), "drop1": rise(nx - 12, ny + 4, -40, 0, 30), "drop2": rise(nx + 14, ny + 6, -46, 12, 30)}
    arms.append(tool_arm("Penshuiqi", "ui_item_penshuiqi.png", TW, TH, jet, jet_fx, jet_fx, touch_loop=True,
                         hit_body=[kf(0, rotation=-8, scaleX=1.12, scaleY=1.12, y=0, ease="sineInOut"), kf(15, rotation=-6, scaleX=1.12, scaleY=1.1, y=-3, ease="sineInOut"), kf(29, rotation=-8, scaleX=1.12, scaleY=1.12, y=0)]))
    sx, sy = top(52, 18)
    sw = [bone("swirl", "fx_swirl.png", sx, sy + 8, 2), bone("drop1", "fx_drop.png", sx - 26, sy + 50, 3), bone("drop2", "fx_drop.png", sx + 24, sy + 56, 3)]
    spin = [kf(0, x=sx, y=sy + 8, rotation=0, scaleX=1, scaleY=1, display=0), kf(14, x=sx, y=sy + 8, rotation=-180, scaleX=0.8, scaleY=0.8, display=0), kf(29, x=sx, y=sy + 8, rotation=-359, scaleX=1, scaleY=1, display=0)]
    suck = lambda x0, y0, st: [kf(0, x=x0, y=y0, opacity=0, display=0), kf(st, x=x0, y=y0, opacity=255, display=0, ease="sineIn"),
                               kf(min(st + 16, 29), x=sx, y=sy + 6, opacity=0, scaleX=0.4, scaleY=0.4, display=0), kf(29, x=x0, y=y0, opacity=0, display=0)]
    sw_fx = {"swirl": spin, "drop1": suck(sx - 26, sy + 50, 0), "drop2": suck(sx + 24, sy + 56, 12)}
    arms.append(tool_arm("Xishuiqi", "ui_item_xishuiqi.png", TW, TH, sw, sw_fx, sw_fx, touch_loop=True,
                         hit_body=[kf(0, rotation=-8, scaleX=1.12, scaleY=1.12, ease="sineInOut"), kf(15, rotation=-10, scaleX=1.1, scaleY=1.14, ease="sineInOut"), kf(29, rotation=-8, scaleX=1.12, scaleY=1.12)]))
    bx, by = top(26, 40)
    foam = [bone("foam", "fx_foam.png", bx - 8, by, 2), bone("bub1", "fx_bubble.png", bx - 20, by + 10, 3), bone("bub2", "fx_bubble.png", bx + 4, by + 20, 3)]
    arms.append(tool_arm("Yashua", "ui_item_yashua.png", TW, TH, foam, {},
                         {"foam": pulse(0, 30, bx - 10, by + 4, 0.8, 1.1), "bub1": rise(bx - 20, by + 10, 50, 0, 30), "bub2": rise(bx + 4, by + 16, 60, 14, 30, 0.8)}))
    hx, hy = top(50, 30)
    sp = [bone("tw1", "fx_twinkle.png", hx - 30, hy + 10, 2), bone("tw2", "fx_twinkle.png", hx + 30, hy + 20, 2)]
    arms.append(tool_arm("Xishua", "ui_item_xishua.png", TW, TH, sp, {},
                         {"tw1": rise(hx - 30, hy, 30, 0, 30), "tw2": rise(hx + 30, hy + 10, 30, 14, 30)},
                         hit_body=[kf(0, y=0, rotation=-8, scaleX=1.12, scaleY=1.12, ease="sineInOut"), kf(8, y=10, rotation=4, scaleX=1.12, scaleY=1.12, ease="sineInOut"),
                                   kf(16, y=-6, rotation=-18, scaleX=1.12, scaleY=1.12, ease="sineInOut"), kf(29, y=0, rotation=-8, scaleX=1.12, scaleY=1.12)]))
    mx, my = top(16, 36)
    mist = [bone("mist1", "fx_mist.png", mx - 10, my + 30, 2), bone("mist2", "fx_mist.png", mx - 30, my + 50, 2)]
    arms.append(tool_arm("Penwu", "ui_item_penwu.png", TW, TH, mist, {},
                         {"mist1": rise(mx - 10, my + 16, 50, 0, 30), "mist2": rise(mx - 24, my + 24, 70, 12, 30, 1.2)},
                         hit_body=[kf(0, rotation=-8, scaleX=1.12, scaleY=1.12, ease="quadOut"), kf(6, rotation=-8, scaleX=1.14, scaleY=1.02, ease="sineInOut"),
                                   kf(14, rotation=-8, scaleX=1.12, scaleY=1.12), kf(29, rotation=-8, scaleX=1.12, scaleY=1.12)]))
    lx, ly = top(50, 24)
    light = [bone("light", "fx_light.png", lx, ly + 50, 2)]
    lf = {"light": pulse(0, 30, lx, ly + 52, 0.9, 1.05, (255, 140))}
    arms.append(tool_arm("Neikuijing", "ui_item_neikuijing.png", TW, TH, light, lf, lf, touch_loop=True))
    # the spray guns: the bones the game dresses with the chosen colour and pattern
    gx, gy = top(54, 30, GW, GH)
    yb = [bone("Layer_penqiang_yanse2", "fx_spray.png", gx, gy + 40, 2)]
    yf = {"Layer_penqiang_yanse2": pulse(0, 20, gx, gy + 44, 0.8, 1.1, (255, 200))}
    arms.append(tool_arm("PenqiangYanse", "ui_item_penqiang_yanse.png", GW, GH, yb, {}, yf))
    tb_ = [bone("Layer_penqiang_tuan2", "fx_stamp.png", gx, gy + 10, 2)]
    tf = {"Layer_penqiang_tuan2": pulse(0, 20, gx, gy + 14, 0.85, 1.1, (255, 255))}
    arms.append(tool_arm("PenqiangTuan", "ui_item_penqiang_tuan.png", GW, GH, tb_, {}, tf))
    # the pliers: they grip (trigger), pull a tooth out ("qianzi2") and hold it up ("qianzi3")
    qx, qy = top(50, 16)
    grip = [bone("tooth", "ya_12.png", qx, qy + 6, 2)]
    q = tool_arm("Qianzi", "ui_item_qianzi.png", TW, TH, grip, {}, {})
    # the pull is one movement: when it ends the pliers let go and glide home
    q["movements"][1]["loop"] = False
    wiggle = [kf(0, rotation=-8, scaleX=1.12, scaleY=1.12, ease="sineInOut"), kf(6, rotation=-14, scaleX=1.12, scaleY=1.12, ease="sineInOut"),
              kf(12, rotation=-2, scaleX=1.12, scaleY=1.12, ease="sineInOut"), kf(18, rotation=-14, scaleX=1.12, scaleY=1.12, ease="sineInOut"),
              kf(24, rotation=-8, scaleX=1.12, scaleY=1.12)]
    q["movements"].append({"name": "qianzi_trigger", "duration": 25, "loop": False,
                           "bones": {"body": wiggle, "glow": [kf(0, opacity=200, scaleX=1.1, scaleY=1.1)], "tooth": [kf(0, display=-1)]}})
    q["movements"].append({"name": "qianzi2", "duration": 60, "loop": False, "bones": {
        "body": wiggle + [kf(30, y=0, rotation=-8, scaleX=1.12, scaleY=1.12, ease="backIn"), kf(59, y=60, rotation=-8, scaleX=1.12, scaleY=1.12)],
        "glow": [kf(0, opacity=200, scaleX=1.1, scaleY=1.1), kf(59, y=60, opacity=0, scaleX=1.1, scaleY=1.1)],
        "tooth": [kf(0, display=-1), kf(30, y=qy + 6, display=0, ease="backIn"), kf(59, y=qy + 66, display=0)]}})
    q["movements"].append({"name": "qianzi3", "duration": 40, "loop": True, "bones": {
        "body": [kf(0, y=60, rotation=-8, scaleX=1.12, scaleY=1.12, ease="sineInOut"), kf(20, y=66, rotation=-4, scaleX=1.12, scaleY=1.12, ease="sineInOut"), kf(39, y=60, rotation=-8, scaleX=1.12, scaleY=1.12)],
        "glow": [kf(0, display=-1)],
        "tooth": [kf(0, y=qy + 66, display=0, ease="sineInOut"), kf(20, y=qy + 72, display=0, ease="sineInOut"), kf(39, y=qy + 66, display=0)]}})
    arms.append(q)
    doc = {"version": 1, "frameRate": 60, "sheets": ["picture/game.plist"], "armatures": [absolute_keys(a) for a in arms]}
    out("Ani/GameItem/GameItem.ExportJson", json.dumps(doc, indent=1) + "\n")
    return arms


def monster_armatures():
    # a ketchup splat that the water washes away (forward) or that comes back (backward)
    drops = [(-26, 60), (4, 70), (28, 56)]
    bones = [bone("blob", "mon_jiang_blob.png", 0, 0, 0)] + [bone(f"drop{i}", "fx_drop.png", x, y, 1) for i, (x, y) in enumerate(drops)] + [bone("splash", "fx_bubble.png", 0, 0, 2)]
    n = 90

    def wash(rev):
        def fr(f):
            return n - 1 - f if rev else f
        blob = [kf(fr(0), scaleX=1, scaleY=1, opacity=255), kf(fr(30), scaleX=0.85, scaleY=0.8, opacity=230),
                kf(fr(60), scaleX=0.5, scaleY=0.45, opacity=150), kf(fr(n - 1), scaleX=0.1, scaleY=0.1, opacity=0)]
        blob.sort(key=lambda k: k["frame"])
        for k in blob:
            k["ease"] = "sineInOut"
        m = {"blob": blob}
        for i, (x, y) in enumerate(drops):
            keys = []
            for c in range(3):
                s = c * 30 + i * 8
                keys += [kf(s, x=x, y=y, opacity=255, display=0), kf(min(s + 16, n - 1), x=x * 0.5, y=4, opacity=255, display=0), kf(min(s + 20, n - 1), x=x * 0.5, y=4, opacity=0, display=0)]
            keys = [dict(k) for k in keys if k["frame"] < n]
            if rev:
                keys = [dict(k, frame=n - 1 - k["frame"]) for k in keys]
            keys.sort(key=lambda k: k["frame"])
            dedup = {}
            for k in keys:
                dedup[k["frame"]] = k
            m[f"drop{i}"] = list(dedup.values())
        m["splash"] = [kf(0, scaleX=0.6, scaleY=0.6, opacity=0, display=0), kf(20, scaleX=1.6, scaleY=1.6, opacity=180, display=0, ease="sineOut"),
                       kf(50, scaleX=2.2, scaleY=2.2, opacity=0, display=0), kf(n - 1, opacity=0, display=0)]
        return m
    idle = {"blob": [kf(0, scaleX=1, scaleY=1, ease="sineInOut"), kf(30, scaleX=1.05, scaleY=0.95, ease="sineInOut"), kf(59, scaleX=1, scaleY=1)],
            "splash": [kf(0, display=-1)], **{f"drop{i}": [kf(0, display=-1)] for i in range(3)}}
    jiang = {"name": "Jiangzhi", "bones": bones, "movements": [
        {"name": "jiang_wash", "duration": n, "loop": False, "bones": wash(False)},
        {"name": "jiang_back", "duration": n, "loop": False, "bones": wash(True)},
        {"name": "jiang_idle", "duration": 60, "loop": True, "bones": idle}]}
    # a puddle of rinse water that the suction drinks up
    pb = [bone("water", "mon_shuitan.png", 0, 0, 0), bone("swirl", "fx_swirl.png", 0, 4, 1), bone("bub1", "fx_bubble.png", -30, 4, 2), bone("bub2", "fx_bubble.png", 30, 6, 2)]

    def suck(rev):
        def fr(f):
            return n - 1 - f if rev else f
        water = [kf(fr(0), scaleX=1, scaleY=1, opacity=255), kf(fr(40), scaleX=0.75, scaleY=0.7, opacity=240), kf(fr(n - 1), scaleX=0.05, scaleY=0.05, opacity=0)]
        swirl = [kf(fr(0), rotation=0, scaleX=0.3, scaleY=0.3, opacity=0, display=0), kf(fr(20), rotation=-180, scaleX=1.2, scaleY=1.2, opacity=255, display=0),
                 kf(fr(70), rotation=-720, scaleX=0.8, scaleY=0.8, opacity=255, display=0), kf(fr(n - 1), rotation=-900, scaleX=0.1, scaleY=0.1, opacity=0, display=0)]
        for lst in (water, swirl):
            lst.sort(key=lambda k: k["frame"])
            for k in lst:
                k["ease"] = "sineInOut"
        return {"water": water, "swirl": swirl, "bub1": [kf(0, display=-1)], "bub2": [kf(0, display=-1)]}
    pidle = {"water": [kf(0, scaleX=1, scaleY=1, ease="sineInOut"), kf(40, scaleX=1.04, scaleY=0.94, ease="sineInOut"), kf(79, scaleX=1, scaleY=1)],
             "swirl": [kf(0, display=-1)], "bub1": rise(-30, 0, 20, 0, 80, 0.8), "bub2": rise(30, 2, 24, 40, 80, 0.7)}
    puddle = {"name": "Shuitan", "bones": pb, "movements": [
        {"name": "shuitan_fill", "duration": n, "loop": False, "bones": suck(True)},
        {"name": "shuitan_suck", "duration": n, "loop": False, "bones": suck(False)},
        {"name": "shuitan_idle", "duration": 80, "loop": True, "bones": pidle}]}
    doc = {"version": 1, "frameRate": 60, "sheets": ["picture/game.plist"], "armatures": [absolute_keys(jiang), absolute_keys(puddle)]}
    out("Ani/GameMonster/GameMonster.ExportJson", json.dumps(doc, indent=1) + "\n")


def shake_armature():
    bones = [bone("arcL", "shake_arc.png", -100, 0, 0, scaleX=-1), bone("arcR", "shake_arc.png", 100, 0, 0), bone("phone", "shake_phone.png", 0, 0, 1)]
    mv = {"phone": [kf(0, rotation=0, ease="sineInOut"), kf(8, rotation=-16, ease="sineInOut"), kf(24, rotation=16, ease="sineInOut"), kf(32, rotation=0),
                    kf(47, rotation=0)],
          "arcL": [kf(0, opacity=0, x=-90), kf(8, opacity=255, x=-104, ease="sineOut"), kf(20, opacity=0, x=-118), kf(47, opacity=0, x=-90)],
          "arcR": [kf(0, opacity=0, x=90), kf(16, opacity=0, x=90), kf(24, opacity=255, x=104, ease="sineOut"), kf(36, opacity=0, x=118), kf(47, opacity=0, x=90)]}
    doc = {"version": 1, "frameRate": 60, "sheets": ["picture/game.plist"],
           "armatures": [absolute_keys({"name": "Shake", "bones": bones, "movements": [{"name": "shake", "duration": 48, "loop": True, "bones": mv}]})]}
    out("Ani/Shake/Shake.ExportJson", json.dumps(doc, indent=1) + "\n")


# --- particles -------------------------------------------------------------------------------------
def particles():
    # golden twinkles round a target that the held tool can treat
    out("Particles/effect_yindao.plist", plist(dict(
        maxParticles=14, duration=-1, emissionRate=10, life=1.0, lifeVar=0.3, angle=90, angleVar=180,
        speed=14, speedVar=8, startSize=26, startSizeVar=8, endSize=6, startSpin=0, endSpin=90, endSpinVar=45,
        startColor=(1, 0.9, 0.35, 1), endColor=(1, 1, 1, 0), positionVarX=30, positionVarY=26,
        blend="normal", positionType="relative", textureFrame="fx_twinkle.png")))
    # toothpaste foam bubbling up at each brush stroke
    out("Particles/effect_yayi_paomo1.plist", plist(dict(
        maxParticles=24, duration=0.35, emissionRate=60, life=0.9, lifeVar=0.3, angle=90, angleVar=70,
        speed=70, speedVar=30, gravityY=-60, startSize=16, startSizeVar=6, endSize=30, endSizeVar=8,
        startColor=(1, 1, 1, 1), endColor=(0.85, 0.95, 1, 0), positionVarX=22, positionVarY=10,
        blend="normal", positionType="relative", textureFrame="fx_bubble.png")))
    # a burst of stars where a target was cleared
    out("Particles/dange.plist", plist(dict(
        maxParticles=26, duration=0.12, emissionRate=220, life=0.7, lifeVar=0.2, angle=90, angleVar=180,
        speed=220, speedVar=60, gravityY=-260, startSize=30, startSizeVar=8, endSize=10, startSpin=0, startSpinVar=60, endSpin=240,
        startColor=(1, 0.85, 0.25, 1), startColorVar=(0, 0.15, 0.4, 0), endColor=(1, 1, 1, 0),
        blend="normal", positionType="relative", textureFrame="fx_star.png")))
    # soft white smoke rising from the laser's tip
    out("Particles/smoke.plist", plist(dict(
        maxParticles=24, duration=-1, emissionRate=14, life=1.3, lifeVar=0.3, angle=90, angleVar=20,
        speed=46, speedVar=14, startSize=18, startSizeVar=6, endSize=56, endSizeVar=12,
        startColor=(0.95, 0.95, 1, 0.75), endColor=(1, 1, 1, 0), positionVarX=6, positionVarY=4,
        blend="normal", positionType="free", textureFrame="fx_puff.png")))
    # confetti from the bottom of the screen when a page of targets is cleared
    out("Particles/yizu2.plist", plist(dict(
        maxParticles=90, duration=0.4, emissionRate=220, life=2.0, lifeVar=0.4, angle=90, angleVar=28,
        speed=760, speedVar=140, gravityY=-720, startSize=24, startSizeVar=6, endSize=20, startSpin=0, startSpinVar=180, endSpin=720, endSpinVar=360,
        startColor=(0.75, 0.7, 0.6, 1), startColorVar=(0.25, 0.3, 0.4, 0), endColor=(1, 1, 1, 0.3),
        positionVarX=160, blend="normal", positionType="free", textureFrame="fx_confetti.png")))


# --- layouts ---------------------------------------------------------------------------------------
def img(name, frame, x, y, **kw):
    w = {"type": "ImageView", "name": name, "image": frame, "position": [x, y]}
    w.update(kw)
    return w


def tool_img(name, frame, x, y, w=TW, h=TH):
    return img(name, frame, x, y, touchEnabled=True, children=[img("Image_star", "item_star.png", w - 24, h - 20, visible=False)])


# each treatment's panel of tools, from the mode table: a tool picture "Image_x" shows "ui_item_x.png"
MODE_PANELS = [(m["Panel"], [(t["Picture"], "ui_item_" + t["Picture"][len("Image_"):] + ".png") for t in m["Tools"]])
               for m in modetable.MODES]
TRAY_Y = 106


def ui_game():
    panels = []
    for pname, toolset in MODE_PANELS:
        kids = []
        n = len(toolset)
        # the mode's tools share the tray right of the water sprayer and the suction
        x0, step = 262, 320 / (n - 1)
        for k, (wname, frame) in enumerate(toolset):
            x = round(x0 + k * step, 1)
            if frame:
                kids.append(tool_img(wname, frame, x, TRAY_Y))
            else:
                # tools of the later treatments: the touch area is laid out, the pictures come with their art
                kids.append({"type": "ImageView", "name": wname, "position": [x, TRAY_Y], "ignoreSize": False, "size": [88, TH], "touchEnabled": True})
        if pname == modetable.mode(HOTPOT)["Panel"]:
            kids.append(img("Image_tuopan", "ui_item_tuopan.png", -200, 300))
        panels.append({"type": "Panel", "name": pname, "position": [0, 0], "size": [640, 210], "visible": False, "children": kids})
    root = {
        "type": "Panel", "name": "Panel_game", "size": [640, 960], "designSize": [640, 960], "version": 1,
        "children": [
            {"type": "Panel", "name": "Panel_touch", "position": [0, 0], "size": [640, 960], "z": 0},
            img("Image_light_off", "game_light_off.png", 320, 868, z=1, touchEnabled=True),
            img("Image_light_on", "game_light_on.png", 320, 868, z=1, visible=False,
                children=[img("Image_light_beam", "game_light_beam.png", 110, 26, anchor=[0.5, 1], opacity=150, scale=2, z=-1)]),
            {"type": "Button", "name": "Button_deng_on", "position": [320, 868], "normal": "game_touch.png", "scale9": True,
             "size": [220, 200], "opacity": 1, "touchEnabled": False, "z": 2},
            img("Image_prop_bg", "game_prop_bg.png", 320, 100, z=4),
            {"type": "Panel", "name": "Panel_first_page", "position": [0, 0], "size": [640, 210], "z": 5,
             "children": [tool_img("Image_penshuiqi", "ui_item_penshuiqi.png", 64, TRAY_Y),
                          tool_img("Image_xishuiqi", "ui_item_xishuiqi.png", 160, TRAY_Y)] + panels},
            {"type": "Panel", "name": "Panel_neikuijing", "position": [640, 0], "size": [640, 210], "z": 5,
             "children": [tool_img("Image_neikuijing", "ui_item_neikuijing.png", 320, TRAY_Y)]},
            {"type": "Panel", "name": "Panel_penqiang", "position": [640, 0], "size": [640, 210], "z": 5,
             "children": [
                 dict(tool_img("Image_penqiang_yanse", "ui_item_penqiang_yanse.png", 150, 100, GW, GH),
                      children=[img("Image_yanse_set", "yanse_set.png", 102, 122), img("Image_star", "item_star.png", GW - 24, GH - 20, visible=False)]),
                 {"type": "Button", "name": "Button_yanse", "position": [262, 150], "normal": "btn_yanse.png", "pressed": "btn_yanse_pressed.png"},
                 dict(tool_img("Image_penqiang_tuan", "ui_item_penqiang_tuan.png", 420, 100, GW, GH),
                      children=[img("Image_tuan_set", "tuan_01.png", 102, 126, scale=0.4), img("Image_star", "item_star.png", GW - 24, GH - 20, visible=False)]),
                 {"type": "Button", "name": "Button_tuan", "position": [548, 150], "normal": "btn_tuan.png", "pressed": "btn_tuan_pressed.png"}]},
            img("Image_tips", "tips_yashua.png", 526, 770, z=6, visible=False),
            {"type": "Button", "name": "Button_forward", "position": [572, 268], "normal": "common_icon_forward.png",
             "pressed": "common_icon_forward_pressed.png", "visible": False, "z": 6},
            {"type": "Button", "name": "Button_back", "position": [68, 268], "normal": "common_icon_back.png",
             "pressed": "common_icon_back_pressed.png", "visible": False, "z": 6},
        ],
        "timelines": [
            {"name": "action_deng_on", "loop": False, "tracks": [
                {"widget": "Image_light_on", "property": "opacity", "keys": [
                    {"time": 0, "value": 0}, {"time": 0.08, "value": 255}, {"time": 0.16, "value": 90}, {"time": 0.26, "value": 255}]},
                {"widget": "Image_light_beam", "property": "opacity", "keys": [
                    {"time": 0, "value": 0}, {"time": 0.26, "value": 0, "ease": "sineOut"}, {"time": 0.7, "value": 150}]},
                {"widget": "Image_light_beam", "property": "scale", "keys": [
                    {"time": 0, "value": 1}, {"time": 0.26, "value": 1, "ease": "backOut"}, {"time": 0.7, "value": 2}]}]},
            {"name": "action_prop_first_second", "loop": False, "tracks": [
                {"widget": "Panel_first_page", "property": "position", "relative": True, "keys": [
                    {"time": 0, "value": [0, 0], "ease": "backIn"}, {"time": 0.5, "value": [-640, 0]}]},
                {"widget": "Panel_neikuijing", "property": "position", "relative": True, "keys": [
                    {"time": 0, "value": [0, 0]}, {"time": 0.3, "value": [0, 0], "ease": "backOut"}, {"time": 0.8, "value": [-640, 0]}]}]},
            {"name": "action_prop_second_third", "loop": False, "tracks": [
                {"widget": "Panel_neikuijing", "property": "position", "relative": True, "keys": [
                    {"time": 0, "value": [0, 0], "ease": "backIn"}, {"time": 0.5, "value": [-640, 0]}]},
                {"widget": "Panel_penqiang", "property": "position", "relative": True, "keys": [
                    {"time": 0, "value": [0, 0]}, {"time": 0.3, "value": [0, 0], "ease": "backOut"}, {"time": 0.8, "value": [-640, 0]}]}]},
        ],
    }
    out("UI/UI_Game.json", json.dumps(root, indent=1) + "\n")


def ui_ya():
    teeth_ = []
    for n in range(1, 17):
        x, y, rot = tooth_place(n)
        teeth_.append(img(f"Image_ya{n}", f"ya_kong_{'up' if n <= 8 else 'down'}.png", x, y, rotation=rot))
    root = {"type": "Panel", "name": "Panel_ya", "size": [640, 960], "designSize": [640, 960], "version": 1,
            "children": [img("Image_kouqiang", "zui_01.png", 320, 426, children=teeth_)]}
    out("UI/UI_Ya.json", json.dumps(root, indent=1) + "\n")


# --- records ---------------------------------------------------------------------------------------
def ani_id(tool, slot):
    return 200 + tool * 4 + slot


# --- where each tool works ------------------------------------------------------------------------
# The working end of each tool picture (bristles, nozzle, tip, jaws, tissue, crown) as x0, y0, x1, y1 in
# the picture's own units (y down). A held tool is drawn by its armature's body bone, which shows the
# picture scaled by HELD_SCALE and turned by HELD_ROTATION degrees (clockwise, so negative leans the top
# left) about the picture's centre: tool_arm's held pose. The trigger zone is that end as it is drawn.
HELD_SCALE, HELD_ROTATION = 1.12, -8
MIN_ZONE = 40   # a zone is at least this wide and high, so a small tip is still easy to aim
HEADS = {
    "ui_item_penshuiqi.png": (62, 0, 90, 30),           # nozzle and drop
    "ui_item_xishuiqi.png": (36, 8, 68, 30),            # round mouth
    "ui_item_yashua.png": (10, 4, 46, 78),              # bristles and toothpaste
    "ui_item_yashua2.png": (10, 4, 46, 78),
    "ui_item_xishua.png": (30, 6, 70, 62),              # bottle brush
    "ui_item_xishua2.png": (26, 14, 74, 64),            # round brush
    "ui_item_penwu.png": (8, 26, 48, 48),               # the pump's spout
    "ui_item_neikuijing.png": (30, 4, 70, 44),          # lens
    "ui_item_penqiang_yanse.png": (36, 18, 72, 52),     # the gun's nozzle
    "ui_item_penqiang_tuan.png": (36, 18, 72, 52),
    "ui_item_chouzhi.png": (24, 18, 76, 86),            # the tissue out of its box
    "ui_item_gouzi.png": (46, 10, 78, 44),              # the hook's pick
    "ui_item_xuanzhuanshoubing.png": (28, 6, 72, 62),   # polishing cup
    "ui_item_penguan.png": (38, 2, 62, 40),             # nozzle
    "ui_item_luosizuan.png": (40, 8, 60, 54),           # drill bit
    "ui_item_luosizuan2.png": (40, 8, 60, 54),
    "ui_item_qianzi.png": (36, 12, 64, 60),             # jaws
    "ui_item_lanyaogao.png": (38, 4, 62, 44),           # the tube's nozzle
    "ui_item_huangyaogao.png": (38, 4, 62, 44),
    "ui_item_chuifengji.png": (32, 0, 68, 46),          # the dryer's nozzle and its air
    "ui_item_niezi.png": (34, 6, 66, 48),               # tweezer tips
    "ui_item_zhentou.png": (42, 10, 58, 50),            # needle
    "ui_item_bingdai.png": (16, 52, 86, 108),           # the band-aid on the box
    "ui_item_jiazi.png": (28, 12, 72, 62),              # jaws
    "ui_item_yatao_02.png": (16, 46, 84, 110),          # the crown lifted out of its box
    "inner_item_jiguang.png": (36, 10, 64, 38),         # the laser's tip
    "inner_item_huangyaogao.png": (38, 12, 62, 50),     # the tube's nozzle
    "inner_item_guannengqiang.png": (34, 4, 66, 30),    # the torch's light
    "inner_item_xishuiqi.png": (36, 8, 68, 30),         # round mouth
}
# Tools whose zone is measured from their armature's origin (the picture's centre); every other
# tool's from its picture's lower-left corner.
FROM_ARMATURE_ORIGIN = {1, 16}


def held_head(frame, w=TW, h=TH):
    """The working end of a held tool: its rectangle (x0, y0, x1, y1) about the picture's centre, y up."""
    x0, y0, x1, y1 = HEADS[frame]
    rad = math.radians(HELD_ROTATION)
    c, s = math.cos(rad), math.sin(rad)
    xs, ys = [], []
    for px, py in ((x0, y0), (x1, y0), (x1, y1), (x0, y1)):
        u, v = px - w / 2, h / 2 - py
        xs.append(HELD_SCALE * (c * u + s * v))
        ys.append(HELD_SCALE * (-s * u + c * v))
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    hw, hh = max(max(xs) - min(xs), MIN_ZONE) / 2, max(max(ys) - min(ys), MIN_ZONE) / 2
    return cx - hw, cy - hh, cx + hw, cy + hh


def trigger_rect(tool, frame, w=TW, h=TH):
    """The record's "Trigger": the held working end, from the origin the tool widget measures from."""
    x0, y0, x1, y1 = held_head(frame, w, h)
    if tool not in FROM_ARMATURE_ORIGIN:
        x0, y0, x1, y1 = x0 + w / 2, y0 + h / 2, x1 + w / 2, y1 + h / 2
    return "{%d,%d,%d,%d}" % (round(x0), round(y0), round(x1 - x0), round(y1 - y0))


def dock_offset(frame, w=TW, h=TH):
    """A docking tool's "ConfigPos": where its picture's centre goes so that its working end sits on the target."""
    x0, y0, x1, y1 = held_head(frame, w, h)
    return "{%d,%d}" % (round(-(x0 + x1) / 2), round(-(y0 + y1) / 2))


# tool id: (tips, trigger rect, move range, sounds {touch, hit, trigger, release}, armature name or None,
#           process id, patient reaction)
FULL_RANGE = "{30,40,580,900}"
# the tools of the other treatments and of the inner view get their zones from modegen.py and
# innergen.py, which draw them
DRESSED_LATER = "{0,0,0,0}"
ITEMS = {
    0: ("", DRESSED_LATER, FULL_RANGE, (5, 6, -1, -1), None, 5, 5),
    1: ("", DRESSED_LATER, FULL_RANGE, (5, 20, -1, -1), None, 3, 5),
    2: ("", DRESSED_LATER, FULL_RANGE, (33, -1, -1, 34), None, 1, 1),
    3: ("", DRESSED_LATER, FULL_RANGE, (5, 11, -1, -1), None, 2, 3),
    4: ("", DRESSED_LATER, FULL_RANGE, (35, -1, -1, -1), None, 13, 3),
    5: ("", DRESSED_LATER, FULL_RANGE, (5, 31, -1, -1), None, 4, 5),
    6: ("", DRESSED_LATER, FULL_RANGE, (5, 14, -1, -1), None, 0, 4),
    7: ("", DRESSED_LATER, FULL_RANGE, (5, 31, -1, -1), None, 4, 5),
    8: ("", DRESSED_LATER, FULL_RANGE, (42, -1, -1, -1), None, 1, 3),
    9: ("", DRESSED_LATER, FULL_RANGE, (5, 12, -1, -1), None, 0, 4),
    10: ("", DRESSED_LATER, FULL_RANGE, (5, 38, -1, -1), None, 3, 1),
    11: ("tips_penwu.png", trigger_rect(11, "ui_item_penwu.png"), FULL_RANGE, (5, 26, -1, -1), "Penwu", 6, 1),
    12: ("", trigger_rect(12, "ui_item_qianzi.png"), FULL_RANGE, (5, 27, 27, -1), "Qianzi", 6, 4),
    13: ("", DRESSED_LATER, FULL_RANGE, (5, 1, -1, -1), None, 1, 2),
    14: ("", DRESSED_LATER, FULL_RANGE, (9, -1, -1, -1), None, 1, 3),
    15: ("tips_yashua.png", trigger_rect(15, "ui_item_yashua.png"), FULL_RANGE, (5, 10, -1, -1), "Yashua", 3, 2),
    16: ("", DRESSED_LATER, FULL_RANGE, (5, 14, -1, -1), None, 12, 5),
    17: ("", DRESSED_LATER, FULL_RANGE, (5, 32, -1, -1), None, 0, 4),
    18: ("tips_penshuiqi.png", trigger_rect(18, "ui_item_penshuiqi.png"), FULL_RANGE, (22, -1, -1, -1), "Penshuiqi", 9, 1),
    19: ("tips_xishuiqi.png", trigger_rect(19, "ui_item_xishuiqi.png"), FULL_RANGE, (30, -1, -1, -1), "Xishuiqi", 9, 1),
    20: ("tips_penqiang_yanse.png", trigger_rect(20, "ui_item_penqiang_yanse.png", GW, GH), FULL_RANGE, (5, 13, -1, -1), "PenqiangYanse", 10, 5),
    21: ("tips_penqiang_tuan.png", trigger_rect(21, "ui_item_penqiang_tuan.png", GW, GH), FULL_RANGE, (5, 13, -1, -1), "PenqiangTuan", 11, 5),
    22: ("", trigger_rect(22, "ui_item_neikuijing.png"), FULL_RANGE, (25, -1, -1, -1), "Neikuijing", 7, 5),
    23: ("", DRESSED_LATER, FULL_RANGE, (39, -1, -1, -1), None, 13, 3),
    24: ("", "{0,0,0,0}", "{0,0,0,0}", (-1, -1, -1, -1), None, 7, 0),
    25: ("", DRESSED_LATER, FULL_RANGE, (30, -1, -1, -1), None, 9, 1),
    26: ("", DRESSED_LATER, FULL_RANGE, (5, 38, -1, -1), None, 3, 1),
    27: ("tips_xishua.png", trigger_rect(27, "ui_item_xishua.png"), FULL_RANGE, (5, 1, -1, -1), "Xishua", 1, 2),
    28: ("", DRESSED_LATER, FULL_RANGE, (5, 31, -1, -1), None, 4, 5),
}
TRIGGER_TOOLS = {12}
# where a docking tool's picture centre sits relative to its target: its working end on the target
CONFIG_POS = {22: dock_offset("ui_item_neikuijing.png"), 12: dock_offset("ui_item_qianzi.png")}


# What sets a tool apart from the ordinary one (every key optional; absent: as an ordinary tool):
# Kind names the behaviour of a special tool; LoopSound keeps its touch sound running while it is
# held; KeepsPicture leaves its tray picture shown beside the armature, InUsePicture swaps it while in
# use; StaysInTray lets only the armature (and the trigger zone) follow the finger; KeepsHitAni keeps
# the running animation through a hit; Scrub runs the target's animation forward (1) or back (-1);
# HitParticle plays on the picture while it hits, at HitParticlePos from the picture's top centre;
# TargetParticle plays on a target a fading hit lightens; KeepsMenu shows no hint and keeps the menu.
TRAITS = {
    1: {"KeepsPicture": 1, "StaysInTray": 1},
    2: {"LoopSound": 1},
    4: {"LoopSound": 1},
    6: {"Kind": "clip"},
    8: {"LoopSound": 1},
    9: {"Kind": "tweezers"},
    12: {"Kind": "pliers"},
    14: {"LoopSound": 1},
    15: {"TargetParticle": "Particles/effect_yayi_paomo1.plist"},
    16: {"Kind": "crown", "KeepsPicture": 1, "InUsePicture": "ui_item_yatao_02.png", "StaysInTray": 1},
    17: {"Kind": "needle"},
    18: {"LoopSound": 1, "KeepsHitAni": 1, "Scrub": 1},
    19: {"LoopSound": 1, "Scrub": -1},
    22: {"Kind": "endoscope", "KeepsMenu": 1},
    23: {"LoopSound": 1, "HitParticle": "Particles/smoke.plist", "HitParticlePos": "{210,-45}"},
    25: {"LoopSound": 1},
}
TRAIT_KEYS = ("Kind", "LoopSound", "KeepsPicture", "InUsePicture", "StaysInTray", "KeepsHitAni", "Scrub", "HitParticle",
              "HitParticlePos", "TargetParticle", "KeepsMenu")

ITEM_KEYS = ("ID", "TriggerTpye", "MonsterTpye", "Tips", "TipsPos", "Trigger", "MoveRange", "SoundID", "AniID",
             "ConfigPos", "ProcessId", "RoleAniType") + TRAIT_KEYS


def write_items(items):
    """Writes config/Item.json: the tools by id, each record's keys in one order, so the generators
    that edit a tool after this one write the same bytes whichever of them touched it last."""
    recs = []
    for r in sorted(items, key=lambda r: r["ID"]):
        o = {k: r[k] for k in ITEM_KEYS if k in r}
        o.update({k: v for k, v in r.items() if k not in o})
        recs.append(o)
    out("config/Item.json", "[\n" + ",\n".join("  " + json.dumps(r) for r in recs) + "\n]\n")


# The pages of config/Monster.json in file order: the tooth layer and the sandwich page, the inner
# page, then the treatments. The game finds targets by page; the data check and its tests number
# records by their place in the file, so the order stays fixed. A page not listed goes after, by id.
MONSTER_PAGE_ORDER = (modetable.TOOTH_PAGE, modetable.MODES[0]["Page"], modetable.INNER_PAGE) + tuple(m["Page"] for m in modetable.MODES[1:])


def write_monsters(recs):
    """Writes config/Monster.json page by page in MONSTER_PAGE_ORDER; a page keeps its targets in the
    order given (the order the game lays them out in), so the generator that ran last does not decide
    where a page lands."""
    rank = {p: i for i, p in enumerate(MONSTER_PAGE_ORDER)}
    recs = sorted(recs, key=lambda r: (rank.get(r["SceneID"], len(rank)), r["SceneID"]))
    out("config/Monster.json", "[\n" + ",\n".join("  " + json.dumps(r) for r in recs) + "\n]\n")


def item_records():
    recs = []
    for t in range(29):
        tips, trig, rng, snd, arm, proc, role = ITEMS[t]
        if t in OTHER_TIPS:
            tips = OTHER_TIPS[t][0]
        r = {"ID": t, "TriggerTpye": 0, "MonsterTpye": 0, "Tips": tips, "TipsPos": "{0,0}", "Trigger": trig, "MoveRange": rng,
             "SoundID": "{" + ",".join(str(s) for s in snd) + "}"}
        if arm:
            # touch, trigger (only the tools that dock on a target have one), hit, release
            r["AniID"] = "{%d,%d,%d,%d}" % (ani_id(t, 0), ani_id(t, 1) if t in TRIGGER_TOOLS else 0, ani_id(t, 2), ani_id(t, 3))
        r["ConfigPos"] = CONFIG_POS.get(t, "{0,0}")
        r["ProcessId"] = proc
        r["RoleAniType"] = role
        r.update(TRAITS.get(t, {}))
        recs.append(r)
    write_items(recs)
    anis = []
    for t, (tips, trig, rng, snd, arm, proc, role) in ITEMS.items():
        if arm:
            lo = arm.lower()
            for slot, mv in ((0, "touch"), (1, "trigger"), (2, "hit"), (3, "release")):
                if slot == 1 and t not in TRIGGER_TOOLS:
                    continue
                anis.append({"ID": ani_id(t, slot), "FilePath": "Ani/GameItem/GameItem.ExportJson", "FileName": arm, "AniName": f"{lo}_{mv}"})
    # the pliers pulling a tooth of the lower row, and holding it up
    anis.append({"ID": 152, "FilePath": "Ani/GameItem/GameItem.ExportJson", "FileName": "Qianzi", "AniName": "qianzi2"})
    anis.append({"ID": 153, "FilePath": "Ani/GameItem/GameItem.ExportJson", "FileName": "Qianzi", "AniName": "qianzi3"})
    return anis


def rel_tooth(n, dx=0, dy=0):
    x, y, _ = tooth_place(n)
    return "{%g,%g}" % (round(x - MOUTH_W / 2 + dx), round(y - MOUTH_H / 2 + dy))


def monster_records():
    recs = []

    def add(scene, typ, mid, picture, pos="{0,0}", ya=-1, done=1, ani=0, orig=-1, rot=0, particle=1, visible=1, valid=1):
        recs.append({"SceneID": scene, "Type": typ, "ID": mid, "Picture": picture, "Pos": pos, "Visible": visible, "DoneNum": done,
                     "IsLoad": 1, "Rotation": int(round(rot)), "AniID": ani, "YaID": ya, "OriginalAniID": orig, "AppearMID": 0, "Valid": valid,
                     "Particle": particle})
    # the tooth layer: the teeth themselves, for the spray guns (coloured and patterned, never cleared);
    # the pliers pull them, the crown straightens them, the clip puts a new one in
    for n in range(1, 17):
        add(modetable.TOOTH_PAGE, 20, 700 + n, f"ya_{n:02d}.png", ya=n, rot=tooth_place(n)[2], particle=0)
    # a little hole the endoscope looks into
    add(modetable.TOOTH_PAGE, 22, 720, "mon_heidong.png", rel_tooth(15, 4, 4))
    # the sandwich page: sauce smears to brush, lettuce to scrub out, crumbs to spray off,
    # ketchup to rinse and a puddle to suck up
    for k, n in enumerate((2, 5, 11, 14)):
        add(modetable.page(SANDWICH), 15, 1 + k, f"mon_jiangzi_0{k % 3 + 1}.png", ya=n, done=3, rot=tooth_place(n)[2])
    for k, (a, b, dy) in enumerate(((3, 4, -34), (6, 7, -30), (12, 13, 34))):
        xa, ya_, _ = tooth_place(a)
        xb, yb, _ = tooth_place(b)
        pos = "{%g,%g}" % (round((xa + xb) / 2 - MOUTH_W / 2), round((ya_ + yb) / 2 - MOUTH_H / 2 + dy))
        add(modetable.page(SANDWICH), 27, 10 + k, f"mon_shengcai_0{k % 2 + 1}.png", pos, done=3, rot=(-20, 25, 10)[k])
    for k, (n, dx, dy) in enumerate(((1, 0, -10), (7, 6, -14), (10, -4, 12), (13, 4, 14), (16, 0, 10))):
        add(modetable.page(SANDWICH), 11, 20 + k, f"mon_mianbaoxie_0{k % 3 + 1}.png", rel_tooth(n, dx, dy), rot=(0, 30, -20, 15, 45)[k])
    for k, pos in enumerate(("{-112,12}", "{108,4}")):
        add(modetable.page(SANDWICH), 18, 30 + k, "mon_touming.png", pos, ani=300, orig=304)
    add(modetable.page(SANDWICH), 19, 40, "mon_touming.png", "{0,-12}", ani=302, orig=305)
    write_monsters(recs)
    return [
        {"ID": 300, "FilePath": "Ani/GameMonster/GameMonster.ExportJson", "FileName": "Jiangzhi", "AniName": "jiang_wash"},
        {"ID": 301, "FilePath": "Ani/GameMonster/GameMonster.ExportJson", "FileName": "Jiangzhi", "AniName": "jiang_back"},
        {"ID": 302, "FilePath": "Ani/GameMonster/GameMonster.ExportJson", "FileName": "Shuitan", "AniName": "shuitan_fill"},
        {"ID": 303, "FilePath": "Ani/GameMonster/GameMonster.ExportJson", "FileName": "Shuitan", "AniName": "shuitan_suck"},
        {"ID": 304, "FilePath": "Ani/GameMonster/GameMonster.ExportJson", "FileName": "Jiangzhi", "AniName": "jiang_idle"},
        {"ID": 305, "FilePath": "Ani/GameMonster/GameMonster.ExportJson", "FileName": "Shuitan", "AniName": "shuitan_idle"},
    ]


COLOURS = [(255, 255, 255), (255, 158, 196), (92, 196, 250), (79, 214, 181), (255, 212, 59), (165, 139, 240), (255, 93, 108), (255, 159, 67)]


def colour_records():
    out("config/Yanse.json", "[\n" + ",\n".join("  " + json.dumps({"ID": i, "Red": r, "Green": g_, "Blue": b}) for i, (r, g_, b) in enumerate(COLOURS)) + "\n]\n")
    out("config/Tuan.json", "[\n" + ",\n".join("  " + json.dumps({"ID": i, "Img": f"tuan_0{i + 1}.png"}) for i in range(6)) + "\n]\n")


def ani_records(extra):
    recs = [{"ID": 57, "FilePath": "Ani/Shake/Shake.ExportJson", "FileName": "Shake", "AniName": "shake"}] + extra
    merge_ani_records(recs)


def pictures():
    for d in [SHEET] + MOUTH_SHEETS:
        full = os.path.join(svgkit.ROOT, d)
        if os.path.isdir(full):
            for f in os.listdir(full):
                if f.endswith(".svg"):
                    os.remove(os.path.join(full, f))
    teeth()
    for i in range(6):
        mouth(i)
    lamp(False)
    lamp(True)
    lamp_beam()
    tray()
    white()
    star()
    pick_buttons()
    tools()
    fx()
    crumbs()
    stains()
    lettuce()
    sauce_and_puddle()
    patterns()
    tips()
    shake_parts()
    mode_tools()
    other_tips()
    # the colour gun's paint, loaded as a picture file of its own and tinted by the game
    write("picture/ui_item_penqiang_yanse_02.png", 90, 90, path("M 45 90 L 4 10 C 20 0 70 0 86 10 Z", WHITE, 4),
          "The colour spray gun's paint spray, white so the chosen colour tints it.")


if __name__ == "__main__":
    pictures()
    item_armatures()
    monster_armatures()
    shake_armature()
    particles()
    ui_game()
    ui_ya()
    anis = item_records()
    anis += monster_records()
    colour_records()
    ani_records(anis)
