/*
 * Turns a match record into a compact byte string and back, and refuses input that does not hold
 * together. Encode writes through Writer and Decode reads through Reader, field by field in the
 * same order, so a change to one needs the same change in the other and a new kFormatVersion. The
 * layout is magic, format version, fields, events, axis runs, then a checksum of the bytes before
 * it. Reader keeps its first error, which lets Decode read straight on and report at the end.
 * RecordsVersion fingerprints the asset files a replay depends on.
 */
#include "game/match/Replay.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "platform/resources/BoundedFile.h"
#include "platform/resources/Resources.h"

namespace {

constexpr char kMagic[4] = {'C', 'L', 'R', 'P'};
// Raise when the code plays a match differently: older replays are then refused, not misplayed.
constexpr int kSimulationVersion = 1;
constexpr std::size_t kMaxRecordsVersion = 64;
// Far beyond any real match (a day of steps), so a damaged count cannot ask for the moon.
constexpr int kMaxSteps = 60 * 60 * 60 * 24;

// Axis run codes: the three values keys, pads at rest and the bot use take one byte.
enum AxisCode : std::uint8_t { kZero, kRight, kLeft, kOther };

// FNV-1a: xor a byte in, then multiply, wrapping at 32 bits. Bytes are taken as unsigned so that
// values from 0x80 up mix the same where char is signed.
std::uint32_t Fnv32(std::string_view bytes) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

class Writer {
public:
    void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    // Low byte first and by shifts, so the file does not depend on the machine's byte order:
    // 0x0102 in two bytes is 02 01.
    void Fixed(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // Seven bits to a byte, lowest group first, with the top bit set while more follow. 300
    // becomes AC 02: its low seven bits are 0x2C, plus 0x80, and then 300 >> 7 is 2.
    void Var(std::uint64_t v) {
        while (v >= 0x80) {
            U8(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        U8(static_cast<std::uint8_t>(v));
    }
    void F32(float v) { Fixed(std::bit_cast<std::uint32_t>(v), 4); }
    void F64(double v) { Fixed(std::bit_cast<std::uint64_t>(v), 8); }
    void Str(std::string_view s) {
        Var(s.size());
        out_.append(s);
    }
    std::string& Bytes() { return out_; }

private:
    std::string out_;
};

// Every read checks what is left; the first failure sticks and names the field.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}

    std::uint64_t Fixed(int bytes, const char* field) {
        if (!Need(static_cast<std::size_t>(bytes), field))
            return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in_[at_ + i])) << (8 * i);
        at_ += static_cast<std::size_t>(bytes);
        return v;
    }
    std::uint8_t U8(const char* field) { return static_cast<std::uint8_t>(Fixed(1, field)); }
    std::uint64_t Var(const char* field) {
        std::uint64_t v = 0;
        // Shifts 0 to 63 allow ten bytes; a tenth that still has its top bit set is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = U8(field);
            // U8 gives 0 after a failure, which would pass for a valid last byte, so the error is
            // tested first.
            if (!error_.empty())
                return 0;
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80))
                return v;
        }
        Fail(field, "is not a number");
        return 0;
    }
    // A count or a number no larger than `max`.
    int Int(const char* field, std::uint64_t max) {
        const std::uint64_t v = Var(field);
        if (error_.empty() && v > max)
            Fail(field, fmt::format("{} is out of range (at most {})", v, max));
        return error_.empty() ? static_cast<int>(v) : 0;
    }
    float F32(const char* field, float lo, float hi) {
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(Fixed(4, field)));
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (error_.empty() && !(v >= lo && v <= hi))
            Fail(field, fmt::format("{} is out of range ({} to {})", v, lo, hi));
        return v;
    }
    double F64(const char* field) {
        const double v = std::bit_cast<double>(Fixed(8, field));
        if (error_.empty() && !(std::isfinite(v) && v >= 0))
            Fail(field, "is not a time");
        return v;
    }
    std::string Str(const char* field, std::size_t max) {
        const std::uint64_t n = Var(field);
        if (!error_.empty())
            return {};
        if (n > max) {
            Fail(field, "is too long");
            return {};
        }
        if (!Need(static_cast<std::size_t>(n), field))
            return {};
        std::string s(in_.substr(at_, static_cast<std::size_t>(n)));
        at_ += static_cast<std::size_t>(n);
        return s;
    }
    template <class E>
    E Enum(const char* field, int count) {
        const std::uint8_t v = U8(field);
        if (error_.empty() && v >= count)
            Fail(field, fmt::format("{} is no known value", v));
        // An unknown value is still cast and returned, but Decode drops the whole replay once an
        // error is set, so it does not reach a caller.
        return static_cast<E>(v);
    }
    void Fail(const char* field, std::string_view why) {
        if (error_.empty())
            error_ = fmt::format("{} {}", field, why);
    }
    bool AtEnd() const { return at_ == in_.size(); }
    const std::string& Error() const { return error_; }

private:
    bool Need(std::size_t n, const char* field) {
        if (!error_.empty())
            return false;
        // Compares n with what is left instead of adding it to at_, since that sum could wrap for
        // a huge n. at_ never passes the size, so the subtraction cannot wrap either.
        if (in_.size() - at_ < n) {
            Fail(field, "is cut off (the file is truncated)");
            return false;
        }
        return true;
    }

    std::string_view in_;
    std::size_t at_ = 0;
    std::string error_;
};

void WriteAxis(Writer& w, float value) {
    // Negative zero equals 0 but has other bits, so it takes the long way as a float and keeps its
    // sign.
    if (value == 0 && !std::signbit(value)) {
        w.U8(kZero);
    } else if (value == 1) {
        w.U8(kRight);
    } else if (value == -1) {
        w.U8(kLeft);
    } else {
        w.U8(kOther);
        w.F32(value);
    }
}

float ReadAxis(Reader& r) {
    switch (r.Enum<AxisCode>("axis value", 4)) {
        case kZero:
            return 0;
        case kRight:
            return 1;
        case kLeft:
            return -1;
        case kOther:
            break;
    }
    return r.F32("axis value", -1, 1);
}

}  // namespace

std::string Replay::Encode() const {
    Writer w;
    for (char c : kMagic)
        w.U8(static_cast<std::uint8_t>(c));
    w.Fixed(kFormatVersion, 2);
    w.Str(recordsVersion);
    w.U8(static_cast<std::uint8_t>(setup.mode));
    w.U8(static_cast<std::uint8_t>(setup.player));
    w.U8(static_cast<std::uint8_t>(setup.enemy));
    w.U8(static_cast<std::uint8_t>(setup.difficulty));
    // Var takes unsigned values and would turn a negative number into a huge one, so anything
    // below 0 is written as 0.
    w.Var(static_cast<std::uint64_t>(std::max(0, setup.storyMap)));
    w.Var(static_cast<std::uint64_t>(std::max(0, setup.storyLevel)));
    w.F32(setup.healthBoost);
    w.F32(setup.attackBoost);
    w.U8(setup.fullManaBoost ? 1 : 0);
    w.F32(setup.aspect);
    w.Fixed(randomState, 8);
    w.F64(clock.gameTime);
    w.F64(clock.realTime);
    w.Var(static_cast<std::uint64_t>(std::max<std::int64_t>(0, clock.frameCount)));
    w.F32(timeScale);
    w.Var(static_cast<std::uint64_t>(steps));
    w.U8(static_cast<std::uint8_t>(result.ending));
    w.U8(result.playerWon ? 1 : 0);
    // Health can end below 0: zigzag, so small negatives stay one byte.
    for (int v : {result.survivalStage, result.score, result.playerHealth, result.playerMana,
                  result.enemyHealth, result.enemyMana})
        w.Var((static_cast<std::uint32_t>(v) << 1) ^ static_cast<std::uint32_t>(v >> 31));
    w.Var(entries.size());
    int last = 0;
    for (const Entry& e : entries) {
        // Steps are stored as distances from the entry before: 10, 10, 25 become 10, 0, 15. The
        // entries must be in step order, or a distance turns negative and is written as a huge
        // number.
        w.Var(static_cast<std::uint64_t>(e.step - last));
        last = e.step;
        w.U8(static_cast<std::uint8_t>(e.event));
        if (e.event == ReplayEvent::TimeScale)
            w.F32(e.value);
    }
    w.Var(axis.size());
    for (const AxisRun& run : axis) {
        WriteAxis(w, run.value);
        w.Var(run.reads);
    }
    // Hashed before the four bytes are appended, so the checksum covers everything but itself.
    w.Fixed(Fnv32(w.Bytes()), 4);
    return std::move(w.Bytes());
}

// Magic, size, format and checksum are tested first, each with its own message, and the fields
// after them. `error` is written only on failure.
std::optional<Replay> Replay::Decode(std::string_view bytes, std::string& error) {
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a Clashline replay";
        return std::nullopt;
    }
    if (bytes.size() > kMaxBytes) {
        error = fmt::format("larger than a replay can be ({} bytes)", kMaxBytes);
        return std::nullopt;
    }
    Reader r(bytes.substr(sizeof kMagic));
    const auto format = static_cast<std::uint16_t>(r.Fixed(2, "format version"));
    // Comes ahead of the checksum so that a file of another format is named as such. If the
    // version itself was cut off, the length test below turns the file away.
    if (r.Error().empty() && format != kFormatVersion) {
        error = fmt::format("replay format {} is not the one this game reads ({})", format,
                            kFormatVersion);
        return std::nullopt;
    }
    // The checksum before anything else: a damaged file says so instead of naming a field.
    if (bytes.size() < sizeof kMagic + 2 + 4 ||
        Fnv32(bytes.substr(0, bytes.size() - 4)) !=
            static_cast<std::uint32_t>(Reader(bytes.substr(bytes.size() - 4)).Fixed(4, ""))) {
        error = "the replay is truncated or damaged (its checksum does not match)";
        return std::nullopt;
    }
    Replay out;
    out.recordsVersion = r.Str("records version", kMaxRecordsVersion);
    ReplaySetup& s = out.setup;
    // None serves as the count, so None itself and any value above it are refused.
    s.mode = r.Enum<GamePlayMode>("mode", static_cast<int>(GamePlayMode::None));
    s.player = r.Enum<Hero>("player hero", heroCount);
    s.enemy = r.Enum<Hero>("opponent hero", heroCount);
    s.difficulty = r.Enum<VersusDifficult>("difficulty", 4);
    s.storyMap = r.Int("story map", 1000);
    s.storyLevel = r.Int("story level", 1000);
    s.healthBoost = r.F32("health boost", 0, 1);
    s.attackBoost = r.F32("attack boost", 0, 1);
    s.fullManaBoost = r.Int("mana boost", 1) != 0;
    s.aspect = r.F32("aspect", 0.1f, 10.0f);
    out.randomState = r.Fixed(8, "random state");
    out.clock.gameTime = r.F64("game time");
    out.clock.realTime = r.F64("real time");
    out.clock.frameCount = r.Int("frame count", std::uint64_t{1} << 53);
    out.timeScale = r.F32("time scale", 0, 10);
    out.steps = r.Int("steps", kMaxSteps);
    out.result.ending = r.Enum<ReplayResult::Ending>("ending", 3);
    out.result.playerWon = r.Int("winner", 1) != 0;
    for (int* v : {&out.result.survivalStage, &out.result.score, &out.result.playerHealth,
                   &out.result.playerMana, &out.result.enemyHealth, &out.result.enemyMana}) {
        const std::uint64_t z = r.Var("result");
        if (z > 0xffffffffu)
            r.Fail("result", "is out of range");
        // Undoes the zigzag. -3 was stored as 5: 5 >> 1 is 2, and since the low bit is set, xor
        // with all ones gives -3 again.
        const auto u = static_cast<std::uint32_t>(z);
        *v = static_cast<int>((u >> 1) ^ (0u - (u & 1)));
    }
    // An entry takes at least two bytes, so a count above the file's size cannot be true.
    const int entryCount = r.Int("event count", bytes.size());
    int step = 0;
    for (int i = 0; i < entryCount && r.Error().empty(); ++i) {
        Entry e;
        // Adds the distances up again. The loop ends at the first entry past out.steps, itself at
        // most kMaxSteps, so the sum stays within twice kMaxSteps and cannot overflow.
        step += r.Int("event step", static_cast<std::uint64_t>(kMaxSteps));
        e.step = step;
        e.event = r.Enum<ReplayEvent>("event", static_cast<int>(ReplayEvent::Count_));
        if (e.event == ReplayEvent::TimeScale)
            e.value = r.F32("event time scale", 0, 10);
        if (r.Error().empty() && e.step > out.steps)
            r.Fail("event step", "lies past the end of the match");
        out.entries.push_back(e);
    }
    const int runCount = r.Int("axis run count", bytes.size());
    for (int i = 0; i < runCount && r.Error().empty(); ++i) {
        AxisRun run;
        run.value = ReadAxis(r);
        // A count above 2147483647 passes through Int's signed result as a negative number, and
        // the cast back restores it.
        run.reads = static_cast<std::uint32_t>(r.Int("axis reads", 0xffffffffu));
        out.axis.push_back(run);
    }
    // Already verified above; read again only to move past it, so that AtEnd holds when nothing
    // follows.
    r.Fixed(4, "checksum");
    if (r.Error().empty() && !r.AtEnd())
        r.Fail("the file", "goes on past its end");
    if (!r.Error().empty()) {
        error = r.Error();
        return std::nullopt;
    }
    return out;
}

std::optional<Replay> Replay::Load(const std::string& file, std::string& error) {
    const auto bytes = eng::ReadBoundedFile(file, kMaxBytes, "Replay");
    if (!bytes) {
        error = fmt::format("{}: cannot be read, or is larger than {} bytes", file, kMaxBytes);
        return std::nullopt;
    }
    auto replay = Decode(*bytes, error);
    // Decode does not know the file's name, so it is put in front of the message here.
    if (!replay)
        error = fmt::format("{}: {}", file, error);
    return replay;
}

std::string RecordsVersion(const eng::Resources& resources) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::string> byRoot;
    // Held through the whole walk, so a second caller waits for the result instead of hashing the
    // same tree again.
    const std::lock_guard lock(mutex);
    // A new entry starts empty and a finished version never is, so empty means not worked out yet.
    // Files changed after that do not alter the version while the program runs.
    std::string& version = byRoot[resources.Root()];
    if (!version.empty())
        return version;
    // Names and bytes in name order, so the digest is the same wherever the tree is checked out.
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(resources.Root(), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec))
            files.push_back(std::filesystem::relative(it->path(), resources.Root(), ec));
    }
    std::sort(files.begin(), files.end());
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](std::string_view bytes) {
        for (unsigned char c : bytes) {
            h ^= c;
            h *= 1099511628211ull;
        }
    };
    for (const auto& f : files) {
        // Names count too, so a rename changes the version. generic_string uses forward slashes on
        // every platform, which keeps the digest the same.
        mix(f.generic_string());
        if (const auto bytes =
                eng::ReadBoundedFile(resources.Root() / f, eng::kRecordFileLimit, "Record"))
            mix(*bytes);
    }
    version = fmt::format("{}-{:016x}", kSimulationVersion, h);
    return version;
}

std::string DescribeSetup(const ReplaySetup& s) {
    switch (s.mode) {
        case GamePlayMode::Versus:
            return fmt::format("Versus, {} vs {} ({})", ToString(s.player), ToString(s.enemy),
                               ToString(s.difficulty));
        case GamePlayMode::Story:
            return fmt::format("Story {}-{}, {}", s.storyMap, s.storyLevel, ToString(s.player));
        // Other modes show only the mode and the player's hero, as the opponent field is meant for
        // versus.
        default:
            return fmt::format("{}, {}", ToString(s.mode), ToString(s.player));
    }
}
