// Files on drive C: through DOS, and DOS text streams over them.
#ifndef PLATFORM_DOS_FILE_H
#define PLATFORM_DOS_FILE_H

#include <stdint.h>

#include "platform/pc_services.h"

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

// --- text streams over the handle calls ---
// Reading: CR LF and a lone LF end a line (delivered as '\n'), Ctrl-Z ends the file.
// Writing: every '\n' becomes CR LF.
const uint16_t TEXT_BUFFER_SIZE = 512;

struct TextFile {
    int16_t handle;     // minus the DOS error code when the open failed
    bool writing;
    bool at_end;        // end of file or Ctrl-Z met
    bool failed;        // a read, write or commit went wrong
    bool continues;     // the line last read goes on in the next piece
    uint16_t position;  // next byte of buffer
    uint16_t filled;    // bytes in buffer
    char buffer[TEXT_BUFFER_SIZE];
};

// Opens an existing file for reading; `access` DOS_ACCESS_READ_WRITE also makes sure that it
// may be written (no read-only attribute). False when it cannot be opened.
bool text_open(TextFile* file, const char* path, uint8_t access);
// Creates (or empties) a file for writing. False when it cannot be created.
bool text_create(TextFile* file, const char* path);
// Reads one line with its '\n', or its first size - 1 characters when it is longer; the
// rest of the line comes with the next calls (file->continues tells). Returns the length,
// 0 at end of file.
uint16_t text_read_line(TextFile* file, char* line, uint16_t size);
void text_write(TextFile* file, const char* text, uint16_t length);
void text_printf(TextFile* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Writes the buffered text through to the disk; false if anything written so far failed.
bool text_commit(TextFile* file);
// False when the stream failed at any point (for a written file: not all of it is on disk).
bool text_close(TextFile* file);

#endif
