// The program's version, the one the selection screen shows: defined here once, for the
// program, the Linux program's --version and the DOS package.
#ifndef VRATESET_VERSION_H
#define VRATESET_VERSION_H

#define VRATESET_VERSION "2.21"

#endif
