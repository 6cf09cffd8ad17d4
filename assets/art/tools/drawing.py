#!/usr/bin/env python3
"""Draws the drawing screen's art: its buttons and shelf, the brush and eraser, the nine stickers,
the nine picture stamps and the three pickers' frames and entries. Run after changing a drawing;
it rewrites the SVG files below (which are committed)."""
import os

import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import svgkit  # noqa: E402  (only for the output tree)

ART = svgkit.ROOT
SHEET = os.path.join(ART, "picture", "draw.sheet")
# The pickers' frame and cells: resident only while a picker is open.
PICKER_SHEET = os.path.join(ART, "picture", "draw_picker.sheet")
PICTURES = os.path.join(ART, "picture")

INK = "#4A3B5C"
WHITE = "#FFFFFF"
SHADE = "#DCE8F5"
GREEN, GREEN_D = "#7CD13F", "#4F9E1E"
RED, RED_D = "#FF5D6C", "#D93A4E"
GRAPE, GRAPE_D = "#A58BF0", "#7A5FD1"
SKY, SKY_D, SKY_PALE = "#5CC4FA", "#2F93D9", "#D3F0FF"
MINT, MINT_D = "#4FD6B5", "#26A98B"
SUN, SUN_D = "#FFD43B", "#F2A516"
PINK, PINK_D = "#FF9EC4", "#E5689A"
BLUSH = "#FFB8CF"
CREAM, CREAM_D = "#FFF7E3", "#F6E6C3"
TANG, TANG_D = "#FF9F43", "#E07B1F"
COCOA, COCOA_D = "#B97A57", "#8E5A3C"

# The brush colours of the drawing screen, by brush colour index.
BRUSH_COLOURS = ["#736AEC", "#E86FED", "#EC746C", "#6CECBC", "#FFA956", "#FF588A", "#68F174", "#68BAF0", "#F2FF53"]


def svg(w, h, body, note):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'  <!-- {note} -->\n{body}\n</svg>\n')


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def shine(x, y, rx=14, ry=8):
    return (f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" transform="rotate(-35 {x} {y})" fill="{WHITE}" '
            f'opacity="0.7"/>')


# --- icons (drawn in a 112 x 120 button, face centred at (56, 56)) -------------------------------------

def icon_brush(tip=PINK):
    return (f'<g transform="rotate(35 56 56)">'
            f'<rect x="49" y="14" width="14" height="44" rx="7" fill="{COCOA}" stroke="{INK}" stroke-width="5"/>'
            f'<rect x="46" y="54" width="20" height="12" rx="3" fill="{SHADE}" stroke="{INK}" stroke-width="5"/>'
            f'<path d="M 46 66 Q 44 86 56 98 Q 68 86 66 66 Z" fill="{tip}" stroke="{INK}" stroke-width="5" '
            f'stroke-linejoin="round"/></g>')


def icon_eraser():
    return (f'<g transform="rotate(-30 56 58)">'
            f'<rect x="26" y="40" width="60" height="36" rx="10" fill="{PINK}" stroke="{INK}" stroke-width="5"/>'
            f'<path d="M 56 40 L 76 40 Q 86 40 86 50 L 86 66 Q 86 76 76 76 L 56 76 Z" fill="{SKY}" stroke="{INK}" '
            f'stroke-width="5" stroke-linejoin="round"/></g>'
            f'<circle cx="30" cy="88" r="3" fill="{WHITE}"/><circle cx="42" cy="94" r="2.5" fill="{WHITE}"/>')


def icon_stamp():
    return star_path(56, 56, 30, 14, SUN) + f'<circle cx="48" cy="50" r="4" fill="{WHITE}"/>'


def icon_undo():
    return (f'<path d="M 40 40 L 24 54 L 40 68" fill="none" stroke="{INK}" stroke-width="16" stroke-linecap="round" '
            f'stroke-linejoin="round"/>'
            f'<path d="M 28 54 L 62 54 Q 86 54 86 72 Q 86 88 62 88 L 52 88" fill="none" stroke="{INK}" '
            f'stroke-width="16" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M 40 40 L 24 54 L 40 68" fill="none" stroke="{WHITE}" stroke-width="7" stroke-linecap="round" '
            f'stroke-linejoin="round"/>'
            f'<path d="M 28 54 L 62 54 Q 86 54 86 72 Q 86 88 62 88 L 52 88" fill="none" stroke="{WHITE}" '
            f'stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>')


def icon_sticker():
    # A little party hat with a pompom: the sticker picker.
    return (f'<path d="M 56 22 L 82 86 Q 56 96 30 86 Z" fill="{SKY}" stroke="{INK}" stroke-width="5" '
            f'stroke-linejoin="round"/>'
            f'<path d="M 44 56 Q 56 60 68 56" fill="none" stroke="{WHITE}" stroke-width="5" stroke-linecap="round"/>'
            f'<circle cx="56" cy="20" r="9" fill="{PINK}" stroke="{INK}" stroke-width="4"/>')


def icon_palette():
    dots = "".join(f'<circle cx="{x}" cy="{y}" r="7" fill="{c}" stroke="{INK}" stroke-width="3"/>'
                   for (x, y, c) in [(40, 46, RED), (56, 38, SUN), (72, 46, MINT), (76, 62, SKY)])
    return (f'<path d="M 56 24 Q 92 24 92 56 Q 92 76 76 76 Q 66 76 68 86 Q 70 96 56 94 Q 20 92 20 58 Q 20 24 56 24 Z" '
            f'fill="{CREAM}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>' + dots)


def round_button(face, lip, icon, note, pressed=False):
    dy = 6 if pressed else 0
    body = (f'  <circle cx="56" cy="64" r="50" fill="{lip}" stroke="{INK}" stroke-width="6"/>\n'
            f'  <circle cx="56" cy="{56 + dy}" r="50" fill="{face}" stroke="{INK}" stroke-width="6"/>\n'
            f'  {shine(34, 32 + dy)}\n  <g transform="translate(0 {dy})">{icon}</g>')
    return svg(112, 120, body, note)


# --- shapes ----------------------------------------------------------------------------------------------

def star_path(cx, cy, r, ri, fill, stroke=INK, sw=5):
    import math
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else ri
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return (f'<polygon points="{" ".join(pts)}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}" '
            f'stroke-linejoin="round"/>')


def heart_path(cx, cy, s, fill, sw=5):
    return (f'<path d="M {cx} {cy + 0.9 * s} C {cx - 1.3 * s} {cy - 0.1 * s} {cx - 0.9 * s} {cy - 1.0 * s} {cx} '
            f'{cy - 0.45 * s} C {cx + 0.9 * s} {cy - 1.0 * s} {cx + 1.3 * s} {cy - 0.1 * s} {cx} {cy + 0.9 * s} Z" '
            f'fill="{fill}" stroke="{INK}" stroke-width="{sw}" stroke-linejoin="round"/>')


def flower(cx, cy, r, petal, centre=SUN):
    import math
    petals = "".join(
        f'<circle cx="{cx + r * 0.62 * math.cos(k * math.pi / 3):.1f}" cy="{cy + r * 0.62 * math.sin(k * math.pi / 3):.1f}" '
        f'r="{r * 0.42:.1f}" fill="{petal}" stroke="{INK}" stroke-width="4"/>' for k in range(6))
    return petals + f'<circle cx="{cx}" cy="{cy}" r="{r * 0.36:.1f}" fill="{centre}" stroke="{INK}" stroke-width="4"/>'


# --- stamps (90 x 90 pictures of their own) -----------------------------------------------------------------

def stamps():
    s = {}
    s[1] = star_path(45, 48, 40, 18, SUN) + f'<circle cx="36" cy="40" r="5" fill="{WHITE}"/>'
    s[2] = heart_path(45, 44, 36, PINK) + shine(30, 30, 9, 5)
    s[3] = (f'<circle cx="45" cy="45" r="38" fill="{SKY_PALE}" stroke="{SKY_D}" stroke-width="5" opacity="0.95"/>'
            f'<path d="M 24 36 Q 28 22 42 18" fill="none" stroke="{WHITE}" stroke-width="7" stroke-linecap="round"/>'
            f'<circle cx="60" cy="62" r="5" fill="{WHITE}"/>')
    s[4] = flower(45, 45, 40, BLUSH)
    s[5] = (f'<path d="M 14 80 L 50 44" stroke="{INK}" stroke-width="12" stroke-linecap="round"/>'
            f'<path d="M 14 80 L 50 44" stroke="{GRAPE}" stroke-width="5" stroke-linecap="round"/>'
            + star_path(58, 34, 28, 13, SUN) + f'<circle cx="20" cy="22" r="4" fill="{SUN}"/>'
            f'<circle cx="80" cy="70" r="3.5" fill="{SUN}"/>')
    s[6] = (f'<path d="M 18 28 Q 18 8 34 10 Q 45 14 56 10 Q 72 8 72 28 Q 72 50 66 72 Q 62 84 56 74 L 50 56 Q 45 48 40 56 '
            f'L 34 74 Q 28 84 24 72 Q 18 50 18 28 Z" fill="{WHITE}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
            f'<circle cx="36" cy="32" r="4" fill="{INK}"/><circle cx="54" cy="32" r="4" fill="{INK}"/>'
            f'<path d="M 36 42 Q 45 50 54 42" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>'
            f'<circle cx="30" cy="40" r="4" fill="{BLUSH}"/><circle cx="60" cy="40" r="4" fill="{BLUSH}"/>')
    bands = [(RED, 40), (SUN, 32), (GREEN, 24), (SKY, 16)]
    s[7] = "".join(f'<path d="M {45 - r} 66 A {r} {r} 0 0 1 {45 + r} 66" fill="none" stroke="{INK}" stroke-width="10"/>'
                   f'<path d="M {45 - r} 66 A {r} {r} 0 0 1 {45 + r} 66" fill="none" stroke="{c}" stroke-width="6"/>'
                   for c, r in bands) + (
        f'<ellipse cx="14" cy="70" rx="14" ry="9" fill="{WHITE}" stroke="{INK}" stroke-width="4"/>'
        f'<ellipse cx="76" cy="70" rx="14" ry="9" fill="{WHITE}" stroke="{INK}" stroke-width="4"/>')
    s[8] = (f'<path d="M 45 45 Q 20 10 10 30 Q 4 50 45 45 Z M 45 45 Q 70 10 80 30 Q 86 50 45 45 Z" fill="{MINT}" '
            f'stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M 45 45 Q 24 70 20 62 Q 18 50 45 45 Z M 45 45 Q 66 70 70 62 Q 72 50 45 45 Z" fill="{SUN}" '
            f'stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
            f'<ellipse cx="45" cy="48" rx="6" ry="18" fill="{GRAPE}" stroke="{INK}" stroke-width="4"/>')
    s[9] = (f'<circle cx="45" cy="45" r="22" fill="{SUN}" stroke="{INK}" stroke-width="5"/>'
            + "".join(f'<rect x="42" y="4" width="6" height="14" rx="3" fill="{SUN_D}" stroke="{INK}" stroke-width="2.5" '
                      f'transform="rotate({a} 45 45)"/>' for a in range(0, 360, 45))
            + f'<circle cx="38" cy="42" r="3" fill="{INK}"/><circle cx="52" cy="42" r="3" fill="{INK}"/>'
            f'<path d="M 38 51 Q 45 57 52 51" fill="none" stroke="{INK}" stroke-width="3.5" stroke-linecap="round"/>')
    names = ["star", "heart", "bubble", "flower", "fairy wand", "smiling tooth", "rainbow", "butterfly", "sun"]
    return {i: (svg(90, 90, "  " + body, f"Picture stamp: a {names[i - 1]}."), body) for i, body in s.items()}


# --- stickers (placed on the patient; sizes fit the face) -----------------------------------------------------

def stickers():
    t = {}
    t[1] = (150, 110, "a pink bow",
            f'<path d="M 75 55 L 14 16 Q 4 12 6 26 L 8 86 Q 10 98 22 92 Z" fill="{PINK}" stroke="{INK}" stroke-width="6" '
            f'stroke-linejoin="round"/>'
            f'<path d="M 75 55 L 136 16 Q 146 12 144 26 L 142 86 Q 140 98 128 92 Z" fill="{PINK}" stroke="{INK}" '
            f'stroke-width="6" stroke-linejoin="round"/>'
            f'<path d="M 30 40 L 30 70 M 120 40 L 120 70" stroke="{PINK_D}" stroke-width="5" stroke-linecap="round"/>'
            f'<rect x="58" y="36" width="34" height="38" rx="12" fill="{PINK_D}" stroke="{INK}" stroke-width="6"/>'
            + shine(24, 32, 8, 5))
    t[2] = (70, 56, "a red clown nose",
            f'<circle cx="35" cy="28" r="24" fill="{RED}" stroke="{INK}" stroke-width="6"/>' + shine(26, 18, 8, 5))
    t[3] = (150, 170, "a party hat",
            f'<path d="M 82 18 L 134 150 Q 75 168 16 150 Z" fill="{SKY}" stroke="{INK}" stroke-width="6" '
            f'stroke-linejoin="round"/>'
            f'<path d="M 58 78 Q 80 88 104 78 M 40 118 Q 76 132 118 118" fill="none" stroke="{SUN}" stroke-width="9" '
            f'stroke-linecap="round"/>'
            f'<path d="M 10 150 Q 75 176 140 150" fill="none" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
            f'<path d="M 10 150 Q 75 176 140 150" fill="none" stroke="{PINK}" stroke-width="7" stroke-linecap="round"/>'
            f'<circle cx="82" cy="16" r="13" fill="{PINK}" stroke="{INK}" stroke-width="5"/>')
    t[4] = (300, 130, "heart sunglasses",
            f'<path d="M 112 52 Q 150 38 188 52" fill="none" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>'
            f'<path d="M 6 44 L 30 40 M 294 44 L 270 40" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>'
            + heart_path(74, 62, 62, RED, 7) + heart_path(226, 62, 62, RED, 7)
            + shine(52, 44, 14, 8) + shine(204, 44, 14, 8))
    t[5] = (200, 80, "a curly moustache",
            f'<path d="M 100 30 Q 70 10 46 30 Q 26 48 12 34 Q 8 60 40 62 Q 76 62 100 44 Q 124 62 160 62 Q 192 60 188 34 '
            f'Q 174 48 154 30 Q 130 10 100 30 Z" fill="{COCOA}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
    t[6] = (150, 90, "a polka-dot bow tie",
            f'<path d="M 75 45 L 12 10 Q 4 8 4 18 L 4 72 Q 4 82 12 80 Z" fill="{GRAPE}" stroke="{INK}" stroke-width="6" '
            f'stroke-linejoin="round"/>'
            f'<path d="M 75 45 L 138 10 Q 146 8 146 18 L 146 72 Q 146 82 138 80 Z" fill="{GRAPE}" stroke="{INK}" '
            f'stroke-width="6" stroke-linejoin="round"/>'
            + "".join(f'<circle cx="{x}" cy="{y}" r="6" fill="{WHITE}"/>' for x, y in
                      [(26, 30), (30, 60), (48, 44), (124, 30), (120, 60), (102, 44)])
            + f'<rect x="60" y="28" width="30" height="34" rx="10" fill="{GRAPE_D}" stroke="{INK}" stroke-width="6"/>')
    t[7] = (200, 130, "a golden crown",
            f'<path d="M 16 116 L 10 30 L 54 70 L 100 14 L 146 70 L 190 30 L 184 116 Z" fill="{SUN}" stroke="{INK}" '
            f'stroke-width="7" stroke-linejoin="round"/>'
            f'<rect x="14" y="96" width="172" height="26" rx="10" fill="{SUN_D}" stroke="{INK}" stroke-width="6"/>'
            f'<circle cx="100" cy="86" r="11" fill="{PINK}" stroke="{INK}" stroke-width="4"/>'
            f'<circle cx="54" cy="90" r="8" fill="{SKY}" stroke="{INK}" stroke-width="4"/>'
            f'<circle cx="146" cy="90" r="8" fill="{MINT}" stroke="{INK}" stroke-width="4"/>'
            f'<circle cx="10" cy="28" r="8" fill="{WHITE}" stroke="{INK}" stroke-width="4"/>'
            f'<circle cx="100" cy="12" r="9" fill="{WHITE}" stroke="{INK}" stroke-width="4"/>'
            f'<circle cx="190" cy="28" r="8" fill="{WHITE}" stroke="{INK}" stroke-width="4"/>')
    t[8] = (150, 170, "a teddy bear",
            f'<circle cx="40" cy="28" r="20" fill="{COCOA}" stroke="{INK}" stroke-width="6"/>'
            f'<circle cx="110" cy="28" r="20" fill="{COCOA}" stroke="{INK}" stroke-width="6"/>'
            f'<ellipse cx="75" cy="128" rx="52" ry="40" fill="{COCOA}" stroke="{INK}" stroke-width="6"/>'
            f'<circle cx="75" cy="64" r="46" fill="{COCOA}" stroke="{INK}" stroke-width="6"/>'
            f'<ellipse cx="75" cy="130" rx="28" ry="22" fill="{CREAM_D}"/>'
            f'<ellipse cx="75" cy="80" rx="20" ry="15" fill="{CREAM}" stroke="{INK}" stroke-width="4"/>'
            f'<circle cx="58" cy="58" r="6" fill="{INK}"/><circle cx="92" cy="58" r="6" fill="{INK}"/>'
            f'<circle cx="60" cy="56" r="2" fill="{WHITE}"/><circle cx="94" cy="56" r="2" fill="{WHITE}"/>'
            f'<ellipse cx="75" cy="74" rx="7" ry="5" fill="{INK}"/>'
            f'<path d="M 68 84 Q 75 90 82 84" fill="none" stroke="{INK}" stroke-width="3.5" stroke-linecap="round"/>'
            + heart_path(75, 126, 13, RED, 4))
    t[9] = (130, 200, "a balloon",
            f'<path d="M 65 126 Q 52 150 70 166 Q 84 180 66 198" fill="none" stroke="{INK}" stroke-width="4" '
            f'stroke-linecap="round"/>'
            f'<ellipse cx="65" cy="64" rx="56" ry="62" fill="{MINT}" stroke="{INK}" stroke-width="6"/>'
            f'<path d="M 56 124 L 74 124 L 70 134 L 60 134 Z" fill="{MINT_D}" stroke="{INK}" stroke-width="4" '
            f'stroke-linejoin="round"/>' + shine(40, 36, 16, 9))
    return {i: (w, h, svg(w, h, "  " + body, f"Sticker: {what}."), body, what) for i, (w, h, what, body) in t.items()}


# --- panels and picker cells ---------------------------------------------------------------------------------

def shelf():
    # The tray behind the screen's three big buttons, 620 x 150.
    body = (f'  <rect x="8" y="22" width="604" height="122" rx="44" fill="{SKY_D}" stroke="{INK}" stroke-width="8"/>\n'
            f'  <rect x="8" y="10" width="604" height="122" rx="44" fill="{SKY}" stroke="{INK}" stroke-width="8"/>\n'
            f'  <rect x="40" y="26" width="540" height="22" rx="11" fill="{WHITE}" opacity="0.35"/>')
    return svg(620, 150, body, "The shelf under the draw, sticker and camera buttons.")


def brush_panel():
    body = (f'  <rect x="8" y="22" width="604" height="150" rx="50" fill="{CREAM_D}" stroke="{INK}" stroke-width="8"/>\n'
            f'  <rect x="8" y="10" width="604" height="150" rx="50" fill="{CREAM}" stroke="{INK}" stroke-width="8"/>')
    return svg(620, 180, body, "The tool panel of draw mode: eraser, brushes, stamps, undo.")


def picker_frame():
    body = (f'  <rect x="10" y="26" width="540" height="600" rx="60" fill="{SKY_D}" stroke="{INK}" stroke-width="8"/>\n'
            f'  <rect x="10" y="14" width="540" height="600" rx="60" fill="{SKY}" stroke="{INK}" stroke-width="8"/>\n'
            f'  <rect x="40" y="110" width="480" height="480" rx="40" fill="{CREAM}" stroke="{INK}" stroke-width="6"/>\n'
            f'  {shine(70, 50, 22, 10)}')
    return svg(560, 640, body, "A picker's frame: a blue card with a cream tray for nine entries.")


def cell(inner, note, pressed=False):
    dy = 5 if pressed else 0
    body = (f'  <rect x="5" y="12" width="130" height="126" rx="30" fill="{CREAM_D}" stroke="{INK}" stroke-width="5"/>\n'
            f'  <rect x="5" y="{5 + dy}" width="130" height="126" rx="30" fill="{WHITE}" stroke="{INK}" stroke-width="5"/>\n'
            f'  <g transform="translate(0 {dy})">{inner}</g>')
    return svg(140, 142, body, note)


def fit(body, w, h, box=104, cx=70, cy=68):
    s = min(box / w, box / h)
    return f'<g transform="translate({cx - w * s / 2:.1f} {cy - h * s / 2:.1f}) scale({s:.3f})">{body}</g>'


def paint_blob(colour):
    return (f'<path d="M 70 22 Q 104 26 108 58 Q 112 92 84 108 Q 58 120 38 102 Q 20 86 30 58 Q 38 24 70 22 Z" '
            f'fill="{colour}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>' + shine(52, 46, 12, 7))


def main():
    frames = {}
    frames["pen_brush_1.png"] = svg(40, 40, f'  <circle cx="20" cy="20" r="18" fill="{WHITE}"/>',
                                    "The brush: its width sets the stroke (0.3 of it as the radius).")
    frames["clean_brush.png"] = svg(70, 70, f'  <circle cx="35" cy="35" r="33" fill="{WHITE}"/>',
                                    "The eraser: a wider round tip.")
    buttons = {
        "draw_btn_draw": (MINT, MINT_D, icon_brush(), "Draw mode"),
        "draw_btn_adorn": (PINK, PINK_D, icon_sticker(), "Stickers"),
        "draw_btn_camera": (SUN, SUN_D, None, "Camera"),
        "draw_btn_return": (GRAPE, GRAPE_D, None, "Leave draw mode"),
        "draw_btn_eraser": (SKY, SKY_D, icon_eraser(), "Eraser"),
        "draw_btn_brushes": (MINT, MINT_D, icon_palette(), "Brush colours"),
        "draw_btn_picture": (PINK, PINK_D, icon_stamp(), "Picture stamps"),
        "draw_btn_undo": (TANG, TANG_D, icon_undo(), "Undo the last stroke"),
    }
    camera = (f'<path d="M 36 42 L 44 42 L 48 34 L 64 34 L 68 42 L 78 42 Q 84 42 84 48 L 84 74 Q 84 80 78 80 L 34 80 '
              f'Q 28 80 28 74 L 28 48 Q 28 42 36 42 Z" fill="{WHITE}" stroke="{INK}" stroke-width="6" '
              f'stroke-linejoin="round"/><circle cx="56" cy="61" r="13" fill="{SKY}" stroke="{INK}" stroke-width="5"/>'
              f'<circle cx="52" cy="57" r="4" fill="{WHITE}"/>')
    back = (f'<path d="M 66 30 L 38 56 L 66 82" fill="none" stroke="{INK}" stroke-width="22" stroke-linecap="round" '
            f'stroke-linejoin="round"/><path d="M 66 30 L 38 56 L 66 82" fill="none" stroke="{WHITE}" stroke-width="10" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')
    for name, (face, lip, icon, what) in buttons.items():
        icon = icon or (camera if name == "draw_btn_camera" else back)
        frames[name + ".png"] = round_button(face, lip, icon, f"Round button: {what}, normal.")
        frames[name + "_pressed.png"] = round_button(face, lip, icon, f"Round button: {what}, pressed.", True)
    frames["draw_shelf.png"] = shelf()
    frames["draw_brush_panel.png"] = brush_panel()
    frames["picker_frame.png"] = picker_frame()

    for i, (w, h, text, body, what) in stickers().items():
        # The crown's picture has room below it, so that at its place it sits on the hair, not the brows.
        lift = 60 if i == 7 else 0
        frames[f"zhuangshiwu_{i:02d}.png"] = svg(w, h + lift, "  " + body, f"Sticker: {what}.") if lift else text
        frames[f"picker_adorn_{i:02d}.png"] = cell(fit(body, w, h), f"Sticker picker entry: {what}.")
    for i, (text, body) in stamps().items():
        write(os.path.join(PICTURES, f"sign_tuan_{i:02d}.png.svg"), text)
        frames[f"picker_picture_{i:02d}.png"] = cell(fit(body, 90, 90, 96), f"Stamp picker entry {i}.")
    for i, colour in enumerate(BRUSH_COLOURS, 1):
        frames[f"picker_brush_{i:02d}.png"] = cell(paint_blob(colour), f"Brush colour entry {i}: {colour}.")

    frames["draw_ring.png"] = ring()

    for sheet in (SHEET, PICKER_SHEET):
        os.makedirs(sheet, exist_ok=True)
        for old in os.listdir(sheet):
            if old.endswith(".svg"):
                os.remove(os.path.join(sheet, old))
    for name, text in frames.items():
        sheet = PICKER_SHEET if name.startswith("picker_") else SHEET
        write(os.path.join(sheet, name + ".svg"), text)


    armature()
    particles()
    records()


def ring():
    # A ring of paint dots in the brush colours that turns behind the draw button.
    import math
    dots = "".join(
        f'<circle cx="{75 + 62 * math.cos(k * math.pi / 6):.1f}" cy="{75 + 62 * math.sin(k * math.pi / 6):.1f}" '
        f'r="{9 if k % 2 else 11}" fill="{BRUSH_COLOURS[k % 9]}" stroke="{INK}" stroke-width="3.5"/>' for k in range(12))
    return svg(150, 150, "  " + dots, "The turning ring of paint dots behind the draw button.")


ASSETS = os.path.dirname(ART)


def armature():
    import json
    keys = [{"frame": 0, "rotation": 0}, {"frame": 359, "rotation": 359}]
    data = {"version": 1, "frameRate": 60, "sheets": ["picture/draw.plist"],
            "armatures": [{"name": "DrawDeco",
                           "bones": [{"name": "ring", "z": 0, "displays": [{"frame": "draw_ring.png"}]}],
                           "movements": [{"name": "Ani_draw_xuanzhuan", "duration": 360, "loop": True,
                                          "bones": {"ring": keys}}]}]}
    write(os.path.join(ASSETS, "Ani/DrawDeco/DrawDeco.ExportJson"), json.dumps(data, indent=1) + "\n")


def particles():
    common = dict(maxParticles=14, duration=-1, emissionRate=5, life=2.4, lifeVar=0.6, angle=90, angleVar=30,
                  speed=36, speedVar=14, gravityX=0, gravityY=12, startSize=30, startSizeVar=10, endSize=8,
                  startSpin=0, startSpinVar=40, endSpin=120, endSpinVar=60, positionVarX=150, positionVarY=260)
    for name, texture, colour in [("paizhao", "star.png", (1, 0.95, 0.6)), ("paizhao1", "sparkle.png", (1, 1, 1))]:
        rows = "".join(f"  <key>{k}</key><{'integer' if isinstance(v, int) and k == 'maxParticles' else 'real'}>{v}"
                       f"</{'integer' if isinstance(v, int) and k == 'maxParticles' else 'real'}>\n"
                       for k, v in common.items())
        col = lambda a: "".join(f"<real>{c}</real>" for c in colour) + f"<real>{a}</real>"
        text = ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n' + rows +
                f"  <key>startColor</key><array>{col(1)}</array>\n"
                f"  <key>endColor</key><array>{col(0)}</array>\n"
                '  <key>blend</key><string>normal</string>\n'
                '  <key>positionType</key><string>relative</string>\n'
                f"  <key>textureFile</key><string>{texture}</string>\n</dict>\n</plist>\n")
        write(os.path.join(ASSETS, f"Particles/{name}.plist"), text)


def records():
    import json
    mine = [{"ID": 144, "FilePath": "Ani/DrawDeco/DrawDeco.ExportJson", "FileName": "DrawDeco",
             "AniName": "Ani_draw_xuanzhuan"}]
    path = os.path.join(ASSETS, "config/Ani.json")
    have = json.load(open(path)) if os.path.exists(path) else []
    ids = {r["ID"] for r in mine}
    merged = sorted([r for r in have if r.get("ID") not in ids] + mine, key=lambda r: r.get("ID", 0))
    write(path, "[\n" + ",\n".join("  " + json.dumps(r) for r in merged) + "\n]\n")


if __name__ == "__main__":
    main()
