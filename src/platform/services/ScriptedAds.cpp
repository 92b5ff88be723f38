/*
 * Load, Show and Finish change the kit's state at once but only queue their listener
 * notifications, which Poll later delivers in order. A load settles whether a format is ready,
 * showing a full-screen ad uses that readiness up, and Finish takes the ad down, called by the
 * test or by Poll when its time is over. Each event is given the listener at delivery, so
 * replacing or clearing it also affects events already queued.
 */
#include "platform/services/ScriptedAds.h"

#include <utility>

namespace eng {

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "app-open";
    }
    return "unknown";
}

void ScriptedAds::Initialise(std::string_view key, std::function<void(bool)> initialised) {
    sdkKey = std::string(key);
    // Copied now, so changing `startsOk` after this call does not alter the queued answer.
    const bool ok = startsOk;
    if (initialised)
        Queue([initialised = std::move(initialised), ok](AdListener*) { initialised(ok); });
}

void ScriptedAds::Load(AdFormat format, std::string_view) {
    ++loads[format];
    // A format erased from `fill` is inserted here as false and so does not fill.
    const bool fills = fill[format];
    ready_[format] = fills;
    const int code = loadErrorCode;
    Queue([format, fills, code](AdListener* l) {
        if (l && fills)
            l->OnAdLoaded(format);
        else if (l)
            l->OnAdLoadFailed(format, code);
    });
}

bool ScriptedAds::IsReady(AdFormat format) const {
    const auto it = ready_.find(format);
    return it != ready_.end() && it->second;
}

void ScriptedAds::Show(AdFormat format, std::string_view placement) {
    // Banners skip the readiness check and the single full-screen slot, and queue no event.
    if (format == AdFormat::Banner) {
        bannerVisible = true;
        shown.push_back({format, std::string(placement)});
        return;
    }
    if (!IsReady(format) || showing_ || ending == Ending::FailDisplay) {
        Queue([format](AdListener* l) {
            if (l)
                l->OnAdDisplayFailed(format, AdError::kNotReady);
        });
        return;
    }
    ready_[format] = false;
    shown.push_back({format, std::string(placement)});
    showing_ = format;
    // Show gets no time, so the next Poll starts the clock.
    shownAt_ = -1;
    Queue([format](AdListener* l) {
        if (l)
            l->OnAdDisplayed(format);
    });
}

void ScriptedAds::Finish(bool watched) {
    if (!showing_)
        return;
    const AdFormat format = *showing_;
    showing_.reset();
    if (watched && format == AdFormat::Rewarded)
        Queue([](AdListener* l) {
            if (l)
                l->OnAdRewarded();
        });
    Queue([format](AdListener* l) {
        if (l)
            l->OnAdHidden(format);
    });
}

void ScriptedAds::Click(AdFormat format) {
    Queue([format](AdListener* l) {
        if (l)
            l->OnAdClicked(format);
    });
}

void ScriptedAds::Poll(double realTime) {
    if (showing_ && ending != Ending::Stays) {
        if (shownAt_ < 0)
            shownAt_ = realTime;
        // With `showSeconds` 2 and a first Poll at 10.0, the ad ends at the first Poll from 12.0
        // on.
        if (realTime - shownAt_ >= showSeconds)
            Finish(ending == Ending::Completes);
    }
    while (!events_.empty()) {
        // Taken off the queue before it runs, because the listener may queue more events; this
        // same loop delivers those too.
        Event e = std::move(events_.front());
        events_.pop_front();
        e(listener_);
    }
}

}  // namespace eng
