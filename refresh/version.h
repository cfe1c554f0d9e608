// The version of VRATESET and VRATETST, the one the selection screen shows: defined here once,
// for the programs, the Linux programs' --version and the DOS package.
#ifndef REFRESH_VERSION_H
#define REFRESH_VERSION_H

#define VRATESET_VERSION "2.21"

#endif
