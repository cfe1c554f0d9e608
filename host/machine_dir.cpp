/*
 * Opens, locks, loads and saves a machine directory, which holds the chip's current registers in
 * chip, its power-on registers in power-on, a lock file and the folder of drive C. open makes the
 * path absolute, refuses a folder inside another machine or one holding foreign entries, creates
 * the folders, checks that the chip file can be replaced and takes an exclusive lock before it
 * reads or installs the chip files. It then gives the register images to the machine and sets text
 * mode, and start_in_text_mode records saved_, against which save compares so that chip is
 * rewritten only when a kept register changed. The lock is held until the object is destroyed.
 */
#include "host/machine_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "host/chip_presets.h"
#include "host/messages.h"
#include "host/register_file.h"
#include "host/state_files.h"
#include "pc_facts/ports.h"

namespace host {

namespace {

const char CHIP_HEADING[] = "# Q7 chip registers now (hex register=value; registers not listed are 0)\n";
const char POWER_ON_HEADING[] = "# Q7 chip registers at power-on (hex register=value; registers not listed are 0)\n";
// The start-up file of a new machine's drive C:.
const char NEW_AUTOEXEC[] = "@ECHO OFF\r\nPROMPT $P$G\r\nPATH C:\\DOS;C:\\\r\n";
// The names a machine directory holds; "chip.new" and "power-on.new" are the temporary files
// of earlier versions.
const char* const MACHINE_ENTRIES[] = {"chip", "power-on", "lock", "C", "chip.new", "power-on.new"};

// Uses stat, so a link to a folder counts, while exists uses lstat, so even a dangling link counts
// as present.
bool is_directory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool make_directories(const std::string& path, std::string& error)
{
    // Creates each prefix in turn, searching from position 1 so an absolute path's root is
    // skipped; e.g. /a/b/c tries /a and /a/b, then the whole path once find returns npos. EEXIST
    // is accepted because leading parts usually exist.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            error = system_error("cannot create machine directory", part);
            return false;
        }
        if (slash == std::string::npos)
            break;
    }
    // A last part that exists as a file also gives EEXIST, so this check catches it.
    if (!is_directory(path)) {
        error = "machine directory " + quote(path, 200) + " is not a directory";
        return false;
    }
    return true;
}

bool machine_entry(const std::string& name)
{
    for (const char* entry : MACHINE_ENTRIES)
        if (name == entry)
            return true;
    return is_temporary_of(name, "chip") || is_temporary_of(name, "power-on");
}

// The first entry of `path` that no machine directory holds, "" when there is none.
std::string foreign_entry(const std::string& path)
{
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr)
        return "";
    std::string found;
    // Stops at the first foreign name, so only one is reported; readdir's order is unspecified.
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != ".." && !machine_entry(name)) {
            found = name;
            break;
        }
    }
    closedir(dir);
    return found;
}

// A folder that is a machine already: it has its chip's state, or its lock and drive.
bool is_machine(const std::string& folder)
{
    return exists(folder + "/chip") || (exists(folder + "/lock") && exists(folder + "/C"));
}

// The machine directory that `path` would lie in, "" when none: a machine holds no other.
std::string enclosing_machine(const std::string& path)
{
    // Walks up from the parent only; e.g. /h/m/sub checks /h/m then /h, and the root "/" is never
    // checked.
    for (size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0; slash = path.rfind('/', slash - 1)) {
        std::string folder = path.substr(0, slash);
        if (is_machine(folder))
            return folder;
    }
    return "";
}

}  // namespace

std::string default_machine_dir()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    // XDG_STATE_HOME counts only when absolute; otherwise HOME is used, and "" when neither is
    // usable, which the caller reports.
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
    // O_NOFOLLOW refuses a symbolic link named lock; O_NONBLOCK keeps the open from hanging on a
    // FIFO, which the S_ISREG check then refuses.
    lock_fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat st;
    if (lock_fd_ < 0 || fstat(lock_fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = lock_fd_ < 0 ? system_error("cannot open", file) : quote(file, 200) + " is not a regular file";
        return false;
    }
    // A non-blocking try first lets the warning appear before waiting; the loop below resumes a
    // wait cut short by a signal.
    if (flock(lock_fd_, LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno == EWOULDBLOCK)
        warn("waiting for another run on the machine " + quote(path_, 200) + " to end");
    int rc;
    do
        rc = flock(lock_fd_, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        error = system_error("cannot lock", file);
        return false;
    }
    return true;
}

// The chip's state is kept by replacing DIR/chip: find out now, before the program runs,
// whether that can be done. A folder without its owner's write permission is write-protected,
// for root too.
bool MachineDir::check_writable(std::string& error) const
{
    struct stat st;
    if (stat(path_.c_str(), &st) != 0 || (st.st_mode & S_IWUSR) == 0) {
        error = "the machine directory " + quote(path_, 200) + " is write-protected: the chip's state could not be kept";
        return false;
    }
    // mkostemp makes a uniquely named file in the same folder the chip file is replaced in,
    // proving a file can be created there; it is removed at once.
    std::string probe = chip_file() + ".XXXXXX";
    int fd = mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) {
        error = system_error("the chip's state could not be kept: cannot write in", path_);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool MachineDir::install_chip(const pc::RegisterImage& chip, bool new_machine, std::string& error)
{
    std::string drive = drive_folder();
    // The drive and its AUTOEXEC.BAT are made only for a machine without a chip file whose C
    // folder is missing; an existing drive is kept even when a new chip is given.
    if (new_machine && !exists(drive)) {
        if (mkdir(drive.c_str(), 0755) != 0) {
            error = system_error("cannot create drive folder", drive);
            return false;
        }
        if (!write_file_atomically(drive + "/AUTOEXEC.BAT", NEW_AUTOEXEC, error))
            return false;
    }
    // power-on is written before chip, and a missing chip file means a fresh machine, so a run
    // stopped between the two writes installs both again next time.
    return write_file_atomically(power_on_file(), format_register_file(chip, POWER_ON_HEADING), error) &&
           write_file_atomically(chip_file(), format_register_file(chip, CHIP_HEADING), error);
}

bool MachineDir::load_image(const std::string& file, pc::RegisterImage& image, std::string& error) const
{
    std::string text;
    if (!read_state_file(file, text, error))
        return false;
    if (!parse_register_file(text, image, error)) {
        error = quote(file, 200) + ": " + error;
        return false;
    }
    return true;
}

bool MachineDir::open(const std::string& path, const std::optional<pc::RegisterImage>& new_chip,
                      pc::Machine& machine, std::string& error)
{
    path_ = path;
    char here[PATH_MAX];
    // A relative path is made absolute from the working folder so enclosing_machine can walk up to
    // the root; trailing slashes go, keeping "/" alone, e.g. "m/" in /home/u becomes /home/u/m.
    if (!path_.empty() && path_[0] != '/' && getcwd(here, sizeof here) != nullptr)
        path_ = std::string(here) + "/" + path_;
    while (path_.size() > 1 && path_.back() == '/')
        path_.pop_back();
    std::string outer = enclosing_machine(path_);
    if (!outer.empty()) {
        error = quote(path_, 200) + " lies in the machine directory " + quote(outer, 200) +
                ", which holds only its own machine";
        return false;
    }
    // Foreign entries are looked for before anything is created, so a folder holding other files
    // is refused as it is.
    if (exists(path_)) {
        if (!is_directory(path_)) {
            error = "machine directory " + quote(path_, 200) + " is not a directory";
            return false;
        }
        std::string foreign = foreign_entry(path_);
        if (!foreign.empty()) {
            error = quote(path_, 200) + " is no machine directory (it holds " + quote(foreign) +
                    "): give a new or empty directory, or one made by vrateset";
            return false;
        }
    }
    // Writability is checked before the lock, so the lock file is made only in a directory the
    // chip file can be replaced in.
    if (!make_directories(path_, error) || !check_writable(error) || !lock(error))
        return false;

    pc::RegisterImage power_on{}, now{};
    // A chip given on the command line replaces both chip files of an existing machine too.
    bool fresh = !exists(chip_file());
    if (new_chip || fresh) {
        pc::RegisterImage chip{};
        if (new_chip) {
            chip = *new_chip;
        } else {
            std::string ignored;
            // The default preset is parsed with its error ignored.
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
            // Without a power-on file the power-on image stays zero except for the three identity
            // registers taken from the current state.
            for (uint8_t reg : {Q7_DEVICE_ID, Q7_REVISION, Q7_CHIP_ID})
                power_on[reg] = now[reg];
        }
    }
    // The power-on image goes to install, and the current state then becomes the live registers.
    machine.crtc.install(power_on);
    machine.crtc.registers = now;
    machine.drive_c = pc::DosDrive(drive_folder());
    start_in_text_mode(machine);
    return true;
}

void MachineDir::start_in_text_mode(pc::Machine& machine)
{
    // A run starts in text mode, as DOS and the BIOS leave the PC; the timing registers are
    // not kept (save), so the file holds none of them.
    saved_ = machine.crtc.registers;
    machine.video_bios.program_timing();
}

// Only the current registers are read again; the power-on image, drive and lock stay as open left
// them.
bool MachineDir::reload(pc::Machine& machine, std::string& error)
{
    pc::RegisterImage now{};
    if (!load_image(chip_file(), now, error))
        return false;
    machine.crtc.registers = now;
    start_in_text_mode(machine);
    return true;
}

bool MachineDir::save(const pc::Machine& machine, std::string& error)
{
    // The vertical total is the video mode's, which every run sets again (it starts in text
    // mode): it is not kept.
    pc::RegisterImage kept = machine.crtc.registers;
    // The three timing registers are taken from saved_, so a run that only changed video mode
    // gives kept == saved_ and writes nothing.
    kept[CRTC_VERTICAL_TOTAL] = saved_[CRTC_VERTICAL_TOTAL];
    kept[CRTC_OVERFLOW] = saved_[CRTC_OVERFLOW];
    kept[Q7_EXTENDED_OVERFLOW] = saved_[Q7_EXTENDED_OVERFLOW];
    if (kept == saved_)
        return true;
    // saved_ changes only after a successful write, so a failed save leaves the full difference
    // for a later one.
    if (!write_file_atomically(chip_file(), format_register_file(kept, CHIP_HEADING), error))
        return false;
    saved_ = kept;
    return true;
}

}  // namespace host
