/*
 * Routes the emulated CPU's port accesses, memory bytes and software interrupts to the devices and
 * services the machine owns, and charges bus time for port and video bytes. Memory below ROM_START
 * is a private anonymous mapping written directly, the video window goes through the VGA, and ROM
 * ignores writes. Key and mouse polling lead to wait_for_input, which hands control to the front
 * end when one is set. polling_keys_ records whether the last interrupt was a key check that found
 * none, so that only a repeated empty check counts as waiting.
 */
#include "pc/machine.h"

#include <sys/mman.h>

#include <ctime>
#include <new>

#include "pc/bus_timing.h"
#include "pc_facts/memory.h"
#include "pc_facts/ports.h"
#include "pc_facts/services.h"

namespace pc {

uint8_t* Machine::map_memory()
{
    // Anonymous pages come zeroed, and failure throws bad_alloc, so the memory member either holds
    // a full mapping or construction fails.
    void* pages = mmap(nullptr, MEMORY_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        throw std::bad_alloc();
    return static_cast<uint8_t*>(pages);
}

void Machine::unmap_memory(uint8_t* memory)
{
    munmap(memory, MEMORY_SIZE);
}

Machine::Machine()
{
    // Member initializers have run by now, so the ROM image goes into memory that is already
    // mapped.
    VideoBios::install_rom(memory.get());
}

uint64_t FrontEnd::now_ns(Machine& machine)
{
    // Picoseconds to nanoseconds: 2,500,000 ps is 2,500 ns.
    return machine.bus_ps / 1000;
}

uint64_t Machine::now_ns()
{
    return front_end != nullptr ? front_end->now_ns(*this) : bus_ps / 1000;
}

uint8_t Machine::port_in(uint16_t port)
{
    uint8_t value = 0xFF;   // an unconnected port floats high
    // The bus time is charged before the device reads, so with no front end the timer and the
    // retrace see a time that includes this access.
    bus_ps += PORT_BYTE_PS;
    switch (port) {
    case INPUT_STATUS:
        value = vga.status(now_ns());
        break;
    case PIT_CHANNEL0:
        value = timer.read(now_ns());
        break;
    case CRTC_INDEX:
        value = crtc.read_index();
        break;
    case CRTC_DATA:
        value = crtc.read_data();
        break;
    case SYSTEM_CONTROL:
        value = speaker.control;
        break;
    default:
        if (vga.handles_port(port))
            value = vga.port_in(port);
        break;
    }
    // A read is traced after the device answered. A write is traced before the device acts, and
    // both keep program order.
    if (trace_ports)
        port_trace.push_back({false, port, value});
    return value;
}

void Machine::port_out(uint16_t port, uint8_t value)
{
    if (trace_ports)
        port_trace.push_back({true, port, value});
    bus_ps += PORT_BYTE_PS;
    switch (port) {
    case PIT_CHANNEL0:
        timer.write(value, now_ns());
        break;
    case CRTC_INDEX:
        crtc.write_index(value);
        break;
    case CRTC_DATA:
        crtc.write_data(value);
        break;
    case PIT_COMMAND:
        // Only a command that selects channel 0 reaches the timer, and a command for any other
        // channel goes to the speaker.
        if ((value & PIT_SELECT_CHANNEL) == PIT_CHANNEL0_SELECT)
            timer.command(value, now_ns());
        else
            speaker.command(value);
        break;
    case PIT_CHANNEL2:
        speaker.counter(value);
        break;
    case SYSTEM_CONTROL:
        // The speaker takes bus time in whole microseconds, never the front end's clock.
        speaker.set_control(value, bus_us());
        break;
    default:
        if (vga.handles_port(port))
            vga.port_out(port, value);
        break;
    }
    // Called last, so the hook sees the device already in its new state.
    if (port_written)
        port_written(port, value);
}

uint8_t Machine::read_linear(uint32_t address)
{
    address &= ADDRESS_WRAP;
    if (address >= VIDEO_WINDOW && address < VIDEO_WINDOW + VIDEO_WINDOW_SIZE)
        return video_read(uint16_t(address - VIDEO_WINDOW));
    return memory.get()[address];
}

void Machine::write_linear(uint32_t address, uint8_t value)
{
    address &= ADDRESS_WRAP;
    if (address >= VIDEO_WINDOW && address < VIDEO_WINDOW + VIDEO_WINDOW_SIZE)
        video_write(uint16_t(address - VIDEO_WINDOW), value);
    else if (address < ROM_START)
        memory.get()[address] = value;
}

uint8_t Machine::video_read(uint16_t offset)
{
    bus_ps += VIDEO_BYTE_PS;
    return vga.read_memory(offset);
}

void Machine::video_write(uint16_t offset, uint8_t value)
{
    bus_ps += VIDEO_BYTE_PS;
    vga.write_memory(offset, value);
}

uint8_t Machine::read_memory(uint16_t segment, uint16_t offset)
{
    return read_linear(linear(segment, offset));
}

void Machine::write_memory(uint16_t segment, uint16_t offset, uint8_t value)
{
    write_linear(linear(segment, offset), value);
}

void Machine::wait_for_input()
{
    // Counts consecutive waits made while input was already pending, and any wait with nothing
    // pending resets the count to 0.
    waits_ignoring_input = input_pending() ? waits_ignoring_input + 1 : 0;
    if (front_end != nullptr)
        front_end->idle(*this);
}

bool Machine::input_pending() const
{
    return mouse.pending_presses() != 0 || keyboard.hit();
}

bool Machine::key_waiting()
{
    // A first empty check only sets polling_keys_. The second consecutive empty check, with no
    // other interrupt in between, waits.
    if (!keyboard.hit() && polling_keys_)
        wait_for_input();
    polling_keys_ = !keyboard.hit();
    return keyboard.hit();
}

uint8_t Machine::read_key()
{
    // With no front end no key can arrive, so it reads the keyboard at once instead of looping.
    while (!keyboard.hit() && front_end != nullptr)
        wait_for_input();
    return uint8_t(keyboard.read());
}

void Machine::interrupt(uint8_t number, CpuRegisters& regs)
{
    if (trace_interrupts)
        interrupt_trace.emplace_back(number, regs.ax);
    uint16_t function = regs.ax;
    uint8_t service = uint8_t(function >> 8);
    // Any interrupt other than a DOS or BIOS key status check ends a polling run.
    if (!((number == INT_DOS && service == DOS_INPUT_STATUS) || (number == INT_KEYBOARD && service == KEYBOARD_STATUS)))
        polling_keys_ = false;
    switch (number) {
    case INT_VIDEO: {
        // Comparing the mode-set count before and after shows whether this call set a mode, so the
        // front end hears only of real mode sets.
        unsigned sets = video_bios.mode_sets;
        video_bios.handle(regs);
        if (video_bios.mode_sets != sets && front_end != nullptr)
            front_end->mode_set(*this);
        break;
    }
    case INT_KEYBOARD:
        keyboard_bios.handle(regs);
        break;
    case INT_DOS:
        dos.handle(regs);
        break;
    case INT_TERMINATE:   // the old way out, on every DOS: as function 4Ch with code 0
        dos.end_program(0);
        break;
    case INT_MOUSE:
        mouse.handle(regs);
        // A press-data query that reports zero presses counts as waiting for input.
        if (function == MOUSE_PRESS_DATA && mouse.installed && regs.bx == 0)
            wait_for_input();
        break;
    default:
        break;   // an unused vector returns at once
    }
}

bool Machine::serves(uint8_t number) const
{
    return number == INT_VIDEO || number == INT_KEYBOARD || number == INT_DOS || number == INT_TERMINATE ||
           (number == INT_MOUSE && mouse.installed);
}

Machine::VideoSignal Machine::video_signal() const
{
    // For example, 70 Hz times 449 lines gives 31.43 kHz.
    return VideoSignal{vga.refresh_hz * crtc.vertical_total_lines() / 1000.0, vga.refresh_hz};
}

bool Machine::monitor_takes_signal() const
{
    VideoSignal signal = video_signal();
    return monitor.takes(signal.khz, signal.hz);
}

uint32_t Machine::time_of_day()
{
    return front_end != nullptr ? front_end->time_of_day(*this) : uint32_t(std::time(nullptr));
}

}  // namespace pc
