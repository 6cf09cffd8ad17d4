"""Pictures of the skeletons (start sign, logo, cover), of the armatures (the wheel's button
decorations, the breaking lock) and of the particles."""
import math
from svgkit import *
from widgets import lock_body, TOOTH
import patients


def start_parts():
    w, h = 300, 140
    out = f'<rect x="6" y="14" width="288" height="120" rx="60" fill="{GREEN_D}" stroke="{INK}" stroke-width="6"/>'
    out += f'<rect x="6" y="6" width="288" height="120" rx="60" fill="{GREEN}" stroke="{INK}" stroke-width="6"/>'
    out += f'<rect x="26" y="22" width="248" height="88" rx="44" fill="none" stroke="{GREEN_L}" stroke-width="6" stroke-dasharray="2 16" stroke-linecap="round"/>'
    out += f'<ellipse cx="60" cy="34" rx="28" ry="10" transform="rotate(-12 60 34)" fill="{WHITE}" opacity="0.7"/><circle cx="100" cy="26" r="4" fill="{WHITE}" opacity="0.8"/>'
    write("spine/home.sheet/start_board.png", w, h, out,
          "The start sign: a big green pill on its lip; the play arrow sits on it as its own part.")
    out = f'<path d="M 24 14 L 24 86 L 86 50 Z" fill="{WHITE}" stroke="{INK}" stroke-width="12" stroke-linejoin="round"/>'
    out += f'<path d="M 34 32 L 34 46" stroke="{TOOTH_SHADE}" stroke-width="6" stroke-linecap="round"/>'
    write("spine/home.sheet/start_play.png", 100, 100, out, "The start sign's white play arrow.")
    write("spine/home.sheet/start_twinkle.png", 52, 52, twinkle(26, 26, 22), "A yellow twinkle on the start sign.")


def logo_parts():
    w, h = 520, 156
    t = ('<g font-family="Andika" font-weight="bold" font-size="124" letter-spacing="-2" stroke-linejoin="round">'
         f'<text x="22" y="134" fill="{INK}" stroke="{INK}" stroke-width="20">Molaroo</text>'
         f'<text x="22" y="125" fill="{INK}" stroke="{INK}" stroke-width="20">Molaroo</text>'
         f'<text x="22" y="125"><tspan fill="{SKY}">M</tspan><tspan fill="{PINK}">o</tspan><tspan fill="{YELLOW}">l</tspan>'
         f'<tspan fill="{MINT}">a</tspan><tspan fill="{GRAPE}">r</tspan><tspan fill="{RED}">o</tspan><tspan fill="{GREEN}">o</tspan></text>'
         '</g>')
    write("spine/home.sheet/logo_word.png", w, h, t, "The wordmark of the animated logo, without the mascot.")
    tooth = (f'<path d="{TOOTH}" fill="{WHITE}" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>'
             '<path d="M 112 26 C 124 34 128 52 126 68 C 122 90 116 104 114 118 C 110 140 106 152 98 156 C 100 138 104 118 106 104 C 112 80 118 54 112 26 Z" fill="#DCE8F5"/>'
             f'<ellipse cx="50" cy="40" rx="9" ry="14" transform="rotate(-30 50 40)" fill="{GLOW}"/>'
             f'<ellipse cx="64" cy="70" rx="8" ry="11" fill="{INK}"/><ellipse cx="98" cy="70" rx="8" ry="11" fill="{INK}"/>'
             f'<circle cx="67" cy="66" r="3.5" fill="{WHITE}"/><circle cx="101" cy="66" r="3.5" fill="{WHITE}"/>'
             f'<ellipse cx="50" cy="92" rx="10" ry="6" fill="{BLUSH}"/><ellipse cx="112" cy="92" rx="10" ry="6" fill="{BLUSH}"/>'
             f'<path d="M 66 90 Q 81 112 96 90 Z" fill="{PINK_D}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
             f'<path d="M 74 98 Q 81 94 88 98 Q 81 104 74 98 Z" fill="{PINK}"/>')
    write("spine/home.sheet/logo_tooth.png", 120, 130, g(tooth, "translate(-2 -4) scale(0.78)"),
          "The tooth mascot that hops on the end of the logo.")
    write("spine/home.sheet/logo_twinkle.png", 40, 40, twinkle(20, 20, 16, YELLOW, 4), "A twinkle beside the logo.")


COVER_SCALE = 0.46


def cover_parts():
    for i in range(6):
        patients.emit(f"spine/home.sheet/fm_role_{i + 1:02d}.png", i, COVER_SCALE, False, "A patient of the home screen's cover.")
        patients.emit(f"spine/home.sheet/fm_role_{i + 1:02d}_joy.png", i, COVER_SCALE, True, "A patient of the cover at the top of a hop, laughing.")


def deco_parts():
    r = 104
    out = ""
    for i in range(12):
        a = math.radians(i * 30)
        x, y = 120 + r * math.cos(a), 120 + r * math.sin(a)
        if i % 3 == 0:
            out += twinkle(x, y, 15)
        else:
            out += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="6" fill="{WHITE if i % 3 == 1 else PINK}" stroke="{INK}" stroke-width="3"/>'
    write("Ani/ModeDeco/ModeDeco.sheet/deco_ring.png", 240, 240, out,
          "A ring of twinkles and dots that turns round the wheel's spin button.")
    write("Ani/ModeDeco/ModeDeco.sheet/deco_pulse.png", 140, 140,
          f'<circle cx="70" cy="70" r="62" fill="none" stroke="{WHITE}" stroke-width="8" opacity="0.9"/>'
          f'<circle cx="70" cy="70" r="62" fill="none" stroke="{YELLOW}" stroke-width="4"/>',
          "A ring that swells and fades round the next button.")
    write("Ani/ModeDeco/ModeDeco.sheet/deco_twinkle.png", 40, 40, twinkle(20, 20, 16), "A small twinkle of the decorations.")


def lock_parts():
    """The padlock in pieces, each in the lock's own 110 by 130 box so the pieces line up."""
    full = lock_body()
    shackle = ('<clipPath id="top"><rect x="0" y="0" width="110" height="56"/></clipPath>'
               + g(full, clip_path="url(#top)"))
    left = ('<clipPath id="l"><path d="M 0 50 L 58 50 L 48 74 L 60 92 L 50 110 L 56 130 L 0 130 Z"/></clipPath>'
            + g(full, clip_path="url(#l)"))
    right = ('<clipPath id="r"><path d="M 110 50 L 58 50 L 48 74 L 60 92 L 50 110 L 56 130 L 110 130 Z"/></clipPath>'
             + g(full, clip_path="url(#r)"))
    crack = f'<path d="M 58 54 L 48 74 L 60 92 L 50 110 L 56 124" fill="none" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
    write("Ani/UnlockRole/UnlockRole.sheet/unlock_shackle.png", 110, 130, shackle, "The lock's shackle, flying off.")
    write("Ani/UnlockRole/UnlockRole.sheet/unlock_left.png", 110, 130, left + crack, "The left half of the broken lock.")
    write("Ani/UnlockRole/UnlockRole.sheet/unlock_right.png", 110, 130, right + crack, "The right half of the broken lock.")
    burst = rounded_star(90, 90, 84, 44, YELLOW, 6, 8, -90) + rounded_star(90, 90, 48, 26, WHITE, 4, 8, -67.5)
    write("Ani/UnlockRole/UnlockRole.sheet/unlock_burst.png", 180, 180, burst, "The bright burst where the lock breaks.")
    write("Ani/UnlockRole/UnlockRole.sheet/unlock_twinkle.png", 44, 44, twinkle(22, 22, 18), "A twinkle of the breaking lock.")
    heart = 'M 32 54 C 8 38 4 22 12 14 C 20 6 30 10 32 20 C 34 10 44 6 52 14 C 60 22 56 38 32 54 Z'
    write("Ani/UnlockRole/UnlockRole.sheet/unlock_heart.png", 64, 64, f'<path d="{heart}" fill="{PINK}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
          f'<ellipse cx="20" cy="22" rx="5" ry="3" transform="rotate(-35 20 22)" fill="{WHITE}" opacity="0.8"/>', "A heart floating up from the freed patient.")


def particle_pictures():
    write("Particles/star.png", 64, 64, rounded_star(32, 34, 28, 13, YELLOW, 4) +
          f'<ellipse cx="24" cy="26" rx="5" ry="3" transform="rotate(-35 24 26)" fill="{WHITE}" opacity="0.8"/>',
          "Particle: a yellow star with an ink outline.")
    write("Particles/sparkle.png", 64, 64,
          '<defs><radialGradient id="s" cx="32" cy="32" r="30" gradientUnits="userSpaceOnUse">'
          '<stop offset="0" stop-color="#FFFFFF"/><stop offset="0.35" stop-color="#FFFFFF" stop-opacity="0.9"/>'
          '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient></defs>'
          '<circle cx="32" cy="32" r="30" fill="url(#s)"/>'
          '<path d="M 32 2 Q 35 29 62 32 Q 35 35 32 62 Q 29 35 2 32 Q 29 29 32 2 Z" fill="#FFFFFF"/>',
          "Particle: a soft white twinkle, tinted by the emitter.")
    heart = 'M 32 56 C 6 40 2 22 11 13 C 20 4 30 8 32 19 C 34 8 44 4 53 13 C 62 22 58 40 32 56 Z'
    write("Particles/heart.png", 64, 64, f'<path d="{heart}" fill="{PINK}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
          f'<ellipse cx="20" cy="21" rx="6" ry="3.5" transform="rotate(-35 20 21)" fill="{WHITE}" opacity="0.8"/>',
          "Particle: a pink heart.")
