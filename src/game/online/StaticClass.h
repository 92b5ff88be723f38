// StaticClass: class-wide helpers around the store — sending the player to the game's store page
// to rate it (and the "IsRate" preference that remembers it), the more-games link, and sharing
// the store page.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/resources/RecordReader.h"

namespace eng {
class PrefStore;
class UrlOpener;
class World;
}  // namespace eng

// Where the store page is: settings of the build, never written into code. The page address is
// `storeHost` + "/store/apps/details" + "?id=" + `applicationId`.
struct StoreSettings {
    std::string storeHost;      // e.g. "https://play.google.com": https only, no path or query
    std::string applicationId;  // the app's identifier: letters, digits, '.' and '_'

    // As a record ({"storeHost": ..., "applicationId": ...}), so the boot can load it.
    bool Read(eng::RecordReader& r);
};

// The boot binds the platform's address opener and the store settings once; until then RateApp
// logs an error and does nothing. Main loop only.
class StaticClass {
public:
    // Preference key: int, 1 once the player was sent to the store page (0 when absent).
    static constexpr std::string_view RATE = "IsRate";
    static constexpr std::string_view kStorePagePath = "/store/apps/details";
    static constexpr std::string_view kStorePageQuery = "?id=";

    // Replaces what was bound; a null opener unbinds it.
    static void Bind(std::shared_ptr<eng::UrlOpener> opener, StoreSettings settings);
    static void Unbind();

    // The store page of the bound settings, or nullopt (logged) when they are missing or would
    // make an address that is not a plain https page of the store.
    static std::optional<std::string> StorePageAddress();

    // Opens the store page and sets "IsRate" to 1 in `prefs`. False (logged), with "IsRate" left
    // as it was, when nothing is bound, the settings are unusable or the system refused the
    // address; the player never reached the store then. A null `prefs` opens the page but
    // cannot remember it (logged).
    static bool RateApp(eng::PrefStore* prefs);
    // True once "IsRate" is 1.
    static bool IsRated(const eng::PrefStore& prefs);

    // Preference key: string, the address the more-games button opens (empty when absent).
    static constexpr std::string_view MORE_GAME = "MoreGame";
    static std::string MoreGameLink(const eng::PrefStore& prefs);
    static bool SetMoreGameLink(eng::PrefStore& prefs, std::string_view link);
    // Opens MoreGameLink; when it is empty, RateApp instead. A link that is not a plain https
    // address is refused (false, logged): the preference is not trusted to name a program or a
    // file. False too when nothing is bound or the system refused it.
    static bool MoreGame(eng::PrefStore& prefs);

    // Shares the store page. The desktop has no share sheet: the address goes to the world's
    // clipboard and a short confirmation shows (kShareConfirmation). False (logged) when there
    // is no usable address or clipboard, or the clipboard refused it.
    static bool ShareApp(eng::World& world);
    static constexpr std::string_view kShareConfirmation = "Store link copied to the clipboard";

private:
    static inline std::shared_ptr<eng::UrlOpener> opener_;
    static inline StoreSettings settings_;
};
