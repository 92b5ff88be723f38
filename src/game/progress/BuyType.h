// BuyType: how a hero is paid for — gold, ruby, or a number of rewarded videos.
#pragma once

enum class BuyType : int {
    Coin = 0,     // a gold price
    Diamond = 1,  // a ruby price
    Video = 2,    // rewarded videos
};
