/*
 * Loads a hero record, rejects inconsistent ones, and dresses a skeleton from the result. Read
 * takes in the fields first and only then compares them with each other, because the slot and cost
 * rules need all the skills. CharacterSkill has by then checked each skill alone, so the checks
 * here cover what depends on a skill's place in the record. ApplyHeroPalette and SetHeroSkin use a
 * loaded record without changing it and write only to the skeleton.
 */
#include "game/combat/CharacterInformation.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>

#include "platform/animation/Skeleton.h"
#include "platform/animation/SkeletonData.h"

namespace {

// Read drops this result and tests r.Ok() later, so the error has to be recorded on the reader,
// not just returned.
bool ReadAnimation(eng::RecordReader& r, const char* name, std::string& out) {
    if (!r.Field(name, out))
        return false;
    if (out.empty())
        return r.Fail(name, "must name an animation");
    return true;
}

// The fighters index these lists by step from 0, and the combo splits its damage over the
// attack list, so an empty list would be a division by zero, not just a missing animation.
bool ReadAnimations(eng::RecordReader& r, const char* name, std::vector<std::string>& out,
                    std::size_t max) {
    if (!r.Field(name, out))
        return false;
    // With a max of 5, a list of six is reported as "must hold 1 to 5 animations, got 6".
    if (out.empty() || out.size() > max) {
        return r.Fail(name, fmt::format("must hold 1 to {} animations, got {}", max, out.size()));
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i].empty())
            return r.Fail(fmt::format("{}[{}]", name, i), "must name an animation");
    }
    return true;
}

// The skill routines take their animation and damage from a fixed slot. `skill` is not empty, so
// its name is a known skill state (CharacterSkill::Read checked it).
bool CheckSlot(eng::RecordReader& r, std::string_view field, const CharacterSkill& skill,
               int slot) {
    static constexpr const char* kSlotNames[] = {"first", "second", "third"};
    // SlotOf gives 0 to 2, which keeps the index into kSlotNames in range. "SpiritCannon" checked
    // against slot 1 gives bound 0, and the message calls it a first skill that cannot be skill 2:
    // slots count from 0, the message from 1.
    const int bound = CharacterSkill::SlotOf(skill.skillName).value_or(slot);
    if (bound == slot)
        return true;
    return r.Fail(fmt::format("{}.skillName", field),
                  fmt::format("\"{}\" is a {} skill and cannot be skill {}", skill.skillName,
                              kSlotNames[bound], slot + 1));
}

// The opponent picks among affordable skills assuming that a later skill costs more.
bool CheckRisingCost(eng::RecordReader& r, std::string_view field, const CharacterSkill& lower,
                     const CharacterSkill& higher, std::string_view lowerName) {
    // The comparison is strict, so two skills at 30 mana each are rejected.
    if (higher.skillMana > lower.skillMana)
        return true;
    return r.Fail(fmt::format("{}.skillMana", field),
                  fmt::format("must cost more than {} ({}), got {}", lowerName, lower.skillMana,
                              higher.skillMana));
}

}  // namespace

// Returns a reference into this record, so it is valid only as long as the record is.
const CharacterSkill& CharacterInformation::SuperSkillTwo() const {
    return skillTwoSayanAnim.IsEmpty() ? skillTwoAnim : skillTwoSayanAnim;
}

const CharacterSkill& CharacterInformation::SuperSkillThree() const {
    return skillThreeSayanAnim.IsEmpty() ? skillThreeAnim : skillThreeSayanAnim;
}

bool CharacterInformation::Read(eng::RecordReader& r) {
    r.Field("charName", charName);
    r.Field("haveSuperSayan", haveSuperSayan);
    r.Field("normalAva", normalAva);
    r.Field("sayanAva", sayanAva);
    r.Field("unlockAva", unlockAva);
    r.Field("characterDataAsset", characterDataAsset);
    // The Ok test comes first because a failed read can also leave the path empty, and this
    // message would then give the wrong cause.
    if (r.Ok() && characterDataAsset.empty())
        return r.Fail("characterDataAsset", "must name a skeleton record");

    ReadAnimation(r, "idleAnim", idleAnim);
    ReadAnimation(r, "moveForwardAnim", moveForwardAnim);
    ReadAnimation(r, "moveBackwardAnim", moveBackwardAnim);
    ReadAnimations(r, "attackAnim", attackAnim, maxAttackAnimations);
    ReadAnimation(r, "defendAnim", defendAnim);
    ReadAnimations(r, "beingHitAnim", beingHitAnim, maxBeingHitAnimations);
    ReadAnimation(r, "pushBackAnim", pushBackAnim);
    ReadAnimations(r, "buffManaAnim", buffManaAnim, maxBuffManaAnimations);
    ReadAnimation(r, "surfAnim", surfAnim);
    // Depends on haveSuperSayan having been read above. Only a hero with a super form must name
    // this animation; for the others it defaults to empty.
    if (r.Ok() && haveSuperSayan)
        ReadAnimation(r, "superSayanAnim", superSayanAnim);
    else
        r.Optional("superSayanAnim", superSayanAnim, std::string{});
    ReadAnimation(r, "dieAnim", dieAnim);

    r.Nested("skillOneAnim", skillOneAnim);
    r.Nested("skillTwoAnim", skillTwoAnim);
    r.Nested("skillThreeAnim", skillThreeAnim);
    // The default skill has no animations, so IsEmpty() holds and SuperSkillTwo and
    // SuperSkillThree fall back to the base skills.
    r.Optional("skillTwoSayanAnim", skillTwoSayanAnim, CharacterSkill{});
    r.Optional("skillThreeSayanAnim", skillThreeSayanAnim, CharacterSkill{});

    r.Nested("palette", palette);
    // Presence is tested explicitly so that an absent key leaves superPalette unset, which
    // ApplyHeroPalette takes as a cue to use the base palette. The local is copied over only after
    // a successful read, so a partly read palette is not stored.
    if (r.Ok() && r.Has("superPalette")) {
        HeroPalette super;
        if (r.Nested("superPalette", super))
            superPalette = super;
    }
    r.Optional("hairCut", hairCut, std::string{});
    r.Optional("build", build, std::string{});
    r.Optional("headgear", headgear, std::string{});
    r.Optional("costume", costume, std::vector<std::string>{});
    // The checks below compare field values with each other, which makes sense only once all of
    // them have been read.
    if (!r.Ok())
        return false;
    for (std::size_t i = 0; i < costume.size(); ++i) {
        if (costume[i].empty())
            return r.Fail(fmt::format("costume[{}]", i), "must name a costume piece");
        // Looks only at earlier pieces, so the error lands on the repeat: "cape", "belt", "cape"
        // fails at costume[2].
        for (std::size_t j = 0; j < i; ++j) {
            if (costume[j] == costume[i])
                return r.Fail(fmt::format("costume[{}]", i),
                              fmt::format("\"{}\" is worn twice", costume[i]));
        }
    }

    struct Base {
        const char* field;
        const CharacterSkill& skill;
    };
    const Base base[] = {
        {"skillOneAnim", skillOneAnim},
        {"skillTwoAnim", skillTwoAnim},
        {"skillThreeAnim", skillThreeAnim},
    };
    for (int slot = 0; slot < 3; ++slot) {
        // Must come before CheckSlot: CharacterSkill::Read accepts a skill without animations and
        // does not check its name, while CheckSlot counts on a known name.
        if (base[slot].skill.IsEmpty()) {
            return r.Fail(fmt::format("{}.skillAnim", base[slot].field),
                          "a base skill needs its animations");
        }
        if (!CheckSlot(r, base[slot].field, base[slot].skill, slot))
            return false;
    }
    if (!skillTwoSayanAnim.IsEmpty() && !CheckSlot(r, "skillTwoSayanAnim", skillTwoSayanAnim, 1))
        return false;
    if (!skillThreeSayanAnim.IsEmpty() &&
        !CheckSlot(r, "skillThreeSayanAnim", skillThreeSayanAnim, 2)) {
        return false;
    }

    // These names must follow the same choice as SuperSkillTwo and SuperSkillThree, or a cost
    // error would point at the wrong field.
    const char* superTwoField = skillTwoSayanAnim.IsEmpty() ? "skillTwoAnim" : "skillTwoSayanAnim";
    const char* superThreeField =
        skillThreeSayanAnim.IsEmpty() ? "skillThreeAnim" : "skillThreeSayanAnim";
    // The super-form chain is checked separately because one replacement can break the order. Base
    // costs of 20, 40 and 60 pass, but a second-skill replacement costing 70 with no third
    // replacement fails on skillThreeAnim, since 60 is not more than 70.
    return CheckRisingCost(r, "skillTwoAnim", skillOneAnim, skillTwoAnim, "skill one") &&
           CheckRisingCost(r, "skillThreeAnim", skillTwoAnim, skillThreeAnim, "skill two") &&
           CheckRisingCost(r, superTwoField, skillOneAnim, SuperSkillTwo(), "skill one") &&
           CheckRisingCost(r, superThreeField, SuperSkillTwo(), SuperSkillThree(),
                           "skill two in super form");
}

namespace {

// "#RRGGBB" (the records check the form), or nothing.
std::optional<eng::Color> ParseColor(std::string_view text) {
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    std::uint32_t rgb = 0;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
    // from_chars stops quietly at the first character that is not a hex digit, so "#12G456" yields
    // 0x12 without an error. Only the end pointer shows that all six digits were used.
    if (error != std::errc{} || end != text.data() + 7)
        return std::nullopt;
    // "#FF8000" splits into 255, 128 and 0, giving about 1.0, 0.5 and 0.0; alpha is fixed at 1.
    return eng::Color{static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
                      static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                      static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
}

}  // namespace

void ApplyHeroPalette(eng::Skeleton& skeleton, const CharacterInformation& info, bool super) {
    const HeroPalette& palette = super && info.superPalette ? *info.superPalette : info.palette;
    // The pointers refer to strings inside `info`, so nothing is copied, and the table must not
    // outlive this call.
    const std::pair<std::string_view, const std::string*> keys[] = {
        {"skin", &palette.skin},     {"hair", &palette.hair},     {"cloth1", &palette.cloth1},
        {"cloth2", &palette.cloth2}, {"accent", &palette.accent}, {"top", &palette.top},
        {"gear", &palette.gear},
    };
    for (const auto& [key, value] : keys) {
        // Rigs recolour only the parts they have.
        if (skeleton.Data().PaletteIndex(key) < 0)
            continue;
        // A value that does not parse leaves the skeleton's current colour for that key.
        if (const std::optional<eng::Color> color = ParseColor(*value))
            skeleton.SetPaletteColor(key, *color);
    }
}

bool SetHeroSkin(eng::Skeleton& skeleton, const CharacterInformation& info, std::string_view skin) {
    const bool heroSkin = skin == "normal" || skin == "super";
    if (!heroSkin)
        return skeleton.SetSkin(skin) || skeleton.SetSkin("normal");
    // For "super" with the cut "crop" the order tried is "super-crop", "super", "normal". An empty
    // haircut skips the first attempt.
    const bool cut =
        !info.hairCut.empty() && skeleton.SetSkin(fmt::format("{}-{}", skin, info.hairCut));
    if (!cut && !skeleton.SetSkin(skin) && !skeleton.SetSkin("normal"))
        return false;
    if (!info.build.empty())
        skeleton.AddSkin("build-" + info.build);
    // Looks for the super variant before adding it, so a part without one falls back to its
    // ordinary skin: "cape" tries "gear-cape-super", then "gear-cape". The test uses the requested
    // skin, even if the rig fell back to "normal".
    auto wear = [&](const std::string& part) {
        const std::string super = fmt::format("gear-{}-super", part);
        if (skin == "super" && skeleton.Data().FindSkin(super))
            skeleton.AddSkin(super);
        else
            skeleton.AddSkin("gear-" + part);
    };
    if (!info.headgear.empty())
        wear(info.headgear);
    // Pieces go on in record order, after the headgear. The results of AddSkin are not used, so a
    // missing part does not turn the return value to false.
    for (const std::string& part : info.costume)
        wear(part);
    return true;
}
