// Options of the Linux program; they come before the DOS arguments and begin with "--".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/programs.h"

namespace host {

struct HostOptions {
    std::string machine_dir;             // "" = the default machine
    std::optional<std::string> chip;     // install this chip afresh
    bool boot = false;
    std::string config;                  // --boot: CONFIG, as a CONFIG.SYS menu sets it ("" none)
    bool help = false;
    bool version = false;
    bool headless = false;               // no window: events come from `events`
    std::optional<std::string> events;   // event script (implies headless)
    bool no_mouse = false;               // start the machine without a mouse driver
    std::optional<std::string> com;      // run this .COM on the emulated CPU ("" = the one beside us)
    std::optional<std::string> cpu;      // the processor --com's CPU stands for: 8086, 286 or 386
    uint8_t dos_major = 5, dos_minor = 0;   // the DOS version the machine's DOS reports and behaves as
    uint32_t video_memory_kb = 1024;     // the graphics card's memory
    bool no_vbe = false;                 // a video BIOS without the VESA extension
    bool no_retrace = false;             // a display whose vertical retrace never shows
    std::string monitor;                 // the monitor's preset ("" the default)
    bool no_ddc = false;                 // a video BIOS without the VBE's DDC function
    std::optional<std::string> edid;     // a file whose 128 bytes the monitor sends over DDC
    std::vector<std::string> dos_args;   // what the DOS program gets after its path
    std::vector<std::string> warnings;   // said on standard error, the run goes on
};

// False with `error` set for an unknown or malformed option.
bool parse_host_options(int argc, char** argv, HostOptions& options, std::string& error);

// The help text of `program`, with its DOS forms.
std::string host_help_text(const ProgramInfo& program);

}  // namespace host
