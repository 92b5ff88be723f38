// ItemRewardType: the kinds of reward a popup shows and pays. The value is what data assets and
// the save store keep; the gaps in the numbering are kinds the game no longer uses.
#pragma once

#include <span>
#include <string_view>

#include "platform/resources/RecordReader.h"

enum class ItemRewardType : int {
    ruby_gold = 0,
    ruby_gold_free = 1,
    ruby = 3,
    ruby_free = 5,
    gold = 6,
    gold_free = 8,
    character = 9,
};

// The name table for record fields that name a kind ("type": "gold_free").
std::span<const eng::EnumName<ItemRewardType>> ItemRewardTypeNames();
// The enumerator name; empty for a value outside the enumeration.
std::string_view ToString(ItemRewardType type);
