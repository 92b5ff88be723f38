/*
 * Keeps rendered sprites by key and makes one once its key has been asked for steadily. Get relies
 * on EndFrame to advance the frame counter by which steadiness and age are judged.
 */
#include "render/ArtCache.h"

namespace render {

const PixelTarget* ArtCache::Get(const Key& key, const std::function<void(Painter&)>& make) {
    if (const auto it = images_.find(key); it != images_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.target;
    }
    if (!make || key.width <= 0 || key.height <= 0 || key.width > 2048 || key.height > 2048)
        return nullptr;
    std::uint64_t& asked = askedAt_[key];
    // Asked in frame 1 and again in frame 2, 1 + 1 >= 2 passes; returning in frame 3 instead
    // fails. The zero test rejects a key just inserted.
    const bool steady = asked + 1 >= frame_ && asked != 0;
    asked = frame_;
    if (!steady)
        return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(key.width) * key.height * 4;
    // Clearing invalidates pointers returned by earlier calls. The largest image allowed, 16 MiB,
    // still fits the emptied budget.
    if (bytes_ + bytes > kBudgetBytes) {
        images_.clear();
        bytes_ = 0;
    }
    Image& image = images_[key];
    image.pixels.assign(static_cast<std::size_t>(key.width) * key.height, 0);
    image.target = {image.pixels.data(), key.width, key.height, key.width};
    image.lastUsed = frame_;
    bytes_ += bytes;
    askedAt_.erase(key);
    painter_.SetTarget(image.target, true);
    painter_.SetGrey(key.grey);
    make(painter_);
    painter_.SetTarget({});
    return &image.target;
}

void ArtCache::EndFrame() {
    ++frame_;
    // Keys not asked for lately are forgotten, so the list stays as small as the screen.
    std::erase_if(askedAt_, [&](const auto& entry) { return entry.second + 2 < frame_; });
    std::erase_if(images_, [&](const auto& entry) {
        // An image last used in frame 10 survives until the counter reaches 131.
        if (entry.second.lastUsed + kKeepFrames >= frame_)
            return false;
        bytes_ -= entry.second.pixels.size() * sizeof(std::uint32_t);
        return true;
    });
}

}  // namespace render
