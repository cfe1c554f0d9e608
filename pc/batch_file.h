// COMMAND.COM reading a batch file, as MS-DOS does it: one line at a time. For each line it
// opens the file again, goes to the offset it kept after the line before, reads up to the
// line end (CR LF, or LF alone) and closes the file; the line then runs. So a program that a
// line runs and that rewrites the file sees the rest of the file read from that offset,
// whatever moved. Of a longer line COMMAND.COM keeps 127 characters; the rest is skipped.
// A Ctrl-Z or the end of the file ends the batch.
#pragma once

#include <cstdint>
#include <string>

#include "pc/dos_drive.h"
#include "pc_facts/memory.h"

namespace pc {

struct BatchRead {
    bool found = false;     // a line stood at the offset (false: the batch has ended)
    std::string text;       // its first BATCH_LINE_MAX characters, without the line end
    uint64_t next = 0;      // the offset after its line end
    bool last = false;      // a Ctrl-Z or the end of the file ended it: the batch ends after it
};

// Reads the line at `offset` of the batch file `dos_path` on `drive`. Returns 0, or the DOS
// error of opening the file (DOS then says "Batch file missing" and ends the batch).
uint16_t read_batch_line(const DosDrive& drive, const std::string& dos_path, uint64_t offset, BatchRead& line);

}  // namespace pc
