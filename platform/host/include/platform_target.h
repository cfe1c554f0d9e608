// The Linux binding gives every primitive as a call into the emulated PC (platform/host).
#ifndef PLATFORM_TARGET_H
#define PLATFORM_TARGET_H
#endif
