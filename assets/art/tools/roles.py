#!/usr/bin/env python3
"""The six patients in the dental chair, as armatures for the game and drawing screens: the art in
parts (one sheet per patient, art/Ani/RoleNN/RoleNN.sheet), the armature file
(Ani/RoleNN/RoleNN.ExportJson) and the patients' animation records in config/Ani.json.
Run it after changing a drawing: python3 assets/art/tools/roles.py (the outputs are committed).

Every part is drawn in one scene of 640 by 960 units (SVG, y down) whose centre is the armature's
origin, where the screens place the patient. The closed mouth sits 54 units below the origin, where
the game screen lays the mouth close-up; the eyes and brows sit high enough to stay in view above it."""
import json
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(__file__))
import svgkit
from svgkit import *
from patients import PATIENTS

ASSETS = os.path.normpath(os.path.join(svgkit.ROOT, ".."))
CX, CY = 320, 480          # the armature's origin in scene coordinates
HEAD, HEAD_R = (320, 376), 236   # centre and size of the face
EYE_Y, EYE_DX = 262, 92    # eye centres: above the top of the close-up (80 units above the origin)
BROW_Y = 190
MOUTH = (320, 534)         # the closed mouth: where the close-up goes
CHEEK_Y = 410

# The expressions, in the order of the patients' animation lists (0..6), and the two named movements.
EXPRESSIONS = ["normal", "happy", "scared", "pain", "laugh", "surprise", "blink"]


def arm_xy(x, y):
    """Scene point to armature space (y up, origin at the scene's centre)."""
    return x - CX, CY - y


class Sheet:
    """The frames of one patient (or of the chair all patients share): each written as an SVG cut
    out of the scene, remembered with the centre of its box so bones can place it where it was drawn."""

    def __init__(self, n, folder=None, prefix=None):
        self.n = n
        self.folder = folder or f"Role{n:02d}"
        self.dir = f"Ani/{self.folder}/{self.folder}.sheet"
        self.prefix = prefix or f"role{n:02d}"
        self.centres = {}
        self.names = {}

    def plist(self):
        return f"Ani/{self.folder}/{self.folder}.plist"

    def name(self, part):
        return self.names.get(part, f"{self.prefix}_{part}.png")

    def frame(self, part, box, body, note):
        x0, y0, w, h = box
        path = os.path.join(svgkit.ROOT, self.dir, self.name(part) + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{x0} {y0} {w} {h}">\n'
                f'  <!-- {note} -->\n{body}\n</svg>\n')
        with open(path, "w") as f:
            f.write(text)
        self.centres[part] = arm_xy(x0 + w / 2, y0 + h / 2)

    def take(self, other):
        """Bones of this patient may show the other sheet's frames."""
        for part, c in other.centres.items():
            self.centres[part] = c
            self.names[part] = other.name(part)


def shaded(shape, main, dark, cid, width=6, dx=-16, dy=-14):
    """One outline for the part, a flat shade along its lower right (the main colour shifted up-left
    over the dark partner, clipped to the part)."""
    out = f'<clipPath id="{cid}">{shape}</clipPath>'
    out += shape.replace("/>", f' fill="{INK}" stroke="{INK}" stroke-width="{2 * width}" stroke-linejoin="round"/>')
    out += shape.replace("/>", f' fill="{dark}"/>')
    out += g(shape.replace("/>", f' fill="{main}"/>'), f"translate({dx} {dy})", clip_path=f"url(#{cid})")
    return out


def shine(x, y, s=1.0):
    return (f'<ellipse cx="{x}" cy="{y}" rx="{30 * s}" ry="{15 * s}" transform="rotate(-35 {x} {y})" fill="{WHITE}" opacity="0.6"/>'
            f'<circle cx="{x + 34 * s}" cy="{y - 22 * s}" r="{7 * s}" fill="{WHITE}" opacity="0.7"/>')


# --- the chair and the body ----------------------------------------------------------------------
CHAIR, CHAIR_D = GRAPE, GRAPE_D


def chair():
    sh = Sheet(0, "RoleChair", "role")
    body = (f'<rect x="52" y="110" width="536" height="240" rx="110" fill="{CHAIR_D}" stroke="{INK}" stroke-width="6"/>'
            f'<rect x="52" y="98" width="536" height="230" rx="110" fill="{CHAIR}" stroke="{INK}" stroke-width="6"/>'
            f'<ellipse cx="130" cy="150" rx="40" ry="15" transform="rotate(-30 130 150)" fill="{WHITE}" opacity="0.6"/>')
    sh.frame("chair", (44, 90, 552, 268), body, "The dental chair's wide headrest, behind the patient's head.")
    for side, x in (("l", 40), ("r", 506)):
        col = (f'<rect x="{x + 10}" y="330" width="74" height="560" rx="37" fill="{CHAIR_D}" stroke="{INK}" stroke-width="6"/>'
               f'<rect x="{x - 14}" y="812" width="122" height="150" rx="42" fill="{CHAIR_D}" stroke="{INK}" stroke-width="6"/>'
               f'<rect x="{x - 14}" y="800" width="122" height="70" rx="35" fill="{CHAIR}" stroke="{INK}" stroke-width="6"/>'
               f'<ellipse cx="{x + 22}" cy="818" rx="20" ry="7" fill="{WHITE}" opacity="0.6"/>')
        sh.frame(f"armrest_{side}", (x - 20, 324, 134, 642), col, "A side of the dental chair: the backrest's edge and the armrest.")
    # flat shapes that sit behind the patient: a lower resolution keeps every patient on one page
    with open(os.path.join(svgkit.ROOT, sh.dir, "scale"), "w") as f:
        f.write("1.5\n")
    return sh


def torso(sh, p):
    shirt, shirt_d = p["shirt"], p["shirt_d"]
    # reaches well below the scene, under the tool tray of the tallest phones
    shape = '<path d="M 112 1090 C 108 760 190 640 320 640 C 450 640 532 760 528 1090 Z"/>'
    out = shaded(shape, shirt, shirt_d, "torso")
    if p["kind"] == "dino":
        out = stroked('<path d="M 470 900 Q 590 900 612 800 Q 622 930 480 960 Z"/>', GREEN) + out
    # the paper bib of the dental chair, clipped on its chain
    bib = '<path d="M 214 676 L 426 676 Q 440 676 440 692 L 432 868 Q 430 892 404 892 L 236 892 Q 210 892 208 868 L 200 692 Q 200 676 214 676 Z"/>'
    out += shaded(bib, SKY_PALE, TOOTH_SHADE, "bib", 6, -10, -8)
    out += f'<path d="M 214 678 Q 320 630 426 678" fill="none" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>'
    out += f'<path d="M 214 678 Q 320 630 426 678" fill="none" stroke="{GREY}" stroke-width="4" stroke-linecap="round" stroke-dasharray="2 9"/>'
    tooth = ("M -26 -16 C -26 -32 -6 -36 0 -26 C 6 -36 26 -32 26 -16 C 26 4 20 12 16 26 C 13 36 6 36 5 26 "
             "L 0 16 L -5 26 C -6 36 -13 36 -16 26 C -20 12 -26 4 -26 -16 Z")
    out += g(f'<path d="{tooth}" fill="{WHITE}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
             f'<ellipse cx="-12" cy="-16" rx="5" ry="8" transform="rotate(-30 -12 -16)" fill="{GLOW}"/>', "translate(320 790)")
    sh.frame("body", (94, 620, 452, 460) if p["kind"] != "dino" else (94, 620, 530, 460), out,
             "The patient's shoulders in the dental chair, wearing the paper bib.")


def arms(sh, p):
    animal = p["kind"] in ("lion", "bunny", "dino", "hippo")
    sleeve, sleeve_d = p["shirt"], p["shirt_d"]
    hand = p["skin"]
    for side, sx in (("l", 1), ("r", -1)):
        x = 320 - sx * 172
        # hangs from the shoulder at (x, 716) down to the hand resting on the armrest
        limb = f'<path d="M {x - 34} 716 Q {x - 40} 800 {x - 26} 852 L {x + 26} 852 Q {x + 40} 800 {x + 34} 716 Q {x} 690 {x - 34} 716 Z"/>'
        out = shaded(limb, sleeve, sleeve_d, f"arm{side}", 6, 8 * sx, -8)
        out += stroked(f'<ellipse cx="{x}" cy="872" rx="36" ry="32"/>', hand)
        if animal:
            out += "".join(f'<circle cx="{x + dx}" cy="{882}" r="6" fill="{p["shade"]}"/>' for dx in (-14, 0, 14))
        else:
            out += f'<path d="M {x - 16} 860 Q {x - 16} 880 {x - 6} 886" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>'
        sh.frame(f"arm_{side}", (x - 50, 690, 100, 220), out, "An arm of the patient, hanging from the shoulder to the hand.")


# --- the head ------------------------------------------------------------------------------------
def head_parts(sh, p):
    """The face without eyes, brows and mouth (those are parts of their own), and what lies behind
    the head (pigtails, ears, mane, spikes). Noses sit between the eyes, clear of the mouth
    close-up's upper edge."""
    k = p["kind"]
    skin, shade = p["skin"], p["shade"]
    hair, hair_d = p["hair"], p["hair_d"]
    hx, hy = HEAD
    R = HEAD_R
    back, front = "", ""
    face = f'<circle cx="{hx}" cy="{hy}" r="{R}"/>'
    if k == "girl":
        for side in (-1, 1):
            back += g(stroked('<ellipse cx="0" cy="0" rx="66" ry="108"/>', hair)
                      + f'<path d="M -26 -56 Q -36 0 -20 56" fill="none" stroke="{hair_d}" stroke-width="8" stroke-linecap="round"/>',
                      f"translate({hx + side * 252} {hy + 46}) rotate({side * -18})")
        front += shaded(face, skin, shade, "head")
        # a hair cap over the skull, with a fringe ending above the brows and locks down the sides
        front += (f'<path d="M {hx - R - 6} {hy + 40} C {hx - R - 30} {hy - 200} {hx - 120} {hy - R - 40} {hx} {hy - R - 36} '
                  f'C {hx + 120} {hy - R - 40} {hx + R + 30} {hy - 200} {hx + R + 6} {hy + 40} '
                  f'C {hx + R - 30} {hy - 40} {hx + 200} {hy - 140} {hx + 150} {hy - 196} '
                  f'C {hx + 110} {hy - 170} {hx + 40} {hy - 170} {hx + 10} {hy - 212} '
                  f'C {hx - 30} {hy - 170} {hx - 110} {hy - 170} {hx - 150} {hy - 196} '
                  f'C {hx - 200} {hy - 140} {hx - R + 30} {hy - 40} {hx - R - 6} {hy + 40} Z" '
                  f'fill="{hair}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
        front += f'<path d="M {hx - 130} {hy - 236} Q {hx - 70} {hy - 262} {hx - 10} {hy - 262}" fill="none" stroke="{WHITE}" stroke-width="12" stroke-linecap="round" opacity="0.5"/>'
        for side in (-1, 1):
            front += bow(f"translate({hx + side * 206} {hy - 150}) rotate({side * 30})", 50, 34, 62, 18, 6, 5)
    elif k == "boy":
        for x in (hx - R - 4, hx + R + 4):
            back += stroked(f'<circle cx="{x}" cy="{hy + 40}" r="42"/>', skin) + f'<circle cx="{x}" cy="{hy + 40}" r="19" fill="{shade}"/>'
        front += shaded(face, skin, shade, "head")
        curls = [(hx - 206, hy - 40, 44), (hx - 190, hy - 120, 52), (hx - 140, hy - 190, 58), (hx - 70, hy - 232, 62), (hx + 10, hy - 244, 64),
                 (hx + 90, hy - 228, 62), (hx + 156, hy - 184, 58), (hx + 200, hy - 114, 52), (hx + 212, hy - 40, 44)]
        front += curl_cap(curls, hair, 6, slice(1, 8))
        # the forehead again over the curls' lower edge, so the fringe ends in a soft wave above the brows
        front += (f'<path d="M {hx - 176} {hy - 60} Q {hx - 166} {hy - 196} {hx - 70} {hy - 210} Q {hx} {hy - 224} {hx + 70} {hy - 210} '
                  f'Q {hx + 166} {hy - 196} {hx + 176} {hy - 60} L {hx + 176} {hy} L {hx - 176} {hy} Z" fill="{skin}"/>')
    elif k == "lion":
        back += mane(hx, hy, 236, 226, 16, 58, 240, hair, hair_d, (232, 222), 22, 11)
        for x in (hx - 150, hx + 150):
            back += stroked(f'<circle cx="{x}" cy="{hy - 170}" r="46"/>', skin) + f'<circle cx="{x}" cy="{hy - 170}" r="24" fill="{shade}"/>'
        face = f'<circle cx="{hx}" cy="{hy + 6}" r="206"/>'
        front += shaded(face, skin, shade, "head")
        front += f'<ellipse cx="{hx}" cy="{hy + 130}" rx="132" ry="90" fill="{CREAM}"/>'
        front += f'<path d="M {hx - 30} {hy - 100} Q {hx} {hy - 112} {hx + 30} {hy - 100} Q {hx + 26} {hy - 72} {hx} {hy - 68} Q {hx - 26} {hy - 72} {hx - 30} {hy - 100} Z" fill="{COCOA}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
    elif k == "bunny":
        for side in (-1, 1):
            back += g(stroked('<ellipse cx="0" cy="-110" rx="54" ry="124"/>', skin)
                      + f'<ellipse cx="0" cy="-100" rx="27" ry="88" fill="{PINK}"/>', f"translate({hx + side * 100} {hy - 150}) rotate({side * 14})")
        face = f'<ellipse cx="{hx}" cy="{hy + 8}" rx="{R + 10}" ry="{R - 14}"/>'
        front += shaded(face, skin, shade, "head")
        front += f'<ellipse cx="{hx}" cy="{hy + 130}" rx="124" ry="84" fill="{WHITE}"/>'
        front += f'<ellipse cx="{hx}" cy="{hy - 84}" rx="22" ry="15" fill="{PINK_D}" stroke="{INK}" stroke-width="5"/>'
        petals = "".join(f'<circle cx="{20 * math.cos(i * 1.2566):.1f}" cy="{20 * math.sin(i * 1.2566):.1f}" r="18" fill="{YELLOW}" stroke="{INK}" stroke-width="5"/>' for i in range(5))
        front += g(petals + f'<circle cx="0" cy="0" r="14" fill="{TANGERINE}" stroke="{INK}" stroke-width="5"/>', f"translate({hx + 178} {hy - 176})")
    elif k == "dino":
        spikes = "".join(f'<path d="M {x - 40} {y + 26} L {x} {y - 50} L {x + 40} {y + 26} Z"/>'
                         for x, y in [(hx - 132, hy - 190), (hx - 48, hy - 226), (hx + 44, hy - 226), (hx + 128, hy - 192)])
        back += g(spikes.replace("/>", ' stroke-linejoin="round"/>'), fill=hair, stroke=INK, stroke_width=6)
        face = (f'<path d="M {hx - R + 2} {hy + 10} C {hx - R - 6} {hy - 170} {hx - 130} {hy - 226} {hx} {hy - 226} '
                f'C {hx + 134} {hy - 226} {hx + R + 6} {hy - 170} {hx + R - 2} {hy + 10} C {hx + R - 6} {hy + 176} {hx + 130} {hy + 246} {hx} {hy + 246} '
                f'C {hx - 130} {hy + 246} {hx - R + 6} {hy + 176} {hx - R + 2} {hy + 10} Z"/>')
        front += shaded(face, skin, shade, "head")
        front += f'<ellipse cx="{hx}" cy="{hy + 140}" rx="164" ry="92" fill="{GREEN_L}"/>'
        front += f'<ellipse cx="{hx - 26}" cy="{hy - 86}" rx="10" ry="8" fill="{GREEN_D}"/><ellipse cx="{hx + 26}" cy="{hy - 86}" rx="10" ry="8" fill="{GREEN_D}"/>'
        front += "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{GREEN_L}"/>' for x, y, r in [(hx - 176, hy - 50, 18), (hx - 196, hy + 6, 12), (hx + 176, hy - 70, 14)])
    elif k == "hippo":
        for x in (hx - 140, hx + 140):
            back += stroked(f'<ellipse cx="{x}" cy="{hy - 196}" rx="42" ry="36"/>', skin) + f'<ellipse cx="{x}" cy="{hy - 192}" rx="22" ry="18" fill="{PINK}"/>'
        face = f'<ellipse cx="{hx}" cy="{hy - 10}" rx="{R - 12}" ry="{R - 40}"/>'
        front += shaded(face, skin, shade, "head")
        front += shaded(f'<ellipse cx="{hx}" cy="{hy + 140}" rx="236" ry="118"/>', "#8FD8FC", SKY, "muzzle", 6, -12, -10)
        front += f'<ellipse cx="{hx - 70}" cy="{hy + 72}" rx="14" ry="10" fill="{SKY_D}"/><ellipse cx="{hx + 70}" cy="{hy + 72}" rx="14" ry="10" fill="{SKY_D}"/>'
    front += "".join(f'<ellipse cx="{x}" cy="{CHEEK_Y}" rx="34" ry="20" fill="{BLUSH}"/>' for x in (hx - 160, hx + 160))
    if k not in ("boy", "girl"):
        front += shine(hx - 120, hy - 150)
    if k == "lion":
        # the mane is as large as the face: one picture for both keeps the patient on one page
        front, back = back + front, ""
    sh.frame("head", (40, 80, 560, 600) if k != "lion" else (10, 70, 620, 620), front,
             "The patient's face without eyes, brows and mouth, which are parts of their own.")
    if not back:
        return
    box = {"girl": (-30, 280, 700, 300), "boy": (60, 360, 520, 110),
           "bunny": (120, 0, 400, 260), "dino": (140, 100, 360, 130), "hippo": (120, 140, 400, 90)}[k]
    sh.frame("head_back", box, back, "What lies behind the patient's face: pigtails, ears or spikes.")


# --- the face parts --------------------------------------------------------------------------------
def face_parts(sh, p):
    buck = p["kind"] == "bunny"
    for side, sx in (("left", -1), ("right", 1)):
        x, y = HEAD[0] + sx * EYE_DX, EYE_Y
        box = (x - 52, y - 60, 104, 120)
        # squeezed tight: > for the left eye, < for the right one
        tip = x - sx * 22
        sh.frame(f"eye_{side}_squeeze", box,
                 f'<path d="M {x + sx * 28} {y - 24} L {tip} {y} L {x + sx * 28} {y + 24}" fill="none" stroke="{INK}" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>',
                 "An eye squeezed shut in pain.")
        if side == "right":
            break
        # the other frames are the same for both eyes: the right eye shows the left one's
        sh.frame(f"eye_{side}", box, f'<ellipse cx="{x}" cy="{y}" rx="38" ry="44" fill="{WHITE}" stroke="{INK}" stroke-width="6"/>',
                 "An open eye: the white the pupil moves on.")
        sh.frame(f"eye_{side}_wide", box, f'<ellipse cx="{x}" cy="{y - 4}" rx="44" ry="52" fill="{WHITE}" stroke="{INK}" stroke-width="6"/>',
                 "A wide-open eye (scared or surprised).")
        sh.frame(f"eye_{side}_shut", box, f'<path d="M {x - 32} {y + 8} Q {x} {y - 30} {x + 32} {y + 8}" fill="none" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>',
                 "A happy closed eye: blinking or laughing.")
        sh.frame(f"pupil_{side}", (x - 30, y - 34, 60, 68),
                 f'<ellipse cx="{x}" cy="{y}" rx="21" ry="26" fill="{INK}"/>'
                 f'<circle cx="{x + 8}" cy="{y - 11}" r="8" fill="{WHITE}"/><circle cx="{x - 7}" cy="{y + 11}" r="3.5" fill="{WHITE}"/>',
                 "A pupil with its catch-light; it follows the finger.")
        heart = f"M {x} {y + 22} C {x - 40} {y - 2} {x - 28} {y - 34} {x} {y - 14} C {x + 28} {y - 34} {x + 40} {y - 2} {x} {y + 22} Z"
        sh.frame(f"pupil_{side}_heart", (x - 34, y - 34, 68, 68),
                 f'<path d="{heart}" fill="{PINK_D}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
                 f'<ellipse cx="{x - 12}" cy="{y - 10}" rx="6" ry="4" transform="rotate(-35 {x - 12} {y - 10})" fill="{WHITE}" opacity="0.8"/>',
                 "A pupil turned into a heart: the patient loves it.")
        sh.frame(f"pupil_{side}_small", (x - 30, y - 34, 60, 68),
                 f'<ellipse cx="{x}" cy="{y}" rx="12" ry="15" fill="{INK}"/><circle cx="{x + 4}" cy="{y - 6}" r="4" fill="{WHITE}"/>',
                 "A small pupil of a frightened eye.")
    bx = HEAD[0]
    l, r = bx - EYE_DX, bx + EYE_DX

    def brow(d):
        return f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="11" stroke-linecap="round"/>'
    brows = {
        "calm": brow(f"M {l - 30} {BROW_Y + 8} Q {l} {BROW_Y - 10} {l + 30} {BROW_Y + 6}") + brow(f"M {r - 30} {BROW_Y + 6} Q {r} {BROW_Y - 10} {r + 30} {BROW_Y + 8}"),
        "worried": brow(f"M {l - 32} {BROW_Y + 14} Q {l} {BROW_Y + 2} {l + 28} {BROW_Y - 18}") + brow(f"M {r - 28} {BROW_Y - 18} Q {r} {BROW_Y + 2} {r + 32} {BROW_Y + 14}"),
        "sad": brow(f"M {l - 30} {BROW_Y + 20} Q {l} {BROW_Y + 14} {l + 28} {BROW_Y - 2}") + brow(f"M {r - 28} {BROW_Y - 2} Q {r} {BROW_Y + 14} {r + 30} {BROW_Y + 20}"),
        "up": brow(f"M {l - 30} {BROW_Y - 4} Q {l} {BROW_Y - 30} {l + 30} {BROW_Y - 6}") + brow(f"M {r - 30} {BROW_Y - 6} Q {r} {BROW_Y - 30} {r + 30} {BROW_Y - 4}"),
    }
    for name, body in brows.items():
        sh.frame(f"brows_{name}", (l - 50, BROW_Y - 46, r - l + 100, 80), body, f"The brows: {name}.")

    mx, my = MOUTH
    mbox = (mx - 110, my - 70, 220, 160)

    def open_mouth(hw, h, top_teeth=True, tongue=True):
        d = f"M {mx - hw} {my - 10} Q {mx} {my} {mx + hw} {my - 10} Q {mx + hw - 8} {my + h} {mx} {my + h + 4} Q {mx - hw + 8} {my + h} {mx - hw} {my - 10} Z"
        cid = f"m{hw}{h}"
        out = f'<clipPath id="{cid}"><path d="{d}"/></clipPath><path d="{d}" fill="{PINK_D}"/>'
        inner = ""
        if tongue:
            inner += f'<ellipse cx="{mx}" cy="{my + h - 2}" rx="{hw * 0.55}" ry="{h * 0.32}" fill="{PINK}"/>'
        if top_teeth:
            if buck:
                inner += f'<rect x="{mx - 26}" y="{my - 16}" width="24" height="34" rx="7" fill="{WHITE}" stroke="{TOOTH_SHADE}" stroke-width="3"/>'
                inner += f'<rect x="{mx + 2}" y="{my - 16}" width="24" height="34" rx="7" fill="{WHITE}" stroke="{TOOTH_SHADE}" stroke-width="3"/>'
            else:
                inner += f'<path d="M {mx - hw} {my - 16} L {mx + hw} {my - 16} L {mx + hw} {my + 12} Q {mx} {my + 24} {mx - hw} {my + 12} Z" fill="{WHITE}"/>'
        out += g(inner, clip_path=f"url(#{cid})")
        out += f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
        return out

    # two big front teeth hanging from the closed lips
    buck_teeth = (f'<path d="M {mx - 25} {my + 13} L {mx - 25} {my + 34} Q {mx - 25} {my + 40} {mx - 19} {my + 40} L {mx - 6} {my + 40} Q {mx} {my + 40} {mx} {my + 34} L {mx} {my + 16} Z" fill="{WHITE}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
                  f'<path d="M {mx} {my + 16} L {mx} {my + 34} Q {mx} {my + 40} {mx + 6} {my + 40} L {mx + 19} {my + 40} Q {mx + 25} {my + 40} {mx + 25} {my + 34} L {mx + 25} {my + 13} Z" fill="{WHITE}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>') if buck else ""
    mouths = {
        "smile": f'<path d="M {mx - 56} {my - 8} Q {mx} {my + 40} {mx + 56} {my - 8}" fill="none" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>' + buck_teeth,
        "grin": open_mouth(60, 58),
        "laugh": open_mouth(82, 84),
        "wobble": f'<path d="M {mx - 54} {my + 10} Q {mx - 36} {my - 6} {mx - 18} {my + 10} Q {mx} {my + 26} {mx + 18} {my + 10} Q {mx + 36} {my - 6} {mx + 54} {my + 10}" fill="none" stroke="{INK}" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>' + buck_teeth,
        "grimace": (f'<rect x="{mx - 62}" y="{my - 10}" width="124" height="50" rx="24" fill="{WHITE}" stroke="{INK}" stroke-width="7"/>'
                    f'<path d="M {mx - 56} {my + 15} L {mx + 56} {my + 15}" stroke="{TOOTH_SHADE}" stroke-width="5"/>'
                    + "".join(f'<path d="M {mx + dx} {my - 6} L {mx + dx} {my + 36}" stroke="{TOOTH_SHADE}" stroke-width="4" stroke-linecap="round"/>' for dx in (-30, 0, 30))),
        "o": (f'<ellipse cx="{mx}" cy="{my + 10}" rx="32" ry="40" fill="{PINK_D}" stroke="{INK}" stroke-width="7"/>'
              f'<ellipse cx="{mx}" cy="{my + 30}" rx="18" ry="12" fill="{PINK}"/>'),
        "aah": open_mouth(96, 110),
    }
    for name, body in mouths.items():
        sh.frame(f"mouth_{name}", mbox if name != "aah" else (mx - 110, my - 70, 220, 200), body, f"The mouth: {name}.")

    # extras that make an expression read at a glance
    tear = f'<path d="M 0 -26 Q 18 0 16 10 Q 14 26 0 26 Q -14 26 -16 10 Q -18 0 0 -26 Z" fill="{SKY}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/><ellipse cx="-5" cy="8" rx="4" ry="7" fill="{WHITE}" opacity="0.8"/>'
    tx, ty = HEAD[0] - EYE_DX - 40, EYE_Y + 30
    sh.frame("tear", (tx - 24, ty - 34, 48, 68), g(tear, f"translate({tx} {ty})"), "A tear of pain.")
    sx_, sy_ = HEAD[0] + 226, 300
    sh.frame("sweat", (sx_ - 24, sy_ - 34, 48, 68), g(tear.replace(SKY, SKY_PALE), f"translate({sx_} {sy_})"), "A drop of nervous sweat.")
    for i, (x, y, rr, col) in enumerate([(84, 160, 30, YELLOW), (560, 120, 24, PINK)]):
        sh.frame(f"twinkle{i + 1}", (x - rr - 6, y - rr - 6, 2 * rr + 12, 2 * rr + 12), twinkle(x, y, rr, col, 5), "A twinkle of joy.")


# --- the armature --------------------------------------------------------------------------------
def kf(frame, **kw):
    d = {"frame": frame}
    d.update(kw)
    return d


def armature(sh, p):
    n = sh.n
    # bone: (name, parent, scene pivot, z, [parts]); a display is placed where it was drawn
    has_back = p["kind"] != "lion"
    spec = [
        ("chair", "", (320, 200), 0, ["chair"]),
        ("body", "", (320, 960), 2, ["body"]),
        ("armrest_l", "", (86, 880), 1, ["armrest_l"]),
        ("armrest_r", "", (554, 880), 1, ["armrest_r"]),
        ("head", "", (320, 600), 4, ["head"]),
        ("head_back", "head", (320, 600), 3, ["head_back"] if has_back else []),
        ("yanbai_left", "head", (320 - EYE_DX, EYE_Y), 5, ["eye_left", "eye_left_wide", "eye_left_shut", "eye_left_squeeze"]),
        ("yanbai_right", "head", (320 + EYE_DX, EYE_Y), 5, ["eye_left", "eye_left_wide", "eye_left_shut", "eye_right_squeeze"]),
        ("yanzhu_left", "head", (320 - EYE_DX, EYE_Y), 6, ["pupil_left", "pupil_left_small", "pupil_left_heart"]),
        ("yanzhu_right", "head", (320 + EYE_DX, EYE_Y), 6, ["pupil_left", "pupil_left_small", "pupil_left_heart"]),
        ("brows", "head", (320, BROW_Y), 7, ["brows_calm", "brows_worried", "brows_sad", "brows_up"]),
        ("mouth", "head", MOUTH, 7, ["mouth_smile", "mouth_grin", "mouth_laugh", "mouth_wobble", "mouth_grimace", "mouth_o", "mouth_aah"]),
        ("tear", "head", (HEAD[0] - EYE_DX - 40, EYE_Y + 30), 8, ["tear"]),
        ("sweat", "head", (HEAD[0] + 226, 300), 8, ["sweat"]),
        ("arm_l", "body", (148, 716), 9, ["arm_l"]),
        ("arm_r", "body", (492, 716), 9, ["arm_r"]),
        ("twinkle1", "", (84, 160), 10, ["twinkle1"]),
        ("twinkle2", "", (560, 120), 10, ["twinkle2"]),
    ]
    absolute = {name: arm_xy(*pivot) for name, _, pivot, _, _ in spec}
    bones = []
    for name, parent, pivot, z, parts in spec:
        ax, ay = absolute[name]
        px, py = absolute[parent] if parent else (0, 0)
        displays = []
        for part in parts:
            cx, cy = sh.centres[part]
            if name.endswith("_right") and part.startswith(("eye_left", "pupil_left")):
                cx += 2 * EYE_DX  # a left-eye frame shown on the right eye, at the same place on it
            displays.append({"frame": sh.name(part), "x": round(cx - ax, 1), "y": round(cy - ay, 1)})
        b = {"name": name, "parent": parent, "x": round(ax - px, 1), "y": round(ay - py, 1), "z": z, "displays": displays}
        if name in ("tear", "sweat", "twinkle1", "twinkle2"):
            b["display"] = -1
        bones.append(b)

    EYE_OPEN, EYE_WIDE, EYE_SHUT, EYE_SQUEEZE = 0, 1, 2, 3
    BROW_CALM, BROW_WORRIED, BROW_SAD, BROW_UP = 0, 1, 2, 3
    M_SMILE, M_GRIN, M_LAUGH, M_WOBBLE, M_GRIMACE, M_O, M_AAH = range(7)

    def hold(bone_display, frames):
        """Display keys for the eyes/brows/mouth over a movement: [(frame, display), ...]."""
        return [kf(f, display=d, tween=False) for f, d in frames]

    def eyes(frames, pupil=None):
        """Both eyes and pupils: frames [(frame, eye display)], pupils shown only on open or wide eyes."""
        tl = {}
        for side in ("left", "right"):
            tl[f"yanbai_{side}"] = hold(None, frames)
            pk = []
            for f, d in frames:
                pd = -1 if d in (EYE_SHUT, EYE_SQUEEZE) else (pupil if pupil is not None else 0)
                pk.append(kf(f, display=pd, tween=False))
            tl[f"yanzhu_{side}"] = pk
        return tl

    def breathe(dur, amp=0.012):
        return {"body": [kf(0, scaleY=1, ease="sineInOut"), kf(dur // 2, scaleY=1 + amp, ease="sineInOut"), kf(dur - 1, scaleY=1)],
                "head": [kf(0, y=0, ease="sineInOut"), kf(dur // 2, y=4, ease="sineInOut"), kf(dur - 1, y=0)]}

    mv = []

    # A bone that switches pictures keeps its last one when a movement does not key it, so every
    # movement names the picture of each of them.
    rest_display = {b["name"]: b.get("display", 0) for b in bones if len(b["displays"]) > 1 or "display" in b}

    def movement(name, dur, loop, bones_tl):
        for bone, d in rest_display.items():
            keys = bones_tl.setdefault(bone, [kf(0, display=d, tween=False)])
            # a key frame without a picture holds the one before it (the reader would show the rest one)
            for k in keys:
                d = k.setdefault("display", d)
        mv.append({"name": name, "duration": dur, "loop": loop, "durationTo": 6, "bones": bones_tl})

    # The mouth close-up lies still over the lower face once the lamp is on, so the head moves only a
    # little: the eyes must not swing away from it.
    # 0 resting face: calm, breathing
    movement("normal", 120, True, breathe(120))
    # 1 happy: hearts in the eyes, a grin, a little head tilt from side to side, one hand waves, twinkles
    t = {"mouth": hold(None, [(0, M_GRIN)]),
         "yanzhu_left": [kf(0, display=0, tween=False), kf(6, display=2, scaleX=0.6, scaleY=0.6, ease="backOut"), kf(16, display=2, scaleX=1.15, scaleY=1.15, ease="sineInOut"),
                         kf(40, display=2, scaleX=0.95, scaleY=0.95, ease="sineInOut"), kf(64, display=2, scaleX=1.15, scaleY=1.15), kf(80, display=0, tween=False)], "brows": [kf(0, y=0), kf(10, y=6), kf(80, y=6), kf(89, y=0)],
         "head": [kf(0, rotation=0, ease="sineInOut"), kf(22, rotation=-3, ease="sineInOut"), kf(45, rotation=3, ease="sineInOut"), kf(68, rotation=-2.5, ease="sineInOut"), kf(89, rotation=0)],
         "arm_r": [kf(0, rotation=0, ease="backOut"), kf(14, rotation=-150), kf(26, rotation=-130, ease="sineInOut"), kf(38, rotation=-155, ease="sineInOut"), kf(50, rotation=-130, ease="sineInOut"), kf(62, rotation=-155, ease="sineInOut"), kf(76, rotation=-150, ease="sineIn"), kf(89, rotation=0)],
         "twinkle1": [kf(0, display=0, scaleX=0, scaleY=0, ease="backOut"), kf(16, scaleX=1.2, scaleY=1.2, rotation=45), kf(60, scaleX=1, scaleY=1, rotation=90), kf(89, scaleX=0, scaleY=0, rotation=135)],
         "twinkle2": [kf(0, display=0, scaleX=0, scaleY=0), kf(10, scaleX=0, scaleY=0, ease="backOut"), kf(26, scaleX=1.2, scaleY=1.2, rotation=-45), kf(70, scaleX=1, scaleY=1, rotation=-90), kf(89, scaleX=0, scaleY=0)]}
    t["yanzhu_right"] = t["yanzhu_left"]
    t.update({k: v for k, v in breathe(90).items() if k == "body"})
    movement("happy", 90, False, t)
    # 2 scared: wide eyes with tiny pupils, worried brows, a wobbly mouth, sweat, trembling, hands up
    jitter = [kf(f, x=(3 if (f // 3) % 2 else -3)) for f in range(0, 90, 3)] + [kf(89, x=0)]
    t = eyes([(0, EYE_WIDE)], pupil=1)
    t.update({"brows": [kf(0, display=BROW_WORRIED, y=0, tween=True, ease="backOut"), kf(8, display=BROW_WORRIED, y=10)],
              "mouth": hold(None, [(0, M_WOBBLE)]),
              "head": jitter, "body": [dict(k, x=k["x"] // 2) for k in jitter],
              "arm_l": [kf(0, rotation=0, ease="backOut"), kf(12, rotation=148), kf(80, rotation=148, ease="sineIn"), kf(89, rotation=0)],
              "arm_r": [kf(0, rotation=0, ease="backOut"), kf(12, rotation=-148), kf(80, rotation=-148, ease="sineIn"), kf(89, rotation=0)],
              "sweat": [kf(0, display=0, y=0, opacity=0), kf(10, display=0, y=0, opacity=255, ease="quadIn"), kf(70, display=0, y=-60, opacity=255), kf(89, display=0, y=-80, opacity=0)]})
    movement("scared", 90, False, t)
    # 3 in pain: squeezed eyes, sad brows, a clenched grimace, a tear, the head shakes, a hand to the cheek
    t = eyes([(0, EYE_SQUEEZE)])
    t.update({"brows": hold(None, [(0, BROW_SAD)]), "mouth": hold(None, [(0, M_GRIMACE)]),
              "head": [kf(0, rotation=0, ease="sineInOut"), kf(10, rotation=3.5, ease="sineInOut"), kf(22, rotation=-3.5, ease="sineInOut"), kf(34, rotation=3.5, ease="sineInOut"), kf(46, rotation=-2.5, ease="sineInOut"), kf(60, rotation=1.5, ease="sineInOut"), kf(89, rotation=0)],
              "arm_r": [kf(0, rotation=0, ease="backOut"), kf(14, rotation=-158), kf(80, rotation=-158, ease="sineIn"), kf(89, rotation=0)],
              "tear": [kf(0, display=0, x=0, y=0, scaleX=0.3, scaleY=0.3, ease="backOut"), kf(12, display=0, x=0, y=0, scaleX=1, scaleY=1, ease="quadIn"), kf(60, display=0, x=-12, y=-36, scaleX=1, scaleY=1), kf(72, display=0, x=-14, y=-40, scaleX=0, scaleY=0), kf(89, display=-1)]})
    movement("pain", 90, False, t)
    # 4 laughing: eyes shut in happy arcs, a big open laugh, the whole patient bounces, twinkles
    bounce = []
    for i in range(6):
        f = i * 14
        bounce += [kf(f, y=0, scaleX=1.03, scaleY=0.97, ease="sineOut"), kf(f + 7, y=8, scaleX=0.99, scaleY=1.02, ease="sineIn")]
    bounce.append(kf(89, y=0, scaleX=1, scaleY=1))
    t = eyes([(0, EYE_SHUT)])
    t.update({"brows": [kf(0, y=0), kf(8, y=10)], "mouth": hold(None, [(0, M_LAUGH)]), "head": bounce,
              "arm_l": [kf(0, rotation=0, ease="sineOut"), kf(10, rotation=-24), kf(80, rotation=-24), kf(89, rotation=0)],
              "arm_r": [kf(0, rotation=0, ease="sineOut"), kf(10, rotation=24), kf(80, rotation=24), kf(89, rotation=0)],
              "twinkle1": [kf(0, display=0, scaleX=0, scaleY=0, ease="backOut"), kf(14, scaleX=1.3, scaleY=1.3, rotation=60), kf(74, scaleX=1, scaleY=1, rotation=150), kf(89, scaleX=0, scaleY=0, rotation=180)],
              "twinkle2": [kf(0, display=0, scaleX=0, scaleY=0, ease="backOut"), kf(14, scaleX=1.3, scaleY=1.3, rotation=-60), kf(74, scaleX=1, scaleY=1, rotation=-150), kf(89, scaleX=0, scaleY=0, rotation=-180)]})
    movement("laugh", 90, False, t)
    # 5 surprised: a jump with wide eyes, brows up high and an "O" mouth, arms thrown out
    t = eyes([(0, EYE_WIDE)])
    t.update({"brows": [kf(0, display=BROW_UP, y=0, ease="backOut"), kf(10, display=BROW_UP, y=16), kf(60, display=BROW_UP, y=16), kf(71, display=BROW_UP, y=0)],
              "mouth": hold(None, [(0, M_O)]),
              "head": [kf(0, y=0, scaleX=1.04, scaleY=0.95, ease="quadOut"), kf(10, y=14, scaleX=0.97, scaleY=1.04, ease="bounceOut"), kf(30, y=0, scaleX=1, scaleY=1), kf(71, y=0)],
              "arm_l": [kf(0, rotation=0, ease="backOut"), kf(10, rotation=70), kf(60, rotation=70, ease="sineIn"), kf(71, rotation=0)],
              "arm_r": [kf(0, rotation=0, ease="backOut"), kf(10, rotation=-70), kf(60, rotation=-70, ease="sineIn"), kf(71, rotation=0)]})
    movement("surprise", 72, False, t)
    # 6 blink: the eyes close in happy arcs for a moment
    movement("blink", 24, False, eyes([(0, EYE_OPEN), (4, EYE_SHUT), (14, EYE_OPEN)]))
    # waiting in the chair with the mouth closed, looking around a little
    t = breathe(180)
    for side in ("left", "right"):
        t[f"yanzhu_{side}"] = [kf(0, x=0, ease="sineInOut"), kf(40, x=0, ease="sineInOut"), kf(60, x=-6, ease="sineInOut"), kf(100, x=-6, ease="sineInOut"),
                               kf(120, x=6, ease="sineInOut"), kf(160, x=6, ease="sineInOut"), kf(179, x=0)]
    movement("ani_normal_01", 180, True, t)
    # under the lamp: opens wide, "aah", and holds it
    movement("ani_normal_02", 48, False, {
        "mouth": hold(None, [(0, M_SMILE), (10, M_O), (22, M_AAH)]),
        "brows": [kf(0, display=BROW_CALM, y=0, ease="sineOut"), kf(22, display=BROW_UP, y=10)],
        "head": [kf(0, y=0, scaleX=1, scaleY=1, ease="sineInOut"), kf(22, y=10, scaleX=1.02, scaleY=0.98, ease="backOut"), kf(47, y=8, scaleX=1, scaleY=1)]})

    doc = {"version": 1, "frameRate": 60, "sheets": [CHAIR_SHEET, sh.plist()],
           "armatures": [{"name": f"Role{n:02d}", "bones": bones, "movements": mv}]}
    path = os.path.join(ASSETS, f"Ani/Role{n:02d}/Role{n:02d}.ExportJson")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(json.dumps(doc, indent=1) + "\n")


# Record ids that other screens name for their own animations, and the id the patient's record
# takes instead (34 is the inner tooth view's lens hint).
MOVED_IDS = {34: 43}


def records():
    """Patient i's expressions are the records 7i+1 .. 7i+7, except the ids in MOVED_IDS
    (config/Role.json names them)."""
    ani = []
    for i in range(6):
        n = f"Role{i + 1:02d}"
        for e, m in enumerate(EXPRESSIONS):
            rid = 7 * i + e + 1
            ani.append({"ID": MOVED_IDS.get(rid, rid), "FilePath": f"Ani/{n}/{n}.ExportJson", "FileName": n, "AniName": m})
    path = os.path.join(ASSETS, "config/Ani.json")
    have = json.load(open(path)) if os.path.exists(path) else []
    ids = {r["ID"] for r in ani}
    merged = sorted([r for r in have if r.get("ID") not in ids] + ani, key=lambda r: r.get("ID", 0))
    with open(path, "w") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(r) for r in merged) + "\n]\n")


CHAIR_SHEET = "Ani/RoleChair/RoleChair.plist"


def main():
    seat = chair()
    for i, p in enumerate(PATIENTS):
        sh = Sheet(i + 1)
        d = os.path.join(svgkit.ROOT, sh.dir)
        if os.path.isdir(d):
            for f in os.listdir(d):
                if f.endswith(".svg"):
                    os.remove(os.path.join(d, f))
        sh.take(seat)
        torso(sh, p)
        arms(sh, p)
        head_parts(sh, p)
        face_parts(sh, p)
        armature(sh, p)
    records()


if __name__ == "__main__":
    main()
