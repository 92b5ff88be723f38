// Records loaded by path from the assets root (assets/<path>.json), parsed once and cached, with
// typed reads that log one clear error per bad record. The public header of the resources module.
#pragma once

#include "platform/resources/RecordReader.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace eng {

// Loads "<root>/<path>.json". A path is data ("Player/Stats/Gomu"): relative, '/'-separated, with
// no '..', '.', empty components or backslashes; anything else is refused so it cannot leave the
// root, and so each file has exactly one cache entry.
//
// Every outcome is cached, failures included, so a bad or missing file logs once, not per frame;
// Clear() forgets everything (hot reload). A typed record keeps only what its reader made of the
// file, not the parsed document. Game thread only.
class Resources {
public:
    explicit Resources(std::filesystem::path root);
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;
    Resources(Resources&&) = default;
    Resources& operator=(Resources&&) = default;

    // The assets folder beside the running executable (/proc/self/exe) when there is one, as in a
    // packaged build; otherwise the source tree's assets compiled in as CLASHLINE_ASSET_DIR.
    static std::filesystem::path DefaultRoot();
    // The same choice for a program at `executable`.
    static std::filesystem::path DefaultRoot(const std::filesystem::path& executable);

    const std::filesystem::path& Root() const { return root_; }

    // Another Resources over the same root and the same cache: what one has loaded the other
    // finds parsed (the simulator's back-to-back matches). Clear() on either clears both.
    std::unique_ptr<Resources> Sharing() const;

    // The parsed document, or nullptr (logged once) for a refused path, a missing file or a parse
    // error. The pointer stays valid until Clear() or destruction of this Resources.
    const nlohmann::json* LoadJson(std::string_view path);

    // The record at `path` read as T through T::Read, cached per (T, path). nullptr on any failure,
    // with one error naming the file and the field. Records stay alive while shared, even past
    // Clear().
    template <Record T>
    std::shared_ptr<const T> Load(std::string_view path) {
        const std::type_index type(typeid(T));
        if (const std::shared_ptr<const void>* cached = FindTyped(type, path)) {
            return std::static_pointer_cast<const T>(*cached);
        }
        std::shared_ptr<const T> result;
        // A skeleton's document is several times the size of what is read from it: it is only
        // kept when asked for as a document.
        std::optional<nlohmann::json> read;
        const std::optional<nlohmann::json>* cached = CachedJson(path);
        if (!cached)
            read = ReadJson(path);
        const std::optional<nlohmann::json>& found = cached ? *cached : read;
        const nlohmann::json* json = found ? &*found : nullptr;
        if (json) {
            auto record = std::make_shared<T>();
            RecordReader reader(*json, FileOf(path).string());
            if (ReadRecord(reader, record->Read(reader)))
                result = std::move(record);
        }
        StoreTyped(type, path, result);
        return result;
    }

    void Clear();

private:
    struct Cache {
        // std::map: node addresses stay put, so the pointers LoadJson hands out survive later
        // loads.
        std::map<std::string, std::optional<nlohmann::json>, std::less<>> json;
        std::map<std::type_index, std::map<std::string, std::shared_ptr<const void>, std::less<>>>
            typed;
    };

    std::filesystem::path FileOf(std::string_view path) const;
    // What LoadJson already made of `path` (a document, or nothing for a failure already
    // logged); null when it was not asked.
    const std::optional<nlohmann::json>* CachedJson(std::string_view path) const;
    // Reads and parses the file of `path` without keeping it; nothing (logged) on any failure.
    std::optional<nlohmann::json> ReadJson(std::string_view path) const;
    // Logs the reader's error (or a generic rejection) and tells whether the record is good.
    static bool ReadRecord(const RecordReader& reader, bool readReturned);
    const std::shared_ptr<const void>* FindTyped(std::type_index type, std::string_view path) const;
    void StoreTyped(std::type_index type, std::string_view path,
                    std::shared_ptr<const void> record);

    std::filesystem::path root_;
    std::shared_ptr<Cache> cache_ = std::make_shared<Cache>();
};

}  // namespace eng
