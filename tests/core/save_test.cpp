/*
 * Tests of SaveBase, which writes a ReceptStore to a path and returns a SaveResult, and of
 * SaveMessage and WriteFailureReason, which turn that result into the text shown to the user. Each
 * test sets up files in a TempDir, often an older file and its backup, runs the save, then checks
 * the status, the error number, the message and the exact list of files left behind, so a failed
 * save is seen to leave the old file, its backup and no temporary. Failures that need a
 * process-wide limit, another user or a private mount run inside InChild, whose int return carries
 * the outcome back to the test.
 */
#include "base/base_file.h"
#include "base/file_io.h"

#include "test_util.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

using namespace timyanka::base;
using timyanka::testing::FilesIn;
using timyanka::testing::InChild;
using timyanka::testing::MakeRecept;
using timyanka::testing::ReadBytes;
using timyanka::testing::TempDir;
using timyanka::testing::W;
using timyanka::testing::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Builds a store of n recipes named Рецепт0, Рецепт1 and so on, each with ten text lines of 100
// 't' characters, so the saved size grows with n; the capacity of 1000 bounds n.
ReceptStore StoreOf(int n) {
    ReceptStore s(1000);
    for (int i = 0; i < n; ++i) {
        TRecept r = MakeRecept("Рецепт");
        r.Name += std::to_string(i);
        r.Text = Lines(10, std::string(100, 't'));
        s.AppendRecept(r, false);
    }
    return s;
}

// Turns a status into an int so it can leave an InChild child as its return value and be compared
// there.
int Code(SaveStatus s) {
    return static_cast<int>(s);
}

using Names = std::vector<std::string>;

} // namespace

TEST(SaveBase, WritesNothingForAnEmptyStore) {
    TempDir dir;
    ReceptStore empty(10);
    // An empty store yields NothingToSave, an empty message and no file at all.
    const SaveResult r = SaveBase(empty, dir.file("x.tmk"));
    EXPECT_EQ(r.status, SaveStatus::NothingToSave);
    EXPECT_EQ(SaveMessage(r, dir.file("x.tmk")), "");
    EXPECT_FALSE(fs::exists(dir.file("x.tmk")));
}

TEST(SaveBase, ReportsTheSavedFile) {
    TempDir dir;
    const SaveResult r = SaveBase(StoreOf(1), dir.file("x.tmk"));
    EXPECT_EQ(r.status, SaveStatus::Ok);
    // The message names the path passed to SaveMessage, not the one saved to, so BaseRecept.tmk
    // appears here.
    EXPECT_EQ(SaveMessage(r, "BaseRecept.tmk"), "База рецептов сохранена:  BaseRecept.tmk");
}

TEST(SaveBase, AFileSizeLimitLeavesTheOldFileItsBackupAndNoTemporary) {
    TempDir dir;
    const std::string path = dir.file("base.tmk");
    WriteBytes(path, "old base");
    WriteBytes(path + ".bak", "older base");
    const int status = InChild([&] {
        // Inside the child only, a 4096-byte RLIMIT_FSIZE makes writing fifty recipes of about
        // 1000 text bytes each fail partway, which must come back as CannotWrite.
        rlimit lim{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &lim);
        return Code(SaveBase(StoreOf(50), path).status);
    });
    EXPECT_EQ(status, Code(SaveStatus::CannotWrite));
    EXPECT_EQ(ReadBytes(path), "old base");
    // The new file failed before the backup was due, so the earlier one is still there.
    EXPECT_EQ(ReadBytes(path + ".bak"), "older base");
    // Only the two old files are listed, so whatever was written partway was removed.
    EXPECT_EQ(FilesIn(dir.path()), (Names{"base.tmk", "base.tmk.bak"}));
    // The SaveResult is built with default middle members and no error number, so the message
    // carries no cause line.
    EXPECT_EQ(SaveMessage(SaveResult{SaveStatus::CannotWrite, {}, {}}, path),
              "Файл не удается записать... :(");
}

TEST(SaveBase, AFolderWithoutWritePermissionCannotBeCreatedIn) {
    TempDir dir;
    const fs::path folder = dir.path() / "locked";
    fs::create_directory(folder);
    const std::string path = (folder / "base.tmk").string();
    WriteBytes(path, "old base");
    WriteBytes(path + ".bak", "older base");
    // Mode 0555 lets the folder be read and entered but nothing be created in it, while the parent
    // stays writable.
    chmod(folder.c_str(), 0555);
    chmod(dir.path().c_str(), 0755);
    const int status = InChild([&] {
        // The check is on the effective user; if switching to user 65534 fails the child returns
        // 100 instead of a status.
        if (geteuid() == 0) {
            // The superuser writes anywhere; the save runs as an ordinary user instead.
            if (setgid(65534) != 0 || setuid(65534) != 0) {
                return 100;
            }
        }
        return Code(SaveBase(StoreOf(3), path).status);
    });
    EXPECT_EQ(status, Code(SaveStatus::CannotCreate));
    EXPECT_EQ(ReadBytes(path), "old base");
    EXPECT_EQ(ReadBytes(path + ".bak"), "older base");
    // Write permission is given back to the folder before it is listed and the test ends.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(FilesIn(folder), (Names{"base.tmk", "base.tmk.bak"}));
    EXPECT_EQ(SaveMessage(SaveResult{SaveStatus::CannotCreate, {}, {}}, path),
              "Файл не удается создать... :(");
}

TEST(SaveBase, ReplacingAFileKeepsItsPermissionsInTheNewFileAndTheBackup) {
    TempDir dir;
    const std::string path = dir.file("base.tmk");
    WriteBytes(path, "old");
    // The test requires mode 0640 on the old file to reappear both on the new file and on the .bak
    // made from the old one.
    chmod(path.c_str(), 0640);
    ASSERT_EQ(SaveBase(StoreOf(2), path).status, SaveStatus::Ok);
    for (const std::string& file : {path, path + ".bak"}) {
        SCOPED_TRACE(file);
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
    }
    EXPECT_EQ(ReadBytes(path + ".bak"), "old");
}

TEST(SaveBase, SavingOverASymbolicLinkReplacesItsTargetAndKeepsTheLinkAndTheBackupBesideIt) {
    TempDir dir;
    fs::create_directory(dir.path() / "store");
    const std::string target = dir.file("store/real.tmk");
    const std::string link = dir.file("link.tmk");
    WriteBytes(target, "old");
    // The link is relative, store/real.tmk seen from the link's folder; the save must follow it,
    // write the target and put real.tmk.bak beside the target, not beside the link.
    fs::create_symlink("store/real.tmk", link);
    const ReceptStore store = StoreOf(2);
    ASSERT_EQ(SaveBase(store, link).status, SaveStatus::Ok);
    EXPECT_TRUE(fs::is_symlink(link));
    // SerializeBase of the recipes gives the exact bytes SaveBase is expected to have written.
    EXPECT_EQ(ReadBytes(target), SerializeBase(store.Recepts()));
    EXPECT_EQ(BackupPath(link), target + ".bak");
    EXPECT_EQ(ReadBytes(target + ".bak"), "old");
    EXPECT_EQ(FilesIn(dir.path()), (Names{"link.tmk", "store"}));
    EXPECT_EQ(FilesIn(dir.path() / "store"), (Names{"real.tmk", "real.tmk.bak"}));
}

TEST(SaveBase, ALineTooLongForTheFormatRefusesTheWholeSave) {
    TempDir dir;
    const std::string path = dir.file("base.tmk");
    WriteBytes(path, "old");
    ReceptStore store = StoreOf(3);
    TRecept r = store.Recept(1);
    Lines text = r.Text.ToLines();
    // Line index 4 of recipe 1 becomes 256 bytes, one more than the 255 the message names.
    text[4] = std::string(256, 'x');
    r.Text = text;
    store.ChangeRecept(1, r);

    const SaveResult result = SaveBase(store, path);
    EXPECT_EQ(result.status, SaveStatus::StringTooLong);
    EXPECT_EQ(result.tooLong.id, 1);
    EXPECT_EQ(result.tooLong.field, RecordField::Text);
    EXPECT_EQ(result.tooLong.line, 4);
    EXPECT_EQ(SaveMessage(result, path),
              "Базу не удается сохранить: в рецепте «Рецепт1» строка текста 5 длиннее 255 "
              "знаков! :(");
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(FilesIn(dir.path()), (Names{"base.tmk"}));
}

namespace {

// Runs `body` as an ordinary user (nobody) when the tests run as the superuser, who passes every
// permission check; the folder `dir` and the file `path` are handed to that user first, so that
// only the file's own mode bits stand in the way. 100 when the user cannot be changed.
int AsOrdinaryUser(const TempDir& dir, const std::string& path, const std::function<int()>& body) {
    return InChild([&] {
        if (geteuid() == 0) {
            // chown has to happen before setuid, since after dropping to user 65534 the process
            // can no longer change owners.
            if (chown(dir.path().c_str(), 65534, 65534) != 0 ||
                chown(path.c_str(), 65534, 65534) != 0 || setgid(65534) != 0 ||
                setuid(65534) != 0) {
                return 100;
            }
        }
        return body();
    });
}

} // namespace

TEST(SaveBase, AWriteProtectedFileIsRefusedAndNothingChanges) {
    TempDir dir;
    const std::string path = dir.file("base.tmk");
    WriteBytes(path, "old base");
    // Mode 0444 makes the file read-only while its folder stays writable by the owner.
    chmod(path.c_str(), 0444);
    const int error = AsOrdinaryUser(dir, path, [&] {
        const SaveResult r = SaveBase(StoreOf(3), path);
        // The child returns the error number on CannotCreate and 200 plus the status code
        // otherwise, keeping a wrong status apart from the expected EACCES.
        return r.status == SaveStatus::CannotCreate ? r.error : 200 + Code(r.status);
    });
    EXPECT_EQ(error, EACCES);
    EXPECT_EQ(ReadBytes(path), "old base");
    // No .bak appears, so the refusal came before the old file was moved aside.
    EXPECT_EQ(FilesIn(dir.path()), (Names{"base.tmk"}));
    EXPECT_EQ(SaveMessage(SaveResult{SaveStatus::CannotCreate, {}, {}, EACCES}, path),
              "Файл не удается создать... :(\nПричина: нет прав на запись.");

    // Once the user may write it, the same save replaces it as always.
    chmod(path.c_str(), 0644);
    // The second save runs as the same ordinary user and must give both the new content and a .bak
    // holding the old.
    const int status =
        AsOrdinaryUser(dir, path, [&] { return Code(SaveBase(StoreOf(3), path).status); });
    EXPECT_EQ(status, Code(SaveStatus::Ok));
    EXPECT_EQ(ReadBytes(path), SerializeBase(StoreOf(3).Recepts()));
    EXPECT_EQ(ReadBytes(path + ".bak"), "old base");
}

TEST(SaveBase, NamesUpToTheLongestAFolderHoldsAreSavedWithABackup) {
    // Name lengths around the backup's cut: 247, 248 and 251 leave room for ".bak" (251 + 4 =
    // 255), while 252 and 255 do not.
    for (const std::size_t length : {247u, 248u, 251u, 252u, 255u}) {
        SCOPED_TRACE(length);
        TempDir dir;
        // The ".tmk" suffix takes 4 of the length, so 247 gives 243 'n' followed by ".tmk".
        const std::string name = std::string(length - 4, 'n') + ".tmk";
        const std::string path = dir.file(name);
        const ReceptStore first = StoreOf(2);
        const ReceptStore second = StoreOf(3);
        // Saving twice makes the second save move the first file to the backup, whose content is
        // then checked.
        ASSERT_EQ(SaveBase(first, path).status, SaveStatus::Ok);
        ASSERT_EQ(SaveBase(second, path).status, SaveStatus::Ok);
        EXPECT_EQ(ReadBytes(path), SerializeBase(second.Recepts()));
        // "<name>.bak" while it fits, otherwise the name cut to 251 bytes and ".bak".
        const std::string backupName = length <= 251 ? name + ".bak" : name.substr(0, 251) + ".bak";
        // For length 252 the backup name is the first 251 bytes, 248 'n' and ".tm", followed by
        // ".bak".
        EXPECT_EQ(BackupPath(path), dir.file(backupName));
        EXPECT_EQ(ReadBytes(dir.file(backupName)), SerializeBase(first.Recepts()));
        Names expected = {name, backupName};
        // FilesIn is compared with a sorted list, so it is expected to return names in sorted
        // order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FilesIn(dir.path()), expected);
    }
}

TEST(SaveBase, ASymbolicLinkLoopIsRefusedAndStaysALoop) {
    TempDir dir;
    const std::string a = dir.file("a.tmk");
    fs::create_symlink("b.tmk", a);
    fs::create_symlink("a.tmk", dir.file("b.tmk"));
    // a.tmk and b.tmk point at each other, so resolving either never ends; SaveBase must report
    // CannotCreate with ELOOP, leave both links as they were and create no target or backup.
    const SaveResult r = SaveBase(StoreOf(2), a);
    EXPECT_EQ(r.status, SaveStatus::CannotCreate);
    EXPECT_EQ(r.error, ELOOP);
    EXPECT_EQ(SaveMessage(r, a),
              "Файл не удается создать... :(\nПричина: петля символических ссылок.");
    EXPECT_TRUE(fs::is_symlink(a));
    EXPECT_EQ(fs::read_symlink(a), "b.tmk");
    EXPECT_EQ(FilesIn(dir.path()), (Names{"a.tmk", "b.tmk"}));
}

namespace {

// One row of the cause table: an errno value and the text WriteFailureReason should give for it.
struct CauseCase {
    int error;
    const char* reason; // empty: the message stays as it is
};

} // namespace

TEST(SaveMessage, AFailedWriteNamesTheCauseTheSystemGave) {
    // For 0, EFBIG and ENOENT there is no cause text, so both messages stay the bare first line.
    const std::vector<CauseCase> cases = {
        {ENOSPC, "нет места на диске"},
        {EDQUOT, "превышена квота"},
        {EROFS, "файловая система только для чтения"},
        {EACCES, "нет прав на запись"},
        {EPERM, "нет прав на запись"},
        {EIO, "ошибка ввода-вывода"},
        {ELOOP, "петля символических ссылок"},
        {0, ""},
        {EFBIG, ""},
        {ENOENT, ""},
    };
    for (const CauseCase& c : cases) {
        SCOPED_TRACE(c.error);
        // The expected tail, the cause on a new line ending in a full stop, exists only for rows
        // with a reason.
        const std::string tail =
            std::string(c.reason).empty() ? "" : std::string("\nПричина: ") + c.reason + ".";
        // The same cause follows CannotCreate and CannotWrite alike.
        EXPECT_EQ(WriteFailureReason(c.error), std::string_view(c.reason));
        EXPECT_EQ(SaveMessage(SaveResult{SaveStatus::CannotCreate, {}, {}, c.error}, "x.tmk"),
                  "Файл не удается создать... :(" + tail);
        EXPECT_EQ(SaveMessage(SaveResult{SaveStatus::CannotWrite, {}, {}, c.error}, "x.tmk"),
                  "Файл не удается записать... :(" + tail);
    }
}

TEST(SaveBase, AFullFileSystemIsNamedAsTheCauseAndLeavesTheOldFile) {
    TempDir dir;
    const std::string folder = dir.file("small");
    fs::create_directory(folder);
    // MS_PRIVATE over every mount keeps the tmpfs mounted in the child's new namespace from
    // reaching the parent; if any step is not allowed the child returns 100.
    const int error = InChild([&] {
        // A file system of 64 KiB of its own, seen by this process alone.
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
            return 100;
        }
        const std::string path = folder + "/base.tmk";
        WriteBytes(path, "old base");
        // Two hundred recipes of about 1000 text bytes each need far more than 64 KiB, so the
        // write runs out of space.
        const SaveResult r = SaveBase(StoreOf(200), path);
        // The checks run inside the child because the tmpfs is visible only there; the return is
        // 200 plus the status when it is not CannotWrite, 250 when the file, the listing or the
        // message differ, and otherwise the error number, expected to be ENOSPC.
        const bool untouched =
            ReadBytes(path) == "old base" && FilesIn(folder) == Names{"base.tmk"} &&
            SaveMessage(r, path) == "Файл не удается записать... :(\nПричина: нет места на диске.";
        return r.status != SaveStatus::CannotWrite ? 200 + Code(r.status)
               : untouched                         ? r.error
                                                   : 250;
    });
    // 100 means the namespace or mount was refused, so the test is skipped rather than failed.
    if (error == 100) {
        GTEST_SKIP() << "no private tmpfs mount here";
    }
    EXPECT_EQ(error, ENOSPC);
}
