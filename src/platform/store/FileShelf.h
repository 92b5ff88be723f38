// FileShelf: a small named collection of whole files kept with the player's profile (the replays):
// a folder on the desktop, memory in tests and throwaway profiles.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Names are plain file names (letters, digits, '-', '_', '.'; no leading dot); anything else is
// refused, so a name can never leave the shelf. Failures return false / nothing and are logged.
class FileShelf {
public:
    virtual ~FileShelf() = default;

    // Replaces the whole file at once: a reader never sees half of it.
    virtual bool Write(std::string_view name, std::string_view bytes) = 0;
    // The file, when it exists and holds at most `limit` bytes.
    virtual std::optional<std::string> Read(std::string_view name, std::size_t limit) const = 0;
    // Every name on the shelf, in name order.
    virtual std::vector<std::string> List() const = 0;
    virtual bool Remove(std::string_view name) = 0;
    // Where a name lives on disk, for the player to find it; empty for a shelf in memory.
    virtual std::filesystem::path PathOf(std::string_view name) const = 0;

    static bool IsPlainName(std::string_view name);
};

// Files in one folder (created on the first write).
class FolderShelf final : public FileShelf {
public:
    explicit FolderShelf(std::filesystem::path folder) : folder_(std::move(folder)) {}
    bool Write(std::string_view name, std::string_view bytes) override;
    std::optional<std::string> Read(std::string_view name, std::size_t limit) const override;
    std::vector<std::string> List() const override;
    bool Remove(std::string_view name) override;
    std::filesystem::path PathOf(std::string_view name) const override;

private:
    std::filesystem::path folder_;
};

class MemoryShelf final : public FileShelf {
public:
    bool Write(std::string_view name, std::string_view bytes) override;
    std::optional<std::string> Read(std::string_view name, std::size_t limit) const override;
    std::vector<std::string> List() const override;
    bool Remove(std::string_view name) override;
    std::filesystem::path PathOf(std::string_view) const override { return {}; }

private:
    std::map<std::string, std::string, std::less<>> files_;
};

}  // namespace eng
