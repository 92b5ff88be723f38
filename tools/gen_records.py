#!/usr/bin/env python3
"""Writes the fighter records under assets/: every hero's CharacterInformation and PlayerStats,
the versus, story, survival, training, tutorial, first-battle and test opponents with their
behaviour records.

The tables below are the source of truth; the JSON files are committed output. Edit the tables,
run this script, commit both. `--check` writes nothing and fails when the committed files differ
from what the tables give (a test runs it).

    tools/gen_records.py           # rewrite the records (and remove stale ones)
    tools/gen_records.py --check   # exit 1 listing every difference
"""

import argparse
import json
import sys
from pathlib import Path

from hero_looks import LOOKS

ASSETS = Path(__file__).resolve().parent.parent / "assets"

# Folders this script owns entirely: a record there that it does not write is stale.
OWNED_DIRS = ["Player/Character", "Player/Stats", "Player/Tutorial Stats", "Enemy"]

SKELETON = "Skeletons/Humanoid"

STORY_MAPS = 4
STORY_LEVELS_PER_MAP = 18  # two rounds of the nine-level reward cycle
SURVIVAL_STAGES = 100  # GameManager::survivalStageRecordCount

# Skill states that play two animations: the energy shot (one per arm) and the flash skills
# (dash-in, then strike). Every other skill plays one.
TWO_ANIMATIONS = {"SpiritCannon", "Flash", "DeadpoolFlash", "GomuJ4Flash"}


def skill(name, mana, zoom, variant=""):
    """A CharacterSkill; `variant` ("Super") picks the super-form animations."""
    base = name + variant
    anims = [base + "1", base + "2"] if name in TWO_ANIMATIONS else [base]
    return {"skillAnim": anims, "skillName": name, "skillMana": mana, "isZoomInWhenUse": zoom}


def stats(health, attack, mana, crit, skill_damage):
    return {"health": health, "attack": attack, "mana": mana, "crit": crit, "skills": skill_damage}


# One row per hero, in enumeration order; its look is in tools/hero_looks.py. `skills` are the
# base skills two and three (skill one is always the energy shot); `super_skills` the super-form
# replacements of skills two and three (None keeps the base skill). Damages of the Flash skills and of the triple fire ball are per
# hit, so they read lower than a single beam's. The numbers are placed with the balance sweep
# (tools/sim --sweep): strength follows health × attack almost exactly, so a fragile hero hits
# harder (Sake, DP9, Asuka) and a sturdy one softer (Suman, Kell, Late), each near half its
# matches in both seats; health lets a match last long enough for skills.
HEROES = [
    dict(name="Gomu", hits=5, first_cost=30,
         skills=[("Kamekameha", 120, True), ("SpiritBomb", 190, True)],
         normal=stats(2640, 150, 200, 10, [60, 265, 425]),
         super=stats(3350, 190, 250, 15, [75, 325, 525]),
         super_skills=[("SuperBall", 130, False), None]),
    dict(name="Geta", hits=5, first_cost=35,
         skills=[("SuperBall", 125, False), ("Flash", 200, True)],
         normal=stats(2530, 170, 210, 15, [70, 275, 165]),
         super=stats(3180, 210, 260, 20, [85, 335, 550]),
         super_skills=[None, ("Heatdom", 210, True)]),
    dict(name="Nato", hits=5, first_cost=25,
         skills=[("SuperRasengan", 110, False), ("SpiritRasengan", 180, True)],
         normal=stats(2910, 165, 230, 20, [60, 280, 465])),
    dict(name="GomuSS", hits=5, first_cost=30,
         skills=[("Kamekameha", 120, True), ("SpiritBomb", 190, True)],
         normal=stats(2660, 155, 200, 12, [60, 260, 425]),
         super=stats(3290, 190, 260, 18, [70, 315, 525]),
         super_skills=[("Kamekameha", 130, True, "Super"), ("SpecialBeam", 200, True)]),
    dict(name="Late", hits=4, first_cost=35,
         skills=[("Grenade", 130, False), ("CirclePower", 200, True)],
         normal=stats(3050, 140, 200, 8, [50, 235, 405]),
         super=stats(3730, 175, 250, 12, [65, 295, 500]),
         super_skills=[("GreenLantern", 140, True), None]),
    dict(name="Sake", hits=5, first_cost=30,
         skills=[("ThunderBullet", 115, True), ("SpiritBombSake", 195, True)],
         normal=stats(2640, 190, 220, 22, [75, 300, 220])),
    dict(name="Polo", hits=4, first_cost=30,
         skills=[("ThunderBullet", 125, True), ("SpecialBeam", 210, True)],
         normal=stats(2880, 140, 260, 8, [55, 250, 450]),
         super=stats(3610, 175, 300, 12, [70, 300, 560]),
         super_skills=[("GreenLantern", 135, True), ("SpecialBeam", 220, True, "Super")]),
    dict(name="Cyras", hits=5, first_cost=30,
         skills=[("SuperBallCyras", 120, False), ("SpiritBombCyras", 200, True)],
         normal=stats(2870, 155, 230, 12, [60, 145, 430]),
         super=stats(3620, 195, 280, 16, [75, 185, 525]),
         super_skills=[("SuperBallCyras", 130, False, "Super"), None]),
    dict(name="GomuSSJ4", hits=5, first_cost=35,
         skills=[("Kamekameha", 140, True), ("GomuJ4Flash", 220, True)],
         normal=stats(3300, 170, 260, 18, [65, 280, 470])),
    dict(name="Kell", hits=4, first_cost=30,
         skills=[("SuperBall", 125, False), ("Heatdom", 200, True)],
         normal=stats(3150, 135, 220, 10, [55, 240, 395]),
         super=stats(3830, 170, 270, 14, [65, 290, 485]),
         super_skills=[("ThunderBullet", 135, True), ("CirclePower", 210, True)]),
    dict(name="Asuka", hits=5, first_cost=25,
         skills=[("SuperBallAsuka", 115, False), ("KamehaAsuka", 185, True)],
         normal=stats(2790, 170, 240, 18, [65, 285, 480])),
    dict(name="Fize", hits=5, first_cost=30,
         skills=[("SuperBall", 120, False), ("SpiritBombFize", 200, True)],
         normal=stats(2680, 155, 240, 14, [55, 250, 440]),
         super=stats(3410, 195, 290, 18, [70, 305, 555]),
         super_skills=[None, ("SpiritBombFize", 215, True, "Super")]),
    dict(name="DP9", hits=5, first_cost=25,
         skills=[("DeadpoolKameha", 110, True), ("DeadpoolFlash", 180, True)],
         normal=stats(2680, 180, 200, 28, [55, 280, 170])),
    dict(name="Puffy", hits=4, first_cost=25,
         skills=[("LuffyKameha", 100, True), ("Flash", 170, True)],
         normal=stats(2860, 175, 190, 10, [50, 255, 160])),
    dict(name="Suman", hits=4, first_cost=35,
         skills=[("GreenLantern", 125, True), ("CirclePower", 205, True)],
         normal=stats(3630, 155, 230, 8, [55, 255, 430])),
    dict(name="Badman", hits=5, first_cost=30,
         skills=[("BadmanThunder", 110, True), ("Flash", 180, True)],
         normal=stats(2840, 175, 200, 25, [60, 280, 180])),
]
HERO_BY_NAME = {h["name"]: h for h in HEROES}

# The tutorial's player: GomuSS far above a beginner opponent, so every lesson can be finished.
TUTORIAL_PLAYER = dict(normal=stats(3000, 300, 200, 20, [150, 500, 900]),
                       super=stats(3600, 360, 260, 25, [180, 600, 1000]))

# The behaviour curve the story and survival opponents are placed on (ai_at), in EnemyAI field
# order: from a slow, passive opponent that drifts off to charge to one that decides at once,
# blocks and punishes most attempts, dashes in and spends its mana on skills.
AI_FIELDS = ["decisionTimeAfterAttack", "decisionTimeAfterBeingAttacked", "counterAttackChance",
             "nearPosChance", "surfChance", "useSkillChance", "goBackBehindChance",
             "escapeFromBuffManaChance", "defendChance", "defendSkillChance"]
DIFFICULTIES = {
    "Easy": [1.8, 1.2, 10, 25, 10, 10, 45, 15, 8, 5],
    "Normal": [0.9, 0.5, 40, 45, 30, 40, 25, 45, 40, 30],
    "Hard": [0.5, 0.22, 65, 55, 45, 60, 15, 65, 65, 55],
    "Extreme": [0.3, 0.12, 80, 60, 55, 75, 10, 75, 80, 70],
}
DIFFICULTY_ORDER = ["Easy", "Normal", "Hard", "Extreme"]

# The four versus difficulties, placed by the balance sweep (tools/sim --sweep) so that each beats
# the one below by at least 15 points against a careless and against a practised player. The
# curve's passive end is so toothless that even a button-masher never loses to it, so Easy already
# fights back but rarely blocks. The decision time after its own action moves both players' wins
# alike; what parts them is the far-range choice: an opponent that always weighs its skills and
# saves for the big ones (no near-range shortcut, few early casts) gives a careless player room,
# while one that always raises its guard against the first swing stops a practised player's
# openings. So Normal and Hard share that style and differ in how quickly they act, and Extreme
# goes past the curve's sharp end.
VERSUS_AI = {
    "Easy": [0.7, 0.36, 52, 50, 38, 20, 20, 55, 20, 15],
    "Normal": [0.5, 0.22, 65, 0, 45, 30, 15, 65, 95, 50],
    "Hard": [0.27, 0.2, 70, 0, 47, 35, 14, 67, 99, 55],
    "Extreme": [0.1, 0.05, 100, 68, 66, 95, 2, 90, 100, 90],
}

# The tutorial opponent only walks in and attacks, so the player can land, dash past and block
# its hits; it never blocks, charges or casts.
TUTORIAL_AI = [1.5, 1.5, 0, 100, 0, 0, 0, 100, 0, 0]

# Soldier opponents wear one of Kell's four soldier skins; their records show as "KELL SOLDIER n".
SOLDIER_HERO = "Kell"

# Story maps: the heroes met on ordinary and mini-boss levels in turn, and the two big bosses
# (level 9 and level 18) — in their super form when they have one.
STORY_MAP_POOLS = [
    (["Nato", "Sake", "Asuka", "Badman", "Puffy", "DP9"], ["Geta", "Gomu"]),
    (["Suman", "Badman", "DP9", "Puffy", "Nato", "Asuka"], ["Late", "Polo"]),
    (["Sake", "Asuka", "Suman", "Nato", "DP9", "Puffy", "GomuSS"], ["Cyras", "Fize"]),
    (["GomuSS", "Puffy", "Suman", "Sake", "Badman", "DP9", "Asuka"], ["Kell", "GomuSSJ4"]),
]

# Survival heroes in the order a run meets them, and the bosses of every tenth stage.
SURVIVAL_HEROES = ["Nato", "Puffy", "Asuka", "Badman", "Sake", "DP9", "Suman", "Gomu", "Geta",
                   "Late", "Polo", "Cyras", "Fize", "Kell", "GomuSS", "GomuSSJ4"]
SURVIVAL_BOSSES = ["Gomu", "Geta", "Late", "Polo", "Cyras", "Fize", "Kell", "GomuSS"]


def has_super(hero):
    return "super" in hero


def form_stats(hero, super_form):
    return hero["super"] if super_form else hero["normal"]


def character_information(hero):
    name = hero["name"]
    sayan = has_super(hero)
    ava = f"Avatars/{name}/"
    record = {
        "charName": name.upper(),
        "haveSuperSayan": sayan,
        "normalAva": ava + "Normal",
        "sayanAva": ava + ("Super" if sayan else "Normal"),
        "unlockAva": ava + "Unlock",
        "characterDataAsset": SKELETON,
        "idleAnim": "Idle",
        "moveForwardAnim": "MoveForward",
        "moveBackwardAnim": "MoveBackward",
        "attackAnim": [f"Attack{i}" for i in range(1, hero["hits"] + 1)],
        "defendAnim": "Defend",
        "beingHitAnim": ["Hit1", "Hit2", "Hit3"],
        "pushBackAnim": "PushBack",
        "buffManaAnim": ["BuffMana1", "BuffMana2"],
        "surfAnim": "Surf",
    }
    if sayan:
        record["superSayanAnim"] = "SuperSayan"
    record["dieAnim"] = "Die"
    first = ("SpiritCannon", hero["first_cost"], False)
    record["skillOneAnim"] = skill(*first)
    record["skillTwoAnim"] = skill(*hero["skills"][0])
    record["skillThreeAnim"] = skill(*hero["skills"][1])
    if sayan:
        for field, replacement in zip(["skillTwoSayanAnim", "skillThreeSayanAnim"],
                                      hero["super_skills"]):
            if replacement:
                record[field] = skill(*replacement)
    looks = LOOKS[hero["name"]]
    record["palette"] = looks["palette"]
    if sayan:
        record["superPalette"] = looks["super_palette"]
    for field, key in (("hairCut", "hair_cut"), ("build", "build"), ("headgear", "headgear"),
                       ("costume", "costume")):
        if looks[key]:
            record[field] = looks[key]
    return record


def player_stats(normal, super_form):
    return {
        "normalHealth": normal["health"],
        "normalAttackDamage": normal["attack"],
        "normalMana": normal["mana"],
        "normalCritRate": normal["crit"],
        "normalSkillDamage": normal["skills"],
        "superSayanHealth": super_form["health"],
        "superSayanAttackDamage": super_form["attack"],
        "superSayanMana": super_form["mana"],
        "superSayanCritRate": super_form["crit"],
        "superSayanSkillDamage": super_form["skills"],
    }


def enemy_stats(hero_name, skin, factor, crit_bonus=0, avatar=None):
    """An opponent on `hero_name`'s record with that form's numbers scaled by `factor`. Mana stays
    the form's own, so the opponent can always afford its third skill (with full mana the AI
    casts instead of charging again)."""
    hero = HERO_BY_NAME[hero_name]
    super_form = skin == "super"
    base = form_stats(hero, super_form)
    return {
        "character": "Player/Character/" + hero_name,
        "skinName": skin,
        "skinAva": avatar or f"Avatars/{hero_name}/{'Super' if super_form else 'Normal'}",
        "health": round(base["health"] * factor),
        "attackDamage": round(base["attack"] * factor),
        "mana": base["mana"],
        "critRate": min(base["crit"] + crit_bonus, 60),
        "skillDamage": [round(d * factor) for d in base["skills"]],
    }


def soldier_stats(number, factor):
    stats_ = enemy_stats(SOLDIER_HERO, f"cr{number}", factor * 0.85,
                         avatar=f"Avatars/{SOLDIER_HERO}/Soldier{number}")
    stats_["critRate"] = 5
    return stats_


def hero_form_skin(hero_name):
    return "super" if has_super(HERO_BY_NAME[hero_name]) else "normal"


def ai_at(t, boost=0.0):
    """Behaviour at difficulty t (0 = Easy .. 1 = Extreme), through the four presets."""
    t = max(0.0, min(1.0, t + boost))
    position = t * (len(DIFFICULTY_ORDER) - 1)
    low = min(int(position), len(DIFFICULTY_ORDER) - 2)
    frac = position - low
    a, b = DIFFICULTIES[DIFFICULTY_ORDER[low]], DIFFICULTIES[DIFFICULTY_ORDER[low + 1]]
    return ai_record([x + (y - x) * frac for x, y in zip(a, b)])


def ai_record(values):
    return {field: round(float(v), 2) for field, v in zip(AI_FIELDS, values)}


def story_records(out):
    total = STORY_MAPS * STORY_LEVELS_PER_MAP
    for m in range(1, STORY_MAPS + 1):
        pool, bosses = STORY_MAP_POOLS[m - 1]
        pool_index = 0
        for level in range(1, STORY_LEVELS_PER_MAP + 1):
            p = ((m - 1) * STORY_LEVELS_PER_MAP + level - 1) / (total - 1)
            factor = 0.5 + 0.7 * p
            if level % 9 == 0:  # big boss
                boss = bosses[level // 9 - 1]
                record = enemy_stats(boss, hero_form_skin(boss), factor * 1.3, crit_bonus=5)
                ai = ai_at(0.1 + 0.75 * p, boost=0.15)
            elif level % 3 == 0:  # mini boss
                hero = pool[pool_index % len(pool)]
                pool_index += 1
                record = enemy_stats(hero, "normal", factor * 1.15, crit_bonus=3)
                ai = ai_at(0.05 + 0.75 * p, boost=0.08)
            elif level % 3 == 1:  # soldiers
                record = soldier_stats(m, factor)
                ai = ai_at(0.75 * p)
            else:
                hero = pool[pool_index % len(pool)]
                pool_index += 1
                record = enemy_stats(hero, "normal", factor)
                ai = ai_at(0.05 + 0.75 * p)
            out[f"Enemy/Stats/Story Mode/Map {m}/Level {level}"] = record
            out[f"Enemy/AI/Story Mode/Map {m}/Level {level}"] = ai


def survival_records(out):
    hero_index = 0
    for stage in range(1, SURVIVAL_STAGES + 1):
        p = (stage - 1) / (SURVIVAL_STAGES - 1)
        factor = 0.45 + 1.05 * p
        if stage % 10 == 0:
            boss = SURVIVAL_BOSSES[(stage // 10 - 1) % len(SURVIVAL_BOSSES)]
            record = enemy_stats(boss, "super", factor * 1.25, crit_bonus=5)
            ai = ai_at(0.1 + 0.9 * p, boost=0.1)
        elif stage % 5 == 0 or stage % 2 == 0:
            hero = SURVIVAL_HEROES[hero_index % len(SURVIVAL_HEROES)]
            hero_index += 1
            mini = stage % 5 == 0
            record = enemy_stats(hero, "normal", factor * (1.1 if mini else 1.0))
            ai = ai_at(0.1 + 0.9 * p, boost=0.05 if mini else 0.0)
        else:
            record = soldier_stats(1 + (stage - 1) * 4 // SURVIVAL_STAGES, factor)
            ai = ai_at(0.9 * p)
        out[f"Enemy/Stats/Survival Mode/Stage {stage}"] = record
        out[f"Enemy/AI/Survival Mode/Stage {stage}"] = ai


def all_records():
    out = {}
    for hero in HEROES:
        name = hero["name"]
        out[f"Player/Character/{name}"] = character_information(hero)
        out[f"Player/Stats/{name}"] = player_stats(hero["normal"], hero.get("super", hero["normal"]))
        out[f"Enemy/Stats/Versus Mode/{name}"] = enemy_stats(name, hero_form_skin(name), 1.0)
    out["Player/Tutorial Stats/Tutorial Stats"] = player_stats(TUTORIAL_PLAYER["normal"],
                                                               TUTORIAL_PLAYER["super"])
    for difficulty in DIFFICULTY_ORDER:
        out[f"Enemy/AI/Versus Mode/{difficulty}"] = ai_record(VERSUS_AI[difficulty])

    # Training: a sturdy soldier to practise on (the AI never acts in training).
    training = soldier_stats(1, 1.0)
    training.update(health=9999, attackDamage=100)
    out["Enemy/Stats/Training Mode/Training"] = training
    out["Enemy/AI/Training Mode/Training"] = ai_record(DIFFICULTIES["Easy"])

    tutorial = soldier_stats(1, 1.0)
    tutorial.update(health=900, attackDamage=60, critRate=0, skillDamage=[20, 60, 100])
    out["Enemy/Stats/Tutorial/Tutorial"] = tutorial
    out["Enemy/AI/Tutorial/Tutorial"] = ai_record(TUTORIAL_AI)

    out["Enemy/Stats/First Battle/First Battle"] = enemy_stats("Fize", "super", 0.8)
    out["Enemy/AI/First Battle/First Battle"] = ai_at(0.35)

    out["Enemy/Stats/Test/Test"] = enemy_stats("Gomu", "normal", 1.0)

    story_records(out)
    survival_records(out)
    return {path: json.dumps(record, indent=2) + "\n" for path, record in out.items()}


def owned_files():
    found = {}
    for folder in OWNED_DIRS:
        for file in (ASSETS / folder).rglob("*.json"):
            found[file.relative_to(ASSETS).with_suffix("").as_posix()] = file
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare the committed records with the tables; write nothing")
    args = parser.parse_args()

    wanted = all_records()
    existing = owned_files()
    missing = sorted(p for p in wanted if p not in existing)
    stale = sorted(p for p in existing if p not in wanted)
    changed = sorted(p for p in wanted if p in existing
                     and existing[p].read_text(encoding="utf-8") != wanted[p])

    if args.check:
        for label, paths in (("missing", missing), ("stale", stale), ("differs", changed)):
            for path in paths:
                print(f"gen_records: {label}: assets/{path}.json", file=sys.stderr)
        if missing or stale or changed:
            print("gen_records: the records do not match tools/gen_records.py; run it and commit "
                  "the result", file=sys.stderr)
            return 1
        print(f"gen_records: {len(wanted)} records match")
        return 0

    for path in missing + changed:
        file = ASSETS / (path + ".json")
        file.parent.mkdir(parents=True, exist_ok=True)
        file.write_text(wanted[path], encoding="utf-8")
    for path in stale:
        existing[path].unlink()
    print(f"gen_records: {len(wanted)} records; {len(missing)} new, {len(changed)} changed, "
          f"{len(stale)} removed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
