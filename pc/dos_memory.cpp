/*
 * Keeps DOS's memory blocks as a list sorted by segment within the range given to set, which also
 * drops every block. allocate, free and resize answer the DOS services on that list, and give
 * records a block a loaded program owns. Free stretches are not stored: they are the gaps between
 * neighbouring blocks and the ends of the range.
 */
#include "pc/dos_memory.h"

#include "pc_facts/services.h"

namespace pc {

void DosMemory::set(uint16_t start, uint16_t end)
{
    start_ = start;
    end_ = end;
    blocks_.clear();
}

void DosMemory::give(uint16_t segment, uint16_t paragraphs)
{
    Block block = {segment, paragraphs};
    auto at = blocks_.begin();
    // Inserting at its place keeps blocks_ in address order, which allocate and room_after rely
    // on.
    while (at != blocks_.end() && at->segment < segment)
        ++at;
    blocks_.insert(at, block);
}

uint16_t DosMemory::room_after(size_t block) const
{
    // The room counts from the block's own start, so it includes the block's current size; the
    // last block may grow up to end_.
    uint16_t next = block + 1 < blocks_.size() ? blocks_[block + 1].segment : end_;
    return uint16_t(next - blocks_[block].segment);
}

uint16_t DosMemory::allocate(CpuRegisters& regs)
{
    // First fit: the lowest free stretch that is large enough.
    uint16_t largest = 0;
    uint16_t free_from = start_;
    for (size_t i = 0; i <= blocks_.size(); ++i) {
        uint16_t free_to = i < blocks_.size() ? blocks_[i].segment : end_;
        uint16_t room = free_to > free_from ? uint16_t(free_to - free_from) : 0;
        if (room >= regs.bx) {
            give(free_from, regs.bx);
            regs.ax = free_from;
            return 0;
        }
        largest = room > largest ? room : largest;
        if (i < blocks_.size())
            free_from = uint16_t(blocks_[i].segment + blocks_[i].paragraphs);
    }
    // On failure BX holds the largest gap found, so the program can ask again for that size.
    regs.bx = largest;
    return DOS_ERROR_INSUFFICIENT_MEMORY;
}

uint16_t DosMemory::free(CpuRegisters& regs)
{
    // A block is found only by the exact segment it starts at.
    for (size_t i = 0; i < blocks_.size(); ++i)
        if (blocks_[i].segment == regs.es) {
            blocks_.erase(blocks_.begin() + long(i));
            return 0;
        }
    return DOS_ERROR_INVALID_BLOCK;
}

uint16_t DosMemory::resize(CpuRegisters& regs)
{
    for (size_t i = 0; i < blocks_.size(); ++i) {
        if (blocks_[i].segment != regs.es)
            continue;
        uint16_t room = room_after(i);
        if (regs.bx > room) {
            regs.bx = room;
            return DOS_ERROR_INSUFFICIENT_MEMORY;
        }
        blocks_[i].paragraphs = regs.bx;
        return 0;
    }
    return DOS_ERROR_INVALID_BLOCK;
}

}  // namespace pc
