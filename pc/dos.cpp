#include "pc/dos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "pc/host_files.h"
#include "pc/machine.h"
#include "pc_facts/memory.h"
#include "pc_facts/services.h"

namespace pc {

namespace {

uint8_t high(uint16_t word) { return uint8_t(word >> 8); }

uint8_t low(uint16_t word) { return uint8_t(word); }

}  // namespace

int device_named(const std::string& path)
{
    static const char* const DEVICES[] = {"NUL", "AUX", "PRN", "CLOCK$", "COM1", "COM2", "COM3", "COM4",
                                          "LPT1", "LPT2", "LPT3"};
    size_t start = path.find_last_of("\\/:");
    std::string name = path.substr(start == std::string::npos ? 0 : start + 1);
    name = name.substr(0, name.find('.'));
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "CON")
        return DEVICE_CONSOLE;
    for (const char* device : DEVICES)
        if (name == device)
            return DEVICE_OTHER;
    return 0;
}

Dos::~Dos()
{
    close_all();
}

void Dos::open_devices()
{
    if (devices_open_)
        return;
    devices_open_ = true;
    for (uint16_t handle = DOS_STDIN; handle <= DOS_STDPRN; ++handle) {
        files_[handle].device = true;
        files_[handle].console = handle <= DOS_STDERR;
        files_[handle].readable = files_[handle].writable = true;
    }
}

Dos::OpenFile* Dos::file(uint16_t handle)
{
    open_devices();
    if (handle >= HANDLES || (!files_[handle].device && files_[handle].fd < 0))
        return nullptr;
    return &files_[handle];
}

int Dos::free_handle() const
{
    for (int handle = 0; handle < HANDLES; ++handle)
        if (!files_[handle].device && files_[handle].fd < 0)
            return handle;
    return -1;
}

void Dos::close_all()
{
    for (uint16_t handle = 0; handle < HANDLES; ++handle)
        if (files_[handle].fd >= 0)
            close(handle);
}

// The ASCIZ path at segment:offset; longer than a DOS path, it is cut (and then not found).
std::string Dos::path_at(uint16_t segment, uint16_t offset) const
{
    std::string path;
    uint32_t address = linear(segment, offset);
    for (uint16_t i = 0; i < DOS_PATH_SIZE; ++i) {
        char c = static_cast<char>(machine_.read_linear(address + i));
        if (c == '\0')
            return path;
        path += c;
    }
    return path + "?";   // no terminator within reach: not a name DOS accepts
}

void Dos::handle(CpuRegisters& regs)
{
    open_devices();
    uint16_t error = 0;
    regs.flags &= uint16_t(~CPU_CARRY_FLAG);
    // Only the functions that report errors (39h and up, with the carry flag) can fail; the
    // console, keyboard, clock and version functions before them have no error to give.
    const uint8_t FIRST_WITH_ERRORS = 0x39, GET_RETURN_CODE = 0x4D;
    uint8_t function = high(regs.ax);
    bool can_fail = function >= FIRST_WITH_ERRORS && function != DOS_EXIT && function != GET_RETURN_CODE;
    if (fail_call != 0 && calls + 1 == fail_call && can_fail) {
        regs.ax = fail_error;
        regs.flags |= CPU_CARRY_FLAG;
        finish();
        return;
    }
    if (version_major < 2 && high(regs.ax) > DOS_LAST_OF_VERSION_1) {
        // DOS 1 answers a function it does not have with AL = 0 and nothing else (no exit
        // code, no files by handle, no memory blocks; 30h thus says "version 1").
        regs.ax &= 0xFF00;
        finish();
        return;
    }
    switch (high(regs.ax)) {
    case DOS_PRINT_STRING:
        if (break_if_ctrl_c())
            return;
        print_string(regs);
        break;
    case DOS_DIRECT_INPUT:   // no Ctrl-C check: the character is the program's
        regs.ax = uint16_t((regs.ax & 0xFF00) | machine_.read_key());
        break;
    case DOS_INPUT_STATUS: {
        bool waiting = machine_.key_waiting();
        if (waiting && break_if_ctrl_c())
            return;
        regs.ax = uint16_t((regs.ax & 0xFF00) | (waiting ? 0xFF : 0x00));
        break;
    }
    case DOS_GET_DATE:
        date_and_time(regs, true);
        break;
    case DOS_GET_TIME:
        date_and_time(regs, false);
        break;
    case DOS_GET_VERSION:
        regs.ax = uint16_t(version_minor << 8 | version_major);
        regs.bx = 0xFF00;
        regs.cx = 0;
        break;
    case DOS_CREATE:
        error = open(regs, true);
        break;
    case DOS_OPEN:
        error = open(regs, false);
        break;
    case DOS_CLOSE:
        error = close(regs.bx);
        break;
    case DOS_READ:
        error = read(regs);
        break;
    case DOS_WRITE:
        error = write(regs);
        break;
    case DOS_DELETE:
        error = remove(path_at(regs.ds, regs.dx));
        break;
    case DOS_SEEK:
        error = seek(regs);
        break;
    case DOS_ALLOCATE:
        error = memory.allocate(regs);
        break;
    case DOS_FREE:
        error = memory.free(regs);
        break;
    case DOS_RESIZE:
        error = memory.resize(regs);
        break;
    case DOS_EXIT:
        end_program(low(regs.ax));
        return;
    case DOS_RENAME:
        error = rename(path_at(regs.ds, regs.dx), path_at(regs.es, regs.di));
        break;
    case DOS_COMMIT:   // from DOS 3.3 on
        error = version_major > 3 || (version_major == 3 && version_minor >= 30) ? commit(regs.bx)
                                                                                  : DOS_ERROR_INVALID_FUNCTION;
        break;
    default:
        error = DOS_ERROR_INVALID_FUNCTION;
        break;
    }
    if (error != 0) {
        regs.ax = error;
        regs.flags |= CPU_CARRY_FLAG;
    }
    finish();
}

// MS-DOS's console functions (01h, 02h, 08h to 0Bh; not 06h and 07h) look for a Ctrl-C that
// waits at the keyboard. One found is taken, DOS echoes "^C" and calls INT 23h; its handler,
// the one DOS sets up for a program that installs none (as ours do not), ends the program
// (return code 0). Handle I/O on CON checks too, and every call does with BREAK ON: not modelled.
bool Dos::break_if_ctrl_c()
{
    if (machine_.keyboard.peek() != KEY_CTRL_C)
        return false;
    machine_.keyboard.read();
    if (console)
        console(DOS_STDOUT, "^C\r\n", 4);
    end_program(0);
    return true;
}

void Dos::end_program(uint8_t code)
{
    finish();
    close_all();
    if (program_exit)
        program_exit(code);
    else
        std::exit(code);
}

void Dos::finish()
{
    ++calls;
    if (power_cut_after != 0 && calls >= power_cut_after)
        raise(SIGKILL);   // the power goes: nothing more reaches the disk
}

uint16_t Dos::open(CpuRegisters& regs, bool create)
{
    uint8_t access = low(regs.ax) & 0x07;
    if (!create && access > DOS_ACCESS_READ_WRITE)
        return DOS_ERROR_INVALID_ACCESS;
    int handle = free_handle();
    if (handle < 0)
        return DOS_ERROR_TOO_MANY_OPEN_FILES;
    std::string path = path_at(regs.ds, regs.dx);
    OpenFile opened;
    if (int device = device_named(path)) {   // in any folder, with any extension, as DOS has them
        opened.device = true;
        opened.console = device == DEVICE_CONSOLE;
    } else {
        uint16_t error = create ? machine_.drive_c.create(path, regs.cx, opened.fd, opened.folder)
                                : machine_.drive_c.open(path, access, opened.fd, opened.folder);
        if (error != 0)
            return error;
    }
    opened.readable = create || access != DOS_ACCESS_WRITE;
    opened.writable = create || access != DOS_ACCESS_READ;
    files_[size_t(handle)] = opened;
    regs.ax = uint16_t(handle);
    return 0;
}

// A device is no file: it cannot be deleted or renamed.
uint16_t Dos::remove(const std::string& path)
{
    return device_named(path) != 0 ? DOS_ERROR_ACCESS_DENIED : machine_.drive_c.remove(path);
}

uint16_t Dos::rename(const std::string& from, const std::string& to)
{
    if (device_named(from) != 0 || device_named(to) != 0)
        return DOS_ERROR_ACCESS_DENIED;
    return machine_.drive_c.rename(from, to, version_major >= 3);
}

// Function 09h: the text at DS:DX up to its '$', on standard output (at most a segment of it).
void Dos::print_string(CpuRegisters& regs)
{
    std::string text;
    uint32_t address = linear(regs.ds, regs.dx);
    for (uint32_t i = 0; i < 0x10000; ++i) {
        char c = static_cast<char>(machine_.read_linear(address + i));
        if (c == '$')
            break;
        text += c;
    }
    if (console)
        console(DOS_STDOUT, text.data(), text.size());
    regs.ax = uint16_t((regs.ax & 0xFF00) | '$');   // AL is the '$' on return
}

uint16_t Dos::close(uint16_t handle)
{
    OpenFile* f = file(handle);
    if (f == nullptr)
        return DOS_ERROR_INVALID_HANDLE;
    if (f->fd >= 0) {
        if (f->written) {   // the data and the directory entry (its size) go to the disk
            fsync(f->fd);
            sync_folder(f->folder);
        }
        ::close(f->fd);
    }
    *f = OpenFile{};
    return 0;
}

// The open file of `handle` if it was opened for reading (or writing): 0, else the DOS error.
uint16_t Dos::transfer_file(uint16_t handle, bool writing, OpenFile*& f)
{
    f = file(handle);
    if (f == nullptr)
        return DOS_ERROR_INVALID_HANDLE;
    return (writing ? f->writable : f->readable) ? 0 : DOS_ERROR_ACCESS_DENIED;
}

uint16_t Dos::read(CpuRegisters& regs)
{
    OpenFile* f = nullptr;
    if (uint16_t error = transfer_file(regs.bx, false, f))
        return error;
    if (f->device) {
        regs.ax = 0;   // the console gives no line input to this program: end of input
        return 0;
    }
    std::vector<char> data(regs.cx);
    ssize_t got;
    do
        got = ::read(f->fd, data.data(), data.size());
    while (got < 0 && errno == EINTR);
    if (got < 0)
        return DOS_ERROR_ACCESS_DENIED;
    uint32_t address = linear(regs.ds, regs.dx);
    for (ssize_t i = 0; i < got; ++i)
        machine_.write_linear(address + uint32_t(i), uint8_t(data[size_t(i)]));
    regs.ax = uint16_t(got);
    return 0;
}

uint16_t Dos::write(CpuRegisters& regs)
{
    OpenFile* f = nullptr;
    if (uint16_t error = transfer_file(regs.bx, true, f))
        return error;
    std::vector<char> data(regs.cx);
    uint32_t address = linear(regs.ds, regs.dx);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(machine_.read_linear(address + uint32_t(i)));
    if (f->device) {
        if (f->console) {
            uint16_t to = regs.bx == DOS_STDERR ? DOS_STDERR : DOS_STDOUT;
            if (console)
                console(to, data.data(), data.size());
        }
        regs.ax = regs.cx;   // the printer, the serial port and NUL take it all
        return 0;
    }
    f->written = true;
    if (data.empty()) {   // a write of nothing sets the file's end at the current position
        off_t here = lseek(f->fd, 0, SEEK_CUR);
        if (here < 0 || ftruncate(f->fd, here) != 0)
            return DOS_ERROR_ACCESS_DENIED;
        regs.ax = 0;
        return 0;
    }
    size_t wanted = data.size() < disk_free ? data.size() : size_t(disk_free);
    size_t done = 0;
    while (done < wanted) {
        ssize_t put = ::write(f->fd, data.data() + done, wanted - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;   // the disk is full: DOS reports the bytes that fitted
        done += size_t(put);
    }
    disk_free -= done;
    regs.ax = uint16_t(done);
    return 0;
}

uint16_t Dos::seek(CpuRegisters& regs)
{
    OpenFile* f = file(regs.bx);
    if (f == nullptr)
        return DOS_ERROR_INVALID_HANDLE;
    uint8_t origin = low(regs.ax);
    if (origin > DOS_SEEK_END)
        return DOS_ERROR_INVALID_FUNCTION;
    if (f->device) {
        regs.ax = regs.dx = 0;
        return 0;
    }
    int32_t offset = int32_t(uint32_t(regs.cx) << 16 | regs.dx);
    int whence = origin == DOS_SEEK_START ? SEEK_SET : (origin == DOS_SEEK_CURRENT ? SEEK_CUR : SEEK_END);
    off_t position = lseek(f->fd, offset, whence);
    if (position < 0)
        return DOS_ERROR_INVALID_FUNCTION;
    regs.ax = uint16_t(position);
    regs.dx = uint16_t(position >> 16);
    return 0;
}

uint16_t Dos::commit(uint16_t handle)
{
    OpenFile* f = file(handle);
    if (f == nullptr)
        return DOS_ERROR_INVALID_HANDLE;
    if (f->fd >= 0 && f->written) {
        if (fsync(f->fd) != 0)
            return DOS_ERROR_ACCESS_DENIED;
        sync_folder(f->folder);
    }
    return 0;
}

void Dos::date_and_time(CpuRegisters& regs, bool date)
{
    time_t now = machine_.time_of_day();
    struct tm local;
    localtime_r(&now, &local);
    if (date) {
        regs.cx = uint16_t(local.tm_year + 1900);
        regs.dx = uint16_t((local.tm_mon + 1) << 8 | local.tm_mday);
        regs.ax = uint16_t((regs.ax & 0xFF00) | local.tm_wday);
    } else {
        regs.cx = uint16_t(local.tm_hour << 8 | local.tm_min);
        regs.dx = uint16_t(local.tm_sec << 8);
    }
}

}  // namespace pc
