/*
 * Turns clips into WAV bytes and saves them to disk. WriteBank vets each name and passes its clip
 * to Write, which builds the complete byte image with Encode before opening the file. No state is
 * kept between calls; a failed write is logged and returned as false.
 */
#include "platform/audio/WavWriter.h"

#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/log/Log.h"

namespace eng {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Shifting fixes the byte order whatever the host uses: 0x01020304 goes out as 04 03 02 01.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xff));
}

void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

// A colon is refused too, since on Windows it can start a drive name, and joining such a path
// would replace the folder.
bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of("/\\:") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

std::vector<std::uint8_t> WavWriter::Encode(const AudioClip& clip) {
    const auto channels = static_cast<std::uint16_t>(clip.Channels());
    const auto rate = static_cast<std::uint32_t>(clip.SampleRate());
    const std::uint16_t blockAlign = channels * 2;
    const auto dataBytes = static_cast<std::uint32_t>(clip.Samples().size() * 2);

    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out the 8 bytes of its own tag and size field, hence 44 - 8 = 36.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);  // PCM format chunk size
    Put16(out, 1);   // integer PCM
    Put16(out, channels);
    Put32(out, rate);
    // Bytes per second: mono at 44100 Hz gives 44100 * 2 = 88200.
    Put32(out, rate * blockAlign);
    Put16(out, blockAlign);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::int16_t s : clip.Samples())
        Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

bool WavWriter::Write(const AudioClip& clip, const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = Encode(clip);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        Log::Error("WavWriter: cannot write '{}'", file.string());
        return false;
    }
    return true;
}

bool WavWriter::WriteBank(const AudioClipBank& bank, const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The error code is tested, not the return value, which is also false when the folder already
    // exists.
    if (ec) {
        Log::Error("WavWriter: cannot make folder '{}': {}", folder.string(), ec.message());
        return false;
    }
    bool all = true;
    for (const std::string& name : bank.Names()) {
        if (!IsPlainFileName(name)) {
            Log::Error("WavWriter: clip name '{}' is not a plain file name; skipped", name);
            all = false;
            continue;
        }
        const auto clip = bank.Find(name);
        // Write stands left of && so that it still runs after an earlier failure; swapped, one bad
        // clip would stop all later ones.
        all = Write(*clip, folder / (name + ".wav")) && all;
    }
    return all;
}

}  // namespace eng
