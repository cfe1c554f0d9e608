// Drive C: on a host folder: DOS names stay inside it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "pc/dos_drive.h"
#include "tests/support/files.h"

// Builds a temporary folder with C as the drive root, holding mixed-case names, plus a file
// "secret" beside C that every escape test must leave alone.
class DosDriveTest : public ::testing::Test {
protected:
    std::string root, outside;
    void SetUp() override
    {
        char name[] = "/tmp/vrateset-dosdrive-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        outside = name;
        root = outside + "/C";
        mkdir(root.c_str(), 0755);
        mkdir((root + "/Util").c_str(), 0755);
        write_text_file(root + "/autoexec.bat", "x");
        write_text_file(root + "/Util/Tool.Exe", "t");
        write_text_file(outside + "/secret", "s");
    }
    // Write permission is given back first because some tests make files or the root 0444 or 0555,
    // which would stop rm.
    void TearDown() override { system(("chmod -R u+w " + outside + "; rm -rf " + outside).c_str()); }
};

// resolve matches each path part without regard to case and returns the host spelling. A file that
// does not exist resolves to its upper-case DOS name in the folder that was found.
TEST_F(DosDriveTest, NamesResolveWithoutRegardToCase)
{
    pc::DosDrive drive(root);
    EXPECT_EQ(drive.resolve("C:\\AUTOEXEC.BAT"), root + "/autoexec.bat");
    EXPECT_EQ(drive.resolve("c:\\util\\TOOL.EXE"), root + "/Util/Tool.Exe");
    EXPECT_EQ(drive.resolve("C:\\tmp.$$$"), root + "/TMP.$$$") << "a new file gets its DOS name";
}

TEST_F(DosDriveTest, NothingOutsideTheDriveCanBeReached)
{
    // One link points at the file outside the root and one at the folder above it; both must count
    // as unreachable.
    symlink((outside + "/secret").c_str(), (root + "/LINK.TXT").c_str());
    symlink(outside.c_str(), (root + "/UP").c_str());
    pc::DosDrive drive(root);
    // Refused paths: a parent reference, a "." part, a link, another drive, a drive-relative name,
    // a forward slash, the bare root, a missing folder, a file used as a folder, and a wildcard.
    // Each must fail in resolve, open_read and create_write.
    for (const char* path : {"C:\\..\\secret", "C:\\.\\AUTOEXEC.BAT", "C:\\LINK.TXT", "C:\\UP\\secret",
                             "D:\\AUTOEXEC.BAT", "C:AUTOEXEC.BAT", "C:\\A/../../secret", "C:\\", "C:\\NODIR\\X",
                             "C:\\AUTOEXEC.BAT\\X", "C:\\A*B"}) {
        EXPECT_EQ(drive.resolve(path), "") << path;
        EXPECT_LT(drive.open_read(path), 0) << path;
        EXPECT_LT(drive.create_write(path), 0) << path;
    }
    // The outside file keeps its content, so no create_write went through a link.
    EXPECT_EQ(read_text_file(outside + "/secret"), "s");
}

// Failures come back as negated DOS error codes, while handles are zero or more.
TEST_F(DosDriveTest, OpeningReportsDosErrorCodes)
{
    pc::DosDrive drive(root);
    EXPECT_EQ(drive.open_read("C:\\NONE.TXT"), -pc::DosDrive::FILE_NOT_FOUND);
    EXPECT_EQ(drive.open_read("C:\\NODIR\\X"), -pc::DosDrive::PATH_NOT_FOUND);
    EXPECT_EQ(drive.open_read("C:\\UTIL"), -pc::DosDrive::ACCESS_DENIED);
    // Permission bits 0444 act as the DOS read-only attribute: writing is refused, but reading
    // still opens.
    chmod((root + "/autoexec.bat").c_str(), 0444);
    EXPECT_EQ(drive.create_write("C:\\AUTOEXEC.BAT"), -pc::DosDrive::ACCESS_DENIED) << "read-only, even for root";
    EXPECT_GE(drive.open_read("C:\\AUTOEXEC.BAT"), 0);
    // A root folder at 0555 acts as a write-protected drive, so even a new file is refused.
    chmod(root.c_str(), 0555);
    EXPECT_EQ(drive.create_write("C:\\NEW.TXT"), -pc::DosDrive::ACCESS_DENIED) << "write-protected drive";
}

TEST_F(DosDriveTest, ReplaceTakesTheOldFilesPlaceUnlessItIsReadOnly)
{
    pc::DosDrive drive(root);
    // The handle calls return the byte count for write and true for commit and close on success.
    int h = drive.create_write("C:\\TMP.$$$");
    ASSERT_GE(h, 0);
    EXPECT_EQ(drive.write(h, "new", 3), 3);
    EXPECT_TRUE(drive.commit(h));
    EXPECT_TRUE(drive.close(h));

    chmod((root + "/autoexec.bat").c_str(), 0444);
    // A read-only target refuses the replace and keeps its old content.
    EXPECT_FALSE(drive.replace("C:\\TMP.$$$", "C:\\AUTOEXEC.BAT"));
    EXPECT_EQ(read_text_file(root + "/autoexec.bat"), "x");

    chmod((root + "/autoexec.bat").c_str(), 0644);
    EXPECT_TRUE(drive.replace("C:\\TMP.$$$", "C:\\AUTOEXEC.BAT"));
    EXPECT_EQ(read_text_file(root + "/autoexec.bat"), "new");
    // On success the temporary name no longer exists, since its file took the target's place.
    EXPECT_NE(access((root + "/TMP.$$$").c_str(), F_OK), 0);
}
