// The emulated PC: its devices, reached through ports, interrupts and drive C:.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "pc/crtc.h"
#include "pc/dos.h"
#include "pc/dos_drive.h"
#include "pc/front_end.h"
#include "pc/keyboard.h"
#include "pc/keyboard_bios.h"
#include "pc/monitor.h"
#include "pc/mouse_driver.h"
#include "pc/program_loader.h"
#include "pc/speaker.h"
#include "pc/timer.h"
#include "pc/vga.h"
#include "pc/video_bios.h"
#include "pc_facts/cpu.h"
#include "pc_facts/memory.h"

namespace pc {

struct PortAccess {
    bool write;
    uint16_t port;
    uint8_t value;

    bool operator==(const PortAccess& o) const
    {
        return write == o.write && port == o.port && value == o.value;
    }
};

// The processor a DOS program on the emulated CPU meets (the native program runs on the host):
// the FLAGS register as each keeps its bits 12-15, and the instructions each has.
enum class Processor { I8086, I286, I386 };

class Machine {
public:
    Processor processor = Processor::I386;
    Crtc crtc;
    Vga vga;
    VideoBios video_bios{*this};
    Monitor monitor;
    MouseDriver mouse;
    Keyboard keyboard;
    KeyboardBios keyboard_bios{*this};
    Speaker speaker;
    DosDrive drive_c;
    Dos dos{*this};
    FrontEnd* front_end = nullptr;   // none: input never comes, time is the host's
    bool interrupts_enabled = true;
    // Conventional memory DOS has free for the program it loads, in bytes from its PSP up
    // (at most up to 640 KiB): the program's block, and what it can take for its buffer.
    uint32_t free_memory = uint32_t(CONVENTIONAL_END_SEGMENT - PROGRAM_SEGMENT) * PARAGRAPH;
    LoadedProgram program;   // the program last loaded
    // The first megabyte: fresh zero pages from the system (untouched pages cost nothing), on a
    // page boundary, so that an emulated CPU can take it as its own memory.
    std::unique_ptr<uint8_t, void (*)(uint8_t*)> memory{map_memory(), unmap_memory};
    Timer timer;
    // The time the program has spent on the machine, at what the old machine would take for it
    // (bus_timing.h): port and video bytes, and the emulated CPU's instructions. Headless it is
    // the machine's time.
    uint64_t bus_ps = 0;
    uint64_t bus_us() const { return bus_ps / 1000000; }
    void spend_us(uint64_t us) { bus_ps += us * 1000000; }
    // The machine's time for its devices (the timer, the retrace): the front end's, a window's
    // being the host's clock; without one, the bus time.
    uint64_t now_ns();

    Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    uint8_t read_memory(uint16_t segment, uint16_t offset);
    void write_memory(uint16_t segment, uint16_t offset, uint8_t value);
    // The same by linear address (wrapping at 1 MiB, as the 8086 address bus does).
    uint8_t read_linear(uint32_t address);
    void write_linear(uint32_t address, uint8_t value);
    // A byte of the video window at A000h (its bus time spent).
    uint8_t video_read(uint16_t offset);
    void video_write(uint16_t offset, uint8_t value);

    // Every port access in order, while `trace_ports` is set; likewise every interrupt
    // (number and AX on entry).
    bool trace_ports = false;
    std::vector<PortAccess> port_trace;
    bool trace_interrupts = false;
    std::vector<std::pair<uint8_t, uint16_t>> interrupt_trace;

    uint8_t port_in(uint16_t port);
    void port_out(uint16_t port, uint8_t value);
    // Told of every OUT after the device took it, when set: for a tool that stops at a moment
    // of the program (the benchmark, when the measuring begins).
    std::function<void(uint16_t port, uint8_t value)> port_written;
    void interrupt(uint8_t number, CpuRegisters& regs);
    // Whether a service answers this interrupt (others return at once, doing nothing).
    bool serves(uint8_t number) const;
    // The program waits for input: it reads a key, checks for one again and again with nothing
    // else between (one check alone may just be emptying the buffer), or asks the mouse driver
    // for a press that has not come. The person at the machine (the front end) gets the moment
    // to act; without one, no input ever comes.
    void wait_for_input();
    // Waits for input in a row in which the program left input there (a key while it asks the
    // mouse, say): it waits for something else.
    unsigned waits_ignoring_input = 0;
    bool input_pending() const;   // a key or a press the program has not taken yet

    // A key status check (DOS or BIOS): whether a key waits.
    bool key_waiting();
    // Reads a key, waiting for one (DOS and BIOS keyboard input).
    uint8_t read_key();

    // The time of day in seconds, as the program reads it.
    uint32_t time_of_day();

    // What the monitor gets: the horizontal frequency, the vertical rate times the lines the
    // CRT controller's vertical total counts, and the vertical rate.
    struct VideoSignal {
        double khz, hz;
    };
    VideoSignal video_signal() const;
    // Whether the monitor takes the signal (else it shows only that it is out of range).
    bool monitor_takes_signal() const;

private:
    bool polling_keys_ = false;   // the last interrupt was a key status check that found none

    static uint8_t* map_memory();
    static void unmap_memory(uint8_t* memory);
};

}  // namespace pc
