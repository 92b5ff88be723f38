// ArtCache: interface sprites kept as ready images, so a steady HUD costs one blit per element
// per frame instead of redrawing every layer of its art.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "render/Painter.h"

namespace render {

// An image is made the second frame in a row an element asks for the same (sprite, size, look),
// so a sign that grows or fades through many sizes is drawn directly instead of filling the
// cache. Images are premultiplied (Painter::BlitImage). An image unused for kKeepFrames is
// dropped (the match intro's signs would otherwise stay for the whole fight); when the cache
// outgrows its budget it starts again empty.
class ArtCache {
public:
    struct Key {
        std::string sprite;
        int width = 0, height = 0;
        bool flipX = false;
        bool grey = false;
        // Spelled out: the browser build's libc++ has no three-way comparison for strings.
        bool operator<(const Key& o) const {
            return std::tie(sprite, width, height, flipX, grey) <
                   std::tie(o.sprite, o.width, o.height, o.flipX, o.grey);
        }
        bool operator==(const Key&) const = default;
    };

    static constexpr std::size_t kBudgetBytes = 24u << 20;
    // Two seconds at 60 Hz: a panel hidden and shown again within it is not redrawn.
    static constexpr std::uint64_t kKeepFrames = 120;

    // The image for `key`; null when there is none yet. With `make`, one is made (drawing into
    // the given painter, whose target is the new image) when the key is steady.
    const PixelTarget* Get(const Key& key, const std::function<void(Painter&)>& make);
    // Once per frame, after the UI is drawn.
    void EndFrame();

    std::size_t Images() const { return images_.size(); }
    std::size_t Bytes() const { return bytes_; }

private:
    struct Image {
        std::vector<std::uint32_t> pixels;
        PixelTarget target;
        std::uint64_t lastUsed = 0;
    };
    std::map<Key, Image> images_;
    std::map<Key, std::uint64_t> askedAt_;  // frame each not-yet-made key was last asked for
    std::uint64_t frame_ = 1;
    std::size_t bytes_ = 0;
    Painter painter_;
};

}  // namespace render
