/*
 * Builds the store page address from bound settings and sends the player there, or to a stored
 * more-games link, or copies the address to the clipboard. Everything that leaves the game goes
 * through a check first: the host and identifier when the store address is assembled, the whole
 * link when it comes from preferences. The opener and settings are shared by the whole class, so
 * Bind must run before any of the opening calls can succeed.
 */
#include "game/online/StaticClass.h"

#include <algorithm>
#include <utility>

#include "game/online/Toast.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/services/UrlOpener.h"
#include "platform/store/PrefStore.h"

namespace {

constexpr std::string_view kHttps = "https://";

// A host with nothing after it: no path, query, fragment, credentials or spaces.
bool IsPlainHttpsHost(std::string_view address) {
    // The size comparison turns away a bare scheme with no host behind it.
    if (!address.starts_with(kHttps) || address.size() == kHttps.size())
        return false;
    const std::string_view host = address.substr(kHttps.size());
    return std::all_of(host.begin(), host.end(), [](char c) {
        // A colon is allowed so a port can follow the host. A slash is not, so "a.b:443" passes
        // after the scheme while "a.b/" fails; the path is appended later and must start right
        // after the host.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-' || c == ':';
    });
}

// An https address without spaces, controls, quotes or credentials.
bool IsPlainHttpsAddress(std::string_view address) {
    if (!address.starts_with(kHttps) || address.size() == kHttps.size())
        return false;
    const std::string_view rest = address.substr(kHttps.size());
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string_view::npos)
        return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        // Plain char may be signed, and then bytes above 0x7f would be negative and count as
        // controls; the cast lets them through.
        const auto u = static_cast<unsigned char>(c);
        return u <= ' ' || u == 0x7f || c == '"' || c == '\\' || c == '<' || c == '>' || c == '`';
    });
}

// Characters such as '&', '#' or '%' are kept out, so the identifier cannot add to or cut short
// the query it is appended to.
bool IsApplicationId(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_';
    });
}

}  // namespace

bool StoreSettings::Read(eng::RecordReader& r) {
    r.Field("storeHost", storeHost);
    r.Field("applicationId", applicationId);
    return r.Ok();
}

void StaticClass::Bind(std::shared_ptr<eng::UrlOpener> opener, StoreSettings settings) {
    // Settings are stored even with a null opener, so StorePageAddress and ShareApp still work
    // while nothing can be opened.
    opener_ = std::move(opener);
    settings_ = std::move(settings);
}

void StaticClass::Unbind() {
    opener_.reset();
    settings_ = {};
}

std::optional<std::string> StaticClass::StorePageAddress() {
    if (!IsPlainHttpsHost(settings_.storeHost)) {
        eng::Log::Error("StaticClass: the store host '{}' is not an https host",
                        settings_.storeHost);
        return std::nullopt;
    }
    if (!IsApplicationId(settings_.applicationId)) {
        eng::Log::Error("StaticClass: '{}' is not an application identifier",
                        settings_.applicationId);
        return std::nullopt;
    }
    // Both parts are checked by now, so plain joining is enough: host, path, "?id=", then an
    // identifier such as "com.example.game", with no escaping needed.
    std::string address = settings_.storeHost;
    address += kStorePagePath;
    address += kStorePageQuery;
    address += settings_.applicationId;
    return address;
}

bool StaticClass::RateApp(eng::PrefStore* prefs) {
    if (!opener_) {
        eng::Log::Error("StaticClass: RateApp without an address opener");
        return false;
    }
    const std::optional<std::string> address = StorePageAddress();
    if (!address)
        return false;
    // Opening comes before the preference is written, so a refused address leaves the player
    // unrated.
    if (!opener_->Open(*address)) {
        eng::Log::Error("StaticClass: the store page could not be opened");
        return false;
    }
    if (!prefs) {
        eng::Log::Error("StaticClass: no preference store to remember the rating in");
        // Still true, because the result tells whether the page opened, not whether that was
        // remembered.
        return true;
    }
    prefs->SetInt(RATE, 1);
    return true;
}

bool StaticClass::IsRated(const eng::PrefStore& prefs) {
    return prefs.GetInt(RATE, 0) == 1;
}

std::string StaticClass::MoreGameLink(const eng::PrefStore& prefs) {
    return prefs.GetString(MORE_GAME, "");
}

bool StaticClass::SetMoreGameLink(eng::PrefStore& prefs, std::string_view link) {
    return prefs.SetString(MORE_GAME, link);
}

bool StaticClass::MoreGame(eng::PrefStore& prefs) {
    const std::string link = MoreGameLink(prefs);
    // With no link stored the button falls back to rating, which also sets "IsRate" when the page
    // opens.
    if (link.empty())
        return RateApp(&prefs);
    if (!IsPlainHttpsAddress(link)) {
        eng::Log::Error("StaticClass: the more-games link is not a plain https address; ignored");
        return false;
    }
    if (!opener_) {
        eng::Log::Error("StaticClass: MoreGame without an address opener");
        return false;
    }
    return opener_->Open(link);
}

bool StaticClass::ShareApp(eng::World& world) {
    // Needs only the bound settings, not the opener.
    const std::optional<std::string> address = StorePageAddress();
    if (!address)
        return false;
    eng::Clipboard* clipboard = world.GetServices().clipboard.get();
    if (!clipboard) {
        eng::Log::Error("StaticClass: no clipboard to share the store page through");
        return false;
    }
    // The confirmation below must not show unless the text really reached the clipboard.
    if (!clipboard->SetText(*address))
        return false;
    Toast::Show(world, std::string(kShareConfirmation));
    return true;
}
