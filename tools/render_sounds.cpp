// Writes the synthesised sound bank as WAV files, so a person can listen to every game sound.
// Usage: clashline-render-sounds [--out DIR (default build/sounds)] [--only NAME...]
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioClipBank.h"
#include "platform/audio/SynthBank.h"
#include "platform/audio/WavWriter.h"

// Synthesises either the whole sound bank or just the named sounds, writes the bank to the output
// folder, then prints a row per clip with its length and path and a closing total. The steps run
// in that order, so the table appears only after writing succeeded, and a failed render or write
// ends with exit code 1.
int main(int argc, char** argv) {
    CLI::App app{"Render the game's synthesised sounds to WAV files"};
    std::filesystem::path out = "build/sounds";  // ignored by git
    std::vector<std::string> only;
    app.add_option("--out", out, "Folder for the .wav files (made when missing)");
    // One flag takes one or more names, as in `--only a b`.
    app.add_option("--only", only, "Render just these sounds")->expected(1, -1);
    CLI11_PARSE(app, argc, argv);

    const auto start = std::chrono::steady_clock::now();
    eng::AudioClipBank bank;
    if (only.empty()) {
        bank = eng::SynthBank::BuildAll();
    } else {
        for (const std::string& name : only) {
            auto clip = eng::SynthBank::Render(name);
            // One name that fails to render ends the run before any file is written.
            if (!clip)
                return 1;  // already logged
            bank.Add(std::move(clip));
        }
    }
    // Read before WriteBank, so the time reported covers synthesis without the disk.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    if (!eng::WavWriter::WriteBank(bank, out))
        return 1;
    for (const std::string& name : bank.Names()) {
        const auto clip = bank.Find(name);
        std::printf("%-14s %6.2f s  %s\n", name.c_str(), clip->Length(),
                    (out / (name + ".wav")).string().c_str());
    }
    std::printf("%zu clips synthesised in %.1f ms\n", bank.Size(), ms);
    return 0;
}
