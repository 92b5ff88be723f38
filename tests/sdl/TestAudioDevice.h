// Opening the SDL sound device for tests: SDL's dummy audio driver (real timing, no sound card)
// unless the environment names another, and waiting on the device's clock with a deadline.
#pragma once

#include <SDL_timer.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "sdl/SdlAudioDevice.h"

namespace sdl::test {

inline std::unique_ptr<SdlAudioDevice> OpenTestDevice() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return SdlAudioDevice::Open();
}

// A mono 44.1 kHz clip of `frames` frames; sample i is i scaled into a gentle ramp.
inline std::shared_ptr<const eng::AudioClip> TestClip(std::string name, std::size_t frames) {
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<std::int16_t>(i % 2000);
    return eng::AudioClip::FromPcm16(std::move(name), 1, 44100, std::move(samples));
}

// Runs the device's Update at about 60 Hz until `done` holds. The deadline only stops a broken
// device from hanging the run; nothing is measured.
inline bool WaitFor(eng::AudioDevice& device, const std::function<bool()>& done,
                    double deadlineSeconds = 10) {
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(deadlineSeconds);
    while (std::chrono::steady_clock::now() < until) {
        device.Update(1.0 / 60.0);
        if (done())
            return true;
        SDL_Delay(5);
    }
    return false;
}

// Lets the device run for a while (pumping Update) when a test needs time to pass.
inline void RunFor(eng::AudioDevice& device, double seconds) {
    WaitFor(
        device, [] { return false; }, seconds);
}

}  // namespace sdl::test
