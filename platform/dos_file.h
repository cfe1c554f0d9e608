// Files on drive C: through DOS, and buffered byte streams over them.
#ifndef PLATFORM_DOS_FILE_H
#define PLATFORM_DOS_FILE_H

#include <stdint.h>

#include "pc_facts/services.h"

// --- DOS handle calls; a failure returns minus the DOS error code ---
int16_t dos_open(const char* path, uint8_t access);   // DOS_ACCESS_*: the handle
int16_t dos_create(const char* path);                 // creates or empties a file: its handle
// Counts up to 0x7FFF. Bytes read (0 at the end); bytes written (fewer when the disk is full).
int16_t dos_read(int16_t handle, char* buffer, uint16_t count);
int16_t dos_write(int16_t handle, const char* buffer, uint16_t count);
int16_t dos_commit(int16_t handle);                   // the file's data and size to the disk
int16_t dos_close(int16_t handle);
int16_t dos_rename(const char* from, const char* to); // fails when `to` exists
int16_t dos_delete(const char* path);

// --- buffered byte streams over the handle calls ---
// Bytes as they are on the disk: no line end or Ctrl-Z is translated.
const uint16_t STREAM_BUFFER_SIZE = 512;

struct FileStream {
    int16_t handle;     // minus the DOS error code when the open failed
    bool writing;
    bool at_end;        // the end of the file was read, or a read failed
    bool failed;        // a read, write or commit went wrong
    uint16_t position;  // next byte of buffer
    uint16_t filled;    // bytes in buffer
    char buffer[STREAM_BUFFER_SIZE];
};

// Opens an existing file for reading; `access` DOS_ACCESS_READ_WRITE also makes sure that it
// may be written (no read-only attribute). False when it cannot be opened.
bool stream_open(FileStream* file, const char* path, uint8_t access);
// Creates (or empties) a file for writing. False when it cannot be created.
bool stream_create(FileStream* file, const char* path);
// The next byte of a file being read (0..255), or -1 at its end; a read error also ends it,
// and stream_close then says so.
int16_t stream_get(FileStream* file);
int16_t stream_peek(FileStream* file);   // the byte stream_get would give, left in place
void stream_put(FileStream* file, const char* bytes, uint16_t length);
// Writes the buffered bytes through to the disk (on a DOS without the commit call, the close
// does); false if anything written so far failed.
bool stream_commit(FileStream* file);
// False when the stream failed at any point (for a written file: not all of it is on disk).
bool stream_close(FileStream* file);

#endif
