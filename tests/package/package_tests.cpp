// What leaves the build tree: the DOS package, the installed Linux programs, the Debian
// package, the man pages and README's pictures, each checked as its reader meets it.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

#include "tests/support/files.h"
#include "tests/support/png_file.h"
#include "tests/support/run_program.h"

namespace {

// The source and build folders come from compile-time definitions, and every test below reads
// files or runs scripts relative to them.
const std::string SOURCE = VRATESET_SOURCE_DIR;
const std::string BUILD = VRATESET_BUILD_DIR;

// A fresh temporary folder, removed with the object.
class TempFolder {
public:
    // mkdtemp replaces the XXXXXX in the array in place; when it fails path_ stays empty, and the
    // destructor's remove_tree then finds nothing at the empty path and returns.
    TempFolder()
    {
        char name[] = "/tmp/vrateset-package-XXXXXX";
        if (mkdtemp(name) != nullptr)
            path_ = name;
    }
    // The whole tree goes, so what a test unpacks or installs into the folder is gone after it,
    // whether it passed or failed.
    ~TempFolder() { remove_tree(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Runs the text through sh so that pipes and redirections work. A non-zero exit is recorded as a
// failure with the command and its error output, but the standard output is still returned, so the
// caller's own checks still run.
std::string shell(const std::string& command)
{
    RunResult r = run_command({"/bin/sh", "-c", command}, {}, -1, 300);
    EXPECT_EQ(r.exit_code, 0) << command << "\n" << r.err;
    return r.out;
}

// Keeps only the first capture group of each match, so duplicates collapse and order does not
// count; for example (--[a-z][a-z-]*) over "--help, --version --help" gives {--help, --version}.
std::set<std::string> tokens(const std::string& text, const std::regex& pattern)
{
    std::set<std::string> found;
    for (std::sregex_iterator i(text.begin(), text.end(), pattern), end; i != end; ++i)
        found.insert((*i)[1]);
    return found;
}

// The cast to unsigned char keeps toupper defined for bytes above 127. It lets the help's
// lower-case program forms be compared with the manual's upper-case ones.
std::string upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// make dist: the FreeDOS layout with the built programs, CR LF texts of 80 columns at most, the
// tracked sources in SOURCE/VRATESET/SOURCES.ZIP, one version everywhere, and the same bytes
// from two runs; SOURCE_DATE_EPOCH dates the files and the LSM.
TEST(Dist, TheDosPackageIsReproducibleAndCarriesItsSource)
{
    TempFolder folder;
    std::string zip = folder.path() + "/vrateset-dos.zip", again = folder.path() + "/again.zip";
    // The package is built twice under two names; byte equality of the two zips is the
    // reproducibility check, so any time stamp or entry order that varies between runs fails it.
    RunResult made = run_command({"/bin/bash", SOURCE + "/tools/make_dist.sh", BUILD, zip}, {}, -1, 300);
    ASSERT_EQ(made.exit_code, 0) << made.err;
    ASSERT_EQ(run_command({"/bin/bash", SOURCE + "/tools/make_dist.sh", BUILD, again}, {}, -1, 300).exit_code, 0);
    EXPECT_TRUE(read_text_file(zip) == read_text_file(again)) << "two runs, two different packages";

    // The sorted listing must match exactly, directory entries included, so one extra or missing
    // entry in the package fails here.
    EXPECT_EQ(shell("unzip -Z1 " + zip + " | sort"),
              "APPINFO/\nAPPINFO/VRATESET.LSM\nBIN/\nBIN/VRATESET.COM\nBIN/VRATETST.COM\nDOC/\n"
              "DOC/VRATESET/\nDOC/VRATESET/LICENSE.TXT\nDOC/VRATESET/VRATESET.TXT\nDOC/VRATESET/VRATETST.TXT\n"
              "SOURCE/\nSOURCE/VRATESET/\nSOURCE/VRATESET/SOURCES.ZIP\n");
    // The programs in BIN must be byte for byte the build's own outputs.
    for (const char* program : {"VRATESET.COM", "VRATETST.COM"})
        EXPECT_TRUE(shell("unzip -p " + zip + " BIN/" + program) == read_text_file(BUILD + "/" + program)) << program;
    for (const char* text : {"APPINFO/VRATESET.LSM", "DOC/VRATESET/VRATESET.TXT", "DOC/VRATESET/VRATETST.TXT",
                             "DOC/VRATESET/LICENSE.TXT"}) {
        std::string bytes = shell("unzip -p " + zip + " " + text);
        // Needed before substr below, which would otherwise start before the text's first byte.
        ASSERT_GE(bytes.size(), 2u) << text;
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << text;
        // Walks the text LF by LF: each LF needs a CR just before it, and end - start - 1 is the
        // line's length without the CR. For example "ab\r\n" at start 0 has end 3 and length 2.
        // Testing end > start first keeps bytes[end - 1] from reading before the line on an empty
        // one.
        size_t start = 0, number = 1;
        for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1, ++number) {
            EXPECT_TRUE(end > start && bytes[end - 1] == '\r') << text << " line " << number << ": CR LF";
            EXPECT_LE(end - start - 1, 80u) << text << " line " << number;
        }
    }
    std::string lsm = shell("unzip -p " + zip + " APPINFO/VRATESET.LSM");
    // Begin3 and End are searched with their CR LF, so each must end its line.
    for (const char* field : {"Begin3\r\n", "Title:", "Description:", "Keywords:", "Author:", "End\r\n"})
        EXPECT_NE(lsm.find(field), std::string::npos) << field;
    // One version everywhere: the selection screen's, which the Linux programs say too.
    EXPECT_EQ(run_command({VRATESET_BINARY, "--version"}).out, "vrateset 2.21\n");
    EXPECT_EQ(run_command({VRATETST_BINARY, "--version"}).out, "vratetst 2.21\n");
    EXPECT_NE(lsm.find("Version:        2.21\r\n"), std::string::npos) << lsm;
    EXPECT_NE(lsm.find("Copying-policy: MIT licence"), std::string::npos) << lsm;
    // rfind from position 0 can only match at the start, so the manual must begin with this title.
    EXPECT_EQ(shell("unzip -p " + zip + " DOC/VRATESET/VRATESET.TXT").rfind("VRATESET 2.21 - ", 0), 0u);
    EXPECT_EQ(shell("unzip -p " + zip + " DOC/VRATESET/VRATETST.TXT").rfind("VRATETST 2.21 - ", 0), 0u);
    EXPECT_NE(shell("unzip -p " + zip + " DOC/VRATESET/LICENSE.TXT").find("Copyright (c) 2026 the VRATESET developers\r\n"),
              std::string::npos);

    // The sources: every tracked file, as it stands in the tree.
    std::string sources = folder.path() + "/SOURCES.ZIP";
    // The inner archive is written to a file because unzip lists and extracts from a file, not
    // from a pipe.
    shell("unzip -p " + zip + " SOURCE/VRATESET/SOURCES.ZIP > " + sources);
    // The inner archive must list exactly the tracked files; the shell loop drops tracked paths
    // that do not stand as regular files in the work tree.
    EXPECT_EQ(shell("unzip -Z1 " + sources + " | sort"),
              shell("cd " + SOURCE + " && git ls-files | while read -r f; do [ -f \"$f\" ] && echo \"$f\"; done | sort"));
    // A sample compared byte for byte, so the archive holds the tree's current contents and not
    // only the same names.
    for (const char* file : {"refresh/version.h", "CMakeLists.txt", "LICENSE", "docs/manual/VRATESET.TXT"})
        EXPECT_TRUE(shell("unzip -p " + sources + " " + file) == read_text_file(SOURCE + "/" + file)) << file;

    // Dated by SOURCE_DATE_EPOCH where it is set: 2000-01-01.
    std::string dated = folder.path() + "/dated.zip";
    // A third build with SOURCE_DATE_EPOCH in its environment. The LSM's Entered-date and the zip
    // entries' time stamps must both follow it, checked as text in unzip -l's date and time
    // columns.
    ASSERT_EQ(run_command({"/bin/bash", SOURCE + "/tools/make_dist.sh", BUILD, dated}, {"SOURCE_DATE_EPOCH=946684800"},
                          -1, 300).exit_code, 0);
    EXPECT_NE(shell("unzip -p " + dated + " APPINFO/VRATESET.LSM").find("Entered-date:   2000-01-01\r\n"),
              std::string::npos);
    EXPECT_NE(shell("unzip -l " + dated).find("2000-01-01 00:00   BIN/VRATESET.COM"), std::string::npos);
}

// make install into a DESTDIR: the layout, and the installed programs find their modules and
// .COM files from where they lie (nothing of the build tree beside them).
TEST(Install, TheInstalledProgramsRunFromTheirPrefix)
{
    TempFolder folder;
    std::string root = folder.path() + "/root", prefix = root + "/usr/local";
    // DESTDIR stages the /usr/local tree under root, so the programs then run from a prefix other
    // than the one they were installed for. Their finding the modules there shows they look beside
    // themselves.
    RunResult installed = run_command({CMAKE_COMMAND, "--install", BUILD, "--prefix", "/usr/local"},
                                      {"DESTDIR=" + root}, -1, 300);
    ASSERT_EQ(installed.exit_code, 0) << installed.err;
    for (const char* file : {"bin/vrateset", "bin/vratetst", "lib/vrateset/vrateset-com.so",
                             "lib/vrateset/vrateset-window.so", "share/vrateset/VRATESET.COM",
                             "share/vrateset/VRATETST.COM", "share/man/man1/vrateset.1.gz",
                             "share/man/man1/vratetst.1.gz", "share/doc/vrateset/README.md",
                             "share/doc/vrateset/docs/guide.md", "share/doc/vrateset/docs/manual/VRATESET.TXT",
                             "share/doc/vrateset/docs/selection-screen.png", "share/doc/vrateset/copyright"})
        EXPECT_TRUE(path_exists(prefix + "/" + file)) << file;
    // Only the pages generated from the man templates are installed, not the templates.
    EXPECT_FALSE(path_exists(prefix + "/share/doc/vrateset/docs/man")) << "the man templates are no document";

    // Every run below names the same machine path inside the temporary folder, which goes with the
    // folder.
    std::string machine = "--machine=" + folder.path() + "/pc";
    EXPECT_EQ(run_command({prefix + "/bin/vrateset", "--version"}).out, "vrateset 2.21\n");
    // The native path and the --com path must give the same exit code and the same message.
    RunResult native = run_command({prefix + "/bin/vrateset", machine, "800", "3"});
    EXPECT_EQ(native.exit_code, 2) << native.err;
    EXPECT_EQ(native.out, "New refresh rate set.\n");
    RunResult com = run_command({prefix + "/bin/vrateset", machine, "--com", "800", "4"});
    EXPECT_EQ(com.exit_code, 2) << com.err;
    EXPECT_EQ(com.out, "New refresh rate set.\n");
    // The event script answers vratetst's question with a key press, so the measurement runs
    // without a person.
    RunResult measured = run_command({prefix + "/bin/vratetst", machine, "--com", "--events=key x", "800"});
    EXPECT_EQ(measured.exit_code, 0) << measured.err;
    EXPECT_EQ(measured.out, "800x600: 85.0 Hz, 53.6 kHz measured.\n");
    std::string shot = folder.path() + "/screen.png";
    // The headless front end writes the screen to a PNG on the shot event; it is read back to
    // check the picture's size.
    RunResult screen = run_command({prefix + "/bin/vrateset", machine, "--headless", "--events=shot " + shot});
    EXPECT_EQ(screen.exit_code, 125) << screen.err;
    ShotPicture picture;
    std::string error;
    ASSERT_TRUE(read_png(shot, picture, error)) << error;
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 480);
}

// make deb: a Debian package for /usr that lintian finds no error in.
TEST(Deb, LintianFindsNoError)
{
    TempFolder folder;
    // cpack builds the .deb into the temporary folder from the build's CPack configuration.
    RunResult made = run_command({CPACK_COMMAND, "-G", "DEB", "-B", folder.path(), "--config", BUILD + "/CPackConfig.cmake"},
                                 {}, -1, 300);
    ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
    // Expects one .deb: ls prints its path followed by a newline, which pop_back strips.
    std::string deb = shell("ls " + folder.path() + "/*.deb");
    ASSERT_FALSE(deb.empty());
    deb.pop_back();
    // dpkg-deb -c prints tar-style lines that end in the path. Matching the path followed by a
    // newline anchors it at the end of a line, so a longer path with the same beginning does not
    // count.
    std::string contents = shell("dpkg-deb -c " + deb);
    for (const char* file : {"./usr/bin/vrateset", "./usr/bin/vratetst", "./usr/lib/vrateset/vrateset-com.so",
                             "./usr/share/vrateset/VRATESET.COM", "./usr/share/man/man1/vrateset.1.gz",
                             "./usr/share/doc/vrateset/copyright", "./usr/share/doc/vrateset/changelog.gz"})
        EXPECT_NE(contents.find(std::string(file) + "\n"), std::string::npos) << file << "\n" << contents;
    EXPECT_NE(shell("dpkg-deb -f " + deb + " Version"), "");
    // Only tags at error level fail the test, that is lines starting with "E:"; warnings and
    // information lines pass.
    RunResult lint = run_command({"/usr/bin/lintian", "--no-tag-display-limit", deb}, {}, -1, 300);
    for (const std::string& line : lines_of(lint.out))
        EXPECT_NE(line.rfind("E:", 0), 0u) << line;
}

// The man pages: every host option --help lists is in the page, and every option the page
// names is one --help lists; the DOS forms are the manual's, which --help lists too; groff
// reads the pages without a warning.
TEST(ManPages, AgreeWithHelpAndTheManual)
{
    const std::regex help_option("(--[a-z][a-z-]*)");
    // Help lines indented by two spaces, with a lower-case program name and words of capitals,
    // slashes or question marks, then two or more spaces and the description; group 1 is the form
    // alone.
    const std::regex form_line("^  ((?:vrateset|vratetst)(?: [A-Z/?]+)*)  +\\S");
    // The lazy repeat ends the form at the first run of two spaces before text, so the manual's
    // description is not taken in.
    const std::regex manual_form("^((?:VRATESET|VRATETST)(?: \\S+)*?)  +\\S");
    for (const std::string program : {"vrateset", "vratetst"}) {
        SCOPED_TRACE(program);
        std::string help = run_command({program == "vrateset" ? VRATESET_BINARY : VRATETST_BINARY, "--help"}).out;
        std::string page = read_text_file(BUILD + "/man/" + program + ".1");
        ASSERT_FALSE(page.empty());
        // Strips the groff escapes \- and \fB, \fI, \fR, so that the page's options read as plain
        // --name and match the help's.
        std::string page_text = std::regex_replace(page, std::regex("\\\\-"), "-");
        page_text = std::regex_replace(page_text, std::regex("\\\\f[BIR]"), "");
        // The two sets are compared both ways, so an option dropped from either side fails.
        std::set<std::string> in_help = tokens(help, help_option), in_page = tokens(page_text, help_option);
        EXPECT_FALSE(in_help.empty());
        for (const std::string& option : in_help)
            EXPECT_TRUE(in_page.count(option)) << option << " is in --help, not in the man page";
        for (const std::string& option : in_page)
            EXPECT_TRUE(in_help.count(option)) << option << " is in the man page, not in --help";

        std::set<std::string> help_forms, manual_forms;
        for (const std::string& line : lines_of(help)) {
            std::smatch m;
            if (std::regex_search(line, m, form_line))
                help_forms.insert(upper(m[1]));
        }
        std::string manual = read_text_file(SOURCE + "/docs/manual/" + upper(program) + ".TXT");
        // The section starts at its underlined "Using it" heading and ends at the next line
        // starting with ---. The search starts 20 bytes on to step past the section's own
        // underline; when nothing is found, npos - start makes substr keep the rest of the manual.
        size_t start = manual.find("Using it\n--");
        ASSERT_NE(start, std::string::npos);
        std::string using_it = manual.substr(start, manual.find("\n---", start + 20) - start);
        for (const std::string& line : lines_of(using_it)) {
            std::smatch m;
            if (std::regex_search(line, m, manual_form))
                manual_forms.insert(upper(m[1]));
        }
        EXPECT_EQ(help_forms, manual_forms) << "the DOS forms of --help and of the manual";
        // Each program's manual has exactly four DOS forms.
        EXPECT_EQ(manual_forms.size(), 4u);
        for (const std::string& form : manual_forms)   // each a term of the page's DOS forms
            EXPECT_NE(upper(page).find("\\FB" + form + "\\FR"), std::string::npos) << form;

        // -ww turns every warning on and -z throws the output away, so anything on standard error
        // is a warning.
        RunResult groff = run_command({"/usr/bin/groff", "-man", "-ww", "-z", BUILD + "/man/" + program + ".1"});
        EXPECT_EQ(groff.exit_code, 0);
        EXPECT_EQ(groff.err, "") << "groff's warnings";
    }
}

// README's pictures are the programs' own: made again, they match pixel for pixel.
TEST(Pictures, ReadmesPicturesAreTheProgramsScreens)
{
    TempFolder folder;
    // The script makes the pictures again from the build, into the temporary folder.
    RunResult made = run_command({"/bin/bash", SOURCE + "/tools/make_pictures.sh", BUILD, folder.path()});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    for (const char* name : {"selection-screen.png", "vratetst-pattern.png"}) {
        ShotPicture now, kept;
        std::string error;
        ASSERT_TRUE(read_png(folder.path() + "/" + name, now, error)) << error;
        ASSERT_TRUE(read_png(SOURCE + "/docs/" + name, kept, error)) << error;
        EXPECT_EQ(now.width, kept.width) << name;
        EXPECT_EQ(now.height, kept.height) << name;
        // The pixels are compared as packed RGB values, so a different PNG encoding of the same
        // picture still matches.
        EXPECT_TRUE(now.rgb == kept.rgb) << name << " is stale: make pictures";
    }
    // README must point at both pictures, so they are the ones its readers see.
    EXPECT_NE(read_text_file(SOURCE + "/README.md").find("docs/selection-screen.png"), std::string::npos);
    EXPECT_NE(read_text_file(SOURCE + "/README.md").find("docs/vratetst-pattern.png"), std::string::npos);
}
