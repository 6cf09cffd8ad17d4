"""Small helpers shared by the front-end art generator: palette, SVG file writing and the
common pieces (buttons on a lip, faces, sparkles) so every picture follows ART.md."""
import os

INK = "#4A3B5C"
WHITE = "#FFFFFF"
TOOTH_SHADE = "#DCE8F5"
GLOW = "#EAF3FC"
GREEN, GREEN_D, GREEN_L = "#7CD13F", "#4F9E1E", "#A4E56F"
RED, RED_D = "#FF5D6C", "#D93A4E"
GRAPE, GRAPE_D = "#A58BF0", "#7A5FD1"
SKY, SKY_D, SKY_PALE = "#5CC4FA", "#2F93D9", "#D3F0FF"
SKY_TOP, SKY_MID, SKY_LOW = "#7FD0FF", "#BDE8FF", "#E2F7FF"
MINT, MINT_D, MINT_HILL = "#4FD6B5", "#26A98B", "#9BE8CF"
YELLOW, YELLOW_D = "#FFD43B", "#F2A516"
PINK, PINK_D = "#FF9EC4", "#E5689A"
BLUSH = "#FFB8CF"
CREAM, CREAM_D = "#FFF7E3", "#F6E6C3"
SKIN, SKIN_D = "#FFD9B8", "#F3B58C"
GREY, GREY_D, GREY_LINE, GREY_ICON = "#CDD2DC", "#9CA3B3", "#8A8FA0", "#EEF0F4"
# Colours added for the patients and the wheel's food (listed in ART.md).
TANGERINE, TANGERINE_D = "#FF9F43", "#E07B1F"
COCOA, COCOA_D = "#B97A57", "#8E5A3C"
ESPRESSO = "#5E4034"
LAVENDER, LAVENDER_D = "#D8CCFF", "#B6A3F2"
DEEP_SKIN, DEEP_SKIN_D = "#C98C63", "#A86E48"

# The asset tree the generators write into: the repo's assets/ unless MOLAROO_GEN_TREE names another
# (regen.py sets it; a name apart from the runtime tree's MOLAROO_ASSETS); ROOT is its art/ folder.
ASSETS = os.path.abspath(os.environ.get("MOLAROO_GEN_TREE")
                         or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ROOT = os.path.join(ASSETS, "art")


def write(rel, w, h, body, note):
    """Writes art/<rel>.svg: a picture of w by h design units."""
    path = os.path.join(ROOT, rel + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'  <!-- {note} -->\n{body}\n</svg>\n')
    with open(path, "w") as f:
        f.write(text)


def g(body, transform=None, **attrs):
    a = "".join(f' {k.replace("_", "-")}="{v}"' for k, v in attrs.items())
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t}{a}>{body}</g>"


def outlined(shape, fill, width=6):
    """A shape drawn as a thick ink silhouette with the fill on top (one shared outline)."""
    return (shape.replace("/>", f' fill="{INK}" stroke="{INK}" stroke-width="{2 * width}" stroke-linejoin="round"/>')
            + shape.replace("/>", f' fill="{fill}"/>'))


def stroked(shape, fill, width=6):
    return shape.replace("/>", f' fill="{fill}" stroke="{INK}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"/>')


def star_path(cx, cy, r_out, r_in, points=5, rot=-90):
    import math
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / points)
        pts.append(f"{cx + r * math.cos(a):.1f} {cy + r * math.sin(a):.1f}")
    return "M " + " L ".join(pts) + " Z"


def rounded_star(cx, cy, r_out, r_in, fill, width=4, points=5, rot=-90):
    p = star_path(cx, cy, r_out, r_in, points, rot)
    return f'<path d="{p}" fill="{fill}" stroke="{INK}" stroke-width="{width}" stroke-linejoin="round"/>'


def twinkle(cx, cy, r, fill=YELLOW, width=4):
    """A four-pointed twinkle with soft concave sides."""
    k = r * 0.28
    d = (f"M {cx} {cy - r} Q {cx + k} {cy - k} {cx + r} {cy} Q {cx + k} {cy + k} {cx} {cy + r} "
         f"Q {cx - k} {cy + k} {cx - r} {cy} Q {cx - k} {cy - k} {cx} {cy - r} Z")
    return f'<path d="{d}" fill="{fill}" stroke="{INK}" stroke-width="{width}" stroke-linejoin="round"/>'


def round_button(face, lip, icon, pressed=False, w=112, h=120, r=50):
    """The round button body of ART.md: a face on its lip, shine at the upper left, icon on top.
    Pressed: the face sinks onto the lip and darkens, the shine dims."""
    cx = w / 2
    cy = r + 6
    dy = 7 if pressed else 0
    out = f'<circle cx="{cx}" cy="{cy + 8}" r="{r}" fill="{lip}" stroke="{INK}" stroke-width="6"/>'
    out += f'<circle cx="{cx}" cy="{cy + dy}" r="{r}" fill="{face}" stroke="{INK}" stroke-width="6"/>'
    if pressed:
        out += f'<circle cx="{cx}" cy="{cy + dy}" r="{r - 3}" fill="{INK}" opacity="0.08"/>'
        out += f'<ellipse cx="{cx - 22 * r / 50}" cy="{cy + dy - 24 * r / 50}" rx="{10 * r / 50}" ry="{6 * r / 50}" transform="rotate(-35 {cx - 22 * r / 50} {cy + dy - 24 * r / 50})" fill="#FFFFFF" opacity="0.45"/>'
    else:
        out += f'<ellipse cx="{cx - 22 * r / 50}" cy="{cy - 24 * r / 50}" rx="{14 * r / 50}" ry="{8 * r / 50}" transform="rotate(-35 {cx - 22 * r / 50} {cy - 24 * r / 50})" fill="#FFFFFF" opacity="0.7"/>'
        out += f'<circle cx="{cx - 4 * r / 50}" cy="{cy - 36 * r / 50}" r="{3.5 * r / 50}" fill="#FFFFFF" opacity="0.8"/>'
    out += g(icon, f"translate(0 {dy})")
    return out


def icon_stroke(d, width=11):
    """An icon line: a 22-unit ink stroke under an 11-unit white one."""
    return (f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{2 * width}" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="{WHITE}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"/>')


def cloud(x, y, s, fill=WHITE, under=SKY_PALE):
    """A round cloud with an ink outline and a pale belly; (x, y) its left bottom, s its scale."""
    parts = (f'<rect x="0" y="-34" width="104" height="34" rx="17"/><circle cx="10" cy="-28" r="30"/>'
             f'<circle cx="44" cy="-46" r="38"/><circle cx="84" cy="-32" r="30"/>')
    body = g(parts, stroke=INK, stroke_width=10 / 1, fill=INK) + g(parts, fill=fill)
    body += f'<rect x="6" y="-16" width="92" height="12" rx="6" fill="{under}"/>'
    return g(body, f"translate({x} {y}) scale({s})")


def curl_cap(curls, hair, detail_width, detailed):
    """Curly hair: ink-outlined circles (x, y, r) in the hair colour, with a lighter curl line on the
    ones in the slice `detailed`."""
    out = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{INK}" stroke="{INK}" stroke-width="12"/>' for x, y, r in curls)
    out += "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{hair}"/>' for x, y, r in curls)
    out += "".join(f'<path d="M {x - r * 0.5} {y - r * 0.2} Q {x} {y - r * 0.6} {x + r * 0.5} {y - r * 0.2}" fill="none" '
                   f'stroke="#8A6A58" stroke-width="{detail_width}" stroke-linecap="round"/>' for x, y, r in curls[detailed])
    return out


def mane(cx, cy, rx, ry, n, r, fill_r, hair, hair_d, dots, dot_r, dot_turn):
    """A lion's mane: n ink-outlined tufts of radius r on an ellipse (rx, ry) round (cx, cy), filled
    inside up to fill_r, with darker dots on the ellipse dots (rx, ry) turned by dot_turn degrees."""
    import math
    tufts = ""
    for i in range(n):
        a = math.radians(i * 360 / n)
        tufts += f'<circle cx="{cx + rx * math.cos(a):.1f}" cy="{cy + ry * math.sin(a):.1f}" r="{r}"/>'
    out = g(tufts, fill=INK, stroke=INK, stroke_width=12) + g(tufts, fill=hair)
    out += f'<circle cx="{cx}" cy="{cy}" r="{fill_r}" fill="{hair}"/>'
    drx, dry = dots
    out += "".join(f'<circle cx="{cx + drx * math.cos(math.radians(i * 360 / n + dot_turn)):.1f}" '
                   f'cy="{cy + dry * math.sin(math.radians(i * 360 / n + dot_turn)):.1f}" r="{dot_r}" fill="{hair_d}"/>' for i in range(n))
    return out


def bow(transform, w, h, tip, knot, line, knot_line):
    """A pink hair bow: two loops w wide and h high either side (tip: how far their ends bulge), a knot
    of radius knot in the middle."""
    loops = f'<path d="M 0 0 L -{w} -{h} Q -{tip} 0 -{w} {h} Z M 0 0 L {w} -{h} Q {tip} 0 {w} {h} Z"/>'
    return g(stroked(loops, PINK, line) + f'<circle cx="0" cy="0" r="{knot}" fill="{PINK_D}" stroke="{INK}" stroke-width="{knot_line}"/>',
             transform)
