// The DOS services the program uses, as interrupt 0x21 calls: written once for both targets.
#include "pc_facts/memory.h"
#include "platform/binding.h"
#include "platform/console.h"
#include "platform/dos_file.h"
#include "pc_facts/services.h"
#include "platform/system.h"
#include "platform/text.h"

namespace {

CpuRegisters registers(uint8_t function, uint8_t al)
{
    CpuRegisters r = {};
    r.ax = uint16_t(function << 8 | al);
    r.flags = cpu_flags();
    return r;
}

// Issues the call: AX, or minus the DOS error code when the carry flag came back set.
int16_t call(CpuRegisters* r)
{
    cpu_interrupt(INT_DOS, r);
    return (r->flags & CPU_CARRY_FLAG) ? int16_t(-int16_t(r->ax)) : int16_t(r->ax);
}

int16_t path_call(uint8_t function, uint8_t al, const char* path, uint16_t cx)
{
    CpuRegisters r = registers(function, al);
    FarPtr name = far_pointer(path, uint16_t(str_len(path) + 1));
    r.ds = name.segment;
    r.dx = name.offset;
    r.cx = cx;
    return call(&r);
}

// Read or write: BX handle, CX count, DS:DX the buffer.
int16_t buffer_call(uint8_t function, int16_t handle, FarPtr at, uint16_t count)
{
    CpuRegisters r = registers(function, 0);
    r.bx = uint16_t(handle);
    r.cx = count;
    r.ds = at.segment;
    r.dx = at.offset;
    return call(&r);
}

int16_t handle_call(uint8_t function, int16_t handle)
{
    CpuRegisters r = registers(function, 0);
    r.bx = uint16_t(handle);
    return call(&r);
}

// A call that takes nothing but its function number and answers in registers.
CpuRegisters ask(uint8_t function)
{
    CpuRegisters r = registers(function, 0);
    call(&r);
    return r;
}

}  // namespace

int16_t dos_open(const char* path, uint8_t access)
{
    return path_call(DOS_OPEN, access, path, 0);
}

int16_t dos_create(const char* path)
{
    return path_call(DOS_CREATE, 0, path, 0);   // no attributes: a normal file
}

int16_t dos_read(int16_t handle, char* buffer, uint16_t count)
{
    FarPtr at = far_pointer(buffer, count);
    int16_t got = buffer_call(DOS_READ, handle, at, count);
    if (got > 0)
        far_copy_back(buffer, uint16_t(got), at);
    return got;
}

int16_t dos_write(int16_t handle, const char* buffer, uint16_t count)
{
    return buffer_call(DOS_WRITE, handle, far_pointer(buffer, count), count);
}

int16_t dos_commit(int16_t handle)
{
    return handle_call(DOS_COMMIT, handle);
}

int16_t dos_close(int16_t handle)
{
    return handle_call(DOS_CLOSE, handle);
}

int16_t dos_rename(const char* from, const char* to)
{
    // Both names in one block: DS:DX the old one, ES:DI the new one.
    char names[2 * DOS_PATH_SIZE];
    str_copy(names, from, DOS_PATH_SIZE);
    uint16_t second = uint16_t(str_len(names) + 1);
    str_copy(names + second, to, DOS_PATH_SIZE);
    FarPtr at = far_pointer(names, uint16_t(second + str_len(names + second) + 1));
    CpuRegisters r = registers(DOS_RENAME, 0);
    r.ds = r.es = at.segment;
    r.dx = at.offset;
    r.di = uint16_t(at.offset + second);
    return call(&r);
}

int16_t dos_delete(const char* path)
{
    return path_call(DOS_DELETE, 0, path, 0);
}

// Standard output in text mode, as a DOS C library writes it: each '\n' goes out as CR LF.
void con_write(const char* text, uint16_t length)
{
    char piece[CONSOLE_PIECE];
    uint16_t filled = 0;
    for (uint16_t i = 0; i < length; ++i) {
        if (text[i] == '\n')
            piece[filled++] = '\r';
        piece[filled++] = text[i];
        if (filled >= sizeof piece - 1 || i + 1 == length) {   // room for the next CR LF
            if (dos_write(DOS_STDOUT, piece, filled) <= 0)
                return;   // output to a closed device is lost
            filled = 0;
        }
    }
}

bool kb_hit()
{
    return uint8_t(ask(DOS_INPUT_STATUS).ax) == 0xFF;
}

int kb_getch()
{
    return uint8_t(ask(DOS_DIRECT_INPUT).ax);
}

uint32_t clock_seconds()
{
    CpuRegisters date, time;
    do {   // once more when midnight came between the two
        date = ask(DOS_GET_DATE);
        time = ask(DOS_GET_TIME);
    } while (ask(DOS_GET_DATE).dx != date.dx);
    // Days since 1 January 1980, the first day DOS knows (every fourth year a leap year, as
    // from 1980 to 2099; later the count skips a day, and still only goes up).
    static const uint16_t BEFORE_MONTH[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    uint16_t years = uint16_t(date.cx - 1980), month = uint16_t((date.dx >> 8) - 1);
    uint32_t days = years * 365u + (years + 3u) / 4u + BEFORE_MONTH[month % 12] + (date.dx & 0xFF) +
                    (month >= 2 && years % 4 == 0 ? 1 : 0);
    return days * 86400 + uint32_t(time.cx >> 8) * 3600 + uint32_t(time.cx & 0xFF) * 60 + uint32_t(time.dx >> 8);
}

void platform_exit(int code)
{
    CpuRegisters r = registers(DOS_EXIT, uint8_t(code));
    cpu_interrupt(INT_DOS, &r);
    r = registers(0, 0);
    cpu_interrupt(INT_TERMINATE, &r);   // DOS 1 came back: it has no 4Ch
    for (;;) {
    }   // DOS does not come back from INT 20h
}

uint8_t dos_version_major()
{
    return uint8_t(ask(DOS_GET_VERSION).ax);
}

void dos_print_string(const char* text)
{
    CpuRegisters r = registers(DOS_PRINT_STRING, 0);
    uint16_t length = 0;
    while (text[length] != '$')
        ++length;
    FarPtr at = far_pointer(text, uint16_t(length + 1));
    r.ds = at.segment;
    r.dx = at.offset;
    call(&r);
}
