// BonePose: a bone's local transform (translation, rotation in degrees, scale) and its blending.
#pragma once

#include <cmath>

namespace eng {

// The five keyable channels of a bone, in the order the pose stores them.
enum class BoneChannel { X, Y, Rotation, ScaleX, ScaleY };

struct BonePose {
    float x = 0, y = 0;
    float rotation = 0;  // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;

    float Get(BoneChannel channel) const {
        switch (channel) {
            case BoneChannel::X:
                return x;
            case BoneChannel::Y:
                return y;
            case BoneChannel::Rotation:
                return rotation;
            case BoneChannel::ScaleX:
                return scaleX;
            case BoneChannel::ScaleY:
                return scaleY;
        }
        return 0;
    }
    // The signed turn from a to b folded into [-180, 180): the short way round.
    static float ShortestTurn(float a, float b) {
        float d = b - a;
        if (!(std::fabs(d) < 360.0f))  // fmod gives any smaller value back exactly, sign and all
            d = std::fmod(d, 360.0f);
        if (d >= 180)
            d -= 360;
        else if (d < -180)
            d += 360;
        return d;
    }
    // Channel interpolation: linear, rotation the short way.
    static float Interpolate(BoneChannel channel, float a, float b, float t) {
        return channel == BoneChannel::Rotation ? a + ShortestTurn(a, b) * t : a + (b - a) * t;
    }
    static BonePose Blend(const BonePose& a, const BonePose& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                a.rotation + ShortestTurn(a.rotation, b.rotation) * t,
                a.scaleX + (b.scaleX - a.scaleX) * t, a.scaleY + (b.scaleY - a.scaleY) * t};
    }

    void Set(BoneChannel channel, float value) {
        switch (channel) {
            case BoneChannel::X:
                x = value;
                break;
            case BoneChannel::Y:
                y = value;
                break;
            case BoneChannel::Rotation:
                rotation = value;
                break;
            case BoneChannel::ScaleX:
                scaleX = value;
                break;
            case BoneChannel::ScaleY:
                scaleY = value;
                break;
        }
    }
};

}  // namespace eng
