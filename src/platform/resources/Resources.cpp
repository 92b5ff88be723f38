/*
 * Turns a record path into a parsed JSON document and keeps the outcome for the next request. A
 * path is checked as text first, then mapped to a file under the root, read with a size limit and
 * parsed; a step that fails yields nothing. Both caches, documents and typed records, sit behind
 * one shared pointer, which is how instances made by Sharing see each other's entries. The typed
 * Load template in the header calls the lookup, read and store helpers defined here, in that
 * order.
 */
#include "platform/resources/Resources.h"

#include "platform/log/Log.h"
#include "platform/resources/BoundedFile.h"

#include <system_error>

#ifndef CLASHLINE_ASSET_DIR
#error "CLASHLINE_ASSET_DIR must name the source tree's assets folder"
#endif

namespace eng {
namespace {

// Why a record path is refused, or empty when it is fine.
std::string_view RefusalOf(std::string_view path) {
    if (path.empty())
        return "the path is empty";
    if (path.find('\\') != std::string_view::npos)
        return "backslashes are not separators here";
    if (path.find('\0') != std::string_view::npos)
        return "it contains a NUL byte";
    // Joining a directory with an absolute path discards the directory, so such a path would be
    // read from outside the root.
    if (path.front() == '/' || std::filesystem::path(path).has_root_path()) {
        return "it must be relative to the assets root";
    }
    std::size_t start = 0;
    // The loop runs on start == size so that a trailing slash is caught: "a/" has size 2, the
    // second round starts at 2, finds an empty part and refuses. For "a/b" the last part ends at
    // 3, start becomes 4 and the loop stops.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part == "..")
            return "'..' would leave the assets root";
        if (part.empty() || part == ".")
            return "empty and '.' components are not allowed";
        start = end + 1;
    }
    return {};
}

// Collects only the first parse error, to report where a broken file goes wrong.
class ParseErrorSink final : public nlohmann::json_sax<nlohmann::json> {
public:
    std::string message;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::json::exception& error) override {
        // Drop the "[json.exception.parse_error.101] " tag; "parse error at line L, column C: ..."
        // is the useful part.
        message = error.what();
        if (const std::size_t tagEnd = message.find("] "); tagEnd != std::string::npos) {
            message.erase(0, tagEnd + 2);
        }
        // Returning false stops the parser, so the message kept is that of the first error.
        return false;
    }
};

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overloads report failure through the result instead of throwing; a missing
    // file and a directory both end up here.
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Error("Resources: {}: {}", file.string(),
                   std::filesystem::exists(file, ec) ? "not a regular file" : "file not found");
        return std::nullopt;
    }
    const auto read = ReadBoundedFile(file, kRecordFileLimit, "Resources:");
    if (!read)
        return std::nullopt;
    const std::string& content = *read;
    // The last argument turns exceptions off, so broken text comes back as a discarded value. A
    // file holding just `null` is a valid document and is not discarded.
    nlohmann::json json = nlohmann::json::parse(content, nullptr, false);
    if (json.is_discarded()) {
        // Parse again only on failure, to learn where it broke without exceptions.
        ParseErrorSink sink;
        nlohmann::json::sax_parse(content, &sink);
        Log::Error("Resources: {}: {}", file.string(), sink.message);
        return std::nullopt;
    }
    return json;
}

}  // namespace

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path Resources::DefaultRoot() {
    std::error_code ec;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return CLASHLINE_ASSET_DIR;
    return DefaultRoot(executable);
}

std::filesystem::path Resources::DefaultRoot(const std::filesystem::path& executable) {
    std::error_code ec;
    std::filesystem::path beside = executable.parent_path() / "assets";
    // For a program at /opt/game/run this tests /opt/game/assets; a missing folder simply answers
    // false.
    if (std::filesystem::is_directory(beside, ec))
        return beside;
    return CLASHLINE_ASSET_DIR;
}

std::unique_ptr<Resources> Resources::Sharing() const {
    auto other = std::make_unique<Resources>(root_);
    // Replaces the empty cache the constructor made, so from here on both objects read and fill
    // the same maps.
    other->cache_ = cache_;
    return other;
}

// Stores nothing itself: LoadJson keeps the result, while the typed Load drops the document once
// the record has been read from it.
std::optional<nlohmann::json> Resources::ReadJson(std::string_view path) const {
    if (const std::string_view refusal = RefusalOf(path); !refusal.empty()) {
        Log::Error("Resources: refused record path '{}': {}", path, refusal);
        return std::nullopt;
    }
    return ReadJsonFile(FileOf(path));
}

const std::optional<nlohmann::json>* Resources::CachedJson(std::string_view path) const {
    const auto it = cache_->json.find(path);
    // Two kinds of "nothing" are told apart: a null pointer means the path was not asked for yet,
    // a pointer to an empty optional means it was tried and failed.
    return it != cache_->json.end() ? &it->second : nullptr;
}

const nlohmann::json* Resources::LoadJson(std::string_view path) {
    auto it = cache_->json.find(path);
    // A failed read is stored as an empty optional, so the next call finds an entry and does not
    // touch the disk or log again.
    if (it == cache_->json.end())
        it = cache_->json.emplace(std::string(path), ReadJson(path)).first;
    return it->second ? &*it->second : nullptr;
}

void Resources::Clear() {
    // Both maps must go together: the typed Load prefers a cached document, so keeping the
    // documents would rebuild records from old content.
    cache_->json.clear();
    cache_->typed.clear();
}

std::filesystem::path Resources::FileOf(std::string_view path) const {
    // The extension is appended as text, so a dot in the name survives: "a.b" becomes "a.b.json".
    return root_ / (std::string(path) + ".json");
}

bool Resources::ReadRecord(const RecordReader& reader, bool readReturned) {
    // The reader's own error comes first because it says more than the generic rejection; a record
    // failing both tests still logs one line.
    if (!reader.Ok()) {
        Log::Error("Resources: {}", reader.Error());
        return false;
    }
    if (!readReturned) {
        Log::Error("Resources: {}: rejected by its reader", reader.Source());
        return false;
    }
    return true;
}

const std::shared_ptr<const void>* Resources::FindTyped(std::type_index type,
                                                        std::string_view path) const {
    const auto byType = cache_->typed.find(type);
    if (byType == cache_->typed.end())
        return nullptr;
    const auto it = byType->second.find(path);
    // As in CachedJson, a null result means never tried, while a pointer to a null record is a
    // remembered failure.
    return it == byType->second.end() ? nullptr : &it->second;
}

void Resources::StoreTyped(std::type_index type, std::string_view path,
                           std::shared_ptr<const void> record) {
    // The record may be null, which marks a failed load. An entry already present for this type
    // and path is kept, since emplace does not overwrite.
    cache_->typed[type].emplace(std::string(path), std::move(record));
}

}  // namespace eng
