// Keeps the program's own line in C:\AUTOEXEC.BAT: "<name> <refresh word in hex>".
//
// At boot COMMAND.COM runs this very file while the program's line rewrites it: it keeps the
// offset after the line it read and, once the program has ended, opens the file again and
// reads on from there. So an update moves no line. It changes only the word of each program
// line, within the line's own length: what comes before the word stays, the word follows one
// blank or tab as it was, and whatever followed the old word becomes blanks. Every line keeps
// its own line end (CR LF, LF, or none at the end), and every other byte stays, text after a
// Ctrl-Z included. Only a line with less room than the word needs grows: it then takes the
// word in four digits, so that it never grows again. A file without a program line gets one
// (the word in four digits too) before its end, before a Ctrl-Z, which ends the batch for DOS.
//
// A program line is one that COMMAND.COM runs the program from: its command word, past '@',
// IF conditions and LH, has the program's name as its last path element. The arguments of
// DOS's own commands (PATH C:\VRATESET, SET, ECHO, REM, a label) never are.
//
// DOS cannot put one file in another's place in one step, so a change goes in four:
//   1. the new contents are written to C:\TMP.$$$ and committed to the disk;
//   2. AUTOEXEC.BAT is renamed C:\T.$$$;
//   3. C:\TMP.$$$ is renamed AUTOEXEC.BAT;
//   4. C:\T.$$$ is deleted.
// A power cut before step 2 leaves the old file (and a stale TMP.$$$); between steps 2 and 3
// no AUTOEXEC.BAT but the old one as T.$$$, which the next run puts back; after step 3 the new
// file (and perhaps the old one as T.$$$). recover_autoexec, at the start of every run, tidies
// each of these up. A file that already holds the word is not touched at all.
#include "refresh/autoexec.h"

#include "pc_facts/memory.h"
#include "platform/dos_file.h"
#include "platform/text.h"

static const char AUTOEXEC_PATH[] = "c:\\autoexec.bat";
static const char NEW_PATH[] = "c:\\tmp.$$$";   // the new contents, before they move in
static const char OLD_PATH[] = "c:\\t.$$$";     // the old file, while the new one moves in
static const char CTRL_Z = 0x1A;                // ends a batch file for DOS
static const char CR_LF[] = "\r\n";

static uint16_t leading_blanks(const char* string)
{
    uint16_t s = 0;
    while (string[s] == ' ' || string[s] == '\t')
        ++s;
    return s;
}

static bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// The length of `word` (in upper case) when `text` starts with it in any letter case, else 0.
static uint16_t matched_length(const char* text, const char* word)
{
    uint16_t k = 0;
    for (; word[k] != '\0'; ++k)
        if (to_upper(text[k]) != word[k])
            return 0;
    return k;
}

// The end of the word at `at`: the next blank, tab or end of the text, or a redirection or
// pipe, which COMMAND.COM takes off the command before it runs it.
static uint16_t word_end(const char* string, uint16_t at)
{
    while (string[at] != '\0' && !is_blank(string[at]) && string[at] != '<' && string[at] != '>' && string[at] != '|')
        ++at;
    return at;
}

// The start of the word after the one at `at`.
static uint16_t next_word(const char* string, uint16_t at)
{
    at = word_end(string, at);
    return uint16_t(at + leading_blanks(string + at));
}

// True when the word at `at` is `word` (in any letter case), followed by a blank or a tab.
static bool is_keyword(const char* string, uint16_t at, const char* word)
{
    uint16_t k = matched_length(string + at, word);
    return k != 0 && is_blank(string[at + k]);
}

// COMMAND.COM's own commands (MS-DOS 6). Its name ends a command word at any of the characters
// DOS takes for a delimiter there (ECHO., PATH=C:\DOS, CD\UTIL): such a word is never a
// program, whatever follows, and a program of that name runs only from its path.
static const char INTERNAL_COMMANDS[] =
    "BREAK\0CALL\0CD\0CHCP\0CHDIR\0CLS\0COPY\0CTTY\0DATE\0DEL\0DIR\0ECHO\0ERASE\0EXIT\0FOR\0GOTO\0IF\0LH\0"
    "LOADHIGH\0MD\0MKDIR\0PATH\0PAUSE\0PROMPT\0RD\0REM\0REN\0RENAME\0RMDIR\0SET\0SHIFT\0TIME\0TRUENAME\0"
    "TYPE\0VER\0VERIFY\0VOL\0";

static bool ends_command_name(char c)
{
    for (const char* d = " \t.=;,+/[]\"\\:<>|"; *d != '\0'; ++d)
        if (c == *d)
            return true;
    return c == '\0';
}

static bool is_internal_command(const char* word)
{
    for (const char* name = INTERNAL_COMMANDS; *name != '\0'; name += str_len(name) + 1) {
        uint16_t k = matched_length(word, name);
        if (k != 0 && ends_command_name(word[k]))
            return true;
    }
    return false;
}

// Where the command word of the line starts, as COMMAND.COM finds it: past leading blanks and
// one '@' (the line not echoed), any IF conditions (IF [NOT] ERRORLEVEL n, IF [NOT] EXIST name,
// IF [NOT] a==b, nested), and LH or LOADHIGH with their switches. 0xFFFF for a line whose IF
// COMMAND.COM refuses ("Syntax error"): it runs no command.
static const uint16_t NO_COMMAND = 0xFFFF;

static uint16_t command_start(const char* string)
{
    uint16_t at = leading_blanks(string);
    if (string[at] == '@')
        at = uint16_t(at + 1 + leading_blanks(string + at + 1));
    while (is_keyword(string, at, "IF")) {
        at = next_word(string, at);
        if (is_keyword(string, at, "NOT"))
            at = next_word(string, at);
        if (is_keyword(string, at, "ERRORLEVEL") || is_keyword(string, at, "EXIST")) {
            at = next_word(string, next_word(string, at));
            continue;
        }
        // a==b: the first string ends at "==" (or a blank before it), the second is a word.
        uint16_t end = at;
        while (string[end] != '\0' && !is_blank(string[end]) && !(string[end] == '=' && string[end + 1] == '='))
            ++end;
        uint16_t equals = uint16_t(end + leading_blanks(string + end));
        if (end == at || string[equals] != '=' || string[equals + 1] != '=')
            return NO_COMMAND;
        at = uint16_t(equals + 2 + leading_blanks(string + equals + 2));
        if (word_end(string, at) == at)
            return NO_COMMAND;
        at = next_word(string, at);
    }
    if (is_keyword(string, at, "LH") || is_keyword(string, at, "LOADHIGH")) {
        at = next_word(string, at);
        while (string[at] == '/')   // /L:1 /S ...
            at = next_word(string, at);
    }
    return at;
}

// A name that COMMAND.COM takes for something else as the command word (a leading '@' is "no
// echo", the others are its own commands): such a program's line names it by the path DOS
// started it from.
static bool needs_path(const char* name)
{
    return name[0] == '@' || is_internal_command(name);
}

uint16_t program_name_end(const char* string, const char* name)
{
    uint16_t len = str_len(name);
    uint16_t at = command_start(string);
    if (len == 0 || at == NO_COMMAND || string[at] == ':' || is_internal_command(string + at))
        return 0;   // no program: a label (also "::"), or one of DOS's own commands, REM among them
    // The name: the word's last path element, after its last backslash or drive colon.
    uint16_t end = word_end(string, at), start = at;
    for (uint16_t k = at; k < end; ++k)
        if (string[k] == '\\' || string[k] == ':')
            start = uint16_t(k + 1);
    if (start == at && needs_path(name))
        return 0;   // typed without a path, the name is DOS's own
    if (matched_length(string + start, name) == 0)
        return 0;
    uint16_t name_end = uint16_t(start + len);
    // The program's extension, as DOS finds the program: .COM or .EXE, in any letter case.
    name_end = uint16_t(name_end + matched_length(string + name_end, ".COM") + matched_length(string + name_end, ".EXE"));
    return name_end == end ? name_end : 0;
}

static bool is_line_space(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// True when `stvalue` holds exactly one word the one-argument form accepts (1 to 4 hex
// digits) and it equals `word`: then the line needs no change. The text ends at its first NUL,
// as the program's argument would.
static bool holds_word(const char* stvalue, uint16_t word)
{
    uint16_t i = 0;
    while (is_line_space(stvalue[i]))
        ++i;
    uint16_t start = i;
    uint16_t is = 0;
    while (is_hex_digit(stvalue[i]) && i - start < 5) {
        char c = to_upper(stvalue[i]);
        is = uint16_t(is * 16 + (c <= '9' ? c - '0' : c - 'A' + 10));
        ++i;
    }
    uint16_t digits = uint16_t(i - start);
    while (is_line_space(stvalue[i]))
        ++i;
    return digits >= 1 && digits <= 4 && stvalue[i] == '\0' && is == word;
}

// The word as "%x" writes it, into `text` (5 characters), with leading zeros up to `digits`
// digits; returns its length.
static uint16_t hex_text(uint16_t word, char* text, uint16_t digits)
{
    static const char DIGITS[] = "0123456789abcdef";
    uint16_t length = 0;
    for (int16_t shift = 12; shift >= 0; shift = int16_t(shift - 4)) {
        uint16_t digit = uint16_t((word >> shift) & 0xF);
        if (digit != 0 || length > 0 || shift < 4 * int16_t(digits))
            text[length++] = DIGITS[digit];
    }
    text[length] = '\0';
    return length;
}

// A line that grows takes the word with four digits: then it has room for any later word and
// never grows again (where the characters DOS runs leave room for four).
static const uint16_t GROWN_DIGITS = 4;

// Where the word goes on the program's line `string`: past its name, when the name, one blank
// and the word fit in the characters COMMAND.COM runs (else DOS could never run the line with
// the word, and it is not taken for the program's); 0 for any other line.
static uint16_t word_place(const char* string, const char* name, uint16_t word)
{
    char text[5];
    uint16_t name_end = program_name_end(string, name);
    if (name_end == 0 || name_end + 1 + hex_text(word, text, 1) > BATCH_LINE_MAX)
        return 0;
    return name_end;
}

// The line for a file that has none: "<name> <word>", or "<path> <word>" for a name that
// needs its path. False when no line would hold it that the next update finds again.
static bool new_line(const char* name, const char* path, uint16_t word, char* line)
{
    const char* command = needs_path(name) ? path : name;
    uint16_t length = str_len(command);
    if (length + 1 + GROWN_DIGITS > BATCH_LINE_MAX)
        return false;
    str_copy(line, command, BATCH_LINE_MAX + 1);
    line[length] = ' ';
    hex_text(word, line + length + 1, GROWN_DIGITS);
    return word_place(line, name, word) != 0;
}

// The next character of a line's text (0..255), or how the line ends.
static const int16_t END_LF = -1, END_CR_LF = -2, END_CTRL_Z = -3, END_OF_FILE = -4;

static int16_t next_text(FileStream* file)
{
    int16_t c = stream_get(file);
    if (c < 0)
        return END_OF_FILE;
    if (c == CTRL_Z)
        return END_CTRL_Z;
    if (c == '\n')
        return END_LF;
    if (c == '\r' && stream_peek(file) == '\n') {
        stream_get(file);
        return END_CR_LF;
    }
    return c;
}

static void put(FileStream* tmp, const char* bytes, uint16_t length)
{
    if (tmp != 0)
        stream_put(tmp, bytes, length);
}

// Reads AUTOEXEC.BAT from `fptr` and, when `tmp` is not 0, writes it there with every line of
// the program `name` holding `word`, and `line` appended when no line is the program's.
// Returns true when a line has to change for that; `found` becomes true when any line is the
// program's.
//
// A line is judged as DOS runs it: by its first 127 characters, which COMMAND.COM takes. The
// rest of a longer line goes with it: copied, or made blanks when the line is rewritten.
static bool update_lines(FileStream* fptr, FileStream* tmp, const char* name, uint16_t word, const char* line,
                         bool* found)
{
    bool changed = false;
    bool line_start = true;   // all written so far ends with a line end, or nothing is written
    char string[BATCH_LINE_MAX + 1];   // the characters COMMAND.COM keeps, and the terminator
    for (;;) {
        uint16_t length = 0;
        int16_t c;
        // Bounded by the buffer itself: a buffer too short for the line shows as a line cut short.
        while ((c = next_text(fptr)) >= 0 && length < sizeof string - 1)
            string[length++] = char(c);
        string[length] = '\0';
        // c is now the first character past the 127, or the line's end.

        uint16_t place = word_place(string, name, word);
        bool rewrite = false;
        if (place != 0) {
            *found = true;
            rewrite = !holds_word(string + place, word);
            changed = changed || rewrite;
        }
        if (rewrite) {
            // The name with what comes before it, one blank or tab, the word, blanks to the end;
            // or, where the line has too little room, the word in four digits.
            char text[5];
            uint16_t digits = hex_text(word, text, 1);
            if (place + 1 + digits > length) {
                uint16_t room = uint16_t(BATCH_LINE_MAX - place - 1);
                digits = hex_text(word, text, room < GROWN_DIGITS ? room : GROWN_DIGITS);
            }
            char separator = is_blank(string[place]) ? string[place] : ' ';
            put(tmp, string, place);
            put(tmp, &separator, 1);
            put(tmp, text, digits);
            for (uint16_t k = uint16_t(place + 1 + digits); k < length; ++k)
                put(tmp, " ", 1);
        } else {
            put(tmp, string, length);
        }
        for (; c >= 0; c = next_text(fptr)) {   // beyond the 127: as it was, or blanks
            char rest = rewrite ? ' ' : char(c);
            put(tmp, &rest, 1);
        }
        if (length > 0)
            line_start = false;
        if (c == END_CR_LF || c == END_LF) {
            put(tmp, CR_LF + (c == END_LF ? 1 : 0), c == END_LF ? 1 : 2);
            line_start = true;
            continue;
        }

        // The end of the batch: the program's line goes here if it has none.
        if (!*found) {
            if (!line_start)
                put(tmp, CR_LF, 2);
            put(tmp, line, str_len(line));
            put(tmp, CR_LF, 2);
        }
        if (c == END_CTRL_Z) {   // Ctrl-Z and whatever follows it, as they are
            put(tmp, &CTRL_Z, 1);
            while ((c = stream_get(fptr)) >= 0) {
                char byte = char(c);
                put(tmp, &byte, 1);
            }
        }
        return changed;
    }
}

void recover_autoexec()
{
    int16_t handle = dos_open(AUTOEXEC_PATH, DOS_ACCESS_READ);
    if (handle >= 0) {
        dos_close(handle);
        dos_delete(OLD_PATH);   // left by a run cut short after the new file moved in
    } else if (handle == -int16_t(DOS_ERROR_FILE_NOT_FOUND)) {
        // Cut short between the two renames: the old file is T.$$$. Only a file goes back:
        // DOS renames a folder too, and a folder as AUTOEXEC.BAT would leave no boot batch.
        int16_t old = dos_open(OLD_PATH, DOS_ACCESS_READ);
        if (old >= 0) {
            dos_close(old);
            dos_rename(OLD_PATH, AUTOEXEC_PATH);
        }
    }
    dos_delete(NEW_PATH);   // new contents a run cut short did not move in
}

// Writes the new contents and puts them in the place of AUTOEXEC.BAT; `existed` tells whether
// there is an old file to move aside. False when it could not: AUTOEXEC.BAT is as it was.
static bool replace_autoexec(const char* name, uint16_t word, const char* line, bool existed)
{
    FileStream fptr, tmp;
    // Opening it for writing makes sure that it may be replaced (no read-only attribute).
    if (existed && !stream_open(&fptr, AUTOEXEC_PATH, DOS_ACCESS_READ_WRITE))
        return false;
    dos_delete(NEW_PATH);
    if (!stream_create(&tmp, NEW_PATH)) {
        if (existed)
            stream_close(&fptr);
        return false;
    }
    bool read = true;
    if (existed) {
        bool found = false;
        update_lines(&fptr, &tmp, name, word, line, &found);
        read = stream_close(&fptr);
    } else {
        stream_put(&tmp, line, str_len(line));
        stream_put(&tmp, CR_LF, 2);
    }
    bool written = stream_commit(&tmp);
    written = stream_close(&tmp) && written;
    if (!read || !written) {
        dos_delete(NEW_PATH);
        return false;
    }
    if (existed) {
        dos_delete(OLD_PATH);
        if (dos_rename(AUTOEXEC_PATH, OLD_PATH) < 0) {
            dos_delete(NEW_PATH);
            return false;
        }
    }
    if (dos_rename(NEW_PATH, AUTOEXEC_PATH) < 0) {
        if (existed)
            dos_rename(OLD_PATH, AUTOEXEC_PATH);
        dos_delete(NEW_PATH);
        return false;
    }
    if (existed)
        dos_delete(OLD_PATH);
    return true;
}

bool update_autoexec(const char* name, const char* path, uint16_t word)
{
    // First only read: a file whose program lines all hold the word stays as it is.
    char line[BATCH_LINE_MAX + 1];
    bool have_line = new_line(name, path, word, line);
    FileStream fptr;
    bool existed = stream_open(&fptr, AUTOEXEC_PATH, DOS_ACCESS_READ);
    if (!existed && fptr.handle != -int16_t(DOS_ERROR_FILE_NOT_FOUND))
        return false;   // there, but not readable: its lines are unknown
    bool found = false, changed = false;
    if (existed) {
        changed = update_lines(&fptr, 0, name, word, line, &found);
        if (!stream_close(&fptr))
            return false;   // a read error: the rest of the file is unknown
    }
    if (found && !changed)
        return true;
    if (!found && !have_line)
        return false;   // no line the program would find again: appending one at every run helps nobody
    return replace_autoexec(name, word, line, existed);
}
