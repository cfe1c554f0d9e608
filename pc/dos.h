// DOS (interrupt 0x21) as MS-DOS 5 serves one program: files on drive C: through a handle
// table of 20, the console on handles 0-2, the keyboard, the date and time, and the program's
// end. Errors come back as the carry flag with the DOS error code in AX.
//
// A call that returns has done on the host what DOS does on its disk before it returns: a
// created file's directory entry, a commit, the close of a written file, a rename and a delete
// are synced, so a kill after any call leaves the drive as a power cut would leave a DOS disk.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pc/dos_memory.h"
#include "pc_facts/cpu.h"

namespace pc {

class Machine;

// The device a DOS name stands for, in any folder and with any extension (its last part before
// a dot, in any letter case): CON, or NUL, AUX, PRN, CLOCK$, COM1-4, LPT1-3; 0 for a file.
const int DEVICE_CONSOLE = 1, DEVICE_OTHER = 2;
int device_named(const std::string& path);

class Dos {
public:
    static constexpr int HANDLES = 20;   // a program's handle table; 0-4 are the standard devices

    explicit Dos(Machine& machine) : machine_(machine) {}
    Dos(const Dos&) = delete;
    Dos& operator=(const Dos&) = delete;
    ~Dos();

    void handle(CpuRegisters& regs);

    // Output to the console devices (handles 0, 1 and 2), as the program wrote it (none: lost).
    std::function<void(uint16_t handle, const char* text, size_t length)> console;
    // The program ended with function 4Ch. Default: the host process ends with that code.
    std::function<void(uint8_t code)> program_exit;

    // Calls served so far; with `power_cut_after` not 0, the machine loses its power (the
    // process is killed) as soon as that many calls have returned.
    uint64_t calls = 0;
    uint64_t power_cut_after = 0;
    // With `fail_call` not 0, that call (counted as `calls` counts them, from 1) fails with DOS
    // error `fail_error` and does nothing else, as a disk or a network drive may fail one; a
    // call without an error return (the console's, the keyboard's, the clock's) is served.
    uint64_t fail_call = 0;
    uint16_t fail_error = 0;
    // Bytes drive C: still takes; a write beyond them is short, as on a full disk.
    uint64_t disk_free = UINT64_MAX;

    void close_all();   // the program's files, as DOS closes them when it ends
    // The program ends with `code` (function 4Ch, or INT 20h with 0): its files are closed.
    void end_program(uint8_t code);

    // The version this DOS reports and behaves as: below 3.3 there is no commit (function 68h);
    // below 3.0 no program path follows the environment, and folders cannot be renamed; below
    // 2.0 only the functions of DOS 1 answer (no exit code: a program ends with INT 20h).
    uint8_t version_major = 5, version_minor = 0;
    bool gives_program_path() const { return version_major >= 3; }

    DosMemory memory;   // conventional memory, as functions 48h, 49h and 4Ah hand it out

private:
    struct OpenFile {
        int fd = -1;              // host descriptor; -1: a free slot
        bool device = false;      // 0-4, and CON, NUL, AUX, PRN ... opened by name
        bool console = false;     // a device that shows what is written on the console
        bool readable = false, writable = false, written = false;
        std::string folder;       // host folder of its directory entry
    };
    Machine& machine_;
    std::array<OpenFile, HANDLES> files_{};
    bool devices_open_ = false;

    void open_devices();
    OpenFile* file(uint16_t handle);
    uint16_t transfer_file(uint16_t handle, bool writing, OpenFile*& f);
    int free_handle() const;
    std::string path_at(uint16_t segment, uint16_t offset) const;
    void finish();   // counts the call; cuts the power when it is time

    uint16_t open(CpuRegisters& regs, bool create);
    uint16_t close(uint16_t handle);
    uint16_t remove(const std::string& path);
    uint16_t rename(const std::string& from, const std::string& to);
    void print_string(CpuRegisters& regs);
    bool break_if_ctrl_c();   // a Ctrl-C waiting at the keyboard ends the program
    uint16_t read(CpuRegisters& regs);
    uint16_t write(CpuRegisters& regs);
    uint16_t seek(CpuRegisters& regs);
    uint16_t commit(uint16_t handle);
    void date_and_time(CpuRegisters& regs, bool date);
};

}  // namespace pc
