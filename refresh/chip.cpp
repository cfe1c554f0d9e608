/*
 * Reaches the Q7 chip's extended registers as index/data pairs on the CRT controller's ports and
 * identifies the chip from them; unlock_chip has to run before the extended registers answer.
 */
#include "refresh/chip.h"

#include "pc_facts/ports.h"
#include "platform/port_io.h"

uint8_t read_register(uint8_t index)
{
    return indexed_read(CRTC_INDEX, index);
}

void write_register(uint8_t index, uint8_t value)
{
    indexed_write(CRTC_INDEX, index, value);
}

void unlock_chip()
{
    // Open the extended registers 2Dh..3Fh, then 40h..FFh.
    write_register(Q7_LOCK1, Q7_UNLOCK1);
    write_register(Q7_LOCK2, Q7_UNLOCK2);
}

void identify_chip(RefreshState* state)
{
    uint8_t kind = q7_chip_kind(read_register(Q7_CHIP_ID));
    // An unsupported kind sets only the family; high_register and row_1600 keep whatever they held
    // before.
    if (!q7_supported(kind)) {
        state->family = Q7_NO_FAMILY;
        return;
    }
    uint8_t device = q7_has_device_id(kind) ? read_register(Q7_DEVICE_ID) : 0;
    uint8_t revision = q7_has_revision(device) ? read_register(Q7_REVISION) : 0;
    state->family = q7_family(device, revision);
    state->high_register = q7_high_register(device);
    // A chip without 1600x1200 at 60 Hz gets Q7_INTERLACED as its row instead of row 1.
    state->row_1600 = q7_1600_at_60_hz(kind, device) ? 1 : Q7_INTERLACED;
}
