#include "pc/machine.h"

#include "platform/pc_ports.h"

namespace pc {

uint8_t Machine::port_in(uint16_t port)
{
    uint8_t value = 0xFF;   // an unconnected port floats high
    switch (port) {
    case CRTC_INDEX:
        value = crtc.read_index();
        break;
    case CRTC_DATA:
        value = crtc.read_data();
        break;
    default:
        break;
    }
    if (trace_ports)
        port_trace.push_back({false, port, value});
    return value;
}

void Machine::port_out(uint16_t port, uint8_t value)
{
    if (trace_ports)
        port_trace.push_back({true, port, value});
    switch (port) {
    case CRTC_INDEX:
        crtc.write_index(value);
        break;
    case CRTC_DATA:
        crtc.write_data(value);
        break;
    default:
        break;
    }
}

namespace {
size_t linear_address(uint16_t segment, uint16_t offset)
{
    return ((size_t(segment) << 4) + offset) & 0xFFFFF;   // real mode wraps at 1 MiB
}
}  // namespace

uint8_t Machine::read_memory(uint16_t segment, uint16_t offset) const
{
    return memory[linear_address(segment, offset)];
}

void Machine::write_memory(uint16_t segment, uint16_t offset, uint8_t value)
{
    memory[linear_address(segment, offset)] = value;
}

void Machine::interrupt(uint8_t number, CpuRegisters& regs)
{
    if (trace_interrupts)
        interrupt_trace.emplace_back(number, regs.ax);
    switch (number) {
    case INT_VIDEO:
        video_bios.handle(regs);
        break;
    case INT_MOUSE:
        mouse.handle(regs);
        break;
    default:
        break;   // an unused vector returns at once
    }
}

}  // namespace pc
