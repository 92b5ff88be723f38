// ShopType: the shop's tabs, as the shop panel's second parameter. The message popup's "go to
// shop" opens the Coin or the Gem tab, so the type has to be shared with the shop.
#pragma once

enum class ShopType : int {
    Coin = 1,
    Gem = 2,
    Free = 3,
};
