#!/usr/bin/env python3
"""Writes the content of the five themed treatments after the sandwich one (seafood 1, candy 2,
iceberg 3, hotpot 4, football 5): their targets' pictures (one sheet per treatment,
picture/game_mode<N>.sheet), the armatures of their tools (Ani/GameMode<N>/GameMode<N>.ExportJson),
their records in "config/Monster.json" (their pages of the mode table), the tools' animation ids and hints in
"config/Item.json" and their entries of "config/Ani.json" and "config/sheets.json".
Run it after gamegen.py (which rewrites those files from scratch): python3 assets/art/tools/modegen.py
Records of other pages and other ids are kept as they are."""
import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(__file__))
import svgkit
from svgkit import *
import gamegen as gg
import modetable
from gamegen import path, circ, ell, line, rrect, shine, kf, bone, pulse, rise, tool_arm, tooth_place, TW, TH

ASSETS = gg.ASSETS
# the treatments drawn here: the mode table's with a theme sheet of their own (id: theme)
MODES = modetable.themed()
ANI_BASE = 400          # tool armature ids: 400 + 4 * tool + slot, clear of the sandwich's 200s


def sheet(mode):
    return f"picture/game_mode{mode}.sheet"


def pic(mode, name, w, h, body, note):
    svgkit.write(f"{sheet(mode)}/{name}", w, h, body, note)


def blob(w, h, col, width=4):
    """A soft rounded splat filling w by h."""
    return path(f"M {w * 0.12} {h * 0.5} C {w * 0.08} {h * 0.16} {w * 0.38} {h * 0.08} {w * 0.52} {h * 0.16} "
                f"C {w * 0.72} {h * 0.04} {w * 0.94} {h * 0.2} {w * 0.88} {h * 0.44} C {w * 0.98} {h * 0.68} {w * 0.8} {h * 0.92} {w * 0.6} {h * 0.86} "
                f"C {w * 0.44} {h * 0.98} {w * 0.14} {h * 0.92} {w * 0.16} {h * 0.72} C {w * 0.04} {h * 0.66} {w * 0.06} {h * 0.56} {w * 0.12} {h * 0.5} Z", col, width)


def eyes(cx, cy, gap=8, r=3.2):
    """Two cheeky little eyes with catch-lights, for a germ or stain with a face."""
    o = ""
    for x in (cx - gap, cx + gap):
        o += f'<ellipse cx="{x}" cy="{cy}" rx="{r}" ry="{r * 1.3:.1f}" fill="{INK}"/><circle cx="{x + r * 0.4:.1f}" cy="{cy - r * 0.5:.1f}" r="{r * 0.4:.1f}" fill="{WHITE}"/>'
    return o


def grin(cx, cy, w=8):
    return line(f"M {cx - w} {cy} C {cx - w / 2} {cy + w * 0.7} {cx + w / 2} {cy + w * 0.7} {cx + w} {cy}", INK, 2.5)


# --- seafood -------------------------------------------------------------------------------------
def seafood():
    m = 1
    for k in range(2):
        w, h = 50, 44
        o = blob(w, h, "#6B5A8C" if k == 0 else GRAPE_D) + f'<circle cx="{w - 6}" cy="8" r="4" fill="#6B5A8C" stroke="{INK}" stroke-width="3"/>'
        o += f'<ellipse cx="17" cy="15" rx="5" ry="3" transform="rotate(-25 17 15)" fill="{WHITE}" opacity="0.5"/>'
        pic(m, f"mon_moyu_0{k + 1}.png", w, h, o, "A squirt of squid ink on a tooth, for the toothbrush.")
    w, h = 86, 70
    o = blob(w, h, "#6B5A8C", 5) + f'<circle cx="10" cy="60" r="6" fill="#6B5A8C" stroke="{INK}" stroke-width="3"/><circle cx="78" cy="8" r="5" fill="#6B5A8C" stroke="{INK}" stroke-width="3"/>'
    o += eyes(40, 32, 9, 4) + grin(40, 44, 7) + f'<ellipse cx="24" cy="20" rx="8" ry="4" transform="rotate(-25 24 20)" fill="{WHITE}" opacity="0.5"/>'
    pic(m, "mon_moyu_ban.png", w, h, o, "A big cheeky ink blot on the gum: wipe it with the tissue.")
    for k in range(2):
        w, h = 56, 96
        o = path("M 20 66 C 8 50 30 40 16 24 C 8 14 18 6 22 4 C 30 14 22 22 30 34 C 40 48 24 56 20 66 Z", GREEN if k == 0 else MINT, 3.5)
        o += line("M 20 60 C 18 48 26 40 20 28 C 16 20 20 12 22 8", GREEN_D if k == 0 else MINT_D, 2.2)
        o = g(o, "translate(2 2) scale(1.35)") + f'<circle cx="38" cy="30" r="4" fill="{SKY_PALE}" stroke="{INK}" stroke-width="2.5"/><circle cx="44" cy="18" r="2.6" fill="{SKY_PALE}" stroke="{INK}" stroke-width="2"/>'
        pic(m, f"mon_haizao_0{k + 1}.png", w, h, o, "A strand of seaweed caught between two teeth, for the scrub brush.")
    w, h = 72, 40
    o = line("M 8 20 L 62 20", INK, 10) + line("M 8 20 L 62 20", CREAM, 5)
    for x in (22, 34, 46):
        o += line(f"M {x} 8 L {x + 4} 20 L {x} 32", INK, 7) + line(f"M {x} 8 L {x + 4} 20 L {x} 32", CREAM, 3)
    o += path("M 56 20 L 70 8 L 68 32 Z", CREAM, 4) + path("M 4 20 C 4 12 14 10 16 20 C 14 30 4 28 4 20 Z", CREAM, 4)
    pic(m, "mon_yuci.png", w, h, o, "A little fish bone hiding under the ink, for the scrub brush.")


# --- candy ---------------------------------------------------------------------------------------
def candy():
    m = 2
    # sticky sweets for the hook to pull off
    w, h = 56, 56
    o = circ(28, 26, 20, PINK, 5) + line("M 16 20 C 22 10 34 10 40 18", WHITE, 4) + line("M 14 30 C 24 40 34 40 42 30", PINK_D, 4)
    o += shine(20, 16, 5, 3)
    pic(m, "mon_tang_01.png", w, h, o, "A sticky pink sweet stuck to the teeth, for the hook.")
    w, h = 48, 58
    o = path("M 24 6 C 34 6 38 14 34 20 C 42 22 44 34 38 38 L 40 52 C 34 56 30 54 28 48 L 20 48 C 18 54 14 56 8 52 L 10 38 C 4 34 6 22 14 20 C 10 14 14 6 24 6 Z", GREEN, 4)
    o += eyes(24, 16, 5, 2.4) + f'<ellipse cx="16" cy="28" rx="4" ry="2.5" fill="{WHITE}" opacity="0.6"/>'
    pic(m, "mon_tang_02.png", w, h, o, "A green jelly bear stuck on a tooth, for the hook.")
    w, h = 62, 44
    o = path("M 4 14 L 14 22 L 4 30 Z", YELLOW, 4) + path("M 58 14 L 48 22 L 58 30 Z", YELLOW, 4) + ell(31, 22, 18, 15, TANGERINE, 5)
    o += line("M 22 12 C 28 20 28 26 22 34 M 34 10 C 40 18 40 26 34 34", YELLOW, 3.5)
    pic(m, "mon_tang_03.png", w, h, o, "A wrapped toffee stuck between the teeth, for the hook.")
    # caramel on the teeth for the polisher; decay under it for the drill
    for k in range(2):
        w, h = 50, 46
        o = blob(w, h, TANGERINE if k == 0 else COCOA) + f'<path d="M 12 30 C 18 40 30 42 38 36" fill="none" stroke="{TANGERINE_D if k == 0 else COCOA_D}" stroke-width="4" stroke-linecap="round"/>'
        o += f'<ellipse cx="18" cy="15" rx="5" ry="3" transform="rotate(-25 18 15)" fill="{WHITE}" opacity="0.6"/>'
        pic(m, f"mon_jiaotang_0{k + 1}.png", w, h, o, "A smear of sticky caramel on a tooth, for the polisher.")
    for k in range(2):
        w, h = 40, 40
        o = blob(w, h, ESPRESSO) + f'<ellipse cx="20" cy="22" rx="8" ry="6" fill="#3A2820"/>' + eyes(20, 18, 6, 2.2)
        pic(m, f"mon_zhuya_0{k + 1}.png", w, h, o, "A little hole of decay that was hiding under the caramel, for the drill.")
    # sugar crystals on the gum for the spray
    w, h = 70, 50
    o = blob(w, h, WHITE, 4)
    for (x, y, c) in ((16, 20, PINK), (30, 30, SKY), (44, 18, YELLOW), (54, 32, GREEN), (26, 14, GRAPE), (40, 38, PINK)):
        o += f'<rect x="{x - 3}" y="{y - 3}" width="7" height="7" rx="2" transform="rotate(30 {x} {y})" fill="{c}" stroke="{INK}" stroke-width="1.5"/>'
    pic(m, "mon_tangshuang.png", w, h, o, "Sugar and sprinkles stuck on the gum, for the spray.")


# --- iceberg -------------------------------------------------------------------------------------
def iceberg():
    m = 3
    for k in range(2):
        w, h = 52, 48
        o = blob(w, h, SKY_PALE) + line("M 26 10 L 26 38 M 14 16 L 38 32 M 38 16 L 14 32", WHITE, 4) + line("M 26 10 L 26 38 M 14 16 L 38 32 M 38 16 L 14 32", SKY, 2)
        if k == 1:
            o += eyes(26, 24, 7, 2.5)
        pic(m, f"mon_shuangdong_0{k + 1}.png", w, h, o, "Frost on a tooth, for the warm hair dryer.")
    for k in range(2):
        w, h = 56, 52
        o = path("M 8 40 L 14 12 L 30 4 L 48 14 L 50 38 L 32 48 Z", "#BDE8FF", 5) + path("M 30 4 L 32 26 L 50 38 M 32 26 L 8 40", "none", 3)
        o += f'<path d="M 14 14 L 28 8 L 22 22 Z" fill="{WHITE}" opacity="0.8"/>'
        pic(m, f"mon_bingkuai_0{k + 1}.png", w, h, o, "A chunk of ice stuck between two teeth, for the drill.")
    w, h = 54, 66
    o = path(gg.tooth_shape("incisor", 54, 66), WHITE, 5) + f'<path d="M 40 14 C 46 24 46 40 42 52" fill="none" stroke="{TOOTH_SHADE}" stroke-width="6" stroke-linecap="round"/>'
    o = f'<g transform="translate(0 66) scale(1 -1) rotate(8 27 33)">{o}</g>' + line("M 4 8 C 0 14 0 20 4 26", INK, 3) + line("M 50 8 C 54 14 54 20 50 26", INK, 3)
    o += eyes(27, 28, 7, 2.6) + line("M 21 40 C 24 37 30 37 33 40", INK, 2.5)
    pic(m, "mon_songya.png", w, h, o, "A wobbly loose tooth, ready to come out with the pliers.")
    w, h = 46, 36
    o = blob(w, h, PINK) + circ(23, 18, 7, RED, 3) + f'<circle cx="20" cy="15" r="2.5" fill="{WHITE}" opacity="0.8"/>'
    pic(m, "mon_dongchuang.png", w, h, o, "A cold sore that was under the ice, for the blue ointment.")
    w, h = 50, 44
    o = blob(w, h, "#BDE8FF") + f'<circle cx="18" cy="20" r="4" fill="{WHITE}"/><circle cx="30" cy="28" r="3" fill="{WHITE}"/><circle cx="34" cy="16" r="3.5" fill="{WHITE}"/>'
    pic(m, "mon_bingzha.png", w, h, o, "A smear of slush on a tooth, for the toothbrush.")


# --- hotpot --------------------------------------------------------------------------------------
def hotpot():
    m = 4
    w, h = 70, 40
    o = path("M 8 26 C 14 10 40 6 60 10 C 66 12 66 18 60 20 C 44 24 30 32 14 34 C 8 34 6 30 8 26 Z", RED, 4) + path("M 58 10 C 62 4 68 4 68 8", "none", 4)
    o += f'<ellipse cx="26" cy="18" rx="7" ry="3" transform="rotate(-15 26 18)" fill="{WHITE}" opacity="0.6"/>'
    pic(m, "mon_lajiao.png", w, h, o, "A piece of chilli from the hotpot, for the tweezers.")
    w, h = 56, 52
    o = path("M 6 26 C 6 8 50 8 50 26 C 42 30 14 30 6 26 Z", COCOA, 4) + rrect(20, 26, 16, 22, 7, CREAM, 4)
    o += f'<circle cx="20" cy="18" r="3" fill="{CREAM}"/><circle cx="34" cy="14" r="3" fill="{CREAM}"/>'
    pic(m, "mon_xianggu.png", w, h, o, "A little mushroom from the hotpot, for the tweezers.")
    w, h = 48, 44
    o = rrect(6, 10, 36, 28, 8, CREAM, 4) + f'<path d="M 10 12 L 38 12" stroke="{CREAM_D}" stroke-width="4" stroke-linecap="round"/>'
    pic(m, "mon_doufu.png", w, h, o, "A soft cube of tofu from the hotpot, for the tweezers.")
    w, h = 62, 40
    o = path("M 6 22 C 10 8 48 4 56 14 C 60 24 46 34 26 34 C 12 34 4 30 6 22 Z", "#FF8A8A", 4) + line("M 14 22 C 26 16 38 16 50 18", WHITE, 3)
    pic(m, "mon_yupian.png", w, h, o, "A thin slice of meat from the hotpot, for the tweezers.")
    for k in range(2):
        w, h = 50, 44
        o = blob(w, h, TANGERINE_D if k == 0 else RED_D) + f'<circle cx="30" cy="26" r="4" fill="{YELLOW}"/><circle cx="18" cy="28" r="2.5" fill="{YELLOW}"/>'
        o += f'<ellipse cx="18" cy="15" rx="5" ry="3" transform="rotate(-25 18 15)" fill="{WHITE}" opacity="0.5"/>'
        pic(m, f"mon_hongyou_0{k + 1}.png", w, h, o, "A smear of red chilli oil on a tooth, for the spray.")
    w, h = 40, 66
    o = path("M 16 62 L 12 14 C 12 8 28 8 28 14 L 24 62 Z", COCOA, 4) + line("M 18 20 L 18 54", COCOA_D, 3) + ell(20, 62, 14, 4, PINK_D, 3)
    pic(m, "mon_yaqian.png", w, h, o, "A splinter of a chopstick stuck in the gum, for the needle.")
    for name, col, note in (("mon_kuiyang.png", RED, "A sore spot that hurts after the splinter, for the yellow ointment."),
                            ("mon_shuipao.png", PINK_D, "A little blister from hot soup, for the yellow ointment.")):
        w, h = 46, 40
        o = blob(w, h, PINK) + circ(23, 20, 9, col, 3) + f'<circle cx="20" cy="17" r="3" fill="{WHITE}" opacity="0.8"/>'
        pic(m, name, w, h, o, note)
    w, h = 48, 40
    o = blob(w, h, PINK) + line("M 12 20 L 36 20", RED_D, 4) + line("M 16 14 L 20 26 M 26 14 L 30 26", RED_D, 2.5)
    pic(m, "mon_shangkou.png", w, h, o, "A small scratch on the gum, waiting for a band-aid.")
    # the band-aid pictures the target shows when one flies onto it
    for k, (col, dot) in enumerate(((SKIN, SKIN_D), (PINK, WHITE), (SKY, WHITE), (GREEN_L, YELLOW), (YELLOW, PINK),
                                    (GRAPE, WHITE), (MINT, WHITE), (TANGERINE, YELLOW))):
        w, h = 90, 40
        o = rrect(4, 6, 82, 28, 14, col, 4) + rrect(30, 9, 30, 22, 6, WHITE, 3)
        for x in (14, 20, 70, 76):
            o += f'<circle cx="{x}" cy="{16 if x % 2 else 24}" r="2.2" fill="{dot}"/>'
        pic(m, f"chuangketie_0{k + 2}.png", w, h, o, "A band-aid with a soft pad.")


# --- football ------------------------------------------------------------------------------------
def football():
    m = 5
    w, h = 56, 66
    o = path(gg.tooth_shape("incisor", 54, 66), CREAM, 5)
    o += line("M 8 22 L 22 30 L 16 38 L 32 48", gg.PLUM, 5) + eyes(30, 26, 7, 2.4) + line("M 24 36 C 27 33 33 33 36 36", INK, 2.5)
    pic(m, "mon_duanya.png", w, h, o, "A cracked tooth from a football kick, for the pliers.")
    w, h = 58, 70
    o = f'<path d="M 8 10 C 6 34 8 54 16 60 C 24 66 34 66 42 60 C 50 54 52 34 50 10 Z" fill="{PINK}" opacity="0.6"/>'
    o += f'<path d="M 8 10 C 6 34 8 54 16 60 C 24 66 34 66 42 60 C 50 54 52 34 50 10" fill="none" stroke="{WHITE}" stroke-width="5" stroke-dasharray="8 7" stroke-linecap="round"/>'
    o += line("M 29 26 L 29 46 M 19 36 L 39 36", WHITE, 6)
    pic(m, "mon_kongya.png", w, h, o, "The gap where a new tooth goes: the clip puts one in.")
    w, h = 54, 44
    o = path("M 6 30 C 6 16 10 8 18 8 L 24 18 L 30 6 L 38 16 L 44 8 C 50 12 50 22 48 30 C 40 38 14 38 6 30 Z", gg.PLUM, 4)
    o += line("M 12 28 C 22 32 34 32 42 28", PINK_D, 3) + f'<circle cx="47" cy="9" r="5" fill="{YELLOW}" stroke="{INK}" stroke-width="2.5"/>'
    pic(m, "mon_quesun.png", w, h, o, "A chipped tooth edge, a dark gap where a piece broke off, for the golden crown.")
    for k in range(2):
        w, h = 60, 46
        o = blob(w, h, COCOA)
        for x in (14, 22, 30, 38, 46):
            o += line(f"M {x} 20 C {x - 2} 12 {x + 2} 8 {x + (3 if k else -3)} 4", GREEN_D, 5) + line(f"M {x} 20 C {x - 2} 12 {x + 2} 8 {x + (3 if k else -3)} 4", GREEN, 2.5)
        pic(m, f"mon_caopi_0{k + 1}.png", w, h, o, "A muddy clump of football turf, for the suction.")


# the tools of each treatment's panel
MODE_PANEL_TOOLS = {m: modetable.tool_types(m) for m in MODES}


# --- hint bubbles: what the tool treats, and the tool --------------------------------------------
# tool: (treatment whose sheet holds the bubble, target drawing shown, drawn on a tooth, tool drawing)
TIPS = {
    1: (1, "mon_moyu_ban.png", False, gg.tool_chouzhi),
    13: (1, "mon_haizao_01.png", True, gg.tool_xishua2),
    3: (2, "mon_tang_01.png", True, gg.tool_gouzi),
    14: (2, "mon_jiaotang_01.png", True, gg.tool_xuanzhuanshoubing),
    10: (2, "mon_tangshuang.png", False, gg.tool_penguan),
    8: (2, "mon_zhuya_01.png", True, gg.tool_luosizuan),
    7: (3, "mon_dongchuang.png", False, lambda: gg.ointment(SKY, SKY_D)),
    2: (3, "mon_shuangdong_01.png", True, gg.tool_chuifengji),
    12: (3, "mon_songya.png", False, gg.tool_qianzi),
    9: (4, "mon_lajiao.png", False, gg.tool_niezi),
    28: (4, "mon_kuiyang.png", False, lambda: gg.ointment(YELLOW, YELLOW_D)),
    26: (4, "mon_hongyou_01.png", True, gg.tool_penguan),
    17: (4, "mon_yaqian.png", False, gg.tool_zhentou),
    0: (4, "mon_shangkou.png", False, gg.tool_bingdai),
    6: (5, "mon_kongya.png", False, gg.tool_jiazi),
    16: (5, "mon_quesun.png", True, gg.tool_yatao),
}


def drawing(mode, frame):
    """The body of a target picture already written, for reuse inside a bubble."""
    with open(os.path.join(svgkit.ROOT, sheet(mode), frame + ".svg")) as f:
        return f.read().split("-->", 1)[1].rsplit("</svg>", 1)[0]


def tip_name(tool):
    return f"tips_mode_{tool:02d}.png"


def tips():
    for t, (mode, frame, on_tooth, fn) in TIPS.items():
        target = drawing(mode, frame)
        inner = gg.tip_tooth(g(target, "translate(72 40) scale(0.8)"), 60, 24, 1.0) if on_tooth else g(target, "translate(28 40) scale(1.0)")
        icon = g(fn(), "translate(130 36) scale(0.5)")
        pic(mode, tip_name(t), 200, 164, gg.bubble(inner + icon), "The hint bubble: what this tool treats, and the tool.")


# --- the tools' armatures ------------------------------------------------------------------------
# tool: (armature name, tool picture, treatment whose sheet holds it)
TOOL_ARMS = {
    1: ("Chouzhi", "ui_item_chouzhi.png", "haixian"),
    13: ("Xishua2", "ui_item_xishua2.png", "haixian"),
    3: ("Gouzi", "ui_item_gouzi.png", "tangguo"),
    14: ("Xuanzhuanshoubing", "ui_item_xuanzhuanshoubing.png", "tangguo"),
    10: ("Penguan", "ui_item_penguan.png", None),
    8: ("Luosizuan", "ui_item_luosizuan.png", "tangguo"),
    7: ("Lanyaogao", "ui_item_lanyaogao.png", "bingshan"),
    2: ("Chuifengji", "ui_item_chuifengji.png", "bingshan"),
    9: ("Niezi", "ui_item_niezi.png", "huoguo"),
    28: ("Huangyaogao", "ui_item_huangyaogao.png", "huoguo"),
    26: ("Penguan2", "ui_item_penguan.png", None),
    17: ("Zhentou", "ui_item_zhentou.png", "huoguo"),
    0: ("Bingdai", "ui_item_bingdai.png", "huoguo"),
    6: ("Jiazi", "ui_item_jiazi.png", "zuqiu"),
    16: ("Yatao", "ui_item_yatao_02.png", "zuqiu"),
}
# how each tool works on a target: its effect bones and their motion
SPIN = {8, 14}
MIST = {10, 26}
SHINE = {1, 13, 0, 7, 28, 16, 6, 17, 3, 9}
# the tools that glide onto their target (clip, crown, needle): their working end lands on it
DOCKING = {6, 16, 17}


def ani_id(tool, slot):
    return ANI_BASE + tool * 4 + slot


def armatures():
    def top(px, py):
        return px - TW / 2, TH / 2 - py
    arms = []
    for t, (name, frame, _) in TOOL_ARMS.items():
        x, y = top(50, 14)
        if t in SPIN:
            fxb = [bone("swirl", "fx_swirl.png", x, y, 2)]
            spin = [kf(0, x=x, y=y, rotation=0, display=0), kf(14, x=x, y=y, rotation=-180, display=0), kf(29, x=x, y=y, rotation=-359, display=0)]
            arm = tool_arm(name, frame, TW, TH, fxb, {"swirl": spin}, {"swirl": spin}, touch_loop=True)
        elif t in MIST:
            fxb = [bone("mist1", "fx_mist.png", x, y + 20, 2), bone("mist2", "fx_mist.png", x + 10, y + 30, 2)]
            arm = tool_arm(name, frame, TW, TH, fxb, {}, {"mist1": rise(x, y + 10, 50, 0, 30), "mist2": rise(x + 10, y + 16, 60, 14, 30, 1.2)})
        elif t == 2:
            fxb = [bone("puff1", "fx_puff.png", x, y + 20, 2), bone("puff2", "fx_puff.png", x - 12, y + 30, 2)]
            arm = tool_arm(name, frame, TW, TH, fxb, {"puff1": rise(x, y + 10, 40, 0, 30)}, {"puff1": rise(x, y + 10, 50, 0, 30), "puff2": rise(x - 12, y + 16, 60, 14, 30, 1.2)}, touch_loop=True)
        else:
            fxb = [bone("tw1", "fx_twinkle.png", x - 26, y, 2), bone("tw2", "fx_twinkle.png", x + 26, y + 10, 2)]
            arm = tool_arm(name, frame, TW, TH, fxb, {}, {"tw1": rise(x - 26, y - 8, 30, 0, 30), "tw2": rise(x + 26, y, 30, 14, 30)})
        if t == 9:
            # the tweezers close once on the piece: their hit ends, so the game hears when it is done
            for mv in arm["movements"]:
                if mv["name"].endswith("_hit"):
                    mv["loop"] = False
                    mv["duration"] = 20
                    mv["bones"]["body"] = [kf(0, rotation=-8, scaleX=1.12, scaleY=1.12, ease="sineInOut"), kf(10, rotation=-8, scaleX=1.0, scaleY=1.12, ease="sineInOut"),
                                           kf(19, rotation=-8, scaleX=1.12, scaleY=1.12)]
                    for b in ("tw1", "tw2"):
                        mv["bones"][b] = [kf(0, display=-1)]
        if t == 17:
            # the needle pricks once: its hit ends, so the needle's work on a splinter ends and it goes home
            for mv in arm["movements"]:
                if mv["name"].endswith("_hit"):
                    mv["loop"] = False
        arms.append(arm)
    sheets = ["picture/game.plist"] + [f"picture/game_{m}.plist" for m in MODES.values()]
    # effect bones are keyed where they show (at the working end), not added to their rest place twice
    doc = {"version": 1, "frameRate": 60, "sheets": sheets, "armatures": [gg.absolute_keys(a) for a in arms]}
    gg.out("Ani/GameMode/GameMode.ExportJson", json.dumps(doc, indent=1) + "\n")
    recs = []
    for t, (name, _, _) in TOOL_ARMS.items():
        for slot, mv in ((0, "touch"), (2, "hit"), (3, "release")):
            recs.append({"ID": ani_id(t, slot), "FilePath": "Ani/GameMode/GameMode.ExportJson", "FileName": name, "AniName": f"{name.lower()}_{mv}"})
    return recs


# --- records -------------------------------------------------------------------------------------
def rel_tooth(n, dx=0, dy=0):
    return gg.rel_tooth(n, dx, dy)


def between(a, b, dy=0):
    xa, ya, _ = tooth_place(a)
    xb, yb, _ = tooth_place(b)
    return "{%g,%g}" % (round((xa + xb) / 2 - gg.MOUTH_W / 2), round((ya + yb) / 2 - gg.MOUTH_H / 2 + dy))


def rot(n):
    return tooth_place(n)[2]


def monster_records():
    recs = []
    P = {m: modetable.page(m) for m in MODES}  # each treatment's page

    # A hidden target waits under another one (its "AppearMID"): the game screen keeps it out of sight
    # and out of play until the one above it is done.
    # Every treatment rinses once: the water sprayer washes a splash off the tongue, which leaves a
    # puddle of rinse water in its place for the suction to drink up (ketchup armature 300, puddle 302).
    def add(scene, typ, mid, picture, pos="{0,0}", ya=-1, done=1, ani=0, orig=-1, r=0, particle=1, hidden=False, appear=0,
            tray=None):
        recs.append({"SceneID": scene, "Type": typ, "ID": mid, "Picture": picture, "Pos": pos, "Visible": 1, "DoneNum": done,
                     "IsLoad": 0 if hidden else 1, "Rotation": int(round(r)), "AniID": ani, "YaID": ya, "OriginalAniID": orig, "AppearMID": appear,
                     "Valid": 0 if hidden else 1, "Particle": particle})
        if tray:
            recs[-1]["TrayPos"] = tray  # where the tweezers lay the piece, from the small tray's centre

    def rinse(scene, splash, puddle, pos):
        add(scene, 18, splash, "mon_touming.png", pos, ani=300, orig=304, appear=puddle)
        add(scene, 19, puddle, "mon_touming.png", pos, ani=302, orig=305, hidden=True)

    # Seafood: squid ink on the teeth to brush, ink blots on the gum to wipe (a fish bone under two of
    # them), seaweed between the teeth to scrub, and a splash of sauce to rinse and suck up.
    for k, n in enumerate((3, 6, 10, 15)):
        add(P[1], 15, 101 + k, f"mon_moyu_0{k % 2 + 1}.png", ya=n, done=3, r=rot(n))
    for k, (pos, bone_id) in enumerate((("{-150,10}", 131), ("{150,6}", 132), ("{0,-4}", 0))):
        add(P[1], 1, 111 + k, "mon_moyu_ban.png", pos, done=3, appear=bone_id)
    for k, (a, b, dy) in enumerate(((1, 2, -34), (13, 14, 34))):
        add(P[1], 13, 121 + k, f"mon_haizao_0{k + 1}.png", between(a, b, dy), done=3, r=(-15, 20)[k])
    add(P[1], 13, 131, "mon_yuci.png", "{-150,10}", done=2, r=-10, hidden=True)
    add(P[1], 13, 132, "mon_yuci.png", "{150,6}", done=2, r=15, hidden=True)
    rinse(P[1], 140, 141, "{0,-60}")

    # Candy: sweets stuck to the teeth to hook off, caramel to polish away (decay hides under two of
    # them), sugar and sprinkles to spray off, the decay to drill clean and syrup to rinse and suck up.
    for k, pos in enumerate((between(2, 3, -36), between(11, 12, 36), between(6, 7, -36))):
        add(P[2], 3, 201 + k, f"mon_tang_0{k + 1}.png", pos, r=(-10, 12, 8)[k])
    for k, (n, hole) in enumerate(((4, 231), (13, 232), (8, 0))):
        add(P[2], 14, 211 + k, f"mon_jiaotang_0{k % 2 + 1}.png", ya=n, done=3, r=rot(n), appear=hole)
    for k, pos in enumerate(("{-130,-10}", "{130,-16}")):
        add(P[2], 10, 221 + k, "mon_tangshuang.png", pos, done=3, r=(-8, 10)[k])
    add(P[2], 8, 231, "mon_zhuya_01.png", ya=4, done=3, r=rot(4), hidden=True)
    add(P[2], 8, 232, "mon_zhuya_02.png", ya=13, done=3, r=rot(13), hidden=True)
    add(P[2], 8, 233, "mon_zhuya_01.png", ya=16, done=3, r=rot(16))
    rinse(P[2], 240, 241, "{0,-60}")

    # Iceberg: frost on the teeth to blow warm, ice chunks to drill out (a cold sore under one),
    # slush to brush off, a loose tooth to pull and a syrup splash to rinse and suck up.
    for k, n in enumerate((2, 7, 12)):
        add(P[3], 2, 301 + k, f"mon_shuangdong_0{k % 2 + 1}.png", ya=n, done=3, r=rot(n))
    for k, (pos, sore) in enumerate((("{-130,-6}", 331), (between(14, 15, 36), 0))):
        add(P[3], 8, 311 + k, f"mon_bingkuai_0{k + 1}.png", pos, done=3, r=(-12, 14)[k], appear=sore)
    for k, n in enumerate((9, 14)):
        add(P[3], 15, 321 + k, "mon_bingzha.png", ya=n, done=3, r=rot(n))
    add(P[3], 7, 331, "mon_dongchuang.png", "{-130,-6}", hidden=True)
    add(P[3], 7, 332, "mon_dongchuang.png", "{130,-10}")
    add(P[3], 12, 341, "mon_songya.png", ya=4, r=rot(4))
    rinse(P[3], 350, 351, "{0,-36}")

    # Hotpot: pieces of the hotpot to pick onto the tray (each with its place on it), chilli oil to
    # spray off, a splinter to pick out with the needle, which leaves a sore to soothe and a scratch
    # for a band-aid; a blister from hot soup, and a chilli splash to rinse and suck up.
    for k, (mid, picture, pos) in enumerate(((14, "mon_lajiao.png", between(2, 3, -40)), (15, "mon_xianggu.png", between(10, 11, 40)),
                                             (16, "mon_doufu.png", between(6, 7, -40)), (17, "mon_yupian.png", between(14, 15, 40)))):
        add(P[4], 9, mid, picture, pos, r=(-10, 8, 6, -12)[k], tray=("{0,0}", "{-20,10}", "{20,-20}", "{30,20}")[k])
    for k, n in enumerate((4, 12)):
        add(P[4], 26, 411 + k, f"mon_hongyou_0{k + 1}.png", ya=n, done=3, r=rot(n))
    add(P[4], 17, 421, "mon_yaqian.png", "{-150,-4}", done=1, appear=431)
    add(P[4], 28, 431, "mon_kuiyang.png", "{-150,-4}", hidden=True, appear=441)
    add(P[4], 28, 432, "mon_shuipao.png", "{150,-8}", appear=442)
    add(P[4], 0, 441, "mon_shangkou.png", "{-150,-4}", hidden=True)
    add(P[4], 0, 442, "mon_shangkou.png", "{150,-8}", hidden=True)
    rinse(P[4], 451, 452, "{0,-56}")

    # Football: a cracked tooth to pull and a new one to clip in (twice), a chipped tooth to crown
    # last, muddy turf to suck up and a splash to rinse and suck up.
    for k, n in enumerate((2, 15)):
        add(P[5], 12, 501 + k, "mon_duanya.png", ya=n, r=rot(n), appear=511 + k)
        add(P[5], 6, 511 + k, "mon_kongya.png", ya=n, r=rot(n), hidden=True)
    add(P[5], 16, 521, "mon_quesun.png", ya=10, r=rot(10))
    for k, pos in enumerate(("{-120,-50}", "{120,-54}")):
        add(P[5], 19, 531 + k, f"mon_caopi_0{k + 1}.png", pos, ani=302, r=(-6, 8)[k])
    rinse(P[5], 530, 533, "{0,-60}")
    return recs


def write_records(anis):
    path_ = os.path.join(ASSETS, "config/Monster.json")
    have = [r for r in json.load(open(path_)) if r.get("SceneID") not in {modetable.page(m) for m in MODES}]
    gg.write_monsters(have + monster_records())
    path_ = os.path.join(ASSETS, "config/Item.json")
    items = json.load(open(path_))
    for r in items:
        if r.get("ID") in TOOL_ARMS:
            t = r["ID"]
            r["AniID"] = "{%d,0,%d,%d}" % (ani_id(t, 0), ani_id(t, 2), ani_id(t, 3))
            r["Trigger"] = gg.trigger_rect(t, TOOL_ARMS[t][1])
            if t in DOCKING:
                r["ConfigPos"] = gg.dock_offset(TOOL_ARMS[t][1])
        if r.get("ID") in TIPS:
            r["Tips"] = tip_name(r["ID"])
    gg.write_items(items)
    path_ = os.path.join(ASSETS, "config/Ani.json")
    have = json.load(open(path_))
    ids = {r["ID"] for r in anis}
    merged = sorted([r for r in have if r.get("ID") not in ids] + anis, key=lambda r: r.get("ID", 0))
    gg.out("config/Ani.json", "[\n" + ",\n".join("  " + json.dumps(r) for r in merged) + "\n]\n")
    # each treatment's target pictures are resident only on its own game screen: one line per
    # treatment in the sheet list, where those lines are (before "ahead" the first time); the rest of
    # the file is left as it is
    path_ = os.path.join(ASSETS, "config/sheets.json")
    lines = open(path_).read().split("\n")
    names = {json.dumps(modetable.mode(m)["Sheets"]) for m in MODES}
    ours = lambda l: l.lstrip().split(":")[0] in names
    mode_lines = [i for i, l in enumerate(lines) if ours(l)]
    lines = [l for l in lines if not ours(l)]
    mine = []
    for m in MODES:
        # a shared tool's hint bubble lives on the sheet of the first treatment that has the tool
        hints = sorted({TIPS[t][0] for t in MODE_PANEL_TOOLS[m] if t in TIPS and TIPS[t][0] != m})
        files = [f"picture/game_mode{m}.plist"] + [f"picture/game_mode{h}.plist" for h in hints]
        # the tool sheets its tray and tools draw from: its own, and another treatment's where one of
        # its tools' armatures shows that treatment's picture (only the played treatment's are resident)
        tools = [MODES[m]] + sorted({TOOL_ARMS[t][2] for t in MODE_PANEL_TOOLS[m] if t in TOOL_ARMS and TOOL_ARMS[t][2]} - {MODES[m]})
        files += [f"picture/game_{n}.plist" for n in tools]
        mine.append(f'  {json.dumps(modetable.mode(m)["Sheets"])}: {json.dumps(files)},')
    at = mode_lines[0] if mode_lines else next(i for i, l in enumerate(lines) if l.lstrip().startswith('"ahead"'))
    lines[at:at] = mine
    text = "\n".join(lines)
    json.loads(text)  # still one valid object
    gg.out("config/sheets.json", text)

if __name__ == "__main__":
    for m in MODES:
        full = os.path.join(svgkit.ROOT, sheet(m))
        if os.path.isdir(full):
            for f in os.listdir(full):
                if f.endswith(".svg"):
                    os.remove(os.path.join(full, f))
    seafood()
    candy()
    iceberg()
    hotpot()
    football()
    tips()
    write_records(armatures())
