"""The game's mode table, config/Mode.json of the tree the generators write into: the treatments
(their pages of targets, panels, tools, sheets and wheel pictures) and the named pages of the inner
tooth view and the tooth layer. Every generator takes pages and tool sets from here, as the game does."""
import json
import os

import svgkit

with open(os.path.join(svgkit.ASSETS, "config/Mode.json")) as _f:
    TABLE = json.load(_f)

MODES = sorted(TABLE["Modes"], key=lambda m: m["ID"])
INNER_PAGE = TABLE["InnerPage"]
TOOTH_PAGE = TABLE["ToothPage"]


def mode(mode_id):
    return next(m for m in MODES if m["ID"] == mode_id)


def page(mode_id):
    """The page of targets of a treatment."""
    return mode(mode_id)["Page"]


def tool_types(mode_id):
    """The tool types of a treatment's panel."""
    return {t["Type"] for t in mode(mode_id)["Tools"]}


def themed():
    """The treatments whose tools have a sheet of their own, by id: the theme's name (the
    "haixian" of "picture/game_haixian.plist")."""
    out = {}
    for m in MODES:
        sheet = m.get("ThemeSheet", "")
        if sheet:
            out[m["ID"]] = os.path.basename(sheet)[len("game_"):-len(".plist")]
    return out
