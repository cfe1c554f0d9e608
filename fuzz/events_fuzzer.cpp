// The event script of --events with any text: a clean error (one printable line), or a run of
// the selection screen that ends, with an exit code the screen can end with.
#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "host/chip_presets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string script(reinterpret_cast<const char*>(data), size);
    std::vector<host::Action> actions;
    std::string error;
    if (!host::parse_event_script(script, actions, error)) {
        fuzz::check(!error.empty(), "a refused script without a message");
        for (unsigned char c : error)
            fuzz::check(c >= 0x20 && c < 0x7F, "a message with a byte that is not printable (or a second line)");
        return 0;
    }
    // Shots would write files wherever the script says: not here.
    std::vector<host::Action> run;
    for (const host::Action& action : actions)
        if (action.kind != host::Action::SHOT)
            run.push_back(action);
    if (run.size() > 64)
        run.resize(64);

    pc::RegisterImage chip{};
    host::parse_chip_spec("family1", chip, error);
    auto machine = fuzz::fresh_machine(chip, fuzz::fresh_drive());
    fuzz::Outcome outcome = fuzz::run_program(*machine, {}, run);
    fuzz::check(outcome.exit_code == 0 || outcome.exit_code == 1 || outcome.exit_code == 2 || outcome.exit_code == 125,
                "the selection screen ended with an exit code it has not");
    return 0;
}
