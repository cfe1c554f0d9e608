// Files on drive C:, as handles and as DOS text streams.
#ifndef PLATFORM_DOS_FILE_H
#define PLATFORM_DOS_FILE_H

#include <stdint.h>

// --- handle level: one binding for each target ---
enum DosOpenMode { DOS_OPEN_READ, DOS_CREATE_WRITE };

// DOS error codes, returned negated by dos_open.
const int16_t DOS_FILE_NOT_FOUND = 2;
const int16_t DOS_PATH_NOT_FOUND = 3;
const int16_t DOS_ACCESS_DENIED = 5;

// Returns a handle, or minus the DOS error code when the file cannot be opened or created.
int16_t dos_open(const char* path, DosOpenMode mode);
// Bytes read, 0 at end of file, -1 on error.
int16_t dos_read(int16_t handle, char* buffer, uint16_t count);
// Bytes written; fewer than count when the disk is full, -1 on error.
int16_t dos_write(int16_t handle, const char* buffer, uint16_t count);
// Writes the file's data through to the disk.
bool dos_commit(int16_t handle);
bool dos_close(int16_t handle);
// Puts `from` in the place of `to` in one step: afterwards `to` holds either its old
// contents or all of `from`'s, and `from` is gone. Fails on a read-only `to`.
bool dos_replace(const char* from, const char* to);
bool dos_delete(const char* path);

// --- text streams, written once over the handle calls ---
// Reading: CR LF and a lone LF end a line (delivered as '\n'), Ctrl-Z ends the file.
// Writing: every '\n' becomes CR LF.
const uint16_t TEXT_BUFFER_SIZE = 512;

struct TextFile {
    int16_t handle;
    bool writing;
    bool at_end;        // end of file or Ctrl-Z met
    bool failed;        // a read, write or commit went wrong
    uint16_t position;  // next byte of buffer
    uint16_t filled;    // bytes in buffer
    char buffer[TEXT_BUFFER_SIZE];
};

// False when the file cannot be opened; file->handle then holds minus the DOS error code.
bool text_open(TextFile* file, const char* path, DosOpenMode mode);
// Reads one line with its '\n', or its first size - 1 characters when it is longer; the
// rest of the line comes with the next call. Returns the length, 0 at end of file.
uint16_t text_read_line(TextFile* file, char* line, uint16_t size);
void text_write(TextFile* file, const char* text, uint16_t length);
void text_printf(TextFile* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Writes the buffered text through to the disk; false if anything written so far failed.
bool text_commit(TextFile* file);
// False when the stream failed at any point (for a written file: not all of it is on disk).
bool text_close(TextFile* file);

#endif
