// Keeps the program's own line in C:\AUTOEXEC.BAT: "<name> <refresh word in hex>".
// The new contents go to a temporary file, which then takes the old file's place in one
// step, so the file is always either the old or the new one.
#include "platform/dos_file.h"
#include "platform/text.h"
#include "vrateset/driver.h"
#include "vrateset/globals.h"

static const char AUTOEXEC_PATH[] = "c:\\autoexec.bat";
static const char TEMPORARY_PATH[] = "c:\\tmp.$$$";
static const uint16_t LINE_SIZE = 128;   // pieces of at most 127 characters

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
// The name is the command word after the line's last backslash (or its first word when it
// has none), compared in upper case with pname and followed by a blank or the end.
static uint16_t ProgramNameEnd(const char* string, uint16_t length)
{
    uint16_t s = GetSpace(string);
    if (IsCommentLine(string, s))
        return 0;
    uint16_t i = length > 0 ? uint16_t(length - 1) : 0;
    while (i > s && string[i] != '\\')
        --i;
    if (i < s)
        i = s;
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

void ReadWriteAutoexec()
{
    uint16_t word = R525b;
    AutoexecFailed = 1;

    TextFile tmp;
    if (!text_open(&tmp, TEMPORARY_PATH, DOS_CREATE_WRITE))
        return;

    TextFile fptr;
    bool have_file = text_open(&fptr, AUTOEXEC_PATH, DOS_OPEN_READ);
    bool unreadable = !have_file && fptr.handle != -DOS_FILE_NOT_FOUND;
    uint16_t flag = 0;
    char string[LINE_SIZE];
    uint16_t length;
    while (have_file && (length = text_read_line(&fptr, string, LINE_SIZE)) > 0) {
        uint16_t name_end = ProgramNameEnd(string, str_len(string));
        if (name_end == 0) {
            text_write(&tmp, string, length);   // by length: a NUL byte in the line is kept
            continue;
        }
        flag = 1;
        const char* stvalue = string[name_end] == ' ' ? string + name_end + 1 : string + name_end;
        if (HoldsWord(stvalue, word)) {
            text_write(&tmp, string, length);
        } else {
            text_write(&tmp, string, name_end);
            text_printf(&tmp, " %x\n", word);
        }
    }
    if (have_file && !text_close(&fptr))
        unreadable = true;   // a read error: the rest of the file is unknown
    if (flag == 0)
        text_printf(&tmp, "\n%s %x", pname, word);

    bool written = text_commit(&tmp);
    written = text_close(&tmp) && written;
    if (unreadable || !written || !dos_replace(TEMPORARY_PATH, AUTOEXEC_PATH)) {
        dos_delete(TEMPORARY_PATH);
        return;
    }
    AutoexecFailed = 0;
}
