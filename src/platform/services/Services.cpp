/*
 * Builds the services that rest on the clock, the database and the asset folder; the remaining
 * members stay null.
 */
#include "platform/services/Services.h"

namespace eng {

Services Services::Make(std::unique_ptr<WallClock> clock, std::unique_ptr<ProfileDatabase> db,
                        std::filesystem::path assetRoot) {
    Services s;
    s.clock = std::move(clock);
    s.database = std::move(db);
    // Without a database both stores stay null. They are built on the heap object, whose address
    // does not change when `s` is moved.
    if (s.database) {
        s.save = std::make_unique<SaveStore>(*s.database);
        s.prefs = std::make_unique<PrefStore>(*s.database);
    }
    s.resources = std::make_unique<Resources>(std::move(assetRoot));
    return s;
}

}  // namespace eng
