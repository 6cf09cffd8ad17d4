"""Backgrounds and pictures of the front-end screens: home, patient selection, the new-patient
popup, the mode wheel and the loading overlay shown at the start of a game."""
import math
from svgkit import *


def sky(w=640, h=960, burst=(320, 430), rays=18, glow=True):
    out = ('<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
           f'<stop offset="0" stop-color="{SKY_TOP}"/><stop offset="0.55" stop-color="{SKY_MID}"/>'
           f'<stop offset="1" stop-color="{SKY_LOW}"/></linearGradient>'
           f'<radialGradient id="glow" cx="{burst[0]}" cy="{burst[1]}" r="340" gradientUnits="userSpaceOnUse">'
           '<stop offset="0" stop-color="#FFFFFF" stop-opacity="0.8"/><stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/>'
           '</radialGradient></defs>')
    out += f'<rect width="{w}" height="{h}" fill="url(#sky)"/>'
    out += sunburst(burst[0], burst[1], 1300, rays, WHITE, 0.16)
    if glow:
        out += f'<rect width="{w}" height="{h}" fill="url(#glow)"/>'
    return out


def sunburst(cx, cy, r, rays, fill, opacity):
    d = ""
    for i in range(rays):
        a0 = math.radians(i * 360 / rays)
        a1 = math.radians(i * 360 / rays + 180 / rays)
        d += (f"M {cx} {cy} L {cx + r * math.cos(a0):.0f} {cy + r * math.sin(a0):.0f} "
              f"L {cx + r * math.cos(a1):.0f} {cy + r * math.sin(a1):.0f} Z ")
    return f'<path d="{d}" fill="{fill}" opacity="{opacity}"/>'


def hill(d, fill, light=None):
    out = f'<path d="{d}" fill="{fill}" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>'
    return out


def bubble(x, y, r):
    return (f'<circle cx="{x}" cy="{y}" r="{r}" fill="{WHITE}" fill-opacity="0.35" stroke="{WHITE}" stroke-width="4" opacity="0.9"/>'
            f'<ellipse cx="{x - r * 0.35}" cy="{y - r * 0.4}" rx="{r * 0.28}" ry="{r * 0.16}" transform="rotate(-35 {x - r * 0.35} {y - r * 0.4})" fill="{WHITE}"/>')


def flower(x, y, col, s=1.0):
    petals = "".join(f'<circle cx="{11 * math.cos(i * 1.2566):.1f}" cy="{11 * math.sin(i * 1.2566):.1f}" r="9"/>' for i in range(5))
    return g(g(petals, fill=col, stroke=INK, stroke_width=4) + f'<circle r="7" fill="{YELLOW}" stroke="{INK}" stroke-width="4"/>',
             f"translate({x} {y}) scale({s})")


def home_bg():
    out = sky(burst=(320, 470))
    out += cloud(48, 150, 1.0) + cloud(470, 96, 0.8) + cloud(500, 420, 0.6) + cloud(60, 470, 0.55)
    # far hills and near hills; the cover's patients stand on the big middle meadow
    out += hill("M -20 650 C 80 560 200 560 300 620 C 400 560 540 540 660 620 L 660 980 L -20 980 Z", MINT_HILL)
    out += hill("M -20 700 C 120 640 520 640 660 700 L 660 980 L -20 980 Z", GREEN_L)
    out += f'<path d="M 40 716 C 180 680 460 680 600 716" fill="none" stroke="{WHITE}" stroke-width="8" stroke-linecap="round" opacity="0.45"/>'
    out += hill("M -20 820 C 140 780 500 780 660 820 L 660 980 L -20 980 Z", GREEN)
    out += "".join(flower(x, y, c, s) for x, y, c, s in [(70, 760, PINK, 1), (574, 752, RED, 1), (120, 880, YELLOW, 0.9),
                                                           (530, 890, PINK, 0.9), (40, 860, WHITE, 0.8), (610, 850, GRAPE, 0.8)])
    out += "".join(bubble(x, y, r) for x, y, r in [(90, 330, 16), (560, 300, 20), (600, 560, 12), (40, 600, 10)])
    out += "".join(twinkle(x, y, r) for x, y, r in [(160, 60, 12), (420, 210, 10), (590, 200, 9), (46, 260, 9)])
    write("picture/home.sheet/home_bg.png", 640, 960, out,
          "The home screen: sky with a soft sunburst, clouds, a meadow on green hills where the six "
          "patients of the cover stand, flowers; calm in the middle for the logo, cover and start sign.")


def room_out_bg():
    out = f'<rect width="640" height="960" fill="{SKY_LOW}"/>'
    # wallpaper: soft stripes and little teeth dots
    out += "".join(f'<rect x="{x}" y="0" width="40" height="700" fill="{SKY_MID}" opacity="0.6"/>' for x in range(0, 640, 80))
    out += "".join(f'<circle cx="{x}" cy="{y}" r="5" fill="{WHITE}" opacity="0.9"/>' for x in range(40, 640, 80) for y in range(60, 680, 90))
    # a window with the sky and a cloud (rounded, so it still looks right when stretched)
    out += f'<rect x="44" y="102" width="176" height="196" rx="48" fill="{SKY_D}" stroke="{INK}" stroke-width="8"/>'
    out += f'<clipPath id="pane"><rect x="60" y="114" width="144" height="164" rx="34"/></clipPath>'
    out += g(f'<rect x="60" y="114" width="144" height="164" fill="{SKY_TOP}"/>' + cloud(82, 226, 0.75)
             + f'<ellipse cx="96" cy="140" rx="22" ry="10" transform="rotate(-30 96 140)" fill="{WHITE}" opacity="0.5"/>',
             clip_path="url(#pane)")
    out += f'<path d="M 132 114 L 132 278 M 60 196 L 204 196" stroke="{WHITE}" stroke-width="10"/>'
    out += f'<rect x="60" y="114" width="144" height="164" rx="34" fill="none" stroke="{INK}" stroke-width="6"/>'
    # a tooth poster on the right
    out += f'<rect x="428" y="112" width="150" height="176" rx="24" fill="{PINK_D}" stroke="{INK}" stroke-width="6"/>'
    out += f'<rect x="428" y="104" width="150" height="176" rx="24" fill="{CREAM}" stroke="{INK}" stroke-width="6"/>'
    out += g('<path d="M 30 40 C 30 14 62 8 80 22 C 98 8 130 14 130 40 C 132 70 122 88 118 110 C 114 134 108 160 96 160 C 84 160 86 126 80 122 C 74 126 76 160 64 160 C 52 160 46 134 42 110 C 38 88 28 70 30 40 Z" '
             f'fill="{WHITE}" stroke="{INK}" stroke-width="9" stroke-linejoin="round"/>'
             f'<ellipse cx="64" cy="70" rx="8" ry="11" fill="{INK}"/><ellipse cx="98" cy="70" rx="8" ry="11" fill="{INK}"/>'
             f'<path d="M 66 92 Q 81 112 96 92 Z" fill="{PINK_D}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>',
             "translate(446 122) scale(0.72)")
    out += twinkle(570, 110, 14)
    # wainscot and floor; the rug in the middle is the stage of the carousel's middle patient
    out += f'<rect x="-10" y="440" width="660" height="110" fill="{MINT}" stroke="{INK}" stroke-width="8"/>'
    out += "".join(f'<rect x="{x}" y="462" width="56" height="66" rx="12" fill="{MINT_HILL}"/>' for x in range(20, 640, 80))
    out += f'<rect x="-10" y="540" width="660" height="440" fill="{CREAM_D}" stroke="{INK}" stroke-width="8"/>'
    out += "".join(f'<path d="M {x} 552 L {x + (x - 320) * 0.9:.0f} 980" stroke="{CREAM}" stroke-width="8"/>' for x in range(20, 660, 100))
    out += f'<ellipse cx="320" cy="623" rx="236" ry="70" fill="{PINK_D}" stroke="{INK}" stroke-width="8"/>'
    out += f'<ellipse cx="320" cy="615" rx="236" ry="70" fill="{PINK}" stroke="{INK}" stroke-width="8"/>'
    out += f'<ellipse cx="320" cy="615" rx="190" ry="50" fill="none" stroke="{WHITE}" stroke-width="6" stroke-dasharray="4 18" stroke-linecap="round"/>'
    out += "".join(flower(x, y, c, 0.9) for x, y, c in [(70, 880, YELLOW), (580, 900, GRAPE)])
    # two little plants in pots at the sides
    for x in (40, 600):
        out += g(stroked('<path d="M -24 0 L 24 0 L 18 46 L -18 46 Z"/>', TANGERINE)
                 + stroked('<ellipse cx="-14" cy="-22" rx="14" ry="26" transform="rotate(-20 -14 -22)"/>', GREEN)
                 + stroked('<ellipse cx="14" cy="-26" rx="14" ry="30" transform="rotate(18 14 -26)"/>', GREEN_L), f"translate({x} 500)")
    write("picture/room.sheet/room_out_bg.jpg", 640, 960, out,
          "The patient selection: the waiting room outside the treatment room, a round window, a "
          "tooth poster, mint wainscot and a pink rug where the chosen patient stands.")


def select_bg():
    out = f'<rect width="640" height="960" fill="{YELLOW}"/>'
    out += sunburst(320, 560, 1400, 20, WHITE, 0.28)
    out += ('<defs><radialGradient id="glow" cx="320" cy="560" r="360" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="#FFFFFF" stop-opacity="0.75"/><stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/>'
            '</radialGradient></defs><rect width="640" height="960" fill="url(#glow)"/>')
    # bunting along the top
    cols = [RED, SKY, GREEN, PINK, GRAPE, TANGERINE]
    out += f'<path d="M -10 40 Q 320 110 650 40" fill="none" stroke="{INK}" stroke-width="6"/>'
    for i in range(11):
        x = -10 + i * 66 + 20
        t = (x + 10) / 660
        y = 40 + 4 * 70 * t * (1 - t) - 2
        out += f'<path d="M {x - 20} {y} L {x + 20} {y + 2} L {x} {y + 44} Z" fill="{cols[i % 6]}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
    # confetti
    import random
    rnd = random.Random(7)
    for _ in range(40):
        x, y = rnd.uniform(20, 620), rnd.uniform(140, 900)
        c = cols[rnd.randrange(6)]
        if rnd.random() < 0.5:
            out += f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{rnd.uniform(5, 8):.0f}" fill="{c}" opacity="0.7"/>'
        else:
            out += f'<rect x="{x:.0f}" y="{y:.0f}" width="16" height="8" rx="4" transform="rotate({rnd.uniform(0, 180):.0f} {x:.0f} {y:.0f})" fill="{c}" opacity="0.7"/>'
    out += hill("M -20 880 C 140 846 500 846 660 880 L 660 980 L -20 980 Z", GREEN)
    write("picture/mode.sheet/select_bg.png", 640, 960, out,
          "The mode wheel's screen: a sunny fairground with rays, bunting and confetti.")


def loading_overlay_bg():
    out = sky(burst=(320, 520))
    out += cloud(60, 170, 0.9) + cloud(480, 120, 0.75) + cloud(470, 500, 0.55) + cloud(40, 560, 0.5)
    out += hill("M -20 720 C 100 650 240 660 330 700 C 430 650 560 640 660 700 L 660 980 L -20 980 Z", MINT_HILL)
    out += hill("M -20 780 C 140 740 500 740 660 780 L 660 980 L -20 980 Z", GREEN_L)
    out += "".join(bubble(x, y, r) for x, y, r in [(110, 330, 18), (540, 300, 22), (590, 620, 12), (60, 680, 12), (300, 140, 12)])
    out += "".join(twinkle(x, y, r) for x, y, r in [(200, 80, 12), (430, 250, 10), (600, 220, 9)])
    write("picture/nativead.sheet/ui_loading_bg.png", 640, 960, out,
          "The loading overlay at the start of a game: sky, clouds, bubbles and hills, calm enough "
          "for an advertisement card to sit on it.")


def nativead_card():
    w, h = 400, 150
    out = f'<rect x="10" y="20" width="380" height="120" rx="60" fill="{SKY_D}" stroke="{INK}" stroke-width="8"/>'
    out += f'<rect x="10" y="10" width="380" height="120" rx="60" fill="{SKY}" stroke="{INK}" stroke-width="8"/>'
    out += f'<rect x="34" y="30" width="332" height="80" rx="40" fill="{CREAM}" stroke="{INK}" stroke-width="6"/>'
    # the tooth mascot peeking from the left, a toothbrush on the right
    out += g('<path d="M 30 40 C 30 14 62 8 80 22 C 98 8 130 14 130 40 C 132 70 122 88 118 110 C 114 134 108 160 96 160 C 84 160 86 126 80 122 C 74 126 76 160 64 160 C 52 160 46 134 42 110 C 38 88 28 70 30 40 Z" '
             f'fill="{WHITE}" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/>'
             f'<ellipse cx="64" cy="70" rx="8" ry="11" fill="{INK}"/><ellipse cx="98" cy="70" rx="8" ry="11" fill="{INK}"/>'
             f'<circle cx="67" cy="66" r="3.5" fill="{WHITE}"/><circle cx="101" cy="66" r="3.5" fill="{WHITE}"/>'
             f'<ellipse cx="50" cy="92" rx="10" ry="6" fill="{BLUSH}"/><ellipse cx="112" cy="92" rx="10" ry="6" fill="{BLUSH}"/>'
             f'<path d="M 66 90 Q 81 110 96 90 Z" fill="{PINK_D}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>',
             "translate(44 34) scale(0.5)")
    out += g(stroked('<rect x="0" y="-9" width="120" height="18" rx="9"/>', MINT)
             + stroked('<rect x="92" y="-30" width="34" height="26" rx="8"/>', WHITE, 5)
             + "".join(f'<path d="M {98 + 7 * i} -30 L {98 + 7 * i} -40" stroke="{SKY}" stroke-width="5" stroke-linecap="round"/>' for i in range(4)),
             "translate(214 86) rotate(-12)")
    out += twinkle(150, 56, 12) + twinkle(190, 86, 8, PINK) + twinkle(356, 48, 10)
    write("picture/nativead.sheet/ui_loading_img.png", w, h, out,
          "The plaque of the loading overlay: the tooth mascot and a toothbrush on a cream card "
          "in a sky-blue frame; the loading animation hops beneath it.")
