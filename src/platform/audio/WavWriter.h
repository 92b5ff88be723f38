// Writes clips as RIFF/WAVE 16-bit PCM, so a person can listen to what the synthesiser makes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipBank.h"

namespace eng {

class WavWriter {
public:
    // The whole file: the 44-byte canonical header, then the clip's samples little-endian.
    static std::vector<std::uint8_t> Encode(const AudioClip& clip);

    // Replaces `file`. False (logged) when it cannot be written.
    static bool Write(const AudioClip& clip, const std::filesystem::path& file);

    // "<name>.wav" for every clip of `bank` into `folder` (made when missing). A clip whose name
    // could leave the folder or is no file name (empty, separators, "..") is skipped and logged.
    // True only when every clip was written.
    static bool WriteBank(const AudioClipBank& bank, const std::filesystem::path& folder);
};

}  // namespace eng
