/*
 * Encodes small clips as WAV data and checks the bytes field by field, then writes clips to disk.
 * The helpers read little-endian numbers and four-letter tags out of the bytes without relying on
 * the host's byte order. Writing reports trouble by returning false and logging an error, and a
 * bad name in a bank must not keep a good clip from being written.
 */
#include "platform/audio/WavWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/ScratchDir.h"

namespace eng {
namespace {

// The lowest byte comes first: 44 AC 00 00 in hex reads as 0xAC44, which is 44100. The top byte is
// widened to unsigned before its shift, since a value of 0x80 or more shifted by 24 doesn't fit in
// an int. The caller makes sure that four bytes exist.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::string Tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                       b.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

TEST(WavWriter, HeaderDescribesTheClip) {
    struct Case {
        int channels, rate;
        std::vector<std::int16_t> samples;
    };
    // 0x1234 has two different bytes, so swapped byte order would show. The negative values and
    // the 16-bit limits check the sign.
    const Case cases[] = {
        {1, 44100, {0x1234, -2, 32767}},
        {2, 22050, {1, -1, -32768, 256}},
    };
    for (const Case& c : cases) {
        const auto clip = AudioClip::FromPcm16("Tone", c.channels, c.rate, c.samples);
        ASSERT_NE(clip, nullptr);
        const std::vector<std::uint8_t> wav = WavWriter::Encode(*clip);
        // The sample vector already counts both channels, so two bytes per entry is the whole data
        // size. Three samples give 6 bytes, a file of 50 and a RIFF size of 42, which leaves out
        // the first 8 bytes.
        const auto dataBytes = static_cast<std::uint32_t>(c.samples.size() * 2);
        SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.rate);
        // Must stop the test on failure, because the reads below index the vector without a bounds
        // check.
        ASSERT_EQ(wav.size(), 44 + dataBytes);
        EXPECT_EQ(Tag(wav, 0), "RIFF");
        EXPECT_EQ(Le32(wav, 4), 36 + dataBytes);
        EXPECT_EQ(Tag(wav, 8), "WAVE");
        EXPECT_EQ(Tag(wav, 12), "fmt ");
        EXPECT_EQ(Le32(wav, 16), 16u);
        EXPECT_EQ(Le16(wav, 20), 1u) << "integer PCM";
        EXPECT_EQ(Le16(wav, 22), c.channels);
        EXPECT_EQ(Le32(wav, 24), static_cast<std::uint32_t>(c.rate));
        // Bytes per second: 22050 × 2 channels × 2 bytes = 88200.
        EXPECT_EQ(Le32(wav, 28), static_cast<std::uint32_t>(c.rate * c.channels * 2));
        EXPECT_EQ(Le16(wav, 32), c.channels * 2) << "block align";
        EXPECT_EQ(Le16(wav, 34), 16u) << "bits per sample";
        EXPECT_EQ(Tag(wav, 36), "data");
        EXPECT_EQ(Le32(wav, 40), dataBytes);
        for (std::size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_EQ(static_cast<std::int16_t>(Le16(wav, 44 + 2 * i)), c.samples[i]) << i;
    }
}

TEST(WavWriter, WritesTheBankAndSkipsNamesThatAreNoFileNames) {
    test::ScratchDir dir;
    AudioClipBank bank;
    const auto coin = AudioClip::FromPcm16("CollectCoin", 1, 44100, {1, 2, 3});
    bank.Add(coin);
    // Joined to the folder unchanged, this name would land one level above it, and the next would
    // need a subfolder.
    bank.Add(AudioClip::FromPcm16("../Escape", 1, 44100, {1}));
    bank.Add(AudioClip::FromPcm16("a/b", 1, 44100, {1}));
    bank.Add(AudioClip::FromPcm16("..", 1, 44100, {1}));

    LogCapture log;
    const auto folder = dir.Path() / "sounds";
    // False because names were refused, even though the good clip is written. The folder isn't
    // there beforehand, so WriteBank has to create it.
    EXPECT_FALSE(WavWriter::WriteBank(bank, folder));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'../Escape' is not a plain file name"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'a/b' is not a plain file name"));

    const std::string written = test::ReadBytes(folder / "CollectCoin.wav");
    const std::vector<std::uint8_t> expected = WavWriter::Encode(*coin);
    EXPECT_EQ(written, std::string(expected.begin(), expected.end()));
    std::vector<std::filesystem::path> files;
    // The walk starts at the scratch directory, not at the folder, so a file that got out one
    // level up would be counted too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
        files.push_back(entry.path());
    EXPECT_EQ(files.size(), 2u) << "only the folder and the one good file";
}

TEST(WavWriter, UnwritableFileFails) {
    test::ScratchDir dir;
    const auto clip = AudioClip::FromPcm16("KO", 1, 44100, {1});
    LogCapture log;
    // Unlike WriteBank, Write doesn't create the folder it is given, so the file can't be opened.
    EXPECT_FALSE(WavWriter::Write(*clip, dir.Path() / "missing" / "KO.wav"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot write"));
}

}  // namespace
}  // namespace eng
