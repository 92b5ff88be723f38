"""How each hero looks, for tools/gen_records.py: colours, haircut, build, headgear and costume,
each part a skin of the shared rig (tools/rig_looks.py). Every hero is our own design. No two
share a silhouette — they differ in at least two of haircut, build, headgear and costume — and
their shirts stand apart in colour; the super form keeps the costume and brightens hair and aura.
"""


def palette(skin, hair, top, cloth1, cloth2, gear, accent):
    """Colours by area: top the shirt, cloth1 the trousers, cloth2 sleeves, belt and shoes,
    gear the headgear and costume pieces, accent trims and the ki."""
    return {"skin": skin, "hair": hair, "cloth1": cloth1, "cloth2": cloth2, "accent": accent,
            "top": top, "gear": gear}


def powered(base, hair, accent):
    """The super form: the same person and clothes, hair and aura lit up."""
    return dict(base, hair=hair, accent=accent)


def look(palette_, build=None, hair_cut=None, headgear=None, costume=(), super_hair=None,
         super_accent=None):
    out = {"palette": palette_, "build": build, "hair_cut": hair_cut, "headgear": headgear,
           "costume": list(costume)}
    if super_hair:
        out["super_palette"] = powered(palette_, super_hair, super_accent)
    return out


# By hero. Super colours are used only by heroes that transform.
LOOKS = {
    # The all-rounder: a teal training suit, a navy headband and sash, wrapped forearms.
    "Gomu": look(palette("#E8B896", "#5A2E1A", "#2F7F6F", "#2F7F6F", "#E9DCC0", "#27346A",
                         "#C8452F"),
                 hair_cut="topknot", headgear="band", costume=["sash", "wraps"],
                 super_hair="#D9452E", super_accent="#FF8A5C"),
    # A proud duellist: broad, steel shoulder guards and gauntlets over a wine shirt.
    "Geta": look(palette("#D9A27E", "#2C3550", "#7A1F3D", "#2B2B33", "#2B2B33", "#AEB4C2",
                         "#9FD8E8"),
                 build="broad", hair_cut="crop", costume=["pads", "gloves"],
                 super_hair="#8FC8E0", super_accent="#DDF6FF"),
    # A forest scout: slim, a moss hood and a long rust scarf.
    "Nato": look(palette("#F3CDA8", "#1F6F8B", "#4E6B3A", "#B89A6A", "#3A2E22", "#4E6B3A",
                         "#C8553A"),
                 build="slim", headgear="hood", costume=["scarf", "wraps"]),
    # A caped champion: broad, red hair to the shoulders, a gold mantle, tall boots.
    "GomuSS": look(palette("#E8B896", "#B8402C", "#1F4A5C", "#1F4A5C", "#D8B870", "#D8B870",
                           "#FFB070"),
                   build="broad", hair_cut="long", costume=["mantle", "boots"],
                   super_hair="#FF7A4D", super_accent="#FFD9B0"),
    # A calm ascetic: lean, shaved, a long mulberry robe and sandals.
    "Late": look(palette("#B98560", "#E8E2D4", "#9C3F6E", "#3B2A20", "#C8A878", "#6E2A4E",
                         "#4FB3A9"),
                 build="lean", hair_cut="shaved", costume=["robe", "sandals"],
                 super_hair="#FFF6E0", super_accent="#7FF0D8"),
    # A night runner: slim, head wrap and face mask, a maroon tabard.
    "Sake": look(palette("#F0CBA8", "#3A2A4A", "#2E3E5C", "#2E3E5C", "#E8D9B0", "#7A2E3A",
                         "#D94F70"),
                 build="slim", hair_cut="shaved", headgear="wrap",
                 costume=["mask", "tabard", "wraps"]),
    # A bare-chested heavyweight: a navy crest of hair, red boots and wraps.
    "Polo": look(palette("#C58E6A", "#26345C", "#C58E6A", "#3E4A5A", "#D8C8A0", "#A8322E",
                         "#E8B33A"),
                 build="heavy", hair_cut="crest", costume=["bare", "boots", "wraps"],
                 super_hair="#5FA0FF", super_accent="#B8E0FF"),
    # A noble: lean, all white, an indigo cape and a gold circlet.
    "Cyras": look(palette("#E7D3C0", "#1E6F7A", "#EDEDED", "#3C3F8F", "#3C3F8F", "#3C3F8F",
                          "#F07A9A"),
                  build="lean", hair_cut="long", headgear="circlet", costume=["cape", "boots"],
                  super_hair="#3FC1CF", super_accent="#FFB3C8"),
    # A tinkerer brawler: stocky, goggles up, a lime vest and gloves.
    "GomuSSJ4": look(palette("#D9A27E", "#4A2C5E", "#2F3A4A", "#6B5A3A", "#2F3A4A", "#A6C85A",
                             "#9B6BE0"),
                     build="stocky", hair_cut="crest", headgear="goggles",
                     costume=["vest", "gloves"]),
    # A wanderer: lean, a wide brown hat and a long coat; in super form the hat comes off.
    "Kell": look(palette("#D8C3A8", "#6E7E3A", "#3A2F45", "#3A2F45", "#B7A27A", "#8A6238",
                         "#E8743A"),
                 build="lean", hair_cut="topknot", headgear="conehat", costume=["coat"],
                 super_hair="#A6BF4A", super_accent="#FFA066"),
    # A quick kicker: slim, an amber jacket, a green skirt, bow and boots.
    "Asuka": look(palette("#F6D3B8", "#6A3A1E", "#E8962E", "#2F3A4A", "#F2EEE4", "#2F6F5A",
                          "#F2A03A"),
                  build="slim", hair_cut="long", headgear="ribbon", costume=["skirt", "boots"]),
    # A field mechanic: stocky, a rust shirt, a leather cap, a pack and work gloves; the cap comes off in
    # super form.
    "Fize": look(palette("#C99E7C", "#F0EEE8", "#B5523B", "#C7B37A", "#3A2E28", "#4A3426",
                         "#7AD0FF"),
                 build="stocky", hair_cut="crop", headgear="cap", costume=["pack", "gloves"],
                 super_hair="#D6F2FF", super_accent="#B8EEFF"),
    # A drill sergeant: broad, olive fatigues, a black beret, bandolier and boots.
    "DP9": look(palette("#D9A27E", "#3B3B3B", "#5E6E3A", "#5E6E3A", "#2A2A2A", "#26262A",
                        "#F28C28"),
                build="broad", hair_cut="shaved", headgear="beret",
                costume=["bandolier", "boots"]),
    # A cheerful heavyweight: a yellow shirt, purple overalls and bobble hat, sandals.
    "Puffy": look(palette("#F0C39B", "#7A4A22", "#E0B83A", "#6A2E5A", "#F2EEE4", "#6A2E5A",
                          "#3FA87A"),
                  build="heavy", hair_cut="crop", headgear="beanie",
                  costume=["overalls", "sandals"]),
    # An old master: broad, a black beard and topknot, bronze shoulder guards.
    "Suman": look(palette("#A5714F", "#1A1A1A", "#8A8F98", "#4A3A2A", "#2E6B8A", "#B07A3A",
                          "#E85D3A"),
                  build="broad", hair_cut="topknot", costume=["beard", "pads", "wraps"]),
    # A street brawler: lean, silver spikes, a denim jacket with a high collar over charcoal, gloves.
    "Badman": look(palette("#E6BE9C", "#C0C0C8", "#2E2E34", "#4A4E58", "#1E2226", "#3E5A7E",
                           "#7FE0C0"),
                   build="lean", costume=["jacket", "collar", "gloves"]),
}
