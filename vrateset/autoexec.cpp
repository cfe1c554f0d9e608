// Keeps the program's own line in C:\AUTOEXEC.BAT: "<name> <refresh word in hex>".
//
// DOS cannot put one file in another's place in one step, so a change goes in four:
//   1. the new contents are written to C:\TMP.$$$ and closed (committed to the disk);
//   2. AUTOEXEC.BAT is renamed C:\T.$$$;
//   3. C:\TMP.$$$ is renamed AUTOEXEC.BAT;
//   4. C:\T.$$$ is deleted.
// A power cut before step 2 leaves the old file (and a stale TMP.$$$); between steps 2 and 3
// no AUTOEXEC.BAT but the old one as T.$$$, which the next run puts back; after step 3 the new
// file (and perhaps the old one as T.$$$). RecoverAutoexec, at the start of every run, tidies
// each of these up. A file that already holds the word is not touched at all.
#include "platform/dos_file.h"
#include "platform/text.h"
#include "vrateset/driver.h"
#include "vrateset/globals.h"

static const char AUTOEXEC_PATH[] = "c:\\autoexec.bat";
static const char NEW_PATH[] = "c:\\tmp.$$$";   // the new contents, before they move in
static const char OLD_PATH[] = "c:\\t.$$$";     // the old file, while the new one moves in
static const uint16_t LINE_SIZE = 128;          // pieces of at most 127 characters

uint16_t GetSpace(const char* string)
{
    uint16_t s = 0;
    while (string[s] == ' ' || string[s] == '\t')
        ++s;
    return s;
}

static bool IsCommentLine(const char* string, uint16_t s)
{
    return to_upper(string[s]) == 'R' && to_upper(string[s + 1]) == 'E' && to_upper(string[s + 2]) == 'M' &&
           string[s + 3] == ' ';
}

static bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// True when the word at `at` is `word` (in any letter case) followed by a blank.
static bool IsWord(const char* string, uint16_t at, const char* word)
{
    uint16_t k = 0;
    for (; word[k] != '\0'; ++k)
        if (to_upper(string[at + k]) != word[k])
            return false;
    return IsBlank(string[at + k]);
}

// Where the command of the line starts, after the first non-blank `s`: past an '@' (the echo of
// the line off) and past LH or LOADHIGH with their switches, as COMMAND.COM reads the line.
static uint16_t CommandStart(const char* string, uint16_t s)
{
    if (string[s] == '@')
        s = uint16_t(s + 1 + GetSpace(string + s + 1));
    if (IsWord(string, s, "LH") || IsWord(string, s, "LOADHIGH")) {
        s = uint16_t(s + (to_upper(string[s + 2]) == 'A' ? 8 : 2));
        s = uint16_t(s + GetSpace(string + s));
        while (string[s] == '/') {   // /L:1 /S ...
            while (string[s] != '\0' && !IsBlank(string[s]))
                ++s;
            s = uint16_t(s + GetSpace(string + s));
        }
    }
    return s;
}

static bool IsLineSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// True when `stvalue` holds exactly one word the one-argument form accepts (1 to 4 hex
// digits) and it equals `word`: then the line needs no change.
static bool HoldsWord(const char* stvalue, uint16_t word)
{
    uint16_t i = 0;
    while (IsLineSpace(stvalue[i]))
        ++i;
    uint16_t start = i;
    uint16_t is = 0;
    while (is_hex_digit(stvalue[i]) && i - start < 5) {
        char c = to_upper(stvalue[i]);
        is = uint16_t(is * 16 + (c <= '9' ? c - '0' : c - 'A' + 10));
        ++i;
    }
    uint16_t digits = uint16_t(i - start);
    while (IsLineSpace(stvalue[i]))
        ++i;
    return digits >= 1 && digits <= 4 && stvalue[i] == '\0' && is == word;
}

// Position just past the program's name when `string` (of `length` characters up to its
// terminator) is the program's line, else 0.
// The name is the command word after the line's last backslash (or the command itself when
// the line has none), compared in upper case with pname and followed by a blank or the end.
static uint16_t ProgramNameEnd(const char* string, uint16_t length)
{
    uint16_t s = GetSpace(string);
    uint16_t command = CommandStart(string, s);
    if (IsCommentLine(string, command))
        return 0;
    uint16_t i = length > 0 ? uint16_t(length - 1) : 0;
    while (i > s && string[i] != '\\')
        --i;
    if (string[i] != '\\')
        i = command;
    uint16_t start = string[i] == '\\' ? uint16_t(i + 1) : i;
    uint16_t len = str_len(pname);
    for (uint16_t k = 0; k < len; ++k) {
        if (string[start + k] == '\0' || to_upper(string[start + k]) != pname[k])
            return 0;
    }
    char delimiter = string[start + len];
    if (delimiter != ' ' && delimiter != '\0')
        return 0;
    return uint16_t(start + len);
}

// Characters of "%x" for `word`.
static uint16_t HexLength(uint16_t word)
{
    uint16_t digits = 1;
    while (word >= 16) {
        word = uint16_t(word >> 4);
        ++digits;
    }
    return digits;
}

// Reads AUTOEXEC.BAT from `fptr` and, when `tmp` is not 0, writes it there with every program
// line holding `word`. Returns 1 when a line has to change for that; `flag` becomes 1 when
// any line is the program's.
//
// A line is judged as DOS runs it: COMMAND.COM takes the first 127 characters of a batch line,
// which are the first piece read. A longer line comes in several pieces; the rest goes with its
// line: copied with it, dropped with it when it is rewritten. A line is the program's only when
// its name, a blank and the word fit in that first piece (else no rewrite could ever make it
// run with the word); it holds the word when its first piece does.
static uint16_t UpdateLines(TextFile* fptr, TextFile* tmp, uint16_t word, uint16_t* flag)
{
    uint16_t changed = 0;
    bool rest_of_line = false;   // the next piece continues the line before it
    bool dropping = false;       // the line being read was rewritten: its rest goes
    char string[LINE_SIZE];
    uint16_t length;
    while ((length = text_read_line(fptr, string, LINE_SIZE)) > 0) {
        bool first_piece = !rest_of_line;
        rest_of_line = fptr->continues;
        if (!first_piece) {
            if (tmp != 0 && !dropping)
                text_write(tmp, string, length);   // by length: a NUL byte in the line is kept
            continue;
        }
        dropping = false;
        uint16_t name_end = ProgramNameEnd(string, str_len(string));
        if (name_end == 0 || name_end + 1 + HexLength(word) > LINE_SIZE - 1) {
            if (tmp != 0)
                text_write(tmp, string, length);
            continue;
        }
        *flag = 1;
        const char* stvalue = string[name_end] == ' ' ? string + name_end + 1 : string + name_end;
        if (HoldsWord(stvalue, word)) {
            if (tmp != 0)
                text_write(tmp, string, length);
            continue;
        }
        changed = 1;
        dropping = fptr->continues;
        if (tmp != 0) {
            text_write(tmp, string, name_end);
            text_printf(tmp, " %x\n", word);
        }
    }
    return changed;
}

void RecoverAutoexec()
{
    int16_t handle = dos_open(AUTOEXEC_PATH, DOS_ACCESS_READ);
    if (handle >= 0) {
        dos_close(handle);
        dos_delete(OLD_PATH);   // left by a run cut short after the new file moved in
    } else if (handle == -int16_t(DOS_ERROR_FILE_NOT_FOUND)) {
        dos_rename(OLD_PATH, AUTOEXEC_PATH);   // cut short between the two renames: the old file
    }
    dos_delete(NEW_PATH);   // new contents a run cut short did not move in
}

// Writes the new contents and puts them in the place of AUTOEXEC.BAT; `existed` tells whether
// there is an old file to move aside. Returns 1 on success; on failure AUTOEXEC.BAT is as it was.
static uint16_t ReplaceAutoexec(uint16_t word, bool existed)
{
    TextFile fptr, tmp;
    // Opening it for writing makes sure that it may be replaced (no read-only attribute).
    if (existed && !text_open(&fptr, AUTOEXEC_PATH, DOS_ACCESS_READ_WRITE))
        return 0;
    dos_delete(NEW_PATH);
    if (!text_create(&tmp, NEW_PATH)) {
        if (existed)
            text_close(&fptr);
        return 0;
    }
    uint16_t flag = 0;
    bool read = true;
    if (existed) {
        UpdateLines(&fptr, &tmp, word, &flag);
        read = text_close(&fptr);
    }
    if (flag == 0)
        text_printf(&tmp, "\n%s %x", pname, word);
    bool written = text_commit(&tmp);
    written = text_close(&tmp) && written;
    if (!read || !written) {
        dos_delete(NEW_PATH);
        return 0;
    }
    if (existed) {
        dos_delete(OLD_PATH);
        if (dos_rename(AUTOEXEC_PATH, OLD_PATH) < 0) {
            dos_delete(NEW_PATH);
            return 0;
        }
    }
    if (dos_rename(NEW_PATH, AUTOEXEC_PATH) < 0) {
        if (existed)
            dos_rename(OLD_PATH, AUTOEXEC_PATH);
        dos_delete(NEW_PATH);
        return 0;
    }
    if (existed)
        dos_delete(OLD_PATH);
    return 1;
}

void ReadWriteAutoexec()
{
    uint16_t word = R525b;
    AutoexecFailed = 1;

    // First only read: a file whose program lines all hold the word stays as it is.
    TextFile fptr;
    bool existed = text_open(&fptr, AUTOEXEC_PATH, DOS_ACCESS_READ);
    if (!existed && fptr.handle != -int16_t(DOS_ERROR_FILE_NOT_FOUND))
        return;   // there, but not readable: its lines are unknown
    uint16_t flag = 0, changed = 0;
    if (existed) {
        changed = UpdateLines(&fptr, 0, word, &flag);
        if (!text_close(&fptr))
            return;   // a read error: the rest of the file is unknown
    }
    if (flag == 1 && changed == 0) {
        AutoexecFailed = 0;
        return;
    }
    if (ReplaceAutoexec(word, existed))
        AutoexecFailed = 0;
}
