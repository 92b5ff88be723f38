/*
 * Checks what a profile database still holds after its writer is killed in mid-stream and after
 * the system refuses to let its files grow. Both tests fork: the child opens the database and
 * writes, and the parent reaps it before opening the same file to compare. In the kill test a pipe
 * carries the index of each stored write, so the parent knows which values must be there. In the
 * full-disk test the child's exit code carries the step that failed. No connection is open in the
 * parent at the moment of a fork, because SQLite connections must not be carried into a child.
 */
#include "platform/log/Log.h"
#include "platform/store/PrefStore.h"
#include "platform/store/ProfileDatabase.h"
#include "platform/store/SaveStore.h"
#include "platform/store/ScratchDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {
namespace {

namespace fs = std::filesystem;

// The round is part of the key because all rounds write to one file: Key(1, 5) is "round1-5" and
// cannot overwrite round 0's value.
std::string Key(int round, int i) {
    return "round" + std::to_string(round) + "-" + std::to_string(i);
}
std::string LastKey(int round) {
    return "round" + std::to_string(round) + "-last";
}

// Kills and reaps a child the test leaves behind on an early return.
class ChildProcess {
public:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    ~ChildProcess() {
        // After Wait() pid_ is -1, and kill(-1) would signal every process this user may signal,
        // so only a positive pid is touched.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Kill() const { kill(pid_, SIGKILL); }
    // Retries when a signal interrupts waitpid. Once the child is reaped its pid may be given to
    // another process, so pid_ is cleared to stop the destructor from killing a stranger.
    int Wait() {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_;
};

// The child: writes key i = i and the round's last-key = i, then tells the parent i was stored.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int round, int ackFd) {
    auto db = ProfileDatabase::Open(file);
    // A database in memory would accept the writes and lose them with the process. Exiting by
    // itself makes the parent's SIGKILL check fail instead.
    if (!db || db->IsInMemory())
        _exit(10);
    SaveStore save(*db);
    for (int i = 0;; ++i) {
        // Both keys are stored before i is sent, so an acknowledged i implies that Key(round, i)
        // and the last-key are both written.
        if (!save.SetInt(Key(round, i), i) || !save.SetInt(LastKey(round), i))
            _exit(11);
        if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i))
            _exit(12);
    }
}

// Reads acknowledgements until EOF, killing the child once `killAfter` have arrived. Acks
// still in the pipe after the kill count too: the child sent them after the write returned.
std::vector<int> CollectAcks(int fd, std::size_t killAfter, const ChildProcess& child) {
    std::vector<int> acks;
    // Bytes that do not yet fill an int wait here for the next read. With 4-byte ints, 10 bytes
    // give two acks and leave 2 bytes pending.
    std::string pending;
    char buffer[4096];
    bool killed = false;
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // The read returns 0 once the last write end is closed, which happens when the child dies.
        if (n <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t used = 0;
        for (; pending.size() - used >= sizeof(int); used += sizeof(int)) {
            int value = 0;
            std::memcpy(&value, pending.data() + used, sizeof value);
            acks.push_back(value);
        }
        pending.erase(0, used);
        // One read can bring many acks, so the count may jump past killAfter. The loop goes on
        // after the kill to drain the pipe, and the flag keeps the signal to one.
        if (!killed && acks.size() >= killAfter) {
            child.Kill();
            killed = true;
        }
    }
    return acks;
}

TEST(CrashSafetyTest, KilledWriterKeepsEveryAcknowledgedWrite) {
    test::ScratchDir dir;
    const fs::path file = dir.Path() / "profile.db";
    {
        auto db = ProfileDatabase::Open(file);
        SaveStore save(*db);
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE(save.SetInt("before-" + std::to_string(i), i * 7));
        ASSERT_TRUE(PrefStore(*db).SetString("name", "Kenji"));
    }

    // Each round continues on the file the previous kill left behind.
    const std::size_t kKillAfter[] = {1, 64, 700};
    // lastAcks[r] is the highest index acknowledged in round r; later rounds use it to check the
    // older rounds again.
    std::vector<int> lastAcks;
    for (int round = 0; round < static_cast<int>(std::size(kKillAfter)); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriteUntilKilled(file, round, fds[1]);
        }
        // The parent must drop its own copy of the write end, or CollectAcks would wait for an EOF
        // that cannot come.
        close(fds[1]);
        ChildProcess child(pid);
        const std::vector<int> acks = CollectAcks(fds[0], kKillAfter[round], child);
        close(fds[0]);
        const int status = child.Wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, status " << status;
        ASSERT_GE(acks.size(), kKillAfter[round]);
        // Acks must run 0, 1, 2 and so on without gaps, which makes acks.back() the last stored
        // index.
        for (std::size_t i = 0; i < acks.size(); ++i)
            ASSERT_EQ(acks[i], static_cast<int>(i));
        lastAcks.push_back(acks.back());

        LogCapture log;
        auto db = ProfileDatabase::Open(file);
        ASSERT_FALSE(db->IsInMemory());
        EXPECT_TRUE(db->MovedAsideTo().empty());
        EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
        SaveStore save(*db);
        for (int r = 0; r <= round; ++r) {
            for (int i = 0; i <= lastAcks[r]; ++i)
                ASSERT_EQ(save.GetInt(Key(r, i), -1), i);
        }
        // The write after the last ack may have landed before the kill; nothing later can have.
        const int last = save.GetInt(LastKey(round), -1);
        // If the last ack was 63, the last-key may hold 63 or 64: write 64 can be stored before
        // its ack is sent. Key 65 cannot exist, since the child reaches it only after sending ack
        // 64.
        EXPECT_TRUE(last == lastAcks[round] || last == lastAcks[round] + 1) << last;
        EXPECT_FALSE(save.HasKey(Key(round, lastAcks[round] + 2)));
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(save.GetInt("before-" + std::to_string(i), -1), i * 7);
        EXPECT_EQ(PrefStore(*db).GetString("name", ""), "Kenji");
    }
}

// The child: fills the disk (no file may grow) and checks writes fail cleanly and resume once
// space is back. Returns 0, or the step that went wrong.
int WriteOnFullDisk(const fs::path& file) {
    signal(SIGXFSZ, SIG_IGN);  // a refused write returns EFBIG instead of killing us
    auto db = ProfileDatabase::Open(file);
    if (!db || db->IsInMemory())
        return 1;
    SaveStore save(*db);
    PrefStore prefs(*db);
    if (!save.SetInt("kept", 1))
        return 2;

    rlimit roomy{};
    if (getrlimit(RLIMIT_FSIZE, &roomy) != 0)
        return 3;
    // RLIMIT_FSIZE caps each file separately, so the larger of the two sizes is taken: with a
    // 4,096-byte database and a 12,392-byte WAL, the WAL cannot grow by one byte. file_size throws
    // on a missing file, so the connection must still be open with its -wal beside it.
    const auto used = std::max(fs::file_size(file), fs::file_size(test::WithSuffix(file, "-wal")));
    // Only the soft limit drops. The hard limit stays, because an unprivileged process could not
    // raise it again afterwards.
    const rlimit full{static_cast<rlim_t>(used), roomy.rlim_max};
    if (setrlimit(RLIMIT_FSIZE, &full) != 0)
        return 4;
    {
        LogCapture log;
        if (save.SetInt("lost", 2))
            return 5;
        if (prefs.SetString("lost", std::string(100'000, 'x')))
            return 6;
        if (!log.Contains(LogLevel::Error, "'lost'"))
            return 7;
    }
    // Reads must still work while writes are refused, and a refused write must leave no key
    // behind.
    if (save.GetInt("kept", 0) != 1 || save.HasKey("lost") || prefs.HasKey("lost"))
        return 8;

    if (setrlimit(RLIMIT_FSIZE, &roomy) != 0)
        return 9;
    // The same connection has to write again without being reopened.
    if (!save.SetInt("after", 3))
        return 10;
    return 0;
}

// The file size limit and the ignored signal apply to a whole process, so they are set in a child
// and cannot disturb other tests.
TEST(CrashSafetyTest, FullDiskFailsWritesAndKeepsEarlierOnes) {
    test::ScratchDir dir;
    const fs::path file = dir.Path() / "profile.db";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
        _exit(WriteOnFullDisk(file));
    ChildProcess child(pid);
    const int status = child.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    ASSERT_EQ(WEXITSTATUS(status), 0) << "failed step, see WriteOnFullDisk";

    // Capturing starts before Open, so the final check also covers anything logged while
    // reopening.
    LogCapture log;
    auto db = ProfileDatabase::Open(file);
    SaveStore save(*db);
    EXPECT_EQ(save.GetInt("kept", 0), 1);
    EXPECT_EQ(save.GetInt("after", 0), 3);
    EXPECT_FALSE(save.HasKey("lost"));
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace eng
