// The Linux binding gives every primitive as a call into the emulated PC (platform/host).
#ifndef PLATFORM_TARGET_H
#define PLATFORM_TARGET_H

// The program's state (its globals) stands in a section of its own, so that the host can start
// the program afresh in the same process: it keeps the section's first contents and puts them
// back (platform/host).
#define PROGRAM_STATE __attribute__((section("program_state")))

#endif
