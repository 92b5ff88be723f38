// Makes SQLite's file layer fail the way a system can, for the whole process while it lives:
// opening a database fails, or the system grants reading only. Root ignores permissions, so
// tests that need these failures inject them here instead.
#pragma once

#include <sqlite3.h>

namespace eng::test {

class FailingFiles {
public:
    enum class Fault {
        OpenFails,  // opening a main database file fails with `code`
        ReadOnly,   // main database files open, but for reading only
    };

    explicit FailingFiles(Fault fault, int code = SQLITE_CANTOPEN) {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "clashline-failing-files";
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        fault_ = fault;
        code_ = code;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FailingFiles() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }
    FailingFiles(const FailingFiles&) = delete;
    FailingFiles& operator=(const FailingFiles&) = delete;

private:
    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* self = static_cast<FailingFiles*>(vfs->pAppData);
        if ((flags & SQLITE_OPEN_MAIN_DB) != 0) {
            if (self->fault_ == Fault::OpenFails) {
                file->pMethods = nullptr;
                return self->code_;
            }
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        return self->base_->xOpen(self->base_, name, file, flags, outFlags);
    }

    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
    Fault fault_;
    int code_;
};

}  // namespace eng::test
