/*
 * Turns the leading "--" arguments of the command line into HostOptions and keeps the rest as the
 * DOS program's arguments, then checks the options that only make sense together. host_help_text
 * builds the --help text from the program's forms and the chip and monitor preset lists. Parsing
 * stops at the first argument that does not start with "--", or just after a lone "--". An option
 * given twice keeps its last value, and the cross-checks run only after every argument is read, so
 * --config may come before --boot.
 */
#include "host/options.h"


#include "host/chip_presets.h"
#include "host/messages.h"
#include "pc/monitor.h"

namespace host {

namespace {

// "3.3" is 3.30, as DOS counts minor versions in hundredths; "2.11" is 2.11.
bool parse_dos_version(const std::string& text, uint8_t& major, uint8_t& minor)
{
    // Accepts exactly one nonzero digit, a dot, then one or two digits: "3.3" gives 3 and 30,
    // "2.11" gives 2 and 11, while "10.0", "3.", "3.100" and "0.5" are refused. The size check
    // guarantees that stoi gets a nonempty string of digits.
    size_t dot = text.find('.');
    if (text.size() < 3 || dot != 1 || !std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '0' ||
        text.size() > 4 || text.find_first_not_of("0123456789", 2) != std::string::npos)
        return false;
    major = uint8_t(text[0] - '0');
    minor = uint8_t(std::stoi(text.substr(2)) * (text.size() == 3 ? 10 : 1));
    return true;
}

// A block name of a CONFIG.SYS menu: printable, without blanks or the characters CONFIG.SYS
// takes for delimiters.
bool valid_config_name(const std::string& name)
{
    // Space and control bytes fail through c <= ' ', and DEL and any non-ASCII byte fail through c
    // >= 0x7F.
    if (name.empty() || name.size() > 70)
        return false;
    for (unsigned char c : name)
        if (c <= ' ' || c >= 0x7F || std::string("=;,[]/\\%").find(char(c)) != std::string::npos)
            return false;
    return true;
}

bool take_value(const std::string& arg, const std::string& name, std::string& value)
{
    // The '=' is part of the prefix, so "--config" alone or "--configx=1" never matches and falls
    // through to the unknown-option error.
    std::string prefix = name + "=";
    if (arg.compare(0, prefix.size(), prefix) != 0)
        return false;
    value = arg.substr(prefix.size());
    return true;
}

}  // namespace

// On false, `options` may already hold the values parsed before the bad argument.
bool parse_host_options(int argc, char** argv, HostOptions& options, std::string& error)
{
    int i = 1;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        // The first argument not starting with "--" begins the DOS arguments, so a single-dash
        // argument such as /? or -h goes to the DOS program.
        if (arg.compare(0, 2, "--") != 0)
            break;
        std::string value;
        if (arg == "--") {
            // Steps past the "--" so it is not handed to DOS; the test after the loop recognises
            // it as argv[i - 1].
            ++i;
            break;
        } else if (arg == "--boot") {
            options.boot = true;
        } else if (take_value(arg, "--config", value)) {
            if (!valid_config_name(value)) {
                error = "--config takes the name of a CONFIG.SYS menu block (1 to 70 characters, no blank "
                        "or =;,[]/\\%), not " + quote(value);
                return false;
            }
            options.config = value;
        } else if (arg == "--help") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--no-mouse") {
            options.no_mouse = true;
        } else if (arg == "--com") {
            // The bare form must be tested before take_value, which needs "--com=". An empty
            // optional value means the .COM that came with the program, whereas "--com=" with
            // nothing after it is an error.
            options.com = "";
        } else if (take_value(arg, "--com", value)) {
            if (value.empty()) {
                error = "--com= needs a .COM file";
                return false;
            }
            options.com = value;
        } else if (take_value(arg, "--cpu", value)) {
            if (value != "8086" && value != "286" && value != "386") {
                error = "--cpu takes 8086, 286 or 386, not " + quote(value);
                return false;
            }
            options.cpu = value;
        } else if (take_value(arg, "--dos", value)) {
            if (!parse_dos_version(value, options.dos_major, options.dos_minor)) {
                error = "--dos takes a DOS version such as 3.3 or 2.11, not " + quote(value);
                return false;
            }
        } else if (take_value(arg, "--video-memory", value)) {
            if (value != "256" && value != "512" && value != "1024" && value != "2048") {
                error = "--video-memory takes 256, 512, 1024 or 2048 (KiB), not " + quote(value);
                return false;
            }
            // stoul cannot fail here, because the value is one of the four strings just checked.
            options.video_memory_kb = uint32_t(std::stoul(value));
        } else if (arg == "--no-vbe") {
            options.no_vbe = true;
        } else if (arg == "--no-retrace") {
            options.no_retrace = true;
        } else if (take_value(arg, "--monitor", value)) {
            if (pc::find_monitor_preset(value) == nullptr) {
                error = "--monitor takes a monitor preset (see --help), not " + quote(value);
                return false;
            }
            options.monitor = value;
        } else if (arg == "--no-ddc") {
            options.no_ddc = true;
        } else if (take_value(arg, "--edid", value)) {
            if (value.empty()) {
                error = "--edid= needs a file of 128 bytes";
                return false;
            }
            options.edid = value;
        } else if (take_value(arg, "--events", value)) {
            options.events = value;
            // A script supplies all input, so --events forces headless even when --headless was
            // not given.
            options.headless = true;
        } else if (take_value(arg, "--machine", value)) {
            if (value.empty()) {
                error = "--machine needs a directory";
                return false;
            }
            options.machine_dir = value;
        } else if (take_value(arg, "--chip", value)) {
            if (value.empty()) {
                error = "--chip needs a preset name or XX=YY,... (see --help)";
                return false;
            }
            options.chip = value;
        } else {
            error = "unknown option " + quote(arg) + " (see --help)";
            return false;
        }
    }
    // argv[i - 1] is the last argument the first loop consumed, and a lone "--" is consumed only
    // as the terminator. With no host options i is 1, and argv[0] is never looked at.
    bool ended = i > 1 && std::string(argv[i - 1]) == "--";   // the host options were ended on purpose
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        // Without the terminator, a late "--option" is passed to DOS as it stands but gets a
        // warning; after "--" such arguments go through silently.
        if (!ended && arg.compare(0, 2, "--") == 0)
            options.warnings.push_back(quote(arg) + " comes after the DOS arguments, so it is one of them; host "
                                       "options go first");
        options.dos_args.push_back(arg);
    }
    // Any DOS argument is refused with --boot, even one placed after "--".
    if (options.boot && !options.dos_args.empty()) {
        error = "--boot takes no DOS arguments";
        return false;
    }
    if (!options.config.empty() && !options.boot) {
        error = "--config is the CONFIG.SYS menu choice of a --boot";
        return false;
    }
    // cpu is meaningful only with com, which stays unset unless --com or --com=FILE appeared.
    if (options.cpu && !options.com) {
        error = "--cpu is the processor of --com's emulated CPU (the native program runs on this one)";
        return false;
    }
    return true;
}

std::string host_help_text(const ProgramInfo& program)
{
    // Appended to the help below only when program.boots is set.
    static const char BOOT_HELP[] =
        "  --boot         power-cycle the machine and run C:\\AUTOEXEC.BAT as MS-DOS 6's COMMAND.COM\n"
        "                 does: its VRATESET lines run VRATESET; labels, GOTO, IF, SET, PATH,\n"
        "                 PROMPT, ECHO and %VARIABLES% are followed; every line read is listed\n"
        "                 on stderr with what DOS did with it\n"
        "  --config=NAME  with --boot: CONFIG=NAME, as a CONFIG.SYS menu sets it (GOTO %CONFIG%)\n";
    const std::string command = program.command, name = program.name;   // "vrateset", "VRATESET"
    // program.forms is spliced in verbatim, so each entry must carry its own indentation and
    // trailing newline.
    std::string text =
        "usage: " + command + " [HOST OPTIONS] [DOS ARGUMENTS]\n"
        "\n"
        "Runs " + name + " on an emulated PC with a Q7 graphics chip.\n"
        "\n"
        "DOS forms (as on the real machine):\n" + program.forms +
        "\n"
        "Host options (before the DOS arguments; \"--\" ends them):\n"
        "  --machine=DIR  the emulated PC's directory: DIR/C is drive C:, DIR/chip the chip's\n"
        "                 registers; created on first use (default $XDG_STATE_HOME/vrateset,\n"
        "                 else ~/.local/state/vrateset)\n"
        "  --chip=SPEC    install a chip afresh: a preset name, or register values in hex such as\n"
        "                 30=e1,2e=11,2f=40,52=27,41=85 (registers not named are 0)\n"
        + std::string(program.boots ? BOOT_HELP : "") +
        "  --headless     no window, even where a display is available\n"
        "  --events=SCRIPT  headless, with input from a script of actions separated by ';':\n"
        "                 click X Y | key esc | key enter | key space | key ctrl-c |\n"
        "                 key C (one character) | keys K1 K2 ... (typed ahead, all at once) |\n"
        "                 shot FILE.png | wait SECONDS (the machine's time passes without input)\n"
        "                 each is delivered when the program next waits for input; exit code 125\n"
        "                 when the script runs out while VRATESET still waits (nothing written);\n"
        "                 VRATETST's waits time out as with nobody there\n"
        "  --no-mouse     start the machine without a mouse driver\n"
        "  --com[=FILE]   run the DOS program, " + name + ".COM (default: the one that came with " + command +
            "),\n"
        "                 on an emulated 386 instead of the native code; exit code 70 when it\n"
        "                 runs away (nothing kept)\n"
        "  --cpu=CPU      the processor --com's emulated CPU stands for: 8086 (also the 80186),\n"
        "                 286 or 386 (default)\n"
        "  --dos=VERSION  the DOS version the machine reports and behaves as, e.g. 2.11, 3.3\n"
        "                 (default 5.0): before 3.3 no commit call, before 3.0 no program path\n"
        "  --video-memory=KB  the graphics card's memory: 256, 512, 1024 (default) or 2048 KiB;\n"
        "                 a mode that needs more is not offered (1280x1024 in 256 colours: 1280)\n"
        "  --no-vbe       a video BIOS without the VESA extension (VBE), as on the oldest cards\n"
        "  --no-retrace   the input status port never shows a vertical retrace (a display fault)\n"
        "  --monitor=NAME the monitor at the card (see the presets below): out of its range it\n"
        "                 shows only a box saying so; over DDC it sends its EDID\n"
        "  --no-ddc       a VESA BIOS without its DDC function (4F15h)\n"
        "  --edid=FILE    the monitor sends FILE's 128 bytes over DDC instead of its own EDID\n"
        "  --help         this text\n"
        "  --version      the program's name and version\n"
        "  Exit code 64: a bad host option or an unusable machine directory; 130: the window was\n"
        "  closed (nothing written).\n"
        "\n"
        "Chip presets:\n";
    // Each name is padded with spaces to 18 columns so the descriptions line up; resize also cuts
    // a longer name to 18 characters. The default preset is marked by comparing names with
    // default_chip_preset().
    for (const ChipPreset& preset : chip_presets()) {
        std::string name = preset.name;
        name.resize(18, ' ');
        text += "  " + name + preset.description + (preset.name == std::string(default_chip_preset()) ? " (default)" : "") + "\n";
    }
    text += "\nMonitor presets:\n";
    // The monitor list is laid out the same way, marking the preset whose name equals
    // default_monitor_preset().
    for (const pc::MonitorPreset& preset : pc::monitor_presets()) {
        std::string name = preset.name;
        name.resize(18, ' ');
        text += "  " + name + preset.description +
                (preset.name == std::string(pc::default_monitor_preset()) ? " (default)" : "") + "\n";
    }
    return text;
}

}  // namespace host
