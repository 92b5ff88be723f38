/*
 * Keeps whole files by name, either in a folder or in a map. Both shelves put a name through
 * Refuse before writing, so what they store has a plain name. The folder shelf writes to a hidden
 * part file and renames it over the target; its listing applies the same name rule, which hides
 * part files left by an interrupted write.
 */
#include "platform/store/FileShelf.h"

#include <algorithm>
#include <fstream>

#include "platform/log/Log.h"
#include "platform/resources/BoundedFile.h"

namespace eng {

// Path separators are not in the allowed set, and the ban on a leading dot also rules out "." and
// "..".
bool FileShelf::IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.')
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

namespace {

// True means the caller must stop; the error is already logged.
bool Refuse(std::string_view name) {
    if (FileShelf::IsPlainName(name))
        return false;
    Log::Error("Shelf: '{}' is no plain file name; refused", name);
    return true;
}

}  // namespace

bool FolderShelf::Write(std::string_view name, std::string_view bytes) {
    if (Refuse(name))
        return false;
    std::error_code ec;
    // A failure here is not tested, because opening the part file then fails and is reported
    // below.
    std::filesystem::create_directories(folder_, ec);
    const std::filesystem::path file = folder_ / std::string(name);
    // Being in the same folder keeps the rename within one file system, and the leading dot means
    // no accepted name can collide with it.
    const std::filesystem::path part = folder_ / ("." + std::string(name) + ".part");
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so the test below also catches errors that appear only then,
        // such as a full disk.
        out.close();
        if (!out) {
            Log::Error("Shelf: cannot write {}", file.string());
            std::filesystem::remove(part, ec);
            return false;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) {
        Log::Error("Shelf: cannot put {} in place: {}", file.string(), ec.message());
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

std::optional<std::string> FolderShelf::Read(std::string_view name, std::size_t limit) const {
    if (Refuse(name))
        return std::nullopt;
    return ReadBoundedFile(folder_ / std::string(name), limit, "Shelf file");
}

std::vector<std::string> FolderShelf::List() const {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that does not exist yet sets ec and gives an empty list.
    for (auto it = std::filesystem::directory_iterator(folder_, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // An error on one entry only skips it, as the increment sets ec anew.
        if (IsPlainName(name) && it->is_regular_file(ec))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool FolderShelf::Remove(std::string_view name) {
    if (Refuse(name))
        return false;
    std::error_code ec;
    // An absent file gives false too, without an error in ec.
    return std::filesystem::remove(folder_ / std::string(name), ec) && !ec;
}

std::filesystem::path FolderShelf::PathOf(std::string_view name) const {
    return folder_ / std::string(name);
}

bool MemoryShelf::Write(std::string_view name, std::string_view bytes) {
    if (Refuse(name))
        return false;
    files_.insert_or_assign(std::string(name), std::string(bytes));
    return true;
}

// Needs no name check, since Write lets only plain names into the map.
std::optional<std::string> MemoryShelf::Read(std::string_view name, std::size_t limit) const {
    const auto it = files_.find(name);
    if (it == files_.end() || it->second.size() > limit)
        return std::nullopt;
    return it->second;
}

std::vector<std::string> MemoryShelf::List() const {
    std::vector<std::string> names;
    // The map iterates in key order, so no sort is needed.
    for (const auto& [name, bytes] : files_)
        names.push_back(name);
    return names;
}

bool MemoryShelf::Remove(std::string_view name) {
    return files_.erase(std::string(name)) > 0;
}

}  // namespace eng
