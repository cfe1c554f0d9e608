/*
 * Hands out waiting key codes oldest first, or 0 when none waits.
 */
#include "pc/keyboard.h"

namespace pc {

int Keyboard::read()
{
    if (waiting_.empty())
        return 0;
    int code = waiting_.front();
    waiting_.pop_front();
    return code;
}

}  // namespace pc
