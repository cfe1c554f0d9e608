// Buffered byte streams over the DOS handle calls.
#include "platform/dos_file.h"

// The handle is stored even when it is negative (the DOS error code from the open or create), so
// the returned bool must be checked before the stream is used; every buffer count starts at zero,
// which also lets a closed stream be reused.
static bool start(FileStream* file, int16_t handle, bool writing)
{
    file->handle = handle;
    file->writing = writing;
    file->at_end = false;
    file->failed = false;
    file->position = 0;
    file->filled = 0;
    return handle >= 0;
}

bool stream_open(FileStream* file, const char* path, uint8_t access)
{
    return start(file, dos_open(path, access), false);
}

bool stream_create(FileStream* file, const char* path)
{
    return start(file, dos_create(path), true);
}

// Gives the next byte as 0..255 without consuming it, or -1 at the end, after an error, or on a
// stream being written, where filled counts bytes waiting to go out rather than bytes read in.
int16_t stream_peek(FileStream* file)
{
    if (file->position == file->filled) {
        if (file->at_end || file->writing)
            return -1;
        int16_t got = dos_read(file->handle, file->buffer, STREAM_BUFFER_SIZE);
        if (got <= 0) {
            // A zero-byte read only ends the stream; a negative DOS result also sets failed, which
            // stays set once raised.
            file->failed = file->failed || got < 0;
            file->at_end = true;
            return -1;
        }
        file->position = 0;
        file->filled = uint16_t(got);
    }
    return uint8_t(file->buffer[file->position]);
}

int16_t stream_get(FileStream* file)
{
    int16_t c = stream_peek(file);
    if (c >= 0)
        ++file->position;
    return c;
}

static void flush_buffer(FileStream* file)
{
    if (file->filled == 0)
        return;
    int16_t written = dos_write(file->handle, file->buffer, file->filled);
    // A short count, such as a full disk, counts as a failure just like an error code; the
    // buffered bytes are dropped either way.
    if (written != int16_t(file->filled))
        file->failed = true;
    file->filled = 0;
}

void stream_put(FileStream* file, const char* bytes, uint16_t length)
{
    if (!file->writing) {
        file->failed = true;
        return;
    }
    for (uint16_t i = 0; i < length; ++i) {
        // Flushes only when the buffer is already full, before storing the next byte.
        if (file->filled == STREAM_BUFFER_SIZE)
            flush_buffer(file);
        file->buffer[file->filled++] = bytes[i];
    }
}

bool stream_commit(FileStream* file)
{
    if (file->writing) {
        flush_buffer(file);
        // DOS before 3.3 has no commit: there the close that follows commits the file.
        int16_t result = file->failed ? 0 : dos_commit(file->handle);
        if (result < 0 && result != -int16_t(DOS_ERROR_INVALID_FUNCTION))
            file->failed = true;
    }
    return !file->failed;
}

// The handle is closed and set to -1 even after a failure; the result reports any failure seen
// during the stream's life.
bool stream_close(FileStream* file)
{
    if (file->writing)
        flush_buffer(file);
    if (dos_close(file->handle) < 0)
        file->failed = true;
    file->handle = -1;
    return !file->failed;
}
