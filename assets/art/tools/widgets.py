"""Buttons, the lock, the popup card and the wheel with its six themed modes."""
import math
from svgkit import *
from screens import sunburst

TOOTH = ('M 30 40 C 30 14 62 8 80 22 C 98 8 130 14 130 40 C 132 70 122 88 118 110 C 114 134 108 160 96 160 '
         'C 84 160 86 126 80 122 C 74 126 76 160 64 160 C 52 160 46 134 42 110 C 38 88 28 70 30 40 Z')


def parents_icon():
    # a grown-up and a child side by side under a heart: the page for parents
    out = (f'<circle cx="42" cy="50" r="12" fill="{WHITE}" stroke="{INK}" stroke-width="5"/>'
           f'<path d="M 24 86 Q 24 64 42 64 Q 60 64 60 86 Z" fill="{WHITE}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
           f'<circle cx="74" cy="60" r="9" fill="{WHITE}" stroke="{INK}" stroke-width="5"/>'
           f'<path d="M 61 86 Q 61 71 74 71 Q 87 71 87 86 Z" fill="{WHITE}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
           f'<path d="M 58 40 C 52 30 40 34 46 42 L 58 52 L 70 42 C 76 34 64 30 58 40 Z" fill="{RED}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    return g(out, "translate(-2 -2)")


def home_buttons():
    for pressed in (False, True):
        suf = "_pressed" if pressed else ""
        write(f"picture/home.sheet/home_btn_parents{suf}.png", 112, 120,
              round_button(SKY if not pressed else "#55B5E6", SKY_D, parents_icon(), pressed),
              "Round sky-blue button to the parents' page: a grown-up and a child under a heart.")


def lock_body(s=1.0):
    """The padlock: a yellow body with a keyhole under a grey shackle (110 by 130)."""
    out = f'<path d="M 30 62 L 30 40 C 30 14 80 14 80 40 L 80 62" fill="none" stroke="{INK}" stroke-width="26" stroke-linecap="round"/>'
    out += f'<path d="M 30 62 L 30 40 C 30 14 80 14 80 40 L 80 62" fill="none" stroke="{GREY}" stroke-width="14" stroke-linecap="round"/>'
    out += f'<rect x="10" y="58" width="90" height="68" rx="22" fill="{YELLOW_D}" stroke="{INK}" stroke-width="6"/>'
    out += f'<rect x="10" y="54" width="90" height="64" rx="22" fill="{YELLOW}" stroke="{INK}" stroke-width="6"/>'
    out += f'<circle cx="55" cy="80" r="10" fill="{INK}"/><path d="M 50 82 L 48 102 L 62 102 L 60 82 Z" fill="{INK}"/>'
    out += f'<ellipse cx="28" cy="70" rx="8" ry="5" transform="rotate(-35 28 70)" fill="{WHITE}" opacity="0.7"/>'
    return g(out, f"scale({s})")


def select_parts():
    write("picture/select.sheet/select_lock.png", 110, 130, lock_body(),
          "The lock shown on a patient who is still locked: a chunky yellow padlock.")
    write("picture/select.sheet/select_shadow.png", 220, 44,
          f'<ellipse cx="110" cy="22" rx="106" ry="20" fill="{INK}" opacity="0.2"/>',
          "The ground shadow under the middle patient of the carousel.")


def unlock_parts():
    w, h = 460, 520
    out = f'<rect x="14" y="62" width="432" height="446" rx="56" fill="{GRAPE_D}" stroke="{INK}" stroke-width="8"/>'
    out += f'<rect x="14" y="54" width="432" height="446" rx="56" fill="{GRAPE}" stroke="{INK}" stroke-width="8"/>'
    out += f'<rect x="40" y="80" width="380" height="394" rx="40" fill="{CREAM}" stroke="{INK}" stroke-width="6"/>'
    out += f'<ellipse cx="80" cy="90" rx="24" ry="12" transform="rotate(-30 80 90)" fill="{WHITE}" opacity="0.6"/>'
    # a ribbon across the top with stars, and confetti in the corners
    out += f'<path d="M 40 38 L 420 38 L 400 64 L 420 92 L 40 92 L 60 64 Z" fill="{RED}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
    out += f'<path d="M 40 38 L 420 38 L 420 52 L 40 52 Z" fill="{WHITE}" opacity="0.25"/>'
    out += "".join(rounded_star(x, 64, 17, 8, YELLOW) for x in (150, 230, 310))
    out += "".join(f'<circle cx="{x}" cy="{y}" r="7" fill="{c}"/>' for x, y, c in [(70, 440, PINK), (96, 456, SKY), (392, 444, GREEN), (366, 458, YELLOW), (68, 120, MINT), (392, 120, PINK)])
    out += twinkle(76, 400, 14) + twinkle(390, 396, 12, PINK)
    write("picture/select.sheet/unlock_card.png", w, h, out,
          "The new-patient card: a grape frame with a cream inside and a red ribbon of stars; "
          "the whole card is its close target.")
    write("picture/select.sheet/unlock_glow.png", 360, 360,
          '<defs><radialGradient id="fade" cx="180" cy="180" r="180" gradientUnits="userSpaceOnUse">'
          f'<stop offset="0.25" stop-color="{YELLOW}" stop-opacity="0.95"/><stop offset="1" stop-color="{YELLOW}" stop-opacity="0"/>'
          '</radialGradient><clipPath id="disc"><circle cx="180" cy="180" r="178"/></clipPath></defs>'
          + g(sunburst(180, 180, 260, 12, "url(#fade)", 1), clip_path="url(#disc)")
          + f'<circle cx="180" cy="180" r="90" fill="#FFFFFF" opacity="0.55"/>',
          "The glow behind the new patient: soft yellow rays that turn slowly.")


# --- the mode wheel ---------------------------------------------------------------------------

def hamburger():
    o = stroked('<path d="M 20 70 Q 20 24 75 24 Q 130 24 130 70 Z"/>', TANGERINE)
    o += "".join(f'<ellipse cx="{x}" cy="{y}" rx="4" ry="2.5" fill="{CREAM}"/>' for x, y in [(52, 42), (74, 34), (98, 42), (64, 54), (88, 54)])
    o += f'<path d="M 14 76 Q 30 66 44 76 Q 58 86 74 76 Q 90 66 104 76 Q 120 86 136 76 L 136 84 L 14 84 Z" fill="{GREEN}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
    o += f'<path d="M 22 82 L 128 82 L 118 100 L 106 88 L 94 100 L 84 88 L 22 88 Z" fill="{YELLOW}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
    o += stroked('<rect x="18" y="88" width="114" height="20" rx="10"/>', COCOA, 5)
    o += stroked('<path d="M 20 108 L 130 108 Q 130 130 75 130 Q 20 130 20 108 Z"/>', TANGERINE)
    o += f'<ellipse cx="46" cy="40" rx="10" ry="6" transform="rotate(-30 46 40)" fill="{WHITE}" opacity="0.7"/>'
    return o


def seafood():
    # a smiling red crab holding up a little fish
    o = ""
    for side in (-1, 1):
        for k in range(3):
            o += f'<path d="M {75 + side * 30} {96 + k * 8} L {75 + side * (50 + k * 2)} {106 + k * 10}" stroke="{INK}" stroke-width="12" stroke-linecap="round"/>'
            o += f'<path d="M {75 + side * 30} {96 + k * 8} L {75 + side * (50 + k * 2)} {106 + k * 10}" stroke="{RED}" stroke-width="5" stroke-linecap="round"/>'
        o += g(stroked('<path d="M 0 0 C -14 -6 -16 -26 -4 -34 L 2 -20 L 12 -32 C 22 -22 14 -2 0 0 Z"/>', RED, 5), f"translate({75 + side * 48} {60}) scale({side} 1)")
        o += f'<path d="M {75 + side * 34} 86 Q {75 + side * 46} 76 {75 + side * 48} 62" fill="none" stroke="{INK}" stroke-width="12" stroke-linecap="round"/>'
        o += f'<path d="M {75 + side * 34} 86 Q {75 + side * 46} 76 {75 + side * 48} 62" fill="none" stroke="{RED}" stroke-width="5" stroke-linecap="round"/>'
    o += stroked('<ellipse cx="75" cy="96" rx="42" ry="30"/>', RED)
    o += f'<ellipse cx="84" cy="106" rx="28" ry="14" fill="{RED_D}"/>'
    for x in (62, 88):
        o += f'<path d="M {x} 70 L {x} 58" stroke="{INK}" stroke-width="5"/>' + f'<circle cx="{x}" cy="54" r="9" fill="{WHITE}" stroke="{INK}" stroke-width="4"/><circle cx="{x + 1}" cy="55" r="4.5" fill="{INK}"/>'
    o += f'<path d="M 62 94 Q 75 108 88 94" fill="{PINK_D}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
    o += f'<ellipse cx="52" cy="88" rx="6" ry="4" fill="{BLUSH}"/><ellipse cx="98" cy="88" rx="6" ry="4" fill="{BLUSH}"/>'
    o += f'<ellipse cx="58" cy="80" rx="9" ry="5" transform="rotate(-30 58 80)" fill="{WHITE}" opacity="0.6"/>'
    # a shell and a little fish in the corners
    o += g(stroked('<path d="M -18 0 Q 0 -26 18 0 Z"/>', PINK, 4) + f'<path d="M 0 -2 L 0 -18 M -8 -2 L -5 -14 M 8 -2 L 5 -14" stroke="{INK}" stroke-width="3"/>', "translate(26 132)")
    o += g(stroked('<path d="M 0 0 Q 14 -12 28 0 Q 14 12 0 0 Z M 28 0 L 38 -8 L 38 8 Z"/>', SKY, 4) + f'<circle cx="8" cy="-2" r="2.5" fill="{INK}"/>', "translate(104 30)")
    return o


def candy():
    o = stroked('<rect x="71" y="70" width="9" height="66" rx="4"/>', WHITE, 4)
    o += stroked('<circle cx="75" cy="60" r="40"/>', PINK)
    sw = "M 75 60 m 0 -4 a 4 4 0 1 1 -0.1 0 m 0 -8 a 12 12 0 1 0 12 12 m -30 0 a 20 20 0 1 0 20 -20 m 0 -10 a 30 30 0 1 1 -30 30"
    o += f'<path d="M 75 60 m -26 0 a 26 26 0 0 1 26 -26 a 20 20 0 0 1 20 20 a 14 14 0 0 1 -14 14 a 8 8 0 0 1 -8 -8" fill="none" stroke="{WHITE}" stroke-width="8" stroke-linecap="round"/>'
    o += f'<ellipse cx="56" cy="36" rx="10" ry="6" transform="rotate(-35 56 36)" fill="{WHITE}" opacity="0.7"/>'
    # a wrapped sweet
    o += g(stroked('<path d="M -24 0 L -38 -12 L -38 12 Z M 24 0 L 38 -12 L 38 12 Z"/>', YELLOW_D, 4)
           + stroked('<ellipse cx="0" cy="0" rx="24" ry="17"/>', YELLOW, 5)
           + f'<path d="M -10 -12 L -4 12 M 4 -14 L 10 10" stroke="{WHITE}" stroke-width="5" stroke-linecap="round"/>', "translate(110 118) rotate(-20)")
    o += g(stroked('<ellipse cx="0" cy="0" rx="14" ry="11"/>', GRAPE, 4) + f'<ellipse cx="-4" cy="-4" rx="4" ry="2.5" fill="{WHITE}" opacity="0.8"/>', "translate(34 120)")
    return o


def iceberg():
    o = stroked('<path d="M 14 112 L 44 44 L 60 60 L 80 20 L 104 56 L 116 44 L 138 112 Z"/>', WHITE)
    o += f'<path d="M 80 20 L 104 56 L 116 44 L 138 112 L 96 112 L 90 70 Z" fill="{SKY_MID}"/>'
    o += f'<path d="M 14 112 L 44 44 L 60 60 L 80 20 L 104 56 L 116 44 L 138 112 Z" fill="none" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
    o += f'<path d="M 40 60 L 48 50 M 74 34 L 80 26" stroke="{SKY_PALE}" stroke-width="6" stroke-linecap="round"/>'
    o += stroked('<path d="M 4 112 Q 24 104 44 112 Q 64 120 84 112 Q 104 104 124 112 Q 140 118 148 112 L 148 134 Q 76 146 4 134 Z"/>', SKY)
    o += f'<path d="M 20 124 Q 34 118 48 124 M 90 126 Q 104 120 118 126" fill="none" stroke="{WHITE}" stroke-width="4" stroke-linecap="round"/>'
    # a little penguin waving on the ice
    o += g(stroked('<ellipse cx="0" cy="0" rx="15" ry="20"/>', INK, 3) + f'<ellipse cx="0" cy="4" rx="10" ry="14" fill="{WHITE}"/>'
           + f'<circle cx="-4" cy="-8" r="2.5" fill="{WHITE}"/><circle cx="4" cy="-8" r="2.5" fill="{WHITE}"/>'
           + f'<path d="M -4 -3 L 4 -3 L 0 3 Z" fill="{TANGERINE}"/>', "translate(64 90)")
    o += twinkle(126, 28, 10, SKY_PALE)
    return o


def hotpot():
    o = ""
    for i, x in enumerate((50, 76, 102)):
        o += f'<path d="M {x} {40 - (i % 2) * 8} q -10 -10 0 -20 q 10 -10 0 -20" fill="none" stroke="{WHITE}" stroke-width="8" stroke-linecap="round" opacity="0.9"/>'
    o += f'<path d="M 110 20 L 88 76 M 124 24 L 98 78" stroke="{INK}" stroke-width="12" stroke-linecap="round"/>'
    o += f'<path d="M 110 20 L 88 76 M 124 24 L 98 78" stroke="{COCOA}" stroke-width="5" stroke-linecap="round"/>'
    o += stroked('<ellipse cx="75" cy="72" rx="62" ry="18"/>', RED_D)
    o += "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c}" stroke="{INK}" stroke-width="3"/>' for x, y, r, c in [(50, 70, 7, GREEN), (74, 66, 8, YELLOW), (96, 72, 6, WHITE), (62, 78, 5, PINK)])
    o += stroked('<path d="M 13 72 Q 13 128 75 128 Q 137 128 137 72 Q 75 94 13 72 Z"/>', RED)
    o += stroked('<rect x="2" y="80" width="20" height="14" rx="7"/>', RED_D, 5) + stroked('<rect x="128" y="80" width="20" height="14" rx="7"/>', RED_D, 5)
    o += f'<path d="M 34 104 Q 75 116 116 104" fill="none" stroke="{YELLOW}" stroke-width="6" stroke-linecap="round" stroke-dasharray="1 12"/>'
    o += f'<ellipse cx="36" cy="92" rx="9" ry="5" transform="rotate(-30 36 92)" fill="{WHITE}" opacity="0.6"/>'
    o += stroked('<rect x="40" y="128" width="70" height="12" rx="6"/>', GREY_D, 5)
    return o


def football():
    o = stroked('<ellipse cx="75" cy="132" rx="54" ry="10"/>', GREEN, 4)
    o += f'<circle cx="75" cy="72" r="54" fill="{WHITE}" stroke="{INK}" stroke-width="6"/>'
    penta = lambda cx, cy, r, rot: " ".join(f"{cx + r * math.cos(math.radians(rot + 72 * i)):.1f},{cy + r * math.sin(math.radians(rot + 72 * i)):.1f}" for i in range(5))
    o += f'<clipPath id="ball"><circle cx="75" cy="72" r="51"/></clipPath>'
    inner = f'<polygon points="{penta(75, 72, 17, -90)}" fill="{INK}"/>'
    for i in range(5):
        a = math.radians(-90 + 72 * i)
        x, y = 75 + 42 * math.cos(a), 72 + 42 * math.sin(a)
        inner += f'<polygon points="{penta(x, y, 16, 90 + 72 * i)}" fill="{INK}"/>'
        inner += f'<path d="M {75 + 17 * math.cos(a):.1f} {72 + 17 * math.sin(a):.1f} L {75 + 27 * math.cos(a):.1f} {72 + 27 * math.sin(a):.1f}" stroke="{INK}" stroke-width="4"/>'
    inner += f'<path d="M 100 120 A 54 54 0 0 0 125 80 A 60 60 0 0 1 90 124 Z" fill="{TOOTH_SHADE}"/>'
    o += g(inner, clip_path="url(#ball)")
    o += f'<circle cx="75" cy="72" r="54" fill="none" stroke="{INK}" stroke-width="6"/>'
    o += f'<ellipse cx="50" cy="44" rx="12" ry="7" transform="rotate(-35 50 44)" fill="{WHITE}" opacity="0.8"/>'
    o += twinkle(132, 22, 10) + twinkle(18, 36, 8)
    return o


MODES = [("hanbao", hamburger, "a hamburger with a sesame bun, lettuce, cheese and a patty"),
         ("haixian", seafood, "a smiling red crab with a shell and a little fish"),
         ("tangguo", candy, "a pink swirl lollipop with wrapped sweets"),
         ("bingshan", iceberg, "an iceberg on the sea with a little penguin"),
         ("huoguo", hotpot, "a steaming red hotpot with chopsticks and colourful bits"),
         ("zuqiu", football, "a football on a patch of grass")]

# wedge colours chosen so each mode picture stands out on its own wedge
WEDGES = [SKY, YELLOW, MINT_HILL, PINK, GREEN_L, TANGERINE]


def wheel():
    r, c = 248, 260
    out = f'<circle cx="{c}" cy="{c + 8}" r="{r}" fill="{GRAPE_D}" stroke="{INK}" stroke-width="8"/>'
    out += f'<circle cx="{c}" cy="{c}" r="{r}" fill="{GRAPE}" stroke="{INK}" stroke-width="8"/>'
    ri = r - 30
    for i in range(6):
        # mode i sits at i * 60 degrees clockwise from the top; its wedge spans 30 degrees either side
        a0, a1 = math.radians(-90 + i * 60 - 30), math.radians(-90 + i * 60 + 30)
        out += (f'<path d="M {c} {c} L {c + ri * math.cos(a0):.1f} {c + ri * math.sin(a0):.1f} '
                f'A {ri} {ri} 0 0 1 {c + ri * math.cos(a1):.1f} {c + ri * math.sin(a1):.1f} Z" fill="{WEDGES[i]}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
    out += f'<circle cx="{c}" cy="{c}" r="{ri}" fill="none" stroke="{INK}" stroke-width="6"/>'
    for i in range(24):
        a = math.radians(i * 15 + 7.5)
        col = WHITE if i % 2 else YELLOW
        out += f'<circle cx="{c + (r - 15) * math.cos(a):.1f}" cy="{c + (r - 15) * math.sin(a):.1f}" r="7" fill="{col}" stroke="{INK}" stroke-width="3"/>'
    out += f'<ellipse cx="{c - 140}" cy="{c - 150}" rx="40" ry="16" transform="rotate(-40 {c - 140} {c - 150})" fill="{WHITE}" opacity="0.35"/>'
    out += f'<circle cx="{c}" cy="{c}" r="96" fill="{WHITE}" stroke="{INK}" stroke-width="6"/>'
    out += f'<circle cx="{c}" cy="{c}" r="80" fill="{GRAPE}" stroke="{INK}" stroke-width="4"/>'
    write("picture/mode.sheet/mode_wheel.png", 520, 520, out,
          "The wheel: six coloured wedges (mode 0 at the top, the others 60 degrees apart "
          "clockwise) in a grape rim with lights; the start button covers the hub.")


def pointer():
    d = "M 50 118 L 18 52 A 34 34 0 1 1 82 52 Z"
    out = f'<path d="{d}" transform="translate(0 6)" fill="{RED_D}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
    out += f'<path d="{d}" fill="{RED}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
    out += f'<circle cx="50" cy="38" r="14" fill="{WHITE}" stroke="{INK}" stroke-width="4"/>'
    out += f'<ellipse cx="30" cy="24" rx="8" ry="5" transform="rotate(-35 30 24)" fill="{WHITE}" opacity="0.7"/>'
    write("picture/mode.sheet/mode_pointer.png", 100, 130, out,
          "The wheel's pointer: a red pin pointing down at the chosen mode.")


def mode_buttons():
    play = f'<path d="M 70 54 L 70 106 L 114 80 Z" fill="{WHITE}" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/>'
    for pressed in (False, True):
        suf = "_pressed" if pressed else ""
        write(f"picture/mode.sheet/mode_btn_start{suf}.png", 170, 180,
              round_button(GREEN if not pressed else "#72C03A", GREEN_D, g(play, "translate(-2 -2)"), pressed, 170, 180, 76),
              "The big green spin button on the wheel's hub.")
        arrow = icon_stroke("M 36 56 L 76 56 M 60 38 L 78 56 L 60 74")
        write(f"picture/mode.sheet/mode_btn_next{suf}.png", 112, 120,
              round_button(GREEN if not pressed else "#72C03A", GREEN_D, arrow, pressed),
              "The green next button that leads on to the treatment.")
        back = icon_stroke("M 76 56 L 36 56 M 52 38 L 34 56 L 52 74")
        write(f"picture/mode.sheet/mode_btn_back{suf}.png", 112, 120,
              round_button(SKY if not pressed else "#55B5E6", SKY_D, back, pressed),
              "The sky-blue back button of the mode wheel.")


def mode_stage():
    w, h = 280, 110
    out = f'<ellipse cx="140" cy="64" rx="128" ry="36" fill="{PINK_D}" stroke="{INK}" stroke-width="6"/>'
    out += f'<rect x="12" y="40" width="256" height="26" fill="{PINK_D}"/>'
    out += f'<path d="M 12 40 L 12 66 M 268 40 L 268 66" stroke="{INK}" stroke-width="6"/>'
    out += f'<ellipse cx="140" cy="40" rx="128" ry="30" fill="{PINK}" stroke="{INK}" stroke-width="6"/>'
    out += f'<ellipse cx="140" cy="40" rx="100" ry="20" fill="none" stroke="{WHITE}" stroke-width="5" stroke-dasharray="2 14" stroke-linecap="round"/>'
    out += "".join(f'<circle cx="{x}" cy="{80 + (0 if x in (40, 240) else 14)}" r="5" fill="{YELLOW}" stroke="{INK}" stroke-width="3"/>' for x in (40, 90, 140, 190, 240))
    write("picture/mode.sheet/mode_pedestal.png", w, h, out,
          "The round pink pedestal the chosen patient stands on beside the wheel.")
    # the patient's frame: a round sky-blue badge with stars, the patient stands in front of it
    out = f'<circle cx="110" cy="124" r="100" fill="{SKY_D}" stroke="{INK}" stroke-width="8"/>'
    out += f'<circle cx="110" cy="116" r="100" fill="{SKY}" stroke="{INK}" stroke-width="8"/>'
    out += f'<circle cx="110" cy="116" r="82" fill="{SKY_PALE}" stroke="{INK}" stroke-width="6"/>'
    out += "".join(rounded_star(110 + 91 * math.cos(math.radians(a)), 116 + 91 * math.sin(math.radians(a)), 12, 5, YELLOW, 4) for a in range(-90, 270, 45))
    write("picture/mode.sheet/mode_frame.png", 220, 240, out,
          "The badge behind the chosen patient on the mode wheel's screen: a sky ring with stars.")


def mode_images():
    for name, fn, what in MODES:
        write(f"picture/mode.sheet/mode_{name}.png", 136, 136, g(fn(), "scale(0.9067)"), f"Mode picture on the wheel: {what}.")
