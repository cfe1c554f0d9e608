// Conventional memory as DOS hands it out (functions 48h, 49h and 4Ah): blocks of paragraphs,
// first fit, each block growing only into the free paragraphs after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc_facts/cpu.h"

namespace pc {

class DosMemory {
public:
    // The paragraphs DOS manages: from segment `start` up to `end`; no block is given yet.
    void set(uint16_t start, uint16_t end);
    // A block that a loaded program owns: `paragraphs` from `segment`.
    void give(uint16_t segment, uint16_t paragraphs);

    // The services, as DOS answers them: 0, or the DOS error (BX then the largest there is).
    uint16_t allocate(CpuRegisters& regs);   // BX paragraphs; AX the block's segment
    uint16_t free(CpuRegisters& regs);       // ES the block
    uint16_t resize(CpuRegisters& regs);     // ES the block, BX paragraphs

private:
    struct Block {
        uint16_t segment, paragraphs;
    };
    std::vector<Block> blocks_;   // in address order
    uint16_t start_ = 0, end_ = 0;

    uint16_t room_after(size_t block) const;   // paragraphs the block could grow to
};

}  // namespace pc
