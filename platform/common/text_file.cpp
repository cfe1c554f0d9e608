// DOS text streams over the handle calls: CR LF line ends, Ctrl-Z as end of file.
#include "platform/dos_file.h"
#include "platform/text.h"

static const char CTRL_Z = 0x1A;

// As for byte streams, a negative handle is stored as it is and must be caught by the returned
// bool.
static bool start(TextFile* file, int16_t handle, bool writing)
{
    file->handle = handle;
    file->writing = writing;
    file->at_end = false;
    file->failed = false;
    file->continues = false;
    file->position = 0;
    file->filled = 0;
    return handle >= 0;
}

bool text_open(TextFile* file, const char* path, uint8_t access)
{
    return start(file, dos_open(path, access), false);
}

bool text_create(TextFile* file, const char* path)
{
    return start(file, dos_create(path), true);
}

// Next raw byte of a file being read, or -1 at its end.
static int16_t next_byte(TextFile* file)
{
    // Refills the buffer once it is used up; after at_end no further read is tried.
    if (file->position == file->filled) {
        if (file->at_end)
            return -1;
        int16_t got = dos_read(file->handle, file->buffer, TEXT_BUFFER_SIZE);
        if (got <= 0) {
            // A negative DOS result records a failure, while zero bytes only mark the end.
            file->failed = got < 0;
            file->at_end = true;
            return -1;
        }
        file->position = 0;
        file->filled = uint16_t(got);
    }
    return uint8_t(file->buffer[file->position++]);
}

// Steps back over the byte next_byte just took, which stays in the buffer, so the next read
// returns it again.
static int16_t peek_byte(TextFile* file)
{
    int16_t c = next_byte(file);
    if (c >= 0)
        --file->position;
    return c;
}

// Reads up to size - 1 bytes, keeping the '\n' that ends a line and dropping the CR of each CR LF
// pair, while a lone CR is kept; returns the length, which is 0 at the end of the file or for a
// file being written.
uint16_t text_read_line(TextFile* file, char* line, uint16_t size)
{
    uint16_t length = 0;
    if (file->writing || size == 0)
        return 0;
    while (length + 1 < size) {
        int16_t c = next_byte(file);
        if (c < 0)
            break;
        if (c == CTRL_Z) {
            file->at_end = true;
            // Moving position to filled makes later reads stop here instead of reading past the
            // Ctrl-Z.
            file->position = file->filled;
            break;
        }
        if (c == '\r' && peek_byte(file) == '\n')
            continue;   // CR of a CR LF pair: the LF ends the line
        line[length++] = char(c);
        if (c == '\n')
            break;
    }
    line[length] = '\0';
    // continues marks a line cut short by size with more text to follow: "abcdef" CR LF read with
    // size 4 gives "abc" and sets continues.
    if (length > 0 && line[length - 1] != '\n') {
        int16_t next = peek_byte(file);
        file->continues = next >= 0 && next != CTRL_Z;
    } else {
        file->continues = false;
    }
    return length;
}

static void flush_buffer(TextFile* file)
{
    if (file->filled == 0)
        return;
    int16_t written = dos_write(file->handle, file->buffer, file->filled);
    if (written != int16_t(file->filled))
        file->failed = true;
    file->filled = 0;
}

// Flushes only when the buffer is full, before storing the byte.
static void put_byte(TextFile* file, char c)
{
    if (file->filled == TEXT_BUFFER_SIZE)
        flush_buffer(file);
    file->buffer[file->filled++] = c;
}

// Each '\n' goes out as CR LF, so text already holding "\r\n" is written as CR CR LF.
void text_write(TextFile* file, const char* text, uint16_t length)
{
    if (!file->writing) {
        file->failed = true;
        return;
    }
    for (uint16_t i = 0; i < length; ++i) {
        if (text[i] == '\n')
            put_byte(file, '\r');
        put_byte(file, text[i]);
    }
}

// The formatted text is cut to 255 characters, since format_text returns only what it stored.
void text_printf(TextFile* file, const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    uint16_t length = format_text(text, sizeof text, format, args);
    va_end(args);
    text_write(file, text, length);
}

bool text_commit(TextFile* file)
{
    if (file->writing) {
        flush_buffer(file);
        // Here any negative result from the commit sets failed.
        if (!file->failed && dos_commit(file->handle) < 0)
            file->failed = true;
    }
    return !file->failed;
}

// The handle is released even after a failure; the result includes any earlier failure of the
// file.
bool text_close(TextFile* file)
{
    if (file->writing)
        flush_buffer(file);
    if (dos_close(file->handle) < 0)
        file->failed = true;
    file->handle = -1;
    return !file->failed;
}
