// What compiled C++ may call of a C library without the program asking: the memory functions
// GCC expects of a freestanding environment.
#include <stddef.h>
#include <stdint.h>

#include "platform/dos/cpu.h"

extern "C" {

void* memcpy(void* to, const void* from, size_t n)
{
    cpu_copy_up(to, from, uint16_t(n));
    return to;
}

void* memmove(void* to, const void* from, size_t n)
{
    if (uintptr_t(to) <= uintptr_t(from) || uintptr_t(to) >= uintptr_t(from) + n)
        return memcpy(to, from, n);
    cpu_copy_down(static_cast<char*>(to) + n - 1, static_cast<const char*>(from) + n - 1, uint16_t(n));
    return to;
}

void* memset(void* to, int value, size_t n)
{
    cpu_fill(to, uint8_t(value), uint16_t(n));
    return to;
}

int memcmp(const void* a, const void* b, size_t n)
{
    const unsigned char* p = static_cast<const unsigned char*>(a);
    const unsigned char* q = static_cast<const unsigned char*>(b);
    for (; n != 0; --n, ++p, ++q)
        if (*p != *q)
            return *p - *q;
    return 0;
}
}
