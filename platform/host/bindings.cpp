// The platform calls bound to the emulated PC.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/console.h"
#include "platform/dos_file.h"
#include "platform/far_memory.h"
#include "platform/interrupts.h"
#include "platform/port_io.h"
#include "platform/system.h"
#include "platform/host/host_machine.h"

namespace host {

namespace {
pc::Machine* attached = nullptr;
}

pc::Machine& machine()
{
    if (attached == nullptr) {
        static pc::Machine fallback;   // a machine with no directory: nothing is kept
        attached = &fallback;
    }
    return *attached;
}

void attach(pc::Machine* m)
{
    attached = m;
}

}  // namespace host

uint8_t port_in(uint16_t port)
{
    return host::machine().port_in(port);
}

void port_out(uint16_t port, uint8_t value)
{
    host::machine().port_out(port, value);
}

void interrupts_off()
{
    host::machine().interrupts_enabled = false;
}

void interrupts_on()
{
    host::machine().interrupts_enabled = true;
}

uint8_t far_read(uint16_t segment, uint16_t offset)
{
    return host::machine().read_memory(segment, offset);
}

void far_write(uint16_t segment, uint16_t offset, uint8_t value)
{
    host::machine().write_memory(segment, offset, value);
}

void cpu_interrupt(uint8_t number, CpuRegisters* regs)
{
    host::machine().interrupt(number, *regs);
}

uint16_t cpu_flags()
{
    const uint16_t always_set = 0x0002;
    return host::machine().interrupts_enabled ? always_set | CPU_INTERRUPT_FLAG : always_set;
}

void con_write(const char* text, uint16_t length)
{
    while (length > 0) {
        ssize_t put = write(STDOUT_FILENO, text, length);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return;   // standard output closed: DOS output to a closed device is lost too
        text += put;
        length = uint16_t(length - put);
    }
}

int16_t dos_open(const char* path, DosOpenMode mode)
{
    pc::DosDrive& drive = host::machine().drive_c;
    return int16_t(mode == DOS_OPEN_READ ? drive.open_read(path) : drive.create_write(path));
}

int16_t dos_read(int16_t handle, char* buffer, uint16_t count)
{
    return int16_t(host::machine().drive_c.read(handle, buffer, count));
}

int16_t dos_write(int16_t handle, const char* buffer, uint16_t count)
{
    return int16_t(host::machine().drive_c.write(handle, buffer, count));
}

bool dos_commit(int16_t handle)
{
    return host::machine().drive_c.commit(handle);
}

bool dos_close(int16_t handle)
{
    return host::machine().drive_c.close(handle);
}

bool dos_replace(const char* from, const char* to)
{
    // Test hook: a crash (power loss) after the new file is written, before it takes the
    // old one's place.
    const char* crash = std::getenv("VRATESET_TEST_CRASH");
    if (crash != nullptr && std::string(crash) == "before-replace")
        raise(SIGKILL);
    return host::machine().drive_c.replace(from, to);
}

bool dos_delete(const char* path)
{
    return host::machine().drive_c.remove(path);
}

void* mem_alloc(uint16_t bytes)
{
    // Test hook: a machine whose free memory is this many bytes.
    const char* limit = std::getenv("VRATESET_TEST_FREE_MEMORY");
    if (limit != nullptr && bytes > std::strtoul(limit, nullptr, 10))
        return nullptr;
    return std::malloc(bytes);
}

void mem_free(void* block)
{
    std::free(block);
}

bool kb_hit()
{
    return host::machine().keyboard.hit();
}

int kb_getch()
{
    return host::machine().keyboard.read();
}

uint32_t clock_seconds()
{
    return host::machine().time_of_day();
}
