// Register access through index/data port pairs, over the target's single-byte port I/O.
#ifndef PLATFORM_PORT_IO_H
#define PLATFORM_PORT_IO_H

#include "platform/binding.h"

// One indexed register: the index byte to the index port, then one byte on the data port.
inline uint8_t indexed_read(uint16_t index_port, uint8_t index)
{
    port_out(index_port, index);
    return port_in(index_port + 1);
}

inline void indexed_write(uint16_t index_port, uint8_t index, uint8_t value)
{
    port_out(index_port, index);
    port_out(index_port + 1, value);
}

#endif
