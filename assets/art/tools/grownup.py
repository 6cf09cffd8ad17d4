"""The pictures of the leave and quit questions, the grown-up gate and the parents' page
(picture/grownup.sheet): the patients' faces that ask, the question bubble, the arrow, the way-out
door, the gate's keys and padlock, and the three how-to-play pictures."""
from svgkit import *
import patients
from widgets import TOOTH, lock_body

SHEET = "picture/grownup.sheet"


def faces():
    # the head of each patient in a round badge: the face that asks on the card
    for i in range(6):
        clip = f'<clipPath id="face{i}"><circle cx="95" cy="95" r="84"/></clipPath>'
        out = f'<defs>{clip}</defs>'
        out += f'<circle cx="95" cy="101" r="88" fill="{SKY_D}" stroke="{INK}" stroke-width="6"/>'
        out += f'<circle cx="95" cy="95" r="88" fill="{SKY_PALE}" stroke="{INK}" stroke-width="6"/>'
        out += g(g(patients.patient(i, False), "translate(-34 -2) scale(0.92)"), None, clip_path=f"url(#face{i})")
        out += f'<circle cx="95" cy="95" r="86" fill="none" stroke="{INK}" stroke-width="6"/>'
        write(f"{SHEET}/ask_face_{i + 1:02d}.png", 190, 196, out,
              "The patient's face in a round sky badge: the one who asks a question on the message card.")


def bubble():
    q = icon_stroke("M 30 32 C 30 16 58 14 58 32 C 58 44 44 44 44 56", 9)
    out = f'<path d="M 10 40 C 10 10 78 10 78 40 C 78 66 52 72 34 70 L 14 84 L 20 64 C 12 58 10 50 10 40 Z" fill="{WHITE}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
    out += f'<path d="M 30 32 C 30 18 58 16 58 32 C 58 44 44 44 44 52" fill="none" stroke="{SKY_D}" stroke-width="9" stroke-linecap="round"/>'
    out += f'<circle cx="44" cy="62" r="5.5" fill="{SKY_D}"/>'
    write(f"{SHEET}/ask_bubble.png", 90, 90, out, "A white speech bubble with a blue question mark.")
    del q


def arrow():
    d = "M 12 40 L 62 40 M 46 20 L 68 40 L 46 60"
    out = (f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="22" stroke-linecap="round" stroke-linejoin="round"/>'
           f'<path d="{d}" fill="none" stroke="{YELLOW}" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>')
    write(f"{SHEET}/ask_arrow.png", 80, 80, out, "A fat yellow arrow: from the one who asks to where a yes goes.")


def exit_icon():
    # an open door with a little arrow stepping out of it: the game closes
    icon = (f'<rect x="30" y="24" width="40" height="60" rx="6" fill="{COCOA}" stroke="{INK}" stroke-width="6"/>'
            f'<path d="M 30 24 L 52 32 L 52 92 L 30 84 Z" fill="{TANGERINE}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
            f'<circle cx="46" cy="60" r="3.5" fill="{INK}"/>')
    icon += icon_stroke("M 64 56 L 88 56 M 78 46 L 88 56 L 78 66", 8)
    for pressed in (False, True):
        suf = "_pressed" if pressed else ""
        write(f"{SHEET}/ask_exit{suf}.png", 112, 120, round_button(RED if not pressed else "#EB5563", RED_D, icon, pressed),
              "Round red button: a door with an arrow going out, the game stops.")


def gate_parts():
    for pressed in (False, True):
        suf = "_pressed" if pressed else ""
        dy = 7 if pressed else 0
        out = f'<rect x="6" y="12" width="84" height="86" rx="24" fill="{SKY_D}" stroke="{INK}" stroke-width="6"/>'
        out += f'<rect x="6" y="{4 + dy}" width="84" height="86" rx="24" fill="{SKY_PALE if not pressed else "#C3E6F8"}" stroke="{INK}" stroke-width="6"/>'
        if not pressed:
            out += f'<ellipse cx="28" cy="22" rx="12" ry="6" transform="rotate(-30 28 22)" fill="{WHITE}" opacity="0.8"/>'
        write(f"{SHEET}/gate_key{suf}.png", 96, 104, out, "A key of the grown-ups' number pad: a pale blue rounded square on its lip.")
    write(f"{SHEET}/gate_lock.png", 110, 130, lock_body(), "The padlock on the grown-up gate.")


def how_tile(inner, note, n):
    out = f'<rect x="6" y="12" width="158" height="146" rx="30" fill="{CREAM_D}" stroke="{INK}" stroke-width="6"/>'
    out += f'<rect x="6" y="6" width="158" height="146" rx="30" fill="{CREAM}" stroke="{INK}" stroke-width="6"/>'
    out += inner
    # the step's number as dots in a corner: one, two, three
    out += "".join(f'<circle cx="{26 + 14 * k}" cy="28" r="5" fill="{MINT}" stroke="{INK}" stroke-width="3"/>' for k in range(n))
    write(f"{SHEET}/parents_how_{n}.png", 170, 164, out, note)


def tap_rings(x, y):
    # where a finger taps: two soft rings round a dot
    return (f'<circle cx="{x}" cy="{y}" r="20" fill="none" stroke="{PINK_D}" stroke-width="5" opacity="0.7"/>'
            f'<circle cx="{x}" cy="{y}" r="32" fill="none" stroke="{PINK_D}" stroke-width="4" opacity="0.4"/>'
            f'<circle cx="{x}" cy="{y}" r="8" fill="{PINK}" stroke="{INK}" stroke-width="4"/>')


def how_pictures():
    # 1: a patient's face waiting to be tapped
    face = g(patients.patient(0, True), "translate(14 12) scale(0.43)")
    how_tile(face + tap_rings(128, 118), "How to play, 1: tap and choose a patient.", 1)
    # 2: a toothbrush on a tooth with bubbles
    tooth = g(f'<path d="{TOOTH}" fill="{WHITE}" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>',
              "translate(30 20) scale(0.72)")
    dirt = f'<ellipse cx="80" cy="62" rx="14" ry="9" fill="{COCOA}" stroke="{INK}" stroke-width="4"/>'
    brush = (f'<g transform="rotate(-35 110 96)"><rect x="100" y="70" width="16" height="74" rx="8" fill="{SKY}" stroke="{INK}" stroke-width="5"/>'
             f'<rect x="96" y="52" width="24" height="22" rx="6" fill="{WHITE}" stroke="{INK}" stroke-width="5"/></g>')
    bubbles = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{SKY_PALE}" stroke="{INK}" stroke-width="3"/>' for x, y, r in [(60, 44, 7), (98, 40, 6), (72, 30, 4)])
    how_tile(tooth + dirt + bubbles + brush, "How to play, 2: drag a tool onto the dirt and hold it there.", 2)
    # 3: a camera with a star sticker
    cam = (f'<rect x="34" y="56" width="104" height="72" rx="16" fill="{PINK}" stroke="{INK}" stroke-width="6"/>'
           f'<rect x="62" y="44" width="40" height="18" rx="6" fill="{PINK_D}" stroke="{INK}" stroke-width="5"/>'
           f'<circle cx="86" cy="92" r="22" fill="{WHITE}" stroke="{INK}" stroke-width="6"/>'
           f'<circle cx="86" cy="92" r="10" fill="{SKY}" stroke="{INK}" stroke-width="4"/>')
    how_tile(cam + rounded_star(132, 50, 18, 8, YELLOW) + twinkle(40, 132, 10), "How to play, 3: decorate and take a photo.", 3)


def all_pictures():
    faces()
    bubble()
    arrow()
    exit_icon()
    gate_parts()
    how_pictures()
