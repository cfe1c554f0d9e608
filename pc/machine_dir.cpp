/*
 * Keeps the emulated machine's lasting state in a host directory. open creates the directories and
 * takes an exclusive lock that is held until destruction. It then either installs a chip (the one
 * given, or the default preset when no chip file exists) or loads the saved register files, and
 * hands both images to the CRT controller. saved_ holds the last image read or written, so save
 * rewrites the chip file only after the registers changed, and reload refreshes it.
 */
#include "pc/machine_dir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pc/chip_presets.h"
#include "platform/pc_ports.h"

namespace pc {

namespace {

const char CHIP_HEADING[] = "# Q7 chip registers now (hex register=value; registers not listed are 0)\n";
const char POWER_ON_HEADING[] = "# Q7 chip registers at power-on (hex register=value; registers not listed are 0)\n";
// The start-up file of a new machine's drive C:.
const char NEW_AUTOEXEC[] = "@ECHO OFF\r\nPROMPT $P$G\r\nPATH C:\\DOS;C:\\\r\n";

bool is_directory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path)
{
    struct stat st;
    // It uses lstat, so a dangling symbolic link still counts as existing.
    return lstat(path.c_str(), &st) == 0;
}

bool make_directories(const std::string& path, std::string& error)
{
    // The search starts at index 1 so that a leading slash gives no empty component. For "/a/b" it
    // creates "/a", then "/a/b" on the final npos pass.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        // EEXIST is accepted so that existing parents pass, and the check after the loop catches a
        // last component that exists but is not a directory.
        if (!part.empty() && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            error = system_error("cannot create machine directory", part);
            return false;
        }
        if (slash == std::string::npos)
            break;
    }
    if (!is_directory(path)) {
        error = "machine directory " + path + " is not a directory";
        return false;
    }
    return true;
}

}  // namespace

std::string default_machine_dir()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    // Only an absolute XDG_STATE_HOME is used, and a relative or empty one falls through to HOME.
    if (state != nullptr && state[0] == '/')
        return std::string(state) + "/vrateset";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return std::string(home) + "/.local/state/vrateset";
    return "";
}

MachineDir::~MachineDir()
{
    if (lock_fd_ >= 0)
        ::close(lock_fd_);
}

bool MachineDir::lock(std::string& error)
{
    std::string file = path_ + "/lock";
    // O_CLOEXEC keeps the lock descriptor out of programs this process executes.
    lock_fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock_fd_ < 0) {
        error = system_error("cannot open", file);
        return false;
    }
    int rc;
    // Blocks until another run releases the lock, and a wait interrupted by a signal is retried.
    do
        rc = flock(lock_fd_, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        error = system_error("cannot lock", file);
        return false;
    }
    return true;
}

bool MachineDir::install_chip(const RegisterImage& chip, bool new_machine, std::string& error)
{
    std::string drive = drive_folder();
    // The drive folder and its AUTOEXEC.BAT are made only for a fresh machine whose folder does
    // not exist yet, so an existing drive C: is not overwritten.
    if (new_machine && !exists(drive)) {
        if (mkdir(drive.c_str(), 0755) != 0) {
            error = system_error("cannot create drive folder", drive);
            return false;
        }
        if (!write_file_atomically(drive + "/AUTOEXEC.BAT", NEW_AUTOEXEC, error))
            return false;
    }
    // The power-on file is written before the chip file, so a chip file on disk means installing
    // finished, and open treats a missing chip file as a fresh machine.
    return write_file_atomically(power_on_file(), format_register_file(chip, POWER_ON_HEADING), error) &&
           write_file_atomically(chip_file(), format_register_file(chip, CHIP_HEADING), error);
}

bool MachineDir::load_image(const std::string& file, RegisterImage& image, std::string& error) const
{
    std::string text;
    if (!read_file(file, text)) {
        error = system_error("cannot read", file);
        return false;
    }
    if (!parse_register_file(text, image, error)) {
        // The file name is prefixed so that the message names the corrupt file.
        error = file + ": " + error;
        return false;
    }
    return true;
}

bool MachineDir::open(const std::string& path, const std::optional<RegisterImage>& new_chip, Machine& machine,
                      std::string& error)
{
    path_ = path;
    // Trailing slashes are dropped, keeping a lone "/", so derived paths such as path_ + "/chip"
    // have no double slash.
    while (path_.size() > 1 && path_.back() == '/')
        path_.pop_back();
    if (exists(path_) && !is_directory(path_)) {
        error = "machine directory " + path_ + " is not a directory";
        return false;
    }
    if (!make_directories(path_, error) || !lock(error))
        return false;

    RegisterImage power_on{}, now{};
    bool fresh = !exists(chip_file());
    if (new_chip || fresh) {
        RegisterImage chip{};
        if (new_chip) {
            chip = *new_chip;
        } else {
            std::string ignored;
            parse_chip_spec(default_chip_preset(), chip, ignored);
        }
        if (!install_chip(chip, fresh, error))
            return false;
        power_on = now = chip;
    } else {
        if (!load_image(chip_file(), now, error))
            return false;
        if (exists(power_on_file())) {
            if (!load_image(power_on_file(), power_on, error))
                return false;
        } else {   // a hand-made machine: only the chip's identity survives a power cycle
            for (uint8_t reg : {Q7_DEVICE_ID, Q7_REVISION, Q7_CHIP_ID})
                power_on[reg] = now[reg];
        }
    }
    // The power-on image goes to install and then the current image into registers, so the live
    // registers end up as now.
    machine.crtc.install(power_on);
    machine.crtc.registers = now;
    machine.drive_c = DosDrive(drive_folder());
    saved_ = now;
    return true;
}

bool MachineDir::reload(Machine& machine, std::string& error)
{
    RegisterImage now{};
    if (!load_image(chip_file(), now, error))
        return false;
    machine.crtc.registers = now;
    saved_ = now;
    return true;
}

bool MachineDir::save(const Machine& machine, std::string& error)
{
    // Unchanged registers skip the write, so a run that changes nothing leaves the chip file as it
    // was.
    if (machine.crtc.registers == saved_)
        return true;
    if (!write_file_atomically(chip_file(), format_register_file(machine.crtc.registers, CHIP_HEADING), error))
        return false;
    saved_ = machine.crtc.registers;
    return true;
}

}  // namespace pc
