"""The six patients, drawn once in a 280 by 340 box and emitted at every size the screens ask for.
Chibi proportions (a big head on a small body) so the face with its open smile reads first."""
from svgkit import *

W, H = 280, 340

# id: name, fur/skin, its shade, body (shirt or fur), body shade, extra
PATIENTS = [
    dict(kind="girl", skin=SKIN, shade=SKIN_D, shirt=PINK, shirt_d=PINK_D, hair=COCOA, hair_d=COCOA_D),
    dict(kind="lion", skin=YELLOW, shade=YELLOW_D, shirt=GREEN, shirt_d=GREEN_D, hair=TANGERINE, hair_d=TANGERINE_D),
    dict(kind="bunny", skin=LAVENDER, shade=LAVENDER_D, shirt=SKY, shirt_d=SKY_D, hair=PINK, hair_d=PINK_D),
    dict(kind="dino", skin=GREEN, shade=GREEN_D, shirt=GREEN, shirt_d=GREEN_D, hair=YELLOW, hair_d=YELLOW_D),
    dict(kind="hippo", skin=SKY, shade=SKY_D, shirt=YELLOW, shirt_d=YELLOW_D, hair=SKY_PALE, hair_d=SKY),
    dict(kind="boy", skin=DEEP_SKIN, shade=DEEP_SKIN_D, shirt=MINT, shirt_d=MINT_D, hair=ESPRESSO, hair_d=ESPRESSO),
]


def shaded(shape_tpl, main, dark, cid, width=6, dx=-12, dy=-10):
    """A body part with one shared outline and a flat shade along its lower right: the part in its
    dark colour, then the main colour shifted up-left and clipped to the part."""
    s = shape_tpl
    out = f'<clipPath id="{cid}">{s}</clipPath>'
    out += s.replace("/>", f' fill="{INK}" stroke="{INK}" stroke-width="{2 * width}" stroke-linejoin="round"/>')
    out += s.replace("/>", f' fill="{dark}"/>')
    out += g(s.replace("/>", f' fill="{main}"/>'), f"translate({dx} {dy})", clip_path=f"url(#{cid})")
    return out


def eyes(y, joy, dx=32, cx=140):
    out = ""
    for x in (cx - dx, cx + dx):
        if joy:
            out += f'<path d="M {x - 14} {y + 4} Q {x} {y - 14} {x + 14} {y + 4}" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>'
        else:
            out += f'<ellipse cx="{x}" cy="{y}" rx="13" ry="18" fill="{INK}"/>'
            out += f'<circle cx="{x + 4}" cy="{y - 7}" r="5.5" fill="{WHITE}"/><circle cx="{x - 4}" cy="{y + 7}" r="2.2" fill="{WHITE}"/>'
    return out


def cheeks(y, dx=58, cx=140):
    return "".join(f'<ellipse cx="{x}" cy="{y}" rx="15" ry="9" fill="{BLUSH}"/>' for x in (cx - dx, cx + dx))


def mouth(y, joy, half=36, buck=False):
    """Wide open smile: a row of white teeth on top, a pink tongue below."""
    h = 56 if joy else 48
    hw = half + (6 if joy else 0)
    l, r = 140 - hw, 140 + hw
    d = f"M {l} {y} Q 140 {y + 8} {r} {y} Q {r - 4} {y + h} 140 {y + h + 2} Q {l + 4} {y + h} {l} {y} Z"
    out = f'<clipPath id="mouth"><path d="{d}"/></clipPath>'
    out += f'<path d="{d}" fill="{PINK_D}"/>'
    inner = f'<ellipse cx="140" cy="{y + h - 2}" rx="{hw * 0.55}" ry="{h * 0.3}" fill="{PINK}"/>'
    if buck:
        inner += f'<rect x="122" y="{y - 4}" width="17" height="22" rx="5" fill="{WHITE}" stroke="{TOOTH_SHADE}" stroke-width="2"/>'
        inner += f'<rect x="141" y="{y - 4}" width="17" height="22" rx="5" fill="{WHITE}" stroke="{TOOTH_SHADE}" stroke-width="2"/>'
    else:
        inner += f'<path d="M {l} {y - 4} L {r} {y - 4} L {r} {y + 12} Q 140 {y + 20} {l} {y + 12} Z" fill="{WHITE}"/>'
        inner += f'<path d="M 140 {y + 4} L 140 {y + 16}" stroke="{TOOTH_SHADE}" stroke-width="3" stroke-linecap="round"/>'
    out += g(inner, clip_path="url(#mouth)")
    out += f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
    return out


def body(p, joy):
    """Little body: feet, arms and a rounded torso (shirt or fur), drawn under the head."""
    skin, skin_d = p["skin"], p["shade"]
    shirt, shirt_d = p["shirt"], p["shirt_d"]
    animal = p["kind"] in ("lion", "bunny", "dino", "hippo")
    arm = skin
    out = ""
    feet_col = skin if animal else (SKY_D if p["kind"] == "girl" else COCOA)
    for x in (108, 172):
        out += stroked(f'<ellipse cx="{x}" cy="{318}" rx="28" ry="15"/>', feet_col)
    # arms: down at the sides, or waving up when happy
    for side in (-1, 1):
        x = 140 + side * 62
        rot = side * (-130 if joy else 28)
        cy = 250 if not joy else 236
        out += g(stroked('<ellipse cx="0" cy="22" rx="17" ry="30"/>', arm), f"translate({x} {cy}) rotate({rot})")
    torso = '<path d="M 84 304 C 78 248 102 214 140 214 C 178 214 202 248 196 304 Q 140 318 84 304 Z"/>'
    out += shaded(torso, shirt, shirt_d, "torso")
    if animal:
        belly = CREAM if p["kind"] != "dino" else GREEN_L
        out += f'<ellipse cx="136" cy="272" rx="34" ry="28" fill="{belly}"/>'
    else:
        # a big tooth on the shirt: the game's emblem
        out += g(f'<path d="M -16 -10 C -16 -20 -4 -22 0 -16 C 4 -22 16 -20 16 -10 C 16 2 12 8 10 16 C 8 22 4 22 3 16 L 0 10 L -3 16 C -4 22 -8 22 -10 16 C -12 8 -16 2 -16 -10 Z" fill="{WHITE}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>', "translate(140 266)")
    if p["kind"] == "dino":
        # tail peeking out on the right
        out = stroked('<path d="M 190 290 Q 236 300 252 262 Q 240 306 196 306 Z"/>', GREEN) + out
    return out


def head(p, joy):
    k = p["kind"]
    skin, shade = p["skin"], p["shade"]
    hair, hair_d = p["hair"], p["hair_d"]
    out = ""
    ey, my = 128, 158
    cheeks_y = 168
    buck = False
    if k == "girl":
        # pigtails with bows behind the head
        for side in (-1, 1):
            x = 140 + side * 100
            out += g(stroked('<ellipse cx="0" cy="0" rx="30" ry="44"/>', hair), f"translate({x} 156) rotate({side * -20})")
        out += shaded('<circle cx="140" cy="130" r="94"/>', skin, shade, "head")
        out += f'<path d="M 50 122 C 44 52 96 30 140 32 C 190 30 238 58 230 124 C 214 96 196 84 176 92 C 160 70 130 70 116 88 C 96 76 66 92 50 122 Z" fill="{hair}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
        out += f'<path d="M 86 58 Q 112 44 138 46" fill="none" stroke="{WHITE}" stroke-width="7" stroke-linecap="round" opacity="0.55"/>'
        for side in (-1, 1):
            out += bow(f"translate({140 + side * 94} 98) rotate({side * 30})", 24, 16, 30, 9, 5, 4)
    elif k == "boy":
        out += shaded('<circle cx="140" cy="130" r="94"/>', skin, shade, "head")
        for x in (48, 232):
            out += stroked(f'<circle cx="{x}" cy="140" r="18"/>', skin)
        curls = [(64, 92, 26), (84, 62, 28), (116, 46, 30), (152, 42, 30), (186, 52, 28), (212, 78, 26), (224, 104, 20), (56, 118, 18)]
        out += curl_cap(curls, hair, 4, slice(1, 6))
        # re-draw the forehead over the curls' lower edge
        out += f'<path d="M 70 112 Q 100 86 140 92 Q 180 86 212 112 Q 196 100 140 104 Q 84 100 70 112 Z" fill="{skin}"/>'
    elif k == "lion":
        out += mane(140, 134, 100, 96, 14, 30, 104, hair, hair_d, (100, 96), 12, 12)
        for x in (74, 206):
            out += stroked(f'<circle cx="{x}" cy="62" r="22"/>', skin) + f'<circle cx="{x}" cy="62" r="11" fill="{shade}"/>'
        out += shaded('<circle cx="140" cy="138" r="84"/>', skin, shade, "head")
        out += f'<ellipse cx="140" cy="176" rx="52" ry="34" fill="{CREAM}"/>'
        out += f'<path d="M 128 150 Q 140 144 152 150 Q 150 162 140 164 Q 130 162 128 150 Z" fill="{COCOA}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
        ey, my, cheeks_y = 122, 170, 160
    elif k == "bunny":
        for side in (-1, 1):
            x = 140 + side * 40
            out += g(stroked('<ellipse cx="0" cy="-46" rx="25" ry="52"/>', skin) + f'<ellipse cx="0" cy="-42" rx="12" ry="36" fill="{PINK}"/>',
                     f"translate({x} 104) rotate({side * 12})")
        out += shaded('<ellipse cx="140" cy="146" rx="98" ry="86"/>', skin, shade, "head")
        out += f'<ellipse cx="140" cy="180" rx="50" ry="32" fill="{WHITE}"/>'
        out += f'<ellipse cx="140" cy="160" rx="11" ry="8" fill="{PINK_D}" stroke="{INK}" stroke-width="4"/>'
        # a little flower behind one ear
        out += g("".join(f'<circle cx="{10 * __import__("math").cos(i * 1.2566):.1f}" cy="{10 * __import__("math").sin(i * 1.2566):.1f}" r="9" fill="{YELLOW}" stroke="{INK}" stroke-width="4"/>' for i in range(5))
                 + f'<circle cx="0" cy="0" r="7" fill="{TANGERINE}" stroke="{INK}" stroke-width="4"/>', "translate(204 76)")
        ey, my, cheeks_y, buck = 130, 172, 168, True
    elif k == "dino":
        spikes = "".join(f'<path d="M {x - 17} {y + 10} L {x} {y - 22} L {x + 17} {y + 10} Z"/>' for x, y in [(92, 66), (124, 52), (158, 52), (190, 66)])
        out += g(spikes.replace("/>", ' stroke-linejoin="round"/>'), fill=hair, stroke=INK, stroke_width=6)
        out += shaded('<path d="M 44 150 C 40 80 90 54 140 54 C 196 54 240 84 236 150 C 234 214 196 232 140 232 C 84 232 46 214 44 150 Z"/>', skin, shade, "head")
        out += f'<ellipse cx="140" cy="186" rx="70" ry="38" fill="{GREEN_L}"/>'
        out += f'<ellipse cx="124" cy="160" rx="5" ry="4" fill="{GREEN_D}"/><ellipse cx="156" cy="160" rx="5" ry="4" fill="{GREEN_D}"/>'
        out += "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{GREEN_L}"/>' for x, y, r in [(78, 96, 9), (64, 120, 6), (204, 92, 7)])
        ey, my, cheeks_y = 118, 172, 162
    elif k == "hippo":
        for x in (80, 200):
            out += stroked(f'<ellipse cx="{x}" cy="66" rx="20" ry="17"/>', skin) + f'<ellipse cx="{x}" cy="68" rx="10" ry="8" fill="{PINK}"/>'
        out += shaded('<ellipse cx="140" cy="126" rx="92" ry="76"/>', skin, shade, "head")
        out += shaded('<ellipse cx="140" cy="184" rx="100" ry="52"/>', "#8FD8FC", SKY, "muzzle", 6, -8, -6)
        out += f'<ellipse cx="104" cy="160" rx="7" ry="5" fill="{SKY_D}"/><ellipse cx="176" cy="160" rx="7" ry="5" fill="{SKY_D}"/>'
        ey, my, cheeks_y = 106, 172, 150
    out += eyes(ey, joy)
    out += cheeks(cheeks_y if k not in ("hippo",) else cheeks_y, 66 if k in ("hippo",) else 58)
    out += mouth(my, joy, 34 if k != "hippo" else 44, buck)
    return out


def shine():
    return (f'<ellipse cx="84" cy="78" rx="16" ry="9" transform="rotate(-35 84 78)" fill="{WHITE}" opacity="0.6"/>'
            f'<circle cx="104" cy="64" r="4" fill="{WHITE}" opacity="0.7"/>')


def patient(i, joy=False):
    p = PATIENTS[i]
    out = body(p, joy) + head(p, joy)
    if p["kind"] not in ("boy", "girl"):
        out += shine()
    if joy:
        out += twinkle(36, 60, 18) + twinkle(248, 44, 14) + twinkle(252, 200, 11, PINK)
    return out


def emit(rel, i, scale, joy=False, note="", canvas=None):
    """Writes patient i at the scale; with canvas (w, h) the patient stands centred in that box."""
    w, h = round(W * scale), round(H * scale)
    cw, ch = canvas or (w, h)
    write(rel, cw, ch, g(patient(i, joy), f"translate({(cw - w) / 2:g} {(ch - h) / 2:g}) scale({scale})"), note)
