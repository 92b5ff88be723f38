/*
 * Assembles the services for a match: a clock and profile that are either throwaway or real, a
 * null audio device, and records taken from a cache that lives as long as the process.
 */
#include "SimServices.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/audio/NullAudioDevice.h"
#include "platform/store/Store.h"

namespace {

// Records are read-only once loaded, so the matches of one process parse them once: re-reading
// the skeletons cost about half of a sweep.
const eng::Resources& SharedRecords(const std::filesystem::path& assetRoot) {
    static std::mutex mutex;
    // Held through the load too, so two threads asking for the same root cannot both parse it.
    const std::lock_guard lock(mutex);
    static std::map<std::filesystem::path, std::unique_ptr<eng::Resources>> byRoot;
    // A new root gets a null entry here, filled just below. Entries are not erased, so the
    // returned reference stays good after the lock is released.
    std::unique_ptr<eng::Resources>& records = byRoot[assetRoot];
    if (!records)
        records = std::make_unique<eng::Resources>(assetRoot);
    return *records;
}

}  // namespace

eng::Services MakeSimServices(const std::filesystem::path& assetRoot,
                              const std::filesystem::path& profileFile) {
    std::unique_ptr<eng::WallClock> clock;
    std::unique_ptr<eng::ProfileDatabase> db;
    if (profileFile.empty()) {
        clock = std::make_unique<eng::FakeWallClock>(*eng::DateTime::FromCivil(2026, 1, 1));
        db = eng::ProfileDatabase::OpenInMemory();
    } else {
        clock = std::make_unique<eng::SystemWallClock>();
        db = eng::ProfileDatabase::Open(profileFile);
    }
    eng::Services s = eng::Services::Make(std::move(clock), std::move(db), assetRoot);
    s.resources = SharedRecords(assetRoot).Sharing();
    s.audio = std::make_unique<eng::NullAudioDevice>();
    return s;
}
